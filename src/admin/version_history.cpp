#include "admin/version_history.h"

#include "admin/admin_data.h"

namespace zub {

VersionHistoryScreen::VersionHistoryScreen(QWidget *parent) : Screen(parent)
{
    ui.setupUi(this);
    ui.dbg_versoes->setReadOnly(true); // the history is only read
}

void VersionHistoryScreen::bindControls()
{
    // The date column is as wide as a date with its time.
    ui.dbg_versoes->setColumns(
        {{"nome_prog", {}, 0}, {"codigo_versao", {}, 95}, {"novidade", {}, 783}, {"dt_ocorrencia", {}, 140}, {"acao", {}, 99}});
    ui.dbg_versoes->setDataSource(adminData().ds_versao);
}

void VersionHistoryScreen::activate()
{
    adminData().cds_versao->close();
    adminData().cds_versao->open();
}

} // namespace zub
