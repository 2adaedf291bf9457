#pragma once
// TFisco: the inspection of the billing firm (panel pn_fisco, the "fiscalizacao"
// menu of the login "admin" of level 1 or more). It lists, for a period, the
// invoices the firm received, those it issued, or those one company issued to
// it; the user marks each invoice as inspected, taken out or of a wrong value
// in the grid and stores the marks. The list shows its count and gross total,
// colours each invoice by whether its PDF is stored, and offers the invoice
// PDFs: store, view, zoom and merge.
#include <QPointer>

#include "core/kit/screen.h"
#include "ui_fisco.h"

namespace zub {

class InvoicePdf;

class TFisco : public Screen {
    Q_OBJECT
public:
    explicit TFisco(QWidget *parent = nullptr);

    // Reopens the company master for the company box.
    void activate() override;
    QString accessRefusal() const override;

    enum class Lista { Recebidas, Emitidas, Empresa };

public slots:
    void bt_todas_fiscoClick();  // "Notas dadas para a ZELPA"
    void Button55Click();        // "Notas emitidas da zelpa"
    void bt_emp_fiscoClick();    // "Lista notas empresa acima"
    void bt_ed_fiscoClick();     // "Editar grid"
    void Button52Click();        // "Gravar alteracoes"
    void Button65Click();        // "Copia grid"

protected:
    void bindControls() override;

private:
    void lista(Lista which);
    void showTotals();
    void adjustColumns();

    Ui::TFisco ui;
    ListChooser *m_empresa = nullptr;
    QPointer<InvoicePdf> m_pdf; // made with the bindings, gone with them
};

} // namespace zub
