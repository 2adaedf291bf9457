#include "registry/local_zub_cad.h"

#include "core/data/checkedwrite.h"
#include "core/data/dberror.h"
#include "core/data/dbmessages.h"
#include "core/base/prompts.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "registry/registry_data.h"
#include "registry/registry_sql.h"

namespace zub {

TLocalZub::TLocalZub(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    onClick(ui.bt_inclui_loc_zub, &TLocalZub::bt_inclui_loc_zubClick);
    onClick(ui.bt_salva_local, &TLocalZub::bt_salva_localClick);
}

void TLocalZub::bindControls()
{
    ui.dbg_locais->setColumns({{"id_local", QStringLiteral("id_local"), 70},
                               {"loc_local", QStringLiteral("Local "), 520}});
    // The id is what invoices store for a place.
    ui.dbg_locais->setReadOnlyFields({"id_local"});
    ui.dbg_locais->setDataSource(registryData().ds_loc_zub);
}

void TLocalZub::activate()
{
    registryData().cds_loc_zub->close();
    registryData().cds_loc_zub->open();
}

void TLocalZub::reabre()
{
    registryData().cds_loc_zub->close();
    registryData().cds_loc_zub->open();
    registryData().cds_loc_zub->last();
}

void TLocalZub::bt_inclui_loc_zubClick()
{
    const QString nome = ui.ed_nome_local->text();
    if (nome.trimmed().isEmpty())
        return;
    guard([&] {
        // The column's width, counted as the server counts it: a longer name is
        // refused and stays in the edit to be corrected, never cut.
        if (!acceptTypedText(ui.ed_nome_local, *registryData().cds_loc_zub->fieldDef("loc_local")))
            return;
        const QVariantMap values{{"loc_local", nome}};
        const CheckedWriteTexts texts{QStringLiteral("O local não foi incluído"),
                                      QStringLiteral("O local pode não ter sido incluído"),
                                      QStringLiteral("o local está incluído"),
                                      QStringLiteral("Confira a lista de locais antes de incluí-lo de novo.")};
        if (!attemptCheckedInsert(texts, dm->sqlq_zub, QStringLiteral("local_zub"), QStringLiteral("id_local"), values,
                                  [&] { return dm->sqlq_zub->run(QString::fromLatin1(registry_sql::kIncluiLocal), values); }))
            return;
        reabre();
        ui.ed_nome_local->clear();
    });
}

void TLocalZub::bt_salva_localClick()
{
    guard([&] {
        // A refused change is shown with its reason and stays in the grid, so
        // the list is read again only after everything was stored.
        if (store(registryData().cds_loc_zub, StoreMode::AllOrNothing, QString(), QString()))
            reabre();
    });
}

} // namespace zub
