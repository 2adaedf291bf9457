/*
 * Lists the professionals tied to a company chosen from the companies register. The chooser's
 * chosen signal and activate both call showCompany, which shows the company's CNPJ and id only
 * while sync confirms the choice. The list button reads the company's CNPJ the same way and opens
 * the professionals query on cds_lista_prof; the copy button puts the grid on the clipboard.
 */
#include "production/lista_prof.h"

#include <QPushButton>

#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "core/kit/dbgrid.h"
#include "core/kit/listchooser.h"
#include "production/production_data.h"
#include "production/production_queries.h"

namespace zub {

TListaProf::TListaProf(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    ui.dbg_lista_prof_emp->setReadOnly(true);
    onClick(ui.bt_lista_prof_emp, &TListaProf::bt_lista_prof_empClick);
    onClick(ui.Button35, &TListaProf::Button35Click);
}

void TListaProf::bindControls()
{
    m_empresa = bindChooser(ui.dbc_lista_prof, dm->cds_cad_emp, QStringLiteral("id_prest"), QStringLiteral("r_social"));
    connect(m_empresa, &ListChooser::chosen, this, [this] { showCompany(); });
    ui.dbg_lista_prof_emp->setDataSource(productionData().ds_lista_prof);
}

void TListaProf::activate()
{
    reopenList(dm->cds_cad_emp);
    showCompany();
}

void TListaProf::showCompany()
{
    // The null check covers a call before bindControls made the chooser; no valid choice empties
    // both labels.
    const bool chosen = m_empresa && m_empresa->sync();
    ui.dbt_cnpj_prest->setText(chosen ? dm->cds_cad_emp->text(QStringLiteral("cnpj_prest")) : QString());
    ui.dbt_id_prest->setText(chosen ? dm->cds_cad_emp->text(QStringLiteral("id_prest")) : QString());
}

void TListaProf::bt_lista_prof_empClick()
{
    // With no company chosen an empty CNPJ goes to the query.
    const QString cnpj = m_empresa->sync() ? dm->cds_cad_emp->text(QStringLiteral("cnpj_prest")) : QString();
    // Only a successful read resizes the grid; a failure shows the message.
    if (attempt(QStringLiteral("A lista de profissionais não foi lida"), [&] {
            fees::openOn(productionData().cds_lista_prof, production_queries::professionalsOfCompany(cnpj));
        }))
        ui.dbg_lista_prof_emp->resizeColumnsToContents();
}

void TListaProf::Button35Click() { FullDBGridToClipBoard(ui.dbg_lista_prof_emp, true); }

} // namespace zub
