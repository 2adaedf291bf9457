/*
 * Prepares and starts a deposit run for one payer and work month. activate hides the outputs,
 * resets both dates to today, clears the last result and reopens the company list. A chosen payer
 * or a new work month reloads that payer's places for the month, and then the mail data of the
 * chosen place. The request-date box loads the request dates of the same payer and month. The run
 * button gathers the controls and the session into DepositParams through runParams and hands them
 * to runDepositList. It then shows the totals, or "..." when there are none, and shows the outputs
 * unless the run failed. The payer is whatever row of cds_cad_emp the payer chooser syncs to.
 */
#include "payout/gera_depositos.h"

#include "core/kit/binders.h"
#include "core/base/clock.h"
#include "core/data/dberror.h"
#include "core/data/master_sql.h"
#include "core/kit/dbgrid.h"
#include "core/base/helpers.h"
#include "core/kit/listchooser.h"
#include "core/base/prompts.h"
#include "core/data/u_dm.h"
#include "core/base/session.h"
#include "core/kit/attempt.h"
#include "core/kit/widgethelpers.h"
#include "payout/payout_data.h"
#include "payout/payout_rules.h"

namespace zub {

namespace {

// The message of every place load that fails, for the list of places and for the mail data of one
// place alike.
const char *const kNoPlaces = "Nao encontrou locais";
const char *const kNoTotal = "...";

} // namespace

TGeraDepositos::TGeraDepositos(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    // The outputs and the request-date list come and go; the controls around
    // them stay where the user saw them.
    keepPlaceWhenHidden(outputs() << ui.dbl_dt_sol);
    connect(ui.dtp_trab, &DatePicker::dateChanged, this, [this] { guard([&] { dtp_trabChange(); }); });
    // dtp_depositoChange only rewrites the month label, and that label is taken from the work
    // date, not from the deposit date.
    connect(ui.dtp_deposito, &DatePicker::dateChanged, this, &TGeraDepositos::dtp_depositoChange);
    connect(ui.chb_dt_sol, &QCheckBox::toggled, this, [this] { guard([&] { chb_dt_solClick(); }); });
    onClick(ui.bt_gera_lista_dep, &TGeraDepositos::bt_gera_lista_depClick);
    onClick(ui.bt_gera_relat_dep_imp, &TGeraDepositos::bt_gera_relat_dep_impClick);
    onClick(ui.bt_gera_relat_dep_pdf, &TGeraDepositos::bt_gera_relat_dep_pdfClick);
    onClick(ui.Button46, &TGeraDepositos::Button46Click);
    onClick(ui.Button39, &TGeraDepositos::Button39Click);
    connectMailOutputs();
}

void TGeraDepositos::bindControls()
{
    PayoutData &d = payoutData();
    bind(ui.db_total_bruto_plantonista, d.ds_soma_dep_plant, "total_bruto");
    bind(ui.dbt_vl_m_ret, d.ds_soma_dep_plant, "v_menos_ret");
    // Choosers: picking an entry makes it the current row of its list.
    m_payer = bindChooser(ui.dbl_pagador_gera_dep, dm->cds_cad_emp, "id_prest", "r_social");
    m_place = bindChooser(ui.ddbl_loc_dep1, d.cds_gera_locais, "loc_zub", "loc_zub");
    m_requestDate = bindChooser(ui.dbl_dt_sol, d.cds_dt_sol, "dt_solic_nota", "dt_sol_r");
    connect(m_payer, &ListChooser::chosen, this, [this] { guard([&] { dbl_pagador_gera_depClick(); }); });
    connect(m_place, &ListChooser::chosen, this, [this] { guard([&] { ddbl_loc_dep1Click(); }); });
    // A change in the company data may uncheck the request-date box; see ds_cad_empDataChange.
    connect(dm, &Tdm::ds_cad_empDataChange, bindingScope(), [this] { ds_cad_empDataChange(); });

    DbGrid *g = ui.dbg_gera_ret;
    g->setDataSource(d.ds_gera_ret);
    const struct {
        const char *field;
        const char *title;
        int width;
    } columns[] = {
        {"nome", nullptr, 250},         {"agencia", nullptr, 60},       {"conta", nullptr, 90},
        {"banco", nullptr, 50},         {"nom_banco", nullptr, 130},    {"deposito", "deposito_medico", 120},
        {"data_deposito", nullptr, 105}, {"cpf", nullptr, 105},          {"r_social_zub", nullptr, 250},
        {"cnpj_prest", nullptr, 115},   {"n_banco_emp", nullptr, 95},   {"ag_emp", nullptr, 60},
        {"cc_emp", nullptr, 80},        {"nota", "nota_bruta_para_tomador", 150}, {"desc_almoco", nullptr, 85},
        {"informa_liq", nullptr, 75},   {"administrador", nullptr, 200}, {"email_copia", nullptr, 200},
        {"zub_dif", nullptr, 55},       {"dt_solic_nota", nullptr, 95}, {"loc_zub", nullptr, 200},
        {"dt_solic_nota", nullptr, 95},
    };
    QList<GridColumn> cols;
    for (const auto &c : columns)
        cols << GridColumn{QString::fromLatin1(c.field), c.title ? QString::fromLatin1(c.title) : QString(), c.width,
                           true};
    g->setColumns(cols);
    g->setTitleSort(true);
    g->setReadOnly(true);
}

void TGeraDepositos::activate()
{
    for (QWidget *w : outputs())
        w->hide();
    const QDate today = clock().today();
    ui.dtp_comp_notas->setDate(today);
    guard([&] {
        ClientDataSet *companies = dm->cds_cad_emp;
        companies->clearFilter();
        ui.dtp_trab->setFocus();
        {
            // Without the blockers, setting the dates would fire dtp_trabChange, which reloads
            // places and request dates. workMonthVariables is called once by hand after the
            // blockers go.
            const QSignalBlocker b1(ui.dtp_trab), b2(ui.dtp_deposito);
            ui.dtp_trab->setDate(today);
            ui.dtp_deposito->setDate(today);
        }
        workMonthVariables();
        // The month goes back to today's, so the last run's lists, totals and
        // result go with it: the outputs then ask for a list of what the
        // screen shows.
        clearDepositResult();
        showNoTotals();
        ui.lb_gera_doc_alm->clear();
        // Every company again; the payer chosen stays chosen, with its places.
        companies->close();
        companies->setSql(QString::fromLatin1(master_sql::kCompanies));
        companies->open();
        // Places are only reloaded for a chosen payer, since payerId gives empty text otherwise.
        if (payerChosen())
            reloadPlaces();
    });
}

bool TGeraDepositos::payerChosen() const { return m_payer && m_payer->hasChoice(); }

void TGeraDepositos::workMonthVariables()
{
    const QDate d = ui.dtp_trab->date();
    // For example, 15 March 2024 gives "2024-03".
    ui.lb_mes_trab->setText(d.toString(QStringLiteral("yyyy-MM")));
}

void TGeraDepositos::dtp_trabChange()
{
    workMonthVariables();
    // Unchecking runs the handler, which closes and hides the old month's dates. Checking again
    // runs it once more to load the new month's dates, but only with a payer chosen; without one
    // the box stays unchecked.
    if (ui.chb_dt_sol->isChecked()) {
        // Unchecking and checking again reloads the request dates of the new month.
        ui.chb_dt_sol->setChecked(false);
        if (payerChosen())
            ui.chb_dt_sol->setChecked(true);
    }
    if (payerChosen())
        reloadPlaces();
}

void TGeraDepositos::dtp_depositoChange() { workMonthVariables(); }

void TGeraDepositos::dbl_pagador_gera_depClick() { reloadPlaces(); }

void TGeraDepositos::selectWorkMonth(ClientDataSet *ds) const
{
    // The work month as a date range, through the index on the work date.
    const QDate d = ui.dtp_trab->date();
    // Half-open range: 2024-03-15 binds 2024-03-01 and 2024-04-01.
    ds->setParam("trab_inicio", firstOfMonth(d));
    ds->setParam("trab_fim", firstOfNextMonth(d));
}

QString TGeraDepositos::payerId()
{
    // sync makes the chosen entry the current company row, so id_prest is the chosen payer's. With
    // no chooser or no choice the text is empty.
    return m_payer && m_payer->sync() ? dm->cds_cad_emp->text("id_prest") : QString();
}

void TGeraDepositos::reloadPlaces()
{
    // The place chosen stays chosen where the new list has it.
    const bool read = attempt(QString::fromLatin1(kNoPlaces), [&] {
        ClientDataSet *places = payoutData().cds_gera_locais;
        places->close();
        selectWorkMonth(places);
        places->setParam("pag", payerId());
        places->open();
    });
    // The mail data of the place is only reloaded when the new list of places was read.
    if (read)
        ddbl_loc_dep1Click();
}

void TGeraDepositos::ddbl_loc_dep1Click()
{
    attempt(QString::fromLatin1(kNoPlaces), [&] {
        ClientDataSet *place = payoutData().cds_loc_mail;
        place->close();
        // An empty text is bound when no place is chosen.
        place->setParam("loc", m_place->sync() ? m_place->text() : QString(""));
        place->open();
    });
}

void TGeraDepositos::chb_dt_solClick()
{
    const bool checked = ui.chb_dt_sol->isChecked();
    if (checked && !payerChosen()) {
        prompts().message(QStringLiteral("Selecione um pagador !"));
        // The second pass sees the box unchecked, so it closes the list and hides it.
        ui.chb_dt_sol->setChecked(false); // runs this handler again, unchecked
        return;
    }
    ClientDataSet *dates = payoutData().cds_dt_sol;
    dates->close();
    ui.dbl_dt_sol->setVisible(checked);
    if (!checked)
        return;
    selectWorkMonth(dates);
    dates->setParam("pag", payerId());
    dates->open();
}

void TGeraDepositos::ds_cad_empDataChange()
{
    // The billing firm and QK are never listed by request date.
    const ClientDataSet *c = dm->cds_cad_emp;
    // Skips the check while the company list is closed or has no current row.
    if (!c->isActive() || c->recNo() < 0)
        return;
    const QString id = c->text("id_prest");
    if (payout_rules::listsNoRequestDates(id))
        ui.chb_dt_sol->setChecked(false);
}

DepositDateOption TGeraDepositos::depositOption() const
{
    if (ui.rg_data_deposito_sim->isChecked())
        return DepositDateOption::Sim;
    if (ui.rg_data_deposito_sem_data->isChecked())
        return DepositDateOption::SomenteSemData;
    // Nao is the answer when neither of the other two buttons is checked.
    return DepositDateOption::Nao;
}

DepositParams TGeraDepositos::runParams()
{
    DepositParams p;
    if (m_payer && m_payer->sync())
        p.payer = DepositPayer::fromCurrentRow(dm->cds_cad_emp);
    // While the label still reads MES, workDate keeps its default from DepositParams.
    if (ui.lb_mes_trab->text() != QLatin1String("MES"))
        p.workDate = ui.dtp_trab->date();
    // There are always seven places, with an empty combo giving an empty text, in the order of
    // places 1 to 7.
    for (const QComboBox *box : {ui.ddbl_loc_dep1, ui.ddbl_loc_dep2, ui.ddbl_loc_dep3, ui.ddbl_loc_dep4,
                                 ui.ddbl_loc_dep5, ui.ddbl_loc_dep6, ui.ddbl_loc_dep7})
        p.places << box->currentText();
    if (ui.chb_dt_sol->isChecked()) {
        // The chosen request date; with none the zero date, as missing request
        // dates are written.
        const QDate d = m_requestDate && m_requestDate->sync() ? payoutData().cds_dt_sol->asDate("dt_solic_nota") : QDate();
        p.requestDate = d.isValid() ? d : kNoRequestDate;
    }
    // The text of the list is taken even when the box is unchecked.
    p.requestText = ui.dbl_dt_sol->currentText();
    p.modo = session().modo;
    p.login = session().user;
    p.depositOption = depositOption();
    p.depositDate = ui.dtp_deposito->date();
    return p;
}

void TGeraDepositos::bt_gera_lista_depClick() { runList(); }

DepositOutcome TGeraDepositos::runList()
{
    // Stays Refused when a typed date is refused, since the guard body then returns before the
    // run.
    DepositOutcome ran = DepositOutcome::Refused;
    guard([&] {
        // Nothing runs while a typed date is refused.
        for (DatePicker *d : {ui.dtp_trab, ui.dtp_deposito})
            d->check(false);
        if (!inputsAccepted({ui.dtp_trab, ui.dtp_deposito}))
            return;
        ui.lb_gera_doc_alm->clear();
        ran = runDepositList(runParams(), {this, ui.pg1, ui.lb_pb1});
        // Totals are read only when the run ran; otherwise the labels show kNoTotal.
        if (const DepositResult *r = ran == DepositOutcome::Ran ? depositResult() : nullptr) {
            ui.lb_num_dep_plant->setText(r->depositCountText());
            ui.lb_valor_deposito->setText(r->depositTotalText());
            ui.lb_valor_almoco->setText(r->lunchTotalText());
            // A date is written by the run that asks for it, never by the next one.
            ui.rg_data_deposito_nao->setChecked(true);
        } else {
            showNoTotals();
        }
        // Outputs appear after any run that did not fail, Refused included. A refused date never
        // reaches this line.
        if (ran != DepositOutcome::Failed)
            showOutputs();
    });
    return ran;
}

void TGeraDepositos::showNoTotals()
{
    for (QLabel *l : {ui.lb_num_dep_plant, ui.lb_valor_deposito, ui.lb_valor_almoco})
        l->setText(QString::fromLatin1(kNoTotal));
}

QList<QWidget *> TGeraDepositos::outputs() const
{
    return {ui.bt_sol_not_ger, ui.bt_lan_not_ger, ui.bt_relatorio, ui.bt_sol_not_ext,
            ui.chb_sms_ext,    ui.lb_comp_notas,  ui.dtp_comp_notas};
}

void TGeraDepositos::showOutputs()
{
    for (QWidget *w : outputs())
        w->show();
    bool onePlace = true;
    // bt_lan_not_ger appears only when places 2 to 7 are all empty. With place 1 alone it shows;
    // adding a place 2 hides it.
    for (const QComboBox *box :
         {ui.ddbl_loc_dep2, ui.ddbl_loc_dep3, ui.ddbl_loc_dep4, ui.ddbl_loc_dep5, ui.ddbl_loc_dep6, ui.ddbl_loc_dep7})
        onePlace = onePlace && box->currentText().isEmpty();
    ui.bt_lan_not_ger->setVisible(onePlace);
}

// Copies the result grid, with true as the second argument where the missing-date screen passes
// false.
void TGeraDepositos::Button46Click() { FullDBGridToClipBoard(ui.dbg_gera_ret, true); }

} // namespace zub
