#pragma once
// Creating a competence month's price table from another month's
// (pn_nova_tab): the month to copy, the new month, and the button that creates,
// replaces or adds to the new month's table.
#include "core/screen.h"

class QDateEdit;
class QPushButton;

namespace zub {

class TNovaTab : public Screen {
    Q_OBJECT
public:
    explicit TNovaTab(QWidget *parent = nullptr);

    // The menu command: proposes the newest month as the one to copy and the
    // month after it as the new one.
    void activate() override;

    void bt_cria_compClick();

private:
    QDateEdit *m_velha;
    QDateEdit *m_nova;
    QPushButton *m_cria;
};

} // namespace zub
