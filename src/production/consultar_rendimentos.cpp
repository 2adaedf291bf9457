/*
 * Three earnings searches over a deposit date range share one page stack. An option button picks a
 * page through showPanel, which also rereads the list its chooser uses. Each search button
 * validates its two dates, fills a production_queries input, and opens a production dataset on the
 * resulting statement. Two of the searches then total columns of the rows they read. Both company
 * choosers sit on dm->cds_cad_emp, so chosenCompany syncs its chooser before reading id_prest. The
 * dates are seeded only once per screen, guarded by m_datesSet.
 */
#include "production/consultar_rendimentos.h"

#include <QCheckBox>
#include <QPushButton>

#include "core/base/clock.h"
#include "core/base/helpers.h"
#include "core/base/numfmt.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "core/kit/dbgrid.h"
#include "core/kit/listchooser.h"
#include "production/production_data.h"
#include "production/production_queries.h"
#include "production/production_rules.h"

namespace zub {

namespace pq = production_queries;

namespace {

ProductionData &prod() { return productionData(); }

// This message is shown by the company search, which is the only one that goes through the
// connection-aware attempt.
const QString kReconnecting = QStringLiteral("Ocorreu um erro - será tentado a reconexão");
const QString kNotRead = QStringLiteral("Os rendimentos não foram lidos");

// The values of a column of every row of a list.
QList<QVariant> column(const ClientDataSet *ds, const QString &field)
{
    // An inactive dataset (a failed read) gives an empty list, so sums over it see no values.
    QList<QVariant> out;
    if (!ds->isActive())
        return out;
    out.reserve(ds->recordCount());
    // The field index is resolved once, not on every row.
    const int f = ds->fieldIndex(field);
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->valueAt(r, f);
    return out;
}

} // namespace

TConsultarRendimentos::TConsultarRendimentos(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    onClick(ui.bt_rend_emp, &TConsultarRendimentos::bt_rend_empClick);
    onClick(ui.bt_rend_prof, &TConsultarRendimentos::bt_rend_profClick);
    onClick(ui.bt_rend_emp_prof, &TConsultarRendimentos::bt_rend_emp_profClick);
    onClick(ui.bt_cons_zub_emp, &TConsultarRendimentos::bt_cons_zub_empClick);
    onClick(ui.bt_cons_zub_prof, &TConsultarRendimentos::bt_cons_zub_profClick);
    onClick(ui.bt_pesq_empr_prof, &TConsultarRendimentos::bt_pesq_empr_profClick);
    onClick(ui.bt_copy_grid_zub_emp, &TConsultarRendimentos::bt_copy_grid_zub_empClick);
    onClick(ui.Button13, &TConsultarRendimentos::Button13Click);
    onClick(ui.Button8, &TConsultarRendimentos::Button8Click);
    // All three grids are read-only and sort when a column title is clicked.
    for (DbGrid *g : {ui.dbg_zub_emp, ui.dbg_cons_zub_prof, ui.dbg_rend_emp_prof}) {
        g->setReadOnly(true);
        g->setTitleSort(true);
    }
}

void TConsultarRendimentos::bindControls()
{
    ProductionData &d = prod();
    // The company boxes move the company master's cursor.
    m_pagador = bindChooser(ui.dbl_pagador_emp, dm->cds_cad_emp, QStringLiteral("id_prest"),
                            QStringLiteral("r_social"));
    m_prof = bindChooser(ui.dbc_prof_cons_zub, d.cds_med_todos, QStringLiteral("numero"), QStringLiteral("nome"));
    m_empresa = bindChooser(ui.dbc_prof_emp, dm->cds_cad_emp, QStringLiteral("id_prest"), QStringLiteral("r_social"));

    ui.dbg_zub_emp->setDataSource(d.ds_cons_zub_emp);
    ui.dbg_zub_emp->setColumns({{"data", QString(), 90},
                                {"r_social_zub", QString(), 320},
                                {"imposto_total", QString(), 100},
                                {"s_dep_mais_impostos", QString(), 160}});
    ui.dbg_cons_zub_prof->setDataSource(d.ds_cons_zub_prof);
    // Only this grid gives captions; the others show their field names.
    ui.dbg_cons_zub_prof->setColumns({{"data", QStringLiteral("data do trabalho"), 110},
                                      {"data_deposito", QString(), 100},
                                      {"nome", QString(), 220},
                                      {"s_dep_mais_impostos", QStringLiteral("Soma de rendimento com impostos (bruto)"), 290},
                                      {"s_deposito", QStringLiteral("Rendimento profissional (depósitos)"), 230},
                                      {"loc_zub", QStringLiteral("Local de zubernacolo"), 180},
                                      {"r_social_zub", QStringLiteral("Razão Social que faturou"), 220},
                                      {"obs_zub", QStringLiteral("observação"), 120}});
    ui.dbg_rend_emp_prof->setDataSource(d.ds_prof_emp);
    ui.dbg_rend_emp_prof->setColumns({{"data", QString(), 90},
                                      {"r_social_zub", QString(), 260},
                                      {"cnpj_zub", QString(), 130},
                                      {"nome", QString(), 260},
                                      {"cpf", QString(), 120},
                                      {"s_dep", QStringLiteral("Soma depositada"), 140}});
}

void TConsultarRendimentos::activate()
{
    // The dates are seeded on the first activation only, so ranges the user set survive later
    // visits.
    if (!m_datesSet) {
        // The deposit dates start on the previous month to today.
        const QDate today = clock().today();
        // The start is the first day of the previous month; a day in March gives the first of
        // February.
        const QDate from = firstOfMonth(today).addMonths(-1);
        for (DatePicker *p : {ui.dtp_zub_emp_ini, ui.dtp_zub_prof_ini, ui.dtp_prof_emp_ini})
            p->setDate(from);
        for (DatePicker *p : {ui.dtp_zub_emp_fin, ui.dtp_zub_prof_fin, ui.dtp_prof_emp_fin})
            p->setDate(today);
        m_datesSet = true;
    }
    // Every activation returns to the empty page with the option panel raised in front.
    ui.pilha_rendimentos->setCurrentWidget(ui.pg_nenhuma);
    ui.pn_opcao->raise();
}

void TConsultarRendimentos::showPanel(QWidget *panel, ClientDataSet *list)
{
    ui.pilha_rendimentos->setCurrentWidget(panel);
    // The list is reread whenever its page is shown, so the chooser offers current rows.
    reopenList(list);
}

void TConsultarRendimentos::bt_rend_empClick() { showPanel(ui.p_pesq_zub_emp, dm->cds_cad_emp); }
void TConsultarRendimentos::bt_rend_profClick() { showPanel(ui.p_pesq_zub_prof, prod().cds_med_todos); }
void TConsultarRendimentos::bt_rend_emp_profClick() { showPanel(ui.p_pesq_emp_prof, dm->cds_cad_emp); }

QVariant TConsultarRendimentos::chosenCompany(ListChooser *chooser) const
{
    // With no choice this is a null QVariant; otherwise it is the id_prest of the row sync() moved
    // to.
    return chooser->sync() ? dm->cds_cad_emp->value(QStringLiteral("id_prest")) : QVariant();
}

void TConsultarRendimentos::bt_cons_zub_empClick()
{
    if (!ui.dtp_zub_emp_ini->check(true) || !ui.dtp_zub_emp_fin->check(true))
        return;
    pq::CompanyEarnings in;
    in.from = ui.dtp_zub_emp_ini->date();
    in.to = ui.dtp_zub_emp_fin->date();
    in.groupOnly = ui.cb_emp_soc->isChecked();
    // Searching every payer clears the payer box so a stale choice is not shown beside the
    // results; payerId stays null.
    in.everyPayer = ui.chb_todos_pag->isChecked();
    if (in.everyPayer)
        m_pagador->clear();
    else
        in.payerId = chosenCompany(m_pagador);
    // This read goes through the connection-aware attempt, which is given the connection and a
    // reconnection notice besides the failure text.
    attemptNoticing(dm->my_conexao_med, kReconnecting, kNotRead,
                    [&] { fees::openOn(prod().cds_cons_zub_emp, pq::earningsByCompany(in)); });
}

void TConsultarRendimentos::bt_cons_zub_profClick()
{
    // The labels are reset before any check, so invalid dates or a failed read leave zeros rather
    // than the previous sums.
    ui.lb_soma_rend_prof->setText(QStringLiteral("Soma dos depositos: 0"));
    ui.lb_bruto->setText(QStringLiteral("Bruto: 0"));
    if (!ui.dtp_zub_prof_ini->check(true) || !ui.dtp_zub_prof_fin->check(true))
        return;
    pq::ProfessionalEarnings in;
    in.from = ui.dtp_zub_prof_ini->date();
    in.to = ui.dtp_zub_prof_fin->date();
    // With no professional chosen, professional stays a null QVariant.
    in.professional = m_prof->sync() ? prod().cds_med_todos->value(QStringLiteral("numero")) : QVariant();
    // The place prefix is passed as typed, without trimming.
    in.placePrefix = ui.ed_loc_zub_prof->text();
    ClientDataSet *ds = prod().cds_cons_zub_prof;
    // On a failed read the method returns with the zero labels set above.
    if (!attempt(kNotRead, [&] { fees::openOn(ds, pq::earningsOfProfessional(in)); }))
        return;
    // Both sums go through pq::formattedSum over every row's value of the column before being
    // formatted.
    ui.lb_soma_rend_prof->setText(QStringLiteral("Soma dos depositos: ") +
                                  generalFormat(pq::formattedSum(column(ds, QStringLiteral("s_deposito")))));
    ui.lb_bruto->setText(QStringLiteral("Bruto: ") +
                         generalFormat(pq::formattedSum(column(ds, QStringLiteral("s_dep_mais_impostos")))));
}

void TConsultarRendimentos::bt_pesq_empr_profClick()
{
    if (!ui.dtp_prof_emp_ini->check(true) || !ui.dtp_prof_emp_fin->check(true))
        return;
    pq::CompanyProfessionals in;
    in.from = ui.dtp_prof_emp_ini->date();
    in.to = ui.dtp_prof_emp_fin->date();
    in.companyId = chosenCompany(m_empresa);
    in.byValue = ui.chb_ordenar->isChecked();
    ClientDataSet *ds = prod().cds_prof_emp;
    const bool read = attempt(kNotRead, [&] { fees::openOn(ds, pq::earningsOfCompanyProfessionals(in)); });
    // A failed read gives a total of 0 and a count of 0, so the three fields never show figures
    // from an earlier search.
    const double total = read ? pq::formattedSum(column(ds, QStringLiteral("s_dep"))) : 0;
    // The row count is formatted with the "##" mask.
    ui.lb_cont->setText(formatMask(read ? ds->recordCount() : 0, QStringLiteral("##")));
    ui.ed_soma_col->setText(formatMask(total, QStringLiteral("######.##")));
    // The third field is the deposited total divided by the production_rules net-of-taxes
    // constant, shown through the "##.##" mask.
    ui.ed_dep_mais_imp->setText(formatMask(total / production_rules::kNetOfEstimatedTaxes, QStringLiteral("##.##")));
}

// Each copy button copies its own grid, passing true for the titles.
void TConsultarRendimentos::bt_copy_grid_zub_empClick() { FullDBGridToClipBoard(ui.dbg_zub_emp, true); }
void TConsultarRendimentos::Button13Click() { FullDBGridToClipBoard(ui.dbg_cons_zub_prof, true); }
void TConsultarRendimentos::Button8Click() { FullDBGridToClipBoard(ui.dbg_rend_emp_prof, true); }

} // namespace zub
