#pragma once
// TUsuarios: the users screen (panel pn_usuarios). A user of level 2 adds users
// to the own contract; every user changes the own password. Both are written to
// the login database, which is where the login reads them.
#include "core/kit/screen.h"
#include "ui_usuarios.h"

namespace zub {

class TUsuarios : public Screen {
    Q_OBJECT
public:
    explicit TUsuarios(QWidget *parent = nullptr);

    // Shows the add button only to level 2 and above; below that the operator is
    // told, each time the screen is opened, that adding users is not allowed.
    void activate() override;

public slots:
    void bt_inclui_userClick();
    void bt_troca_senhaClick();

private:
    Ui::TUsuarios ui;
};

} // namespace zub
