/*
 * Enters the anesthetists' production: a daily value and a number of days, priced for the chosen
 * professional and work date, saved as one production row, with the month's detail rows and totals
 * listed beside it. Every input the calculator reads reruns af::calculate. A failed calculation
 * clears the total, gross and professional's value instead of keeping figures from other inputs. A
 * search opens the detail list and the totals list together, and only a successful one lets later
 * refreshes run. A save checks the choices, then the typed inputs, then the figures, and lists the
 * month again whether or not the row was stored.
 */
#include "production/lancar_prod_anest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/base/clock.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/base/shared.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "core/kit/binders.h"
#include "core/kit/dbgrid.h"
#include "core/kit/listchooser.h"
#include "production/production_data.h"
#include "production/production_rules.h"
#include "production/surgeon_fees.h"

namespace zub {

namespace af = anest_fees;

namespace {

void say(const QString &text) { prompts().message(text); }

ProductionData &prod() { return productionData(); }

// The one message every search and refresh shows when a list cannot be read.
const QString kListsNotRead = QStringLiteral("A produção dos anestesistas não foi lida");

} // namespace

TLancarProdAnest::TLancarProdAnest(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    // The list only shows: rows are deleted with the button.
    ui.dbg_zub_anest->setReadOnly(true);
    // Index 0 puts the first procedure in place, so the days check and the save start from a
    // chosen procedure.
    ui.ed_proc_prod_anest->addItems(af::procedureItems());
    ui.ed_proc_prod_anest->setCurrentIndex(0);

    // What is typed for an entry is work not stored until it is saved (the
    // work date alone is no entry).
    QList<QWidget *> entry = typedInputs();
    entry.removeOne(ui.dtp_prod_anest);
    watchTyping(entry);

    onClick(ui.bt_divide_diarias, &TLancarProdAnest::bt_divide_diariasClick);
    onClick(ui.bt_busca_zub_anest, &TLancarProdAnest::bt_busca_zub_anestClick);
    onClick(ui.bt_busca_diarias_anest, &TLancarProdAnest::bt_busca_diarias_anestClick);
    onClick(ui.bt_grava_prod_anest, &TLancarProdAnest::bt_grava_prod_anestClick);
    onClick(ui.bt_deleta_registro_anest, &TLancarProdAnest::bt_deleta_registro_anestClick);
    onClick(ui.bt_cp_grade_anest, &TLancarProdAnest::bt_cp_grade_anestClick);

    // The calculator follows every input it reads.
    const auto recompute = [this] { guard([&] { ed_dias_totais_anestChange(); }); };
    // The date is among the triggers because the calculation takes the work date as well as the
    // two typed figures.
    connect(ui.ed_valor_diaria_anest, &QLineEdit::textChanged, this, recompute);
    connect(ui.ed_dias_totais_anest, &QLineEdit::textChanged, this, recompute);
    connect(ui.dtp_prod_anest, &DatePicker::dateChanged, this, recompute);

    // What is typed is marked as it is typed and named when the edit is left.
    connect(ui.ed_valor_diaria_anest, &QLineEdit::textEdited, this, [this] { checkDailyValue(false); });
    // textEdited fires only for the user's typing, not for setText, so a value the form fills in
    // is never marked as typed. Leaving the edit announces a refusal; typing only marks it.
    connect(ui.ed_valor_diaria_anest, &QLineEdit::editingFinished, this, [this] { checkDailyValue(true); });
    connect(ui.ed_dias_totais_anest, &QLineEdit::textEdited, this, [this] {
        // Remembers that days were typed, so a later procedure change re-checks them but leaves an
        // untouched field unmarked.
        m_daysTyped = true;
        checkDays(false);
    });
    connect(ui.ed_dias_totais_anest, &QLineEdit::editingFinished, this, [this] { checkDays(true); });
    connect(ui.ed_v_prof, &QLineEdit::textEdited, this, [this] { checkProfValue(false); });
    connect(ui.ed_v_prof, &QLineEdit::editingFinished, this, [this] { checkProfValue(true); });
    connect(ui.ed_obs_prod_anest, &QLineEdit::editingFinished, this, [this] { checkObservation(true); });
    // Whole days are asked only of the daily rate.
    connect(ui.ed_proc_prod_anest, &QComboBox::currentTextChanged, this, [this] {
        if (m_daysTyped || isMarkedRefused(ui.ed_dias_totais_anest))
            checkDays(false);
        if (isMarkedRefused(ui.ed_proc_prod_anest))
            checkProcedure(false);
    });
    // The combo's own line edit reports when a typed procedure is finished, and only then is its
    // refusal announced.
    connect(ui.ed_proc_prod_anest->lineEdit(), &QLineEdit::editingFinished, this, [this] { checkProcedure(true); });
}

void TLancarProdAnest::bindControls()
{
    ProductionData &d = prod();
    // A new binding has opened no list yet, so refreshes are skipped until a search succeeds.
    m_searched = false;
    m_prof = bindChooser(ui.dbc_lista_anest, d.cds_lista_anest, QStringLiteral("numero"), QStringLiteral("nome"));
    m_loc1 = bindChooser(ui.dbc_loc_zub_anest, d.cds_loc_zub, QStringLiteral("loc_local"),
                         QStringLiteral("loc_local"));
    m_loc2 = bindChooser(ui.dbc_loc_zub_2_anest, d.cds_loc_zub_2, QStringLiteral("loc_local"),
                         QStringLiteral("loc_local"));
    m_pag = bindChooser(ui.dbl_5and_pagador, d.cds_pagador, QStringLiteral("id_prest"), QStringLiteral("r_social"));
    // Choosing a professional also recomputes, because the calculation reads that professional's
    // discount and rate.
    connect(m_prof, &ListChooser::chosen, this, [this] {
        guard([&] {
            DBCB_PROFClick();
            ed_dias_totais_anestChange();
        });
    });

    // These three texts follow the current row of the totals list opened by a search.
    bind(ui.dbt_zub_bruto, d.ds_zub_anest, QStringLiteral("anest_total"));
    bind(ui.dbt_vlr_liq_anest, d.ds_zub_anest, QStringLiteral("liquido_anest"));
    bind(ui.dbt_vlr_anest_menos_zelpa, d.ds_zub_anest, QStringLiteral("sem_tx_zelpa"));

    ui.dbg_zub_anest->setDataSource(d.ds_s_anest);
    ui.dbg_zub_anest->setColumns({
        {"data", QString(), 90},
        {"nome", QString(), 220},
        {"valor_anestesia", QString(), 110},
        {"valor_do_prof_bruto", QString(), 130},
        {"diarias_anest", QString(), 90},
        {"v_prof_liquido", QString(), 110},
        {"loc_zub", QString(), 180},
        {"procedimento", QString(), 220},
        {"obs_zub", QString(), 120},
        {"numero", QString(), 60},
        {"r_social_zub", QString(), 200},
        {"cnpj_zub", QString(), 120},
    });
}

void TLancarProdAnest::activate()
{
    SharedState &v = shared();
    if (v.dt_anest < 1) {
        // Only the first visit after the main window was shown moves the date.
        ui.dtp_prod_anest->setDate(clock().now().addDays(-production_rules::kFirstVisitDaysBack).date());
        // Raising the shared counter makes later visits keep the date the user picked.
        ++v.dt_anest;
    }
    ProductionData &d = prod();
    // Read again; each box keeps its choice.
    for (ClientDataSet *ds : {d.cds_lista_anest, d.cds_loc_zub, d.cds_loc_zub_2, d.cds_pagador})
        reopenList(ds);
    showProfessional();
    // Recomputed after the lists are read again, since the chosen professional's row may now hold
    // other values.
    ed_dias_totais_anestChange();
}

// ---------------------------------------------------------------- the professional

af::Professional TLancarProdAnest::professional()
{
    af::Professional p;
    // With no binding or no chosen professional, an empty professional goes to the calculation,
    // which then decides what that means.
    if (!isBound() || !m_prof->sync())
        return p;
    const ClientDataSet *m = prod().cds_lista_anest;
    // The common fields come from fees::professionalOf by the shown name. The two anesthetist
    // fields are read from the professional list's current row.
    static_cast<fees::Professional &>(p) = fees::professionalOf(*m, m_prof->text());
    p.desco = m->value(QStringLiteral("desco"));
    p.txAteMedico = m->value(QStringLiteral("tx_ate_medico"));
    return p;
}

void TLancarProdAnest::showProfessional()
{
    // m_prof is null before bindControls, and then the three labels are cleared as for no choice.
    const bool chosen = m_prof && m_prof->sync();
    const ClientDataSet *m = prod().cds_lista_anest;
    ui.DBText48->setText(chosen ? m->text(QStringLiteral("numero")) : QString());
    ui.dbt_empresa->setText(chosen ? m->text(QStringLiteral("r_social")) : QString());
    ui.dbt_tx_zelpa->setText(chosen ? m->text(QStringLiteral("desco")) : QString());
}

void TLancarProdAnest::DBCB_PROFClick()
{
    // The surgeon form's work-date texts follow its own picker again.
    const QDate surgeon = shared().surgeonDate;
    // An invalid date means no surgeon work date was kept, and the surgeon texts stay as they are.
    if (surgeon.isValid())
        surgeon_fees::setSurgeonWorkDate(surgeon);
    showProfessional();
    // Only the totals are refreshed, and only after a search has opened them.
    if (m_searched)
        attempt(kListsNotRead, [] { prod().cds_zub_anest->refresh(); });
}

// ---------------------------------------------------------------- calculator and divider

void TLancarProdAnest::ed_dias_totais_anestChange()
{
    // The raw texts go straight to af::calculate, which parses and checks them.
    const af::Calculation c = af::calculate({ui.ed_valor_diaria_anest->text(), ui.ed_dias_totais_anest->text(),
                                             ui.dtp_prod_anest->date(), professional()});
    if (!c.problem.isEmpty()) {
        // Nothing is shown that other inputs computed; the input at fault is
        // marked where it was typed, and the save names the problem.
        for (QLineEdit *e : {ui.ed_total_liq, ui.ed_bruto_anest, ui.ed_v_prof})
            e->clear();
        return;
    }
    // Keeps the fee of the last valid calculation in shared state. A save replaces it with
    // af::savedFee.
    shared().tx_zelpa = c.fee;
    ui.ed_total_liq->setText(c.total.text);
    ui.ed_bruto_anest->setText(c.gross.text);
    ui.ed_v_prof->setText(c.prof.text);
    // The value was set by setText, which sends no textEdited. Re-marking it here stops a refusal
    // mark on an earlier typed value from outliving that value.
    checkProfValue(false);
}

void TLancarProdAnest::bt_divide_diariasClick()
{
    const ClientDataSet *t = prod().cds_zub_anest;
    // With no totals row the net is empty, and af::divide reports the problem.
    const QString net = hasCurrentRow(t) ? t->text(QStringLiteral("liquido_anest")) : QString();
    const af::Division d = af::divide(net, ui.ed_quant_dir->text());
    // Asked by a click: a refusal is said each time.
    markTypedInput(ui.ed_quant_dir, {d.problem.isEmpty(), QVariant(), d.problem}, false);
    if (!d.problem.isEmpty()) {
        prompts().error(d.problem);
        ui.ed_por_dia->clear();
        return;
    }
    ui.ed_por_dia->setText(d.perDay.text);
}

// ---------------------------------------------------------------- searches and sums

void TLancarProdAnest::decodeWorkDate()
{
    const QDate d = ui.dtp_prod_anest->date();
    // The month is the number 1 to 12 from QDate::month, not a text.
    m_dtExecAnest = surgeon_fees::workDateText(d);
    m_mesTrabAnest = d.month();
    ui.lb_mes_anest->setText(m_dtExecAnest);
}

af::SearchInput TLancarProdAnest::searchInput()
{
    af::SearchInput in;
    in.workDate = ui.dtp_prod_anest->date();
    // The payer id is null unless the chooser matches a payer. The name and both places go as
    // typed, matched or not.
    in.payerId = m_pag->sync() ? prod().cds_pagador->value(QStringLiteral("id_prest")) : QVariant();
    in.name = m_prof->text();
    in.place1 = m_loc1->text();
    in.place2 = m_loc2->text();
    return in;
}

void TLancarProdAnest::search(af::Listing rows, af::Listing totals)
{
    decodeWorkDate();
    const af::SearchInput in = searchInput();
    // The daily-rate listing needs the places checked first. A refusal opens nothing, leaves
    // m_searched as it was and does not touch the sums.
    if (rows == af::Listing::DailyRateRows) {
        if (const QString problem = af::dailyRateSearchProblem(in.place1, in.place2); !problem.isEmpty()) {
            say(problem);
            return;
        }
    }
    // Both lists are opened in one attempt, and the form counts as searched only if the attempt
    // succeeds.
    if (attempt(kListsNotRead, [&] {
            fees::openOn(prod().cds_s_anest, af::statement(rows, in));
            fees::openOn(prod().cds_zub_anest, af::statement(totals, in));
        }))
        m_searched = true;
    // The sums are recomputed even after a failed attempt, from whatever the detail list holds.
    soma_dia_anest();
}

void TLancarProdAnest::bt_busca_zub_anestClick()
{
    search(af::Listing::ProfessionalRows, af::Listing::ProfessionalTotals);
}

void TLancarProdAnest::bt_busca_diarias_anestClick()
{
    // soma_dia_anest writes the net and days only when it has them. Resetting the labels first
    // keeps an empty search from showing the previous sums. For example, after a search summed 3
    // days, a search with no rows shows 0.00 rather than 3.
    for (QLabel *l : {ui.lb_diarias, ui.lb_s_liq_anest, ui.lb_v_p_diaria})
        l->setText(QStringLiteral("0.00"));
    search(af::Listing::DailyRateRows, af::Listing::DailyRateTotals);
}

void TLancarProdAnest::rereadLists()
{
    // Before any successful search there is nothing open to refresh.
    if (!m_searched)
        return;
    attempt(kListsNotRead, [] {
        prod().cds_s_anest->refresh();
        prod().cds_zub_anest->refresh();
    });
    soma_dia_anest();
}

void TLancarProdAnest::soma_dia_anest()
{
    const ClientDataSet *s = prod().cds_s_anest;
    QList<af::DetailRow> rows;
    // An inactive detail list gives no rows, and the sums are taken over an empty list.
    if (s->isActive()) {
        rows.reserve(s->recordCount());
        for (int r = 0; r < s->recordCount(); ++r)
            rows << af::DetailRow{s->valueAt(r, QStringLiteral("diarias_anest")),
                                  s->valueAt(r, QStringLiteral("v_prof_liquido"))};
    }
    const af::DaySums sums = af::soma_dia_anest(rows);
    if (sums.net)
        ui.lb_s_liq_anest->setText(sums.net->text);
    if (sums.days)
        ui.lb_diarias->setText(sums.days->text);
    // The per-day figure is written on every pass, unlike the net and days.
    ui.lb_v_p_diaria->setText(sums.perDay.text);
}

// ---------------------------------------------------------------- typed input

bool TLancarProdAnest::checkDailyValue(bool announce)
{
    const QLineEdit *e = ui.ed_valor_diaria_anest;
    return markTypedInput(ui.ed_valor_diaria_anest,
                     fees::numberInput(e->text(), controlCaption(e, QStringLiteral("Valor da diária"))), announce);
}

bool TLancarProdAnest::checkDays(bool announce)
{
    return markTypedInput(ui.ed_dias_totais_anest,
                     af::daysInput(ui.ed_proc_prod_anest->currentText(), ui.ed_dias_totais_anest->text()), announce);
}

bool TLancarProdAnest::checkProfValue(bool announce)
{
    // Empty is 0, as "##.##" shows it.
    const QLineEdit *e = ui.ed_v_prof;
    bool ok = false;
    // fees::amountText decides whether the text is an amount; a refused text carries no value.
    const double v = fees::amountText(e->text(), &ok);
    const TypedInput in{ok, ok ? QVariant(v) : QVariant(),
                        ok ? QString() : invalidValueMessage(controlCaption(e, QStringLiteral("Valor prof")), e->text())};
    return markTypedInput(ui.ed_v_prof, in, announce);
}

bool TLancarProdAnest::checkText(QWidget *control, const QString &text, const QString &field, const QString &fallback,
                                 bool announce)
{
    // Stored in the production row: its column's width.
    const FieldDef *f = prod().cds_zub->fieldDef(field);
    // A column the production row does not define sets no limit, and the text is accepted.
    if (!f)
        return true;
    return markTypedInput(control, checkTyped(*f, text, controlCaption(control, fallback)), announce);
}

bool TLancarProdAnest::checkObservation(bool announce)
{
    // Before binding, the production row's columns are not consulted and the text is accepted.
    if (!isBound())
        return true;
    return checkText(ui.ed_obs_prod_anest, ui.ed_obs_prod_anest->text(), QStringLiteral("obs_zub"),
                     QStringLiteral("Observação"), announce);
}

bool TLancarProdAnest::checkProcedure(bool announce)
{
    if (!isBound())
        return true;
    return checkText(ui.ed_proc_prod_anest, ui.ed_proc_prod_anest->currentText(), QStringLiteral("procedimento"),
                     QStringLiteral("Procedimento"), announce);
}

void TLancarProdAnest::checkTypedInputs()
{
    checkDailyValue(false);
    checkDays(false);
    checkProfValue(false);
    checkObservation(false);
    checkProcedure(false);
    // The work date is checked with the other inputs, without announcing, so its mark is current
    // too.
    ui.dtp_prod_anest->check(false);
}

QList<QWidget *> TLancarProdAnest::typedInputs() const
{
    // The date picker is listed here for the save's checks, though the constructor leaves it out
    // of the typing watch.
    return {ui.dtp_prod_anest, ui.ed_valor_diaria_anest, ui.ed_dias_totais_anest,
            ui.ed_v_prof,      ui.ed_obs_prod_anest,     ui.ed_proc_prod_anest};
}

// ---------------------------------------------------------------- save, delete, copy

af::SaveInput TLancarProdAnest::saveInput()
{
    af::SaveInput in;
    in.prof = professional();
    in.workDate = ui.dtp_prod_anest->date();
    in.today = clock().today();
    // The payer's id and name are filled only for a matched payer. Otherwise they stay empty and
    // af::registerProblem judges that.
    if (m_pag->sync()) {
        in.payerId = prod().cds_pagador->value(QStringLiteral("id_prest"));
        in.payerName = prod().cds_pagador->text(QStringLiteral("r_social"));
    }
    // Only the first place is saved, and only when it matches a listed place; the second place
    // serves the searches.
    in.place = m_loc1->sync() ? m_loc1->text() : QString();
    in.procedure = ui.ed_proc_prod_anest->currentText();
    in.observation = ui.ed_obs_prod_anest->text();
    in.dailyValue = ui.ed_valor_diaria_anest->text();
    in.days = ui.ed_dias_totais_anest->text();
    in.vProf = ui.ed_v_prof->text();
    in.user = session().user;
    in.now = clock().now();
    return in;
}

void TLancarProdAnest::bt_grava_prod_anestClick()
{
    // The choices first, then what was typed, then the figures.
    ui.dtp_prod_anest->check(false);
    const af::SaveInput in = saveInput();
    // The choices are checked first. The typed inputs are checked only when the choices pass, and
    // the figures only when the typed inputs are accepted.
    QString problem = af::registerProblem(in);
    bool refused = !problem.isEmpty();
    if (!refused) {
        checkTypedInputs();
        refused = !inputsAccepted(typedInputs());
        if (!refused)
            problem = af::saveProblem(in);
    }
    if (refused || !problem.isEmpty()) {
        // A refused typed input leaves no problem text here; the refusal shows as the input's own
        // mark.
        if (!problem.isEmpty())
            say(problem);
        // Nothing stored; what was typed stays for correction, and the lists
        // show the choices as they are.
        bt_busca_zub_anestClick();
        ui.dbc_lista_anest->setFocus();
        return;
    }

    decodeWorkDate();
    // The stored fee is worked out again from the saved date and professional, not taken from the
    // last calculation.
    shared().tx_zelpa = af::savedFee(in.workDate, in.prof);
    const QVariantMap values = af::saveValues(in);
    const CheckedWriteTexts texts{af::saveFailedMessage(),
                                  QStringLiteral("A produção do anestesista pode não ter sido gravada"),
                                  QStringLiteral("a produção do anestesista está gravada"),
                                  QStringLiteral("Confira a lista do mês antes de gravá-la de novo.")};
    // The same values map is passed to the insert, so the stored row holds exactly what was
    // checked.
    if (storeProductionRow(texts, values, [&] { return dm->sqlq_zub->run(af::insertSql(), values); })) {
        typedWorkStored();
        // The observation starts over at "---", and it is re-checked so its mark matches the new
        // text.
        ui.ed_obs_prod_anest->setText(QStringLiteral("---"));
        checkObservation(false);
    }
    // The row stored or not, the lists show the month as it is now; a list
    // that cannot be read says so on its own.
    bt_busca_zub_anestClick();
    // With a totals row present, the totals list is put on its first row, which the bound texts
    // then show.
    if (hasCurrentRow(prod().cds_zub_anest))
        prod().cds_zub_anest->first();
    ui.dbc_lista_anest->setFocus();
}

void TLancarProdAnest::bt_deleta_registro_anestClick()
{
    ClientDataSet *s = prod().cds_s_anest;
    // With no detail row selected, the button does nothing.
    if (!hasCurrentRow(s))
        return;
    const QVariant numero = s->value(QStringLiteral("numero"));
    if (dlg2bt(af::deleteQuestion(numero, s->text(QStringLiteral("nome"))), fees::deleteTitle(), fees::deleteYes(),
               fees::deleteCancel()) != mrYes)
        return;
    // When the delete does not go through, the lists stay as they were and are not read again.
    if (!deleteProductionRow(numero))
        return;
    // Both lists and the day sums are read again, so neither list still shows the deleted row.
    rereadLists();
}

void TLancarProdAnest::bt_cp_grade_anestClick() { FullDBGridToClipBoard(ui.dbg_zub_anest, true); }

} // namespace zub
