/*
 * On-call shift production is entered here in two ways. The net calculator turns a per-shift net
 * times a quantity into a net, then a total, taxes, a fee and a deposit; the gross calculator
 * reads the same rate edits. Chooser choices and date changes all run showProfessional, then
 * applyRates, then ed_pl_liqChange, and the net calculator in turn runs the gross one. m_computing
 * stops the re-entry that figure writes would cause through textChanged. A confirmed work date (a
 * non-empty m_mesTrabPlantao) feeds the saves. Each save validates, inserts one row and then lists
 * the month; a delete removes the current row.
 */
#include "production/lanca_prod_plantoes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <utility>

#include "core/base/clock.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/base/shared.h"
#include "core/data/connection.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "core/kit/binders.h"
#include "core/kit/dbgrid.h"
#include "core/kit/listchooser.h"
#include "production/production_data.h"
#include "production/production_rules.h"
#include "production/production_sql.h"
#include "production/surgeon_fees.h"

namespace zub {

namespace of = oncall_fees;

namespace {

void say(const QString &text) { prompts().message(text); }

ProductionData &prod() { return productionData(); }

// This is shown as the month when no work date has been confirmed.
const QString kNoDate = QStringLiteral("---");
const QString kListNotRead = QStringLiteral("A lista dos plantões do mês não foi lida");

// Shows a figure; the same text again changes nothing.
void showFigure(QLineEdit *e, const QString &text)
{
    // Every setText on these edits feeds the textChanged connections that run the calculators, so
    // an unchanged figure is not written again.
    if (e->text() != text)
        e->setText(text);
}

} // namespace

TLancaProdPlantoes::TLancaProdPlantoes(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    ui.dbg_lanc_plant->setReadOnly(true);

    // What is typed for an entry, net or gross, is work not stored until an
    // entry is saved (the dates alone are no entry).
    QList<QWidget *> typed = netInputs() + grossInputs();
    typed.removeAll(ui.dtp_plantonista);
    typed.removeAll(ui.dtp_solic_nota);
    watchTyping(typed);

    onClick(ui.grava_plantao, &TLancaProdPlantoes::grava_plantaoClick);
    onClick(ui.bt_grava_plantao_bruto, &TLancaProdPlantoes::bt_grava_plantao_brutoClick);
    onClick(ui.bt_busca_lanc_plant, &TLancaProdPlantoes::bt_busca_lanc_plantClick);
    onClick(ui.bt_del_reg_pl, &TLancaProdPlantoes::bt_del_reg_plClick);

    // The work date is confirmed when it changes or is left, and when the
    // request date changes.
    const auto confirm = [this] {
        // Before bindControls there are no lists to read, so confirmation waits; guard wraps the
        // work.
        if (isBound())
            guard([&] { dtp_plantonistaClick(); });
    };
    connect(ui.dtp_plantonista, &DatePicker::dateChanged, this, confirm);
    // Leaving the work date confirms it only when its text is a valid date, and the check marks it
    // quietly.
    connect(ui.dtp_plantonista, &QLineEdit::editingFinished, this, [this, confirm] {
        if (ui.dtp_plantonista->check(false))
            confirm();
    });
    connect(ui.dtp_solic_nota, &DatePicker::dateChanged, this, confirm);

    // Amounts: each calculator follows what it reads.
    const auto net = [this] { guard([&] { ed_pl_liqChange(); }); };
    const auto entry = [this] { guard([&] { ed_pl_quantExit(); }); };
    const auto gross = [this] { guard([&] { ed_val_bruto_quantExit(); }); };
    connect(ui.ed_pl_liq, &QLineEdit::textChanged, this, net);
    // The per-shift net and the quantity feed the entry net, which writes ed_pl_liq; that edit's
    // own textChanged then runs the net calculator.
    connect(ui.ed_pl_v_liq, &QLineEdit::textChanged, this, entry);
    connect(ui.ed_pl_quant, &QLineEdit::textChanged, this, entry);
    connect(ui.ed_val_bruto_plantao, &QLineEdit::textChanged, this, gross);
    connect(ui.ed_val_bruto_quant, &QLineEdit::textChanged, this, gross);
    // The estimated taxes typed by the user stay until a rate cell sets them;
    // the fee and the whole percentage are typed where no cell names them.
    for (QLineEdit *e : rateEdits()) {
        // textEdited fires only on user typing, not on the setText of applyRates, so cell-set
        // rates are not re-marked through this path. The edit is marked quietly and the figures
        // follow.
        connect(e, &QLineEdit::textEdited, this, [this, e, net] {
            checkRate(e, false);
            net();
        });
        // Leaving a rate edit announces a problem, if there is one.
        connect(e, &QLineEdit::editingFinished, this, [this, e] { checkRate(e, true); });
    }

    for (QLineEdit *e : {ui.ed_pl_v_liq, ui.ed_pl_liq, ui.ed_val_bruto_plantao})
        watchNumber(e);
    for (QLineEdit *e : {ui.ed_pl_quant, ui.ed_val_bruto_quant})
        watchWhole(e);
    for (QLineEdit *e : {ui.obs_plantao, ui.ed_obs_plantao_bruto})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { checkObservation(e, true); });
}

void TLancaProdPlantoes::watchNumber(QLineEdit *edit)
{
    // While typing, a bad number is only marked; leaving the edit announces it.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { checkNumber(edit, false); });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { checkNumber(edit, true); });
}

void TLancaProdPlantoes::watchWhole(QLineEdit *edit)
{
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { checkWhole(edit, false); });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { checkWhole(edit, true); });
}

void TLancaProdPlantoes::bindControls()
{
    ProductionData &d = prod();
    m_prof = bindChooser(ui.DBCB_PLANTONISTA, d.cds_med_pl, QStringLiteral("numero"), QStringLiteral("nome"));
    m_loc = bindChooser(ui.dbcb_loc_plantao, d.cds_loc_zub, QStringLiteral("loc_local"), QStringLiteral("loc_local"));
    m_pag = bindChooser(ui.dbl_plantoes_pagador, d.cds_pagador, QStringLiteral("id_prest"),
                        QStringLiteral("r_social"));
    // DBCB_PLANTONISTAClick, dbcb_loc_plantaoClick and dbl_plantoes_pagadorClick.
    for (ListChooser *c : {m_prof, m_loc, m_pag})
        connect(c, &ListChooser::chosen, this, [this] {
            guard([&] {
                showProfessional();
                applyRates();
                ed_pl_liqChange();
            });
        });

    ui.dbg_lanc_plant->setDataSource(d.ds_zub_plant);
    ui.dbg_lanc_plant->setColumns({
        {"numero", QString(), 60},
        {"nome", QString(), 220},
        {"data", QStringLiteral("data do trabalho"), 105},
        {"zub_dif", QStringLiteral("Diferencial"), 80},
        {"dt_solic_nota", QStringLiteral("Data de solicitacao"), 130},
        {"procedimento", QString(), 90},
        {"valor", QString(), 80},
        {"qzub", QString(), 50},
        {"vzub", QStringLiteral("Valor Faturado"), 100},
        {"v_prof", QString(), 80},
        {"tx_zelpa", QString(), 70},
        {"tx_total_ate_medico", QString(), 130},
        {"complzub", QString(), 75},
        {"reten", QString(), 60},
        {"v_menos_reten", QString(), 100},
        {"compl_menos_reten", QString(), 125},
        {"tx_anest", QString(), 65},
        {"v_anest", QString(), 65},
        {"v_ret_p_zelpa", QString(), 100},
        {"v_tot_zub", QString(), 80},
        {"loc_zub", QString(), 180},
        {"obs_zub", QString(), 120},
        {"v_unit_com_compl", QString(), 120},
        {"socio_zub", QString(), 70},
        {"cnpj_zub", QString(), 120},
        {"r_social_zub", QString(), 200},
    });
}

void TLancaProdPlantoes::activate()
{
    SharedState &v = shared();
    // The SharedState counter cc reaches 1 only once, so later visits keep the dates. The blockers
    // keep dateChanged from confirming the preset dates.
    if (++v.cc == 1) {
        // Only the first visit after the main window was shown moves the
        // dates; the work date still waits to be confirmed.
        const QSignalBlocker b1(ui.dtp_plantonista), b2(ui.dtp_solic_nota);
        const QDateTime now = clock().now();
        // The work date starts kFirstVisitDaysBack days before now, and the request date starts
        // today.
        ui.dtp_plantonista->setDate(now.addDays(-production_rules::kFirstVisitDaysBack).date());
        ui.dtp_solic_nota->setDate(now.date());
    }
    ui.dtp_plantonista->setFocus();
    ProductionData &d = prod();
    // Read again; each box keeps its choice.
    for (ClientDataSet *ds : {d.cds_loc_zub, d.cds_pagador, d.cds_med_pl, dm->cds_cad_emp})
        reopenList(ds);
    // The figures are recomputed against the lists just reread.
    showProfessional();
    applyRates();
    ed_pl_liqChange();
}

// ---------------------------------------------------------------- choices

of::Professional TLancaProdPlantoes::professional()
{
    // This returns an empty Professional with a null numero when the screen is not bound or no
    // professional is chosen.
    if (!isBound() || !m_prof->sync())
        return {};
    // sync() moved cds_med_pl to the chosen row, so professionalOf reads that row; the name comes
    // from the box's text.
    return fees::professionalOf(*prod().cds_med_pl, m_prof->text());
}

of::Payer TLancaProdPlantoes::payer()
{
    of::Payer p;
    // The payer's id stays null without a choice, which stops applyRates and is seen by the save
    // checks.
    if (!isBound() || !m_pag->sync())
        return p;
    const ClientDataSet *c = prod().cds_pagador;
    p.id = c->value(QStringLiteral("id_prest"));
    p.name = c->text(QStringLiteral("r_social"));
    p.exigeNotaInd = c->text(QStringLiteral("exige_nota_ind"));
    p.exigeLancInd = c->text(QStringLiteral("exige_lanc_ind"));
    return p;
}

void TLancaProdPlantoes::showProfessional()
{
    const of::Professional p = professional();
    ui.DBText49->setText(p.companyName);
    ui.dbt_gestao->setText(p.groupCompany);
}

// ---------------------------------------------------------------- work date

void TLancaProdPlantoes::confirmDate()
{
    const QDate d = ui.dtp_plantonista->date();
    // An invalid date leaves the previous confirmation untouched.
    if (!d.isValid())
        return;
    m_dtExecPlantao = surgeon_fees::workDateText(d);
    // The month is kept as four digits of year, a dash and two of month; it is both the shown
    // label and the confirmed flag.
    m_mesTrabPlantao = d.toString(QStringLiteral("yyyy-MM"));
    ui.Label240->setText(m_mesTrabPlantao);
}

void TLancaProdPlantoes::dtp_plantonistaClick()
{
    confirmDate();
    applyRates();
    ed_pl_liqChange();
}

// ---------------------------------------------------------------- rates and calculators

of::RateTexts TLancaProdPlantoes::rateTexts() const
{
    // The order is fee, estimated taxes, then the whole percentage, as oncall_fees reads them.
    return {ui.ed_tx->text(), ui.ed_imp->text(), ui.ed_tx_ate_prof->text()};
}

void TLancaProdPlantoes::applyRates()
{
    // Applied once the choices it depends on are made. The selection the rates
    // are shown for is remembered: a fee or a whole percentage typed for one is
    // never carried to another.
    const of::Professional p = professional();
    const of::Payer pay = payer();
    const QDate d = ui.dtp_plantonista->date();
    // While any of the three choices is missing, the rate edits keep what they show.
    if (p.numero.isNull() || pay.id.isNull() || !d.isValid())
        return;
    // The selection key joins numero, group company, payer id and the ISO date with '|'. An equal
    // key tells applyRates this is the same selection, so values typed for it may stay.
    const QString selection = QStringList{p.numero.toString(), p.groupCompany, pay.id.toString(),
                                          d.toString(Qt::ISODate)}
                                  .join(u'|');
    const of::AppliedRates a =
        of::applyRates(rateTexts(), d, p.groupCompany, pay.id, selection == m_rateSelection);
    // The key is stored only after the comparison above has used the old one.
    m_rateSelection = selection;
    showFigure(ui.ed_tx, a.texts.tx);
    showFigure(ui.ed_imp, a.texts.imp);
    showFigure(ui.ed_tx_ate_prof, a.texts.ate);
    // An edit the cell sets is shown only; one it leaves is the user's.
    for (const auto &[e, typed] : {std::pair{ui.ed_tx, a.txTyped}, std::pair{ui.ed_tx_ate_prof, a.ateTyped}}) {
        // An edit filled by a cell becomes read-only and unfocusable; one left to the user is
        // editable.
        e->setReadOnly(!typed);
        e->setFocusPolicy(typed ? Qt::StrongFocus : Qt::NoFocus);
    }
    // All rate edits are marked again for their new texts, without announcing.
    for (QLineEdit *e : rateEdits())
        checkRate(e, false);
}

void TLancaProdPlantoes::ed_pl_liqChange()
{
    // This method is reached from its own edit's textChanged as well as from applyRates. The flag
    // stops nested runs, and the rollback clears it even when an exception leaves.
    if (m_computing)
        return;
    const QScopedValueRollback<bool> busy(m_computing, true);
    const of::NetFigures n = of::netFigures(ui.ed_pl_liq->text(), rateTexts());
    // On any problem all four figures are blanked rather than left stale.
    const bool ok = n.problem.isEmpty();
    showFigure(ui.ed_pl_total, ok ? n.total.text : QString());
    showFigure(ui.ed_pl_imp, ok ? n.taxes.text : QString());
    showFigure(ui.ed_pl_tx, ok ? n.fee.text : QString());
    showFigure(ui.ed_pl_dep_imp, ok ? n.depositAndTaxes.text : QString());
    // The gross calculator reads the same rates.
    ed_val_bruto_quantExit();
}

void TLancaProdPlantoes::ed_pl_quantExit()
{
    const of::EntryNet e = of::entryNet(ui.ed_pl_quant->text(), ui.ed_pl_v_liq->text());
    if (!e.problem.isEmpty())
        return; // the edit at fault is marked; the net of the entry stays as it was
    // Writing the net triggers ed_pl_liq's textChanged, which recomputes the net figures.
    showFigure(ui.ed_pl_liq, e.net.text);
    checkNumber(ui.ed_pl_liq, false);
}

void TLancaProdPlantoes::ed_val_bruto_quantExit()
{
    const of::GrossFigures g =
        of::grossFigures(ui.ed_val_bruto_plantao->text(), ui.ed_val_bruto_quant->text(), rateTexts());
    const bool ok = g.problem.isEmpty();
    // As with the net calculator, a problem blanks the three gross figures.
    showFigure(ui.ed_val_bruto_valor_zelpa, ok ? g.fee.text : QString());
    showFigure(ui.ed_val_bruto_imposto, ok ? g.taxes.text : QString());
    showFigure(ui.ed_val_bruto_liquido, ok ? g.net.text : QString());
}

// ---------------------------------------------------------------- typed input

bool TLancaProdPlantoes::checkNumber(QLineEdit *edit, bool announce)
{
    // The caption falls back to the edit's object name.
    return markTypedInput(edit, of::amountInput(edit->text(), controlCaption(edit, edit->objectName())), announce);
}

bool TLancaProdPlantoes::checkWhole(QLineEdit *edit, bool announce)
{
    return markTypedInput(edit, of::quantityInput(edit->text(), controlCaption(edit, edit->objectName())), announce);
}

bool TLancaProdPlantoes::checkRate(QLineEdit *edit, bool announce)
{
    // Empty until a rate cell or the user sets it: the save names it then. The
    // estimate is any number; the fee and the whole percentage are from 0 to
    // under 100.
    const QString caption = controlCaption(edit, edit->objectName());
    TypedInput in;
    // An empty rate edit yields a default TypedInput. ed_imp accepts any number; the fee and the
    // percentage go through rateInput.
    if (!edit->text().trimmed().isEmpty())
        in = edit == ui.ed_imp ? fees::numberInput(edit->text(), caption) : of::rateInput(edit->text(), caption);
    return markTypedInput(edit, in, announce);
}

bool TLancaProdPlantoes::checkObservation(QLineEdit *edit, bool announce)
{
    // Stored in the production row: its column's width.
    const FieldDef *f = isBound() ? prod().cds_zub->fieldDef(QStringLiteral("obs_zub")) : nullptr;
    if (!f)
        return true;
    return markTypedInput(edit, checkTyped(*f, edit->text(), controlCaption(edit, QStringLiteral("Obs"))), announce);
}

void TLancaProdPlantoes::checkTypedInputs()
{
    // Every edit is marked quietly so that inputsAccepted sees current marks.
    ui.dtp_plantonista->check(false);
    ui.dtp_solic_nota->check(false);
    for (QLineEdit *e : {ui.ed_pl_v_liq, ui.ed_pl_liq, ui.ed_val_bruto_plantao})
        checkNumber(e, false);
    for (QLineEdit *e : {ui.ed_pl_quant, ui.ed_val_bruto_quant})
        checkWhole(e, false);
    for (QLineEdit *e : rateEdits())
        checkRate(e, false);
    for (QLineEdit *e : {ui.obs_plantao, ui.ed_obs_plantao_bruto})
        checkObservation(e, false);
}

QList<QLineEdit *> TLancaProdPlantoes::rateEdits() const { return {ui.ed_tx, ui.ed_imp, ui.ed_tx_ate_prof}; }

QList<QWidget *> TLancaProdPlantoes::netInputs() const
{
    return {ui.dtp_plantonista, ui.dtp_solic_nota, ui.ed_pl_v_liq, ui.ed_pl_quant,    ui.ed_pl_liq,
            ui.ed_tx,           ui.ed_imp,         ui.ed_tx_ate_prof, ui.obs_plantao};
}

QList<QWidget *> TLancaProdPlantoes::grossInputs() const
{
    return {ui.dtp_plantonista, ui.dtp_solic_nota, ui.ed_val_bruto_plantao, ui.ed_val_bruto_quant,
            ui.ed_tx,           ui.ed_imp,         ui.ed_tx_ate_prof,       ui.ed_obs_plantao_bruto};
}

// ---------------------------------------------------------------- saves

of::SaveInput TLancaProdPlantoes::saveInput()
{
    of::SaveInput in;
    in.prof = professional();
    // The place is taken only when the box has a synced choice; otherwise it is a null text.
    in.place = m_loc->sync() ? m_loc->text() : QString();
    in.payer = payer();
    // Only a date confirmed through confirmDate counts here, not the picker's current value.
    in.dateConfirmed = !m_mesTrabPlantao.isEmpty();
    in.workDate = ui.dtp_plantonista->date();
    in.requestDate = ui.dtp_solic_nota->date();
    in.rates = rateTexts();
    in.dif = ui.cb_dif->currentText();
    in.user = session().user;
    in.now = clock().now();
    return in;
}

bool TLancaProdPlantoes::saveAllowed(const of::SaveInput &in, const QList<QWidget *> &typed, const QString &problem)
{
    // The choices are checked first, then the typed edits of this save, then the save's own
    // problem; the first failure stops the save.
    if (const QString chosen = of::registerProblem(in); !chosen.isEmpty()) {
        say(chosen);
        return false;
    }
    checkTypedInputs();
    // Only the widgets of this save (net or gross) decide acceptance.
    if (!inputsAccepted(typed))
        return false;
    if (!problem.isEmpty()) {
        say(problem);
        return false;
    }
    return true;
}

void TLancaProdPlantoes::grava_plantaoClick()
{
    // A date typed and not yet left counts, and is confirmed with it.
    ui.dtp_plantonista->check(false);
    of::SaveInput in = saveInput();
    in.perShift = ui.ed_pl_v_liq->text();
    in.quantity = ui.ed_pl_quant->text();
    in.net = ui.ed_pl_liq->text();
    in.observation = ui.obs_plantao->text();
    if (saveAllowed(in, netInputs(), of::netSaveProblem(in))) {
        // The values are built once; the same map goes into the save texts and into the insert.
        const QVariantMap values = of::netValues(in);
        // What the list reads after the insert is not the save's outcome.
        if (storeProductionRow(of::netSaveTexts(), values,
                               [&] { return dm->sqlq_zub->run(of::netInsertSql(), values); })) {
            // After a stored insert, the typed work is released and the list is read by the
            // registry name.
            typedWorkStored();
            atualgrid_plantao();
        }
    }
    // Focus returns to the professional box whether or not the save went through.
    ui.DBCB_PLANTONISTA->setFocus();
}

void TLancaProdPlantoes::bt_grava_plantao_brutoClick()
{
    ui.dtp_plantonista->check(false);
    of::SaveInput in = saveInput();
    in.perShift = ui.ed_val_bruto_plantao->text();
    in.quantity = ui.ed_val_bruto_quant->text();
    in.observation = ui.ed_obs_plantao_bruto->text();
    if (saveAllowed(in, grossInputs(), of::grossSaveProblem(in))) {
        const QVariantMap values = of::grossValues(in);
        // The result is empty on failure and otherwise holds the inserted row count; 0 means the
        // same shift was already there.
        const std::optional<int> inserted = storeProductionRow(of::grossSaveTexts(), values, [&] {
            // The professional's row is locked for the unit, so two offices
            // saving the same shift at once never both pass the guard.
            dm->sqlq_zub->read(QString::fromLatin1(production_sql::kTravaProfissional),
                               {{QStringLiteral("numero"), in.prof.numero}});
            // The lock read above comes before this insert, inside the same call.
            return dm->sqlq_zub->run(of::grossInsertSql(), values);
        });
        if (inserted == 0)
            say(of::grossDuplicateMessage());
        // Stored now, or stored before (the same shift): nothing typed waits.
        if (inserted) {
            typedWorkStored();
            // The gross save lists the month through the search button, which also confirms the
            // date.
            bt_busca_lanc_plantClick();
        }
    }
    ui.DBCB_PLANTONISTA->setFocus();
}

// ---------------------------------------------------------------- month list and delete

of::ListInput TLancaProdPlantoes::listInput()
{
    of::ListInput in;
    in.workDate = ui.dtp_plantonista->date();
    // The name and place are the boxes' texts as shown, with no sync.
    in.name = m_prof->text();
    in.place = m_loc->text();
    in.payerId = payer().id;
    return in;
}

void TLancaProdPlantoes::listMonth(const of::Statement &st)
{
    attempt(kListNotRead, [&] {
        fees::openOn(prod().cds_zub_plant, st);
        // The cursor moves to the last row so the newest entries are in view.
        prod().cds_zub_plant->last();
    });
}

void TLancaProdPlantoes::bt_busca_lanc_plantClick()
{
    // The date is confirmed first, so the label and the month follow the picker.
    confirmDate();
    listMonth(of::monthList(listInput()));
}

void TLancaProdPlantoes::atualgrid_plantao()
{
    // The label shows "---" when no date has been confirmed.
    ui.Label240->setText(m_mesTrabPlantao.isEmpty() ? kNoDate : m_mesTrabPlantao);
    listMonth(of::monthListByRegistryName(listInput()));
}

void TLancaProdPlantoes::bt_del_reg_plClick()
{
    ClientDataSet *z = prod().cds_zub_plant;
    if (!hasCurrentRow(z))
        return;
    const QVariant numero = z->value(QStringLiteral("numero"));
    // Anything but Yes leaves the row.
    if (dlg2bt(of::deleteQuestion(), fees::deleteTitle(), fees::deleteYes(), fees::deleteCancel()) != mrYes)
        return;
    // A failed delete leaves the list as it was.
    if (!deleteProductionRow(numero))
        return;
    attempt(kListNotRead, [z] {
        // The list is refreshed on its current statement and then moved to the last row.
        z->refresh();
        z->last();
    });
}

} // namespace zub
