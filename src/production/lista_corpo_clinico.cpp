/*
 * Lists a payer's clinical staff: those who worked for it in the picked month, or those of them on
 * its ethics committee. The payer comes from the companies register through a chooser; payerId
 * reads it only after sync puts the register's cursor on the chosen row. Both buttons go through
 * list, which opens the statement on cds_c_clin, shows its row count and sizes the grid; the copy
 * button puts the grid on the clipboard.
 */
#include "production/lista_corpo_clinico.h"

#include <QPushButton>

#include "core/base/clock.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "core/kit/dbgrid.h"
#include "core/kit/listchooser.h"
#include "production/production_data.h"
#include "production/production_queries.h"
#include "production/production_rules.h"

namespace zub {

namespace pq = production_queries;

TListaCorpoClinico::TListaCorpoClinico(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    ui.dbg_corpo_clinico->setReadOnly(true);
    onClick(ui.bt_corpo_clinico, &TListaCorpoClinico::bt_corpo_clinicoClick);
    onClick(ui.Button20, &TListaCorpoClinico::Button20Click);
    onClick(ui.bt_grade_corpo_clinico, &TListaCorpoClinico::bt_grade_corpo_clinicoClick);
}

void TListaCorpoClinico::bindControls()
{
    m_pagador =
        bindChooser(ui.dbl_corpo_clinico, dm->cds_cad_emp, QStringLiteral("id_prest"), QStringLiteral("r_social"));
    ui.dbg_corpo_clinico->setDataSource(productionData().ds_c_clin);
}

void TListaCorpoClinico::activate()
{
    ui.dtp_corpo_clinico->setDate(clock().today().addDays(-production_rules::kFirstVisitDaysBack));
    // Every company again: a name filter set on the companies register goes.
    dm->cds_cad_emp->clearFilter();
    reopenList(dm->cds_cad_emp);
}

QVariant TListaCorpoClinico::payerId() const
{
    // Null when nothing is chosen or the register no longer holds the choice.
    return m_pagador->sync() ? dm->cds_cad_emp->value(QStringLiteral("id_prest")) : QVariant();
}

void TListaCorpoClinico::list(const fees::Statement &st)
{
    ClientDataSet *ds = productionData().cds_c_clin;
    // attempt shows the message when the read throws and returns whether it succeeded.
    const bool read = attempt(QStringLiteral("O corpo clínico não foi lido"), [&] {
        fees::openOn(ds, st);
        ds->first();
    });
    // A failed read shows 0 rather than a stale count.
    ui.lb_c_clinico->setText(QString::number(read ? ds->recordCount() : 0));
    if (read)
        ui.dbg_corpo_clinico->resizeColumnsToContents();
}

void TListaCorpoClinico::bt_corpo_clinicoClick()
{
    // Only a month that passes check(true) is listed; the ethics committee list takes no date.
    if (ui.dtp_corpo_clinico->check(true))
        list(pq::clinicalStaff(ui.dtp_corpo_clinico->date(), payerId()));
}

void TListaCorpoClinico::Button20Click() { list(pq::ethicsCommittee(payerId())); }

void TListaCorpoClinico::bt_grade_corpo_clinicoClick() { FullDBGridToClipBoard(ui.dbg_corpo_clinico, true); }

} // namespace zub
