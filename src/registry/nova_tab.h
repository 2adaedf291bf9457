#pragma once
// Creating a competence month's price table from another month's
// (pn_nova_tab): the month to copy, the new month, and the button that creates,
// replaces or adds to the new month's table.
#include "core/kit/screen.h"
#include "ui_nova_tab.h"

namespace zub {

class TNovaTab : public Screen {
    Q_OBJECT
public:
    explicit TNovaTab(QWidget *parent = nullptr);

    // The menu command: proposes the newest month as the one to copy and the
    // month after it as the new one.
    void activate() override;

public slots:
    void bt_cria_compClick();

private:
    Ui::TNovaTab ui;
};

} // namespace zub
