#pragma once
// The arithmetic of the on-call shifts form, its rate table, its saves and its
// month list, free of widgets.
//
// A shift's amounts come from a dated table of rates chosen by the work date,
// by whether the professional's company is run by the group ("Gestão") and by
// the payer. The net calculator starts from the net the professional is to
// receive and grosses it up; the gross calculator starts from the gross billed
// and derives the fee, the taxes and the net. Each has its own save.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "core/data/checkedwrite.h"
#include "production/fee_common.h"

namespace zub::oncall_fees {

using fees::Figure;
using fees::Statement;

// The fixed payers the rate table names besides the billing firm and the
// group firm QK (firm_rules.h).
inline constexpr int kPayer197 = 197;
inline constexpr int kPayer771 = 771;

// ---------------------------------------------------------------- rate table

// The texts of the three rate edits: ed_tx (the firm's fee percent on the
// gross), ed_imp (estimated taxes and costs of the professional's company) and
// ed_tx_ate_prof (the whole percentage between the gross and the net).
struct RateTexts {
    QString tx;
    QString imp;
    QString ate;
};

// What one cell of the table sets; applyRates says what becomes of an edit it
// does not name.
struct RateCell {
    std::optional<QString> tx;
    std::optional<QString> imp;
    std::optional<QString> ate;
};

// The cell for a work date, the company's empresa_do_grupo ('s' or 'n') and
// the payer's id_prest; nullopt where the table sets nothing (no row matches,
// or the cell is "nothing").
std::optional<RateCell> rateCell(const QDate &workDate, const QString &gestao, const QVariant &payerId);

struct AppliedRates {
    RateTexts texts;
    bool txTyped = false;  // the cell does not name ed_tx: the user types it
    bool ateTyped = false; // the same for ed_tx_ate_prof
};

// The rate edits after the table is applied to their current texts: the cell
// of the date, Gestão and payer sets the edits it names. The fee and the whole
// percentage it does not name are the user's to type: each is emptied unless
// sameSelection (the texts were shown for the same professional, Gestão, payer
// and date), so a rate of another selection never prices this one. The
// estimate ed_imp, which no stored amount depends on, keeps its text unless
// the cell names it.
AppliedRates applyRates(const RateTexts &current, const QDate &workDate, const QString &gestao,
                        const QVariant &payerId, bool sameSelection);

// ---------------------------------------------------------------- typed amounts

// The largest amount the form takes: a production row's amounts are DOUBLE
// columns, which keep 15 significant digits, 13 whole digits with the cents.
inline constexpr double kMaxAmount = 9999999999999.99;
// The most shifts one entry records.
inline constexpr int kMaxShifts = 999;

// An amount typed into the form: a number from 0 to kMaxAmount.
TypedInput amountInput(const QString &text, const QString &caption);
// A quantity of shifts: a whole number up to kMaxShifts (0 is left to the
// save's own guard).
TypedInput quantityInput(const QString &text, const QString &caption);
// A percentage typed into a rate edit: a number from 0 to less than 100 (the
// fee or the whole percentage leaves nothing of the gross at 100).
TypedInput rateInput(const QString &text, const QString &caption);

// ---------------------------------------------------------------- calculators

// The net of the entry (ed_pl_liq): the quantity of shifts times the net per
// shift, general format, not rounded.
struct EntryNet {
    QString problem;
    Figure net;
};
EntryNet entryNet(const QString &quantity, const QString &perShift);

// The net calculator: from the net of the entry (ed_pl_liq) and the rates,
// each figure rounded to cents and written in the general format.
struct NetFigures {
    QString problem;
    Figure total;  // ed_pl_total: the gross that leaves the net after the whole percentage
    Figure taxes;  // ed_pl_imp: the estimated taxes and costs on that gross (shown only)
    Figure fee;    // ed_pl_tx: the firm's fee
    Figure depositAndTaxes; // ed_pl_dep_imp: the professional's company's value
};
NetFigures netFigures(const QString &net, const RateTexts &rates);

// The gross calculator: from the gross per shift and the quantity, general
// format, not rounded.
struct GrossFigures {
    QString problem;
    Figure billed; // f: gross per shift × quantity
    Figure fee;    // ed_val_bruto_valor_zelpa
    Figure taxes;  // ed_val_bruto_imposto
    Figure net;    // ed_val_bruto_liquido
    Figure prof;   // taxes + net: the row's v_prof
};
GrossFigures grossFigures(const QString &perShift, const QString &quantity, const RateTexts &rates);

// ---------------------------------------------------------------- saves

// The current row of the professional list.
using fees::Professional;

struct Payer {
    QVariant id; // null: no payer chosen
    QString name;
    QString exigeNotaInd;
    QString exigeLancInd;
};

struct SaveInput {
    Professional prof;
    QString place;
    Payer payer;
    bool dateConfirmed = false; // "Competencia selecionada" shows a month
    QDate workDate;             // dt_exec_plantao
    QDate requestDate;          // dtp_solic_nota
    RateTexts rates;            // the rate edits as shown
    // Net save: ed_pl_v_liq, ed_pl_quant and ed_pl_liq; gross save:
    // ed_val_bruto_plantao and ed_val_bruto_quant (net unused).
    QString perShift;
    QString quantity;
    QString net;
    QString observation;
    QString dif; // cb_dif
    QString user;
    QDateTime now;
};

// The first reason to refuse a save, in the order the form checks them; empty
// when the row may be stored. The rates are those the table sets for the
// entry's date, Gestão and payer over the edits' texts.
QString netSaveProblem(const SaveInput &in);
QString grossSaveProblem(const SaveInput &in);
// Of those, the choices both saves check first: the professional, the place
// and the payer.
QString registerProblem(const SaveInput &in);

// The columns of zubernacolo each save writes, in the order of its insert.
const QStringList &netColumns();
const QStringList &grossColumns();

// The net save's insert, one named parameter per column.
QString netInsertSql();
// The gross save's insert: it inserts nothing (0 rows affected) when a row of
// the same professional, date, amounts, place, company, payer, request date
// and differential is already stored.
QString grossInsertSql();

// The values to bind, by column, computed again from the inputs. Call only
// when the save's problem is empty.
QVariantMap netValues(const SaveInput &in);
QVariantMap grossValues(const SaveInput &in);

// Messages.
QString netSaveFailedMessage();
QString grossSaveFailedMessage();
// What each save says of its row: not stored (the message above), not known
// to be stored, or found stored after the answer to its commit was lost.
CheckedWriteTexts netSaveTexts();
CheckedWriteTexts grossSaveTexts();
QString grossDuplicateMessage();
QString deleteQuestion();

// ---------------------------------------------------------------- month list

struct ListInput {
    QDate workDate;
    QString name;  // the professional box's text, found anywhere in the name
    QString place;
    QVariant payerId;
};

// The month's entries of a professional at a place for a payer, by the name
// stored on the rows ("Busca") or by the professional's registry name (after
// the net save).
Statement monthList(const ListInput &in);
Statement monthListByRegistryName(const ListInput &in);

} // namespace zub::oncall_fees
