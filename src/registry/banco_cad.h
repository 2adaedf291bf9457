#pragma once
// TBancoCad: the bank register (panel pn_banco_cad). The banks and the fee of
// one transfer; the row of bank number '1' holds the fee that the deposit list
// charges. The screen opens ready for a new bank.
#include "core/kit/screen.h"
#include "ui_banco_cad.h"

namespace zub {

class TBancoCad : public Screen {
    Q_OBJECT
public:
    explicit TBancoCad(QWidget *parent = nullptr);

    // Reopens the banks and appends an empty row for a new bank.
    void activate() override;

public slots:
    void bt_novo_bancoClick();
    void bt_insere_alt_bancoClick();

protected:
    void bindControls() override;

private:
    Ui::TBancoCad ui;
};

} // namespace zub
