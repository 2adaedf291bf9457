#pragma once
// TDataQuitacao: the settlement dates of the invoices (panel pn_data_quitacao).
// The user lists the invoices issued in a period, of one taker and one issuer
// when their boxes are checked, and records when and how the current invoice
// was paid, or clears that date.
#include "core/kit/screen.h"
#include "ui_data_quitacao.h"

namespace zub {

class TDataQuitacao : public Screen {
    Q_OBJECT
public:
    explicit TDataQuitacao(QWidget *parent = nullptr);

    // Reopens the lists of companies, places and payment forms and sets the dates.
    void activate() override;

public slots:
    void Button19Click(); // "Busca"
    void Button18Click(); // "Insere data de quitação da nota acima"
    void Button21Click(); // "Deleta data de quitação"

protected:
    void bindControls() override;

private:
    bool hasInvoice() const;

    Ui::TDataQuitacao ui;
    ListChooser *m_tomad = nullptr;
    ListChooser *m_prest = nullptr;
};

} // namespace zub
