/*
 * Lists who joined or who left a payer's clinical staff between two months. activate puts both
 * date pickers a set number of days back from today and reopens the payer list. The joined and
 * left buttons share list(joined), which reads the chosen payer through the chooser, opens one of
 * two queries on cds_alt_clin and shows its row count; the copy button puts the whole grid on the
 * clipboard.
 */
#include "production/lista_alt_clinico.h"

#include <QPushButton>

#include "core/base/clock.h"
#include "core/kit/attempt.h"
#include "core/kit/dbgrid.h"
#include "core/kit/listchooser.h"
#include "production/production_data.h"
#include "production/production_queries.h"
#include "production/production_rules.h"

namespace zub {

namespace pq = production_queries;

TListaAltClinico::TListaAltClinico(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    // The grid only shows the list.
    ui.dbg_alt_clin->setReadOnly(true);
    onClick(ui.Button12, &TListaAltClinico::Button12Click);
    onClick(ui.bt_lista_sairam, &TListaAltClinico::bt_lista_sairamClick);
    // Button17 runs the copy of the grid.
    onClick(ui.Button17, &TListaAltClinico::bt_grade_corpo_clinicoClick);
}

void TListaAltClinico::bindControls()
{
    ProductionData &d = productionData();
    m_pagador = bindChooser(ui.dblc_alt_clin, d.cds_emp_alt_clin, QStringLiteral("id_prest"), QStringLiteral("r_social"));
    ui.dbg_alt_clin->setDataSource(d.ds_alt_clin);
}

void TListaAltClinico::activate()
{
    const QDate today = clock().today();
    ui.dtp_lista_ant->setDate(today.addDays(-production_rules::kStaffEarlierDaysBack));
    ui.dtp_lista_atual->setDate(today.addDays(-production_rules::kStaffCurrentDaysBack));
    reopenList(productionData().cds_emp_alt_clin);
}

void TListaAltClinico::list(bool joined)
{
    // The count is reset first, so a refused date or a failed read leaves 0 shown.
    ui.lb_alt_clin_nr->setText(QStringLiteral("0"));
    // The list is read only when both pickers pass check(true).
    if (!ui.dtp_lista_ant->check(true) || !ui.dtp_lista_atual->check(true))
        return;
    ProductionData &d = productionData();
    // No choice, or a chosen payer the list no longer holds, gives a null payer to the query.
    const QVariant payer = m_pagador->sync() ? d.cds_emp_alt_clin->value(QStringLiteral("id_prest")) : QVariant();
    const QDate earlier = ui.dtp_lista_ant->date(), current = ui.dtp_lista_atual->date();
    ClientDataSet *ds = d.cds_alt_clin;
    // attempt shows this message in the error box when the read throws; the count and columns
    // change only on success.
    if (attempt(QStringLiteral("A lista de alterações do corpo clínico não foi lida"), [&] {
            fees::openOn(ds, joined ? pq::staffJoined(payer, earlier, current) : pq::staffLeft(payer, earlier, current));
        })) {
        ui.lb_alt_clin_nr->setText(QString::number(ds->recordCount()));
        ui.dbg_alt_clin->resizeColumnsToContents();
    }
}

void TListaAltClinico::Button12Click() { list(true); }
void TListaAltClinico::bt_lista_sairamClick() { list(false); }
void TListaAltClinico::bt_grade_corpo_clinicoClick() { FullDBGridToClipBoard(ui.dbg_alt_clin, true); }

} // namespace zub
