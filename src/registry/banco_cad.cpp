/*
 * Screen for the bank register: the constructor connects the two buttons, bindControls ties the
 * grid, the edits and the search box to the bank data, and activate reloads the list and opens a
 * new row. The new-bank button adds another empty row, and the save button stores the pending
 * changes one row at a time with a success or failure message.
 */
#include "registry/banco_cad.h"

#include "core/base/numfmt.h"
#include "core/kit/dbgrid.h"
#include "core/data/u_dm.h"
#include "registry/registry_data.h"

namespace zub {

TBancoCad::TBancoCad(QWidget *parent) : Screen(parent)
{
    ui.setupUi(this);
    onClick(ui.bt_novo_banco, &TBancoCad::bt_novo_bancoClick);
    onClick(ui.bt_insere_alt_banco, &TBancoCad::bt_insere_alt_bancoClick);
}

void TBancoCad::bindControls()
{
    DataSource *ds = registryData().ds_banco;
    ui.dbg_banco_cad->setColumns({{"num_banco", QStringLiteral("Numero"), 70},
                                  {"nom_banco", QStringLiteral("Nome do Banco"), 320},
                                  {"valor_doc", QStringLiteral("Valor de doc"), 100}});
    ui.dbg_banco_cad->setDataSource(ds);
    // The edits share the grid's data source, so they show and change the grid's current row.
    bind(ui.dbe_num_banco, ds, "num_banco");
    // The form takes a name of at most 30 characters; the grid, the column's width.
    bind(ui.dbe_nom_banco, ds, "nom_banco")->setMaxChars(30);
    bind(ui.dbe_vl_doc, ds, "valor_doc")->setShowMask(kTypedMoneyMask);
    bindFilterEdit(ui.ed_busca_banco, registryData().cds_banco, {"nom_banco"});
}

void TBancoCad::activate()
{
    ClientDataSet *ds = registryData().cds_banco;
    // Closing before opening makes the list be read again, not just kept as it was.
    ds->close();
    ds->open();
    // The cursor moves to the last row before insert, just as bt_novo_bancoClick does.
    ds->last();
    ds->insert();
}

void TBancoCad::bt_novo_bancoClick()
{
    guard([&] {
        ClientDataSet *ds = registryData().cds_banco;
        ds->last();
        ds->insert();
    });
}

void TBancoCad::bt_insere_alt_bancoClick()
{
    guard([&] {
        // Every change is tried; a refused one is shown with its reason and stays pending.
        store(registryData().cds_banco, StoreMode::RowByRow, QStringLiteral("Banco inserido / Atualizado com sucesso !"),
              QStringLiteral("Banco não inserido/atualizado..."));
    });
}

} // namespace zub
