#include "admin/version_history.h"

#include "core/data/u_dm.h"

namespace zub {

VersionHistoryScreen::VersionHistoryScreen(QWidget *parent)
    : Screen(QStringLiteral("pn_versao"), QStringLiteral("Histórico de versões do programa de zubernacolo"), parent)
{
    ui.setupUi(this);
    ui.dbg_versoes->setReadOnly(true); // the history is only read
}

void VersionHistoryScreen::bindControls()
{
    // The date column is as wide as a date with its time.
    ui.dbg_versoes->setColumns(
        {{"nome_prog", {}, 0}, {"codigo_versao", {}, 95}, {"novidade", {}, 783}, {"dt_ocorrencia", {}, 140}, {"acao", {}, 99}});
    ui.dbg_versoes->setDataSource(dm->dataSource("ds_versao"));
}

void VersionHistoryScreen::activate()
{
    dm->cds_versao->close();
    dm->cds_versao->open();
}

} // namespace zub
