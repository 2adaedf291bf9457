#pragma once
// VersionHistoryScreen: the version history (panel pn_versao), the rows of
// acesso_prog_hist of this program, read again each time the menu brings the
// screen to the front.
#include "core/kit/screen.h"
#include "ui_version_history.h"

namespace zub {

class VersionHistoryScreen : public Screen {
    Q_OBJECT
public:
    explicit VersionHistoryScreen(QWidget *parent = nullptr);
    void activate() override;

protected:
    void bindControls() override;

private:
    Ui::VersionHistoryScreen ui;
};

} // namespace zub
