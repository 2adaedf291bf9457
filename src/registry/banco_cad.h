#pragma once
// TBancoCad: the bank register (panel pn_banco_cad). The banks and the fee of
// one transfer; the row of bank number '1' holds the fee that the deposit list
// charges. The screen opens ready for a new bank.
#include "core/screen.h"

class QLineEdit;
class QPushButton;

namespace zub {

class DbGrid;

class TBancoCad : public Screen {
    Q_OBJECT
public:
    explicit TBancoCad(QWidget *parent = nullptr);

    // Binds the grid and the edits (once), reopens the banks and appends an
    // empty row for a new bank.
    void activate() override;

public slots:
    void bt_novo_bancoClick();
    void bt_insere_alt_bancoClick();

private:
    void bindControls();
    // New rows nobody typed anything into are dropped, so storing never
    // inserts an empty bank.


    QLineEdit *ed_busca_banco;
    QLineEdit *dbe_num_banco;
    QLineEdit *dbe_nom_banco;
    QLineEdit *dbe_vl_doc;
    QPushButton *bt_novo_banco;
    QPushButton *bt_insere_alt_banco;
    DbGrid *dbg_banco_cad;
};

} // namespace zub
