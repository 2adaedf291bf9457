#pragma once
// TLocalZub: the billing places (panel pn_local_zub). A place is added by name
// and renamed in the grid; places are never deleted here.
#include "core/kit/screen.h"
#include "ui_local_zub_cad.h"

namespace zub {

class TLocalZub : public Screen {
    Q_OBJECT
public:
    explicit TLocalZub(QWidget *parent = nullptr);

    // Reopens the places.
    void activate() override;

public slots:
    void bt_inclui_loc_zubClick();
    void bt_salva_localClick();

protected:
    void bindControls() override;

private:
    void reabre();

    Ui::TLocalZub ui;
};

} // namespace zub
