#pragma once
// TLocalZub: the billing places (panel pn_local_zub). A place is added by name
// and renamed in the grid; places are never deleted here.
#include "core/screen.h"

class QLineEdit;
class QPushButton;

namespace zub {

class DbGrid;

class TLocalZub : public Screen {
    Q_OBJECT
public:
    explicit TLocalZub(QWidget *parent = nullptr);

    // Binds the grid (once) and reopens the places.
    void activate() override;

public slots:
    void bt_inclui_loc_zubClick();
    void bt_salva_localClick();

private:
    void reabre();


    QLineEdit *ed_nome_local;
    QPushButton *bt_inclui_loc_zub;
    QPushButton *bt_salva_local;
    DbGrid *dbg_locais;
};

} // namespace zub
