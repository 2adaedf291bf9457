#pragma once
// TFaltaDataDeposito: the production rows of a year that have no deposit date
// (panel pn_falta_data_deposito), with their place, payer, professional,
// procedure and request date, sorted by a click on a column title and copied
// to the clipboard without titles.
#include "core/kit/screen.h"
#include "ui_falta_data_deposito.h"

namespace zub {

class TFaltaDataDeposito : public Screen {
    Q_OBJECT
public:
    explicit TFaltaDataDeposito(QWidget *parent = nullptr);
    // The current year, and an empty grid until the list is asked for.
    void activate() override;

public slots:
    void bt_falta_depClick();
    void bt_cg_falta_depClick();

protected:
    void bindControls() override;

private:
    Ui::TFaltaDataDeposito ui;
};

} // namespace zub
