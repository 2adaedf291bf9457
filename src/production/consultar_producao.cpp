/*
 * A month's (or one day's) production is queried and can have single rows deleted. search()
 * gathers the date, the two flags and the choosers' texts into a ProductionSearch. bt_buscarClick
 * opens the sums dataset and the rows dataset on statements built from that search, then totals
 * the billed and quantity columns into two labels. Button4Click confirms and checks the deletion
 * window before it deletes the current row, then repeats the search so the sums follow. search()
 * dereferences m_pag, so bindControls must have run before any search or click.
 */
#include "production/consultar_producao.h"

#include <QCheckBox>
#include <QPushButton>

#include "core/base/clock.h"
#include "core/base/firm_rules.h"
#include "core/base/numfmt.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "core/kit/dbgrid.h"
#include "core/kit/listchooser.h"
#include "production/production_data.h"

namespace zub {

namespace pq = production_queries;

namespace {

ProductionData &prod() { return productionData(); }

// The chooser's text when an entry is chosen, else the empty text.
QString chosenText(const ListChooser *c) { return c && c->hasChoice() ? c->text() : QString(); }

} // namespace

TConsultarProducao::TConsultarProducao(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    ui.DBG_producao->setReadOnly(true);
    onClick(ui.bt_buscar, &TConsultarProducao::bt_buscarClick);
    onClick(ui.Button4, &TConsultarProducao::Button4Click);
    onClick(ui.Button26, &TConsultarProducao::Button26Click);
}

void TConsultarProducao::bindControls()
{
    ProductionData &d = prod();
    // The payer box is left out of the clearable loop below, so once chosen it can be changed but
    // not emptied.
    m_pag = bindChooser(ui.dbl_pagador_prod, d.cds_emp_prod, QStringLiteral("id_prest"), QStringLiteral("r_social"));
    m_prof = bindChooser(ui.dbcb_prof2, d.cds_med_todos, QStringLiteral("numero"), QStringLiteral("nome"));
    m_loc1 = bindChooser(ui.dbcb_loc, d.cds_loc, QStringLiteral("loc_local"), QStringLiteral("loc_local"));
    m_loc2 = bindChooser(ui.dbcb_loc2, d.cds_loc2, QStringLiteral("loc_local"), QStringLiteral("loc_local"));
    m_esp = bindChooser(ui.dbcb_esp, d.cds_esp, QStringLiteral("especialidade"), QStringLiteral("especialidade"));
    m_proced = bindChooser(ui.dbcb_proced, d.cds_proced, QStringLiteral("nomeprocedimento"),
                           QStringLiteral("nomeprocedimento"));
    // The narrowing boxes may be emptied again (Delete or Backspace).
    for (ListChooser *c : {m_prof, m_loc1, m_loc2, m_esp, m_proced})
        c->setClearable(true);

    // The sum controls are a mix of line edits and labels, all bound to the same sums source
    // ds_s2.
    const struct {
        QWidget *control;
        const char *field;
    } sums[] = {
        {ui.DBEdit14, "total_zub"},       {ui.DBText52, "tomc"},
        {ui.DBEdit13, "valor_p_zelpa"},   {ui.DBText25, "valor_p_zelpa_liq"},
        {ui.DBText65, "soma_desc_n_socio"}, {ui.DBText66, "liq_soma_desc_n_soc"},
        {ui.DBText24, "compl_men_ret"},   {ui.DBEdit15, "anest_total"},
        {ui.dbt_val_prof, "prof_total"},
    };
    for (const auto &s : sums) {
        // The cast picks the bind overload: a line edit gets the edit binding, anything else is
        // bound as a label.
        if (auto *e = qobject_cast<QLineEdit *>(s.control))
            bind(e, d.ds_s2, QString::fromLatin1(s.field));
        else
            bind(qobject_cast<QLabel *>(s.control), d.ds_s2, QString::fromLatin1(s.field));
    }

    // The rows carry their numero for the delete; the grid neither shows nor copies it.
    ui.DBG_producao->setDataSource(d.ds_cons);
    // Each column is the field, an empty caption and a width; numero is not listed, so it stays
    // hidden while the row still carries it.
    ui.DBG_producao->setColumns({
        {"data", QString(), 90},
        {"nome", QString(), 240},
        {"procedimento", QString(), 260},
        {"vzub", QString(), 90},
        {"v_ret_p_zelpa", QString(), 100},
        {"qzub", QString(), 50},
        {"v_prof", QString(), 90},
        {"v_anest", QString(), 90},
        {"v_tot_zub", QString(), 90},
        {"loc_zub", QString(), 200},
    });
}

void TConsultarProducao::activate()
{
    // Users below the full access level see the cover panel instead of the query page.
    ui.pilha_consulta->setCurrentWidget(session().Acesso < firm_rules::kFullAccessLevel
                                            ? static_cast<QWidget *>(ui.pn_tampa_consulta)
                                            : ui.pg_consulta);
    // Each activation resets the month to today, not to the last month searched.
    ui.mes_trab_c->setDate(clock().today());
    ProductionData &d = prod();
    // The six lists are read again on every activation, so entries added elsewhere show up in the
    // choosers.
    for (ClientDataSet *ds : {d.cds_esp, d.cds_loc, d.cds_loc2, d.cds_med_todos, d.cds_proced, d.cds_emp_prod})
        reopenList(ds);
}

pq::ProductionSearch TConsultarProducao::search() const
{
    pq::ProductionSearch s;
    s.date = ui.mes_trab_c->date();
    s.exactDay = ui.cb_dt_consulta->isChecked();
    s.everyProfessional = ui.chb_todos->isChecked();
    s.professional = chosenText(m_prof);
    // sync() moves cds_emp_prod to the chosen payer, so id_prest is read from that row; with no
    // choice, payerId is left as search() default-built it.
    if (m_pag->sync())
        s.payerId = prod().cds_emp_prod->value(QStringLiteral("id_prest"));
    s.procedure = chosenText(m_proced);
    s.specialty = chosenText(m_esp);
    s.place1 = chosenText(m_loc1);
    s.place2 = chosenText(m_loc2);
    return s;
}

void TConsultarProducao::bt_buscarClick()
{
    // An invalid month stops the search before any dataset is touched.
    if (!ui.mes_trab_c->check(true))
        return;
    const pq::ProductionSearch s = search();
    // The title is set before the read, so it shows the searched month even when the read fails.
    ui.lb_mes_trab_c->setText(pq::monthTitle(s.date));
    ClientDataSet *rows = prod().cds_cons;
    attempt(QStringLiteral("A produção não foi lida"), [&] {
        fees::openOn(prod().cds_s2, pq::productionSums(s));
        fees::openOn(rows, pq::productionRows(s));
    });
    // The billed total (to the cent, as the rows show it) and the quantity of the rows listed.
    const bool read = rows->isActive();
    // The total accumulates in whole cents so that rounding of each row does not drift. For
    // example, rows of 10.10 and 20.20 add 1010 and 2020 for 3030 cents, shown as 30.3.
    qint64 billedCents = 0;
    const int billed = rows->fieldIndex("v_tot_zub");
    for (int r = 0; read && r < rows->recordCount(); ++r)
        billedCents += toCents(rows->valueAt(r, billed).toDouble());
    ui.Label300->setText(generalFormat(double(billedCents) / 100.0));
    ui.lb_quant_proced->setText(generalFormat(read ? rows->sum(QStringLiteral("qzub")) : 0));
}

void TConsultarProducao::Button4Click()
{
    ClientDataSet *rows = prod().cds_cons;
    // Without a current row there is nothing to delete.
    if (!hasCurrentRow(rows))
        return;
    // numero and data are captured before the dialog because the cancel path below reopens the
    // rows.
    const QVariant numero = rows->value(QStringLiteral("numero"));
    const QDate data = rows->asDate(QStringLiteral("data"));
    if (prompts().confirm2(pq::deleteQuestion(numero), QStringLiteral("Confirmação"), QStringLiteral("Sim"),
                           QStringLiteral("Cancelar")) != mrYes) {
        // Cancelling still repeats the search, so the list is refreshed either way.
        bt_buscarClick();
        return;
    }
    const int level = session().Acesso;
    const QDateTime now = clock().now();
    // The window is judged on the row's work date, the current time and the user's level; a
    // refusal deletes nothing.
    if (!pq::deletionAllowed(data, now, level)) {
        prompts().message(pq::deleteRefusedMessage());
        return;
    }
    // The statement uses the same now and level that passed the check.
    const fees::Statement st = pq::deleteWithinWindow(numero, now, level);
    // On failure the helper shows the failure message, and the list is left unrefreshed.
    if (!deleteProductionRow(numero, st.sql, st.values, pq::deleteFailedMessage()))
        return;
    // The sums follow.
    bt_buscarClick();
}

// The whole grid is copied to the clipboard; the true argument is passed for the grid's titles.
void TConsultarProducao::Button26Click() { FullDBGridToClipBoard(ui.DBG_producao, true); }

} // namespace zub
