/*
 * Prices and checks on-call shift entries. A fixed rate table picks, by work date, gestao value
 * and payer, the texts of the three rate edits, and applyRates lays them over what the user typed.
 * The net and gross calculators turn a typed quantity, value per shift and rates into figures, and
 * each save first runs its problem check, then builds the row from the same calculator and
 * appliedTexts, so the figures checked are the figures written. The values functions read texts
 * with checked, which returns 0 for unreadable text, so they rely on the matching save check
 * having passed first. The month list binds shared column and condition texts.
 */
#include "production/oncall_fees.h"

#include "core/base/firm_rules.h"
#include "core/base/helpers.h"
#include "core/base/numfmt.h"
#include "core/data/fieldinput.h"
#include "production/production_sql.h"

namespace zub::oncall_fees {

using namespace zub::fees;

namespace {

// ---- the rate table

// What a cell sets: a null text is an edit the cell leaves alone; a cell that
// sets nothing is "nothing".
struct Cell {
    // A cell with sets false gives no rates: rateCell then returns no cell rather than trying a
    // later row.
    bool sets = false;
    const char *tx = nullptr;
    const char *imp = nullptr;
    const char *ate = nullptr;
};

const Cell kNothing{};
Cell tx(const char *t) { return {true, t, nullptr, nullptr}; }
Cell txAte(const char *t, const char *a) { return {true, t, nullptr, a}; }
Cell txImpAte(const char *t, const char *i, const char *a) { return {true, t, i, a}; }

// rateCell takes the first row in list order whose gestao matches and whose bounds hold the work
// date.
struct RateRow {
    QDate from; // inclusive; null: since ever
    QDate to;   // inclusive; null: from then on
    const char *gestao;
    Cell firm;  // the billing firm as payer
    Cell qk;    // the group firm QK as payer
    Cell p197;
    Cell p771;
    Cell other; // any other payer
};

const QList<RateRow> &rateRows()
{
    // Built once on first use and shared by every call.
    static const QList<RateRow> rows = {
        // A
        {firm_rules::kGroupFeeFrom, QDate(2017, 2, 28), "s", tx("13.0"), tx("13.0"), tx("14.7"), kNothing, kNothing},
        // B
        {QDate(2017, 3, 1), QDate(2017, 12, 31), "s", txAte("10.0", "25.0"), txAte("13.0", "27.50"),
         tx("11.758"), kNothing, kNothing},
        // C
        {QDate(2018, 1, 1), QDate(2019, 3, 31), "s", txImpAte("10.90", "17.50", "25.00"),
         txImpAte("13.00", "17.50", "27.50"), tx("11.758"), txImpAte("0.00", "18.50", "18.50"), kNothing},
        // D
        {QDate(2019, 4, 1), QDate(), "s", txImpAte("11.758", "17.50", "25.00"), txImpAte("13.00", "17.50", "25.00"),
         txAte("11.758", "25.00"), txImpAte("0.00", "18.50", "18.50"), txImpAte("0.00", "18.50", "18.50")},
        // E
        {QDate(), QDate(2017, 2, 28), "n", tx("13"), tx("13"), tx("13"), kNothing, kNothing},
        // F
        {QDate(2017, 3, 1), QDate(), "n", tx("11.758"), tx("13"), tx("11.758"), kNothing, kNothing},
    };
    return rows;
}

std::optional<QString> named(const char *text)
{
    // A null pointer gives nullopt, which applyRates treats as an edit left to the user.
    return text ? std::optional<QString>(QString::fromLatin1(text)) : std::nullopt;
}

// ---- captions of the edits, as messages name them

const QString kTxCaption = QStringLiteral("Tx - pagador");
const QString kImpCaption = QStringLiteral("Imposto e custos da empresa medica (estim)");
const QString kAteCaption = QStringLiteral("Tx total até profissional");
const QString kNetPerShiftCaption = QStringLiteral("Valor liquido estimado do plantão");
const QString kNetQuantityCaption = QStringLiteral("Quant de plantões");
const QString kNetCaption = QStringLiteral("Liquido para depósito");
const QString kGrossPerShiftCaption = QStringLiteral("Bruto faturado ( dep+taxa pagador+impostos)");
const QString kGrossQuantityCaption = QStringLiteral("Quant Plantôes");
const QString kDifCaption = QStringLiteral("Diferencial");

struct Rates {
    double tx = 0, imp = 0, ate = 0;
};

QString outOfRange(const QString &caption, const QString &text, const QString &range)
{
    // The range text follows the general invalid-value message in parentheses.
    return invalidValueMessage(caption, text) + QStringLiteral(" (") + range + u')';
}

// A value per shift whose entry (times the shifts) passes the largest amount.
QString tooMuchForShifts(const QString &caption, const QString &text, int shifts)
{
    return outOfRange(caption, text,
                      QStringLiteral("%1 plantões passam de %2").arg(shifts).arg(generalFormat(kMaxAmount)));
}

// Reads the three rate edits; the problem names the first one that is empty or
// not a number. Each may have been typed where the table does not name it; the
// fee and the whole percentage are percentages of the gross, the estimate any
// number.
QString readRates(const RateTexts &texts, Rates *out)
{
    // The edits are checked in this order, fee, estimate, whole percentage; the first failing one
    // is named and the rest are not read.
    const struct {
        const QString &text;
        const QString &caption;
        double *value;
        bool percentage;
    } typed[] = {{texts.tx, kTxCaption, &out->tx, true},
                 {texts.imp, kImpCaption, &out->imp, false},
                 {texts.ate, kAteCaption, &out->ate, true}};
    for (const auto &e : typed) {
        if (e.text.trimmed().isEmpty())
            return QStringLiteral("Falta %1: nenhuma regra de taxas a preencheu para esta data, gestão e "
                                  "pagador; informe-a ou escolha outra combinação.")
                .arg(e.caption);
        // The two percentages must lie from 0 to under 100, which keeps the divisor (100 - ate) in
        // netFiguresOf above zero; the estimate may be any number.
        const TypedInput in = e.percentage ? rateInput(e.text, e.caption) : numberInput(e.text, e.caption);
        if (!in.ok)
            return in.problem;
        *e.value = in.value.toDouble();
    }
    return QString();
}

// A rate or amount the save has already checked.
double checked(const QString &text)
{
    // typedNumber's result is dropped, so unreadable text yields 0; callers pass only texts a save
    // check already read.
    double v = 0;
    typedNumber(text, &v);
    return v;
}

// The quantity and the value per shift of a calculator; the problem names the
// first one refused, or the value when the entry passes the largest amount.
QString readShifts(const QString &quantity, const QString &quantityCaption, const QString &perShift,
                   const QString &perShiftCaption, int *q, double *v)
{
    // The quantity is read first, so its problem wins over the value's.
    const TypedInput quant = quantityInput(quantity, quantityCaption);
    if (!quant.ok)
        return quant.problem;
    const TypedInput value = amountInput(perShift, perShiftCaption);
    if (!value.ok)
        return value.problem;
    *q = quant.value.toInt();
    *v = value.value.toDouble();
    // Each value may pass amountInput and the product still be refused: 3 shifts at more than a
    // third of kMaxAmount fail here.
    if (*q * *v > kMaxAmount)
        return tooMuchForShifts(perShiftCaption, perShift, *q);
    return QString();
}

// No shift, or an amount that rounds to no cent: refused as the form refuses
// them, naming the field.
const QString kNoShiftValues = QStringLiteral("Valores inválidos para quantidade/valor de plantão");

QString zeroQuantityMessage(const QString &caption)
{
    return QStringLiteral("%1: %2 é 0.").arg(kNoShiftValues, caption);
}

QString zeroAmountMessage(const QString &caption)
{
    return QStringLiteral("%1: %2 fica em 0.00.").arg(kNoShiftValues, caption);
}

bool roundsToZero(double amount) { return TBRound(amount, 2) == 0; }

// The guards both saves share, in the form's order; the shift's quantity and
// value are read with the captions of the calculator the save belongs to.
QString entryProblem(const SaveInput &in, const QString &perShiftCaption, const QString &quantityCaption)
{
    // Guards in order: register choices, typed shifts, zero quantity, zero value, date
    // confirmation, then the difference field; the first problem found is returned.
    const QString chosen = registerProblem(in);
    if (!chosen.isEmpty())
        return chosen;
    int quantity = 0;
    double perShift = 0;
    if (const QString typed = readShifts(in.quantity, quantityCaption, in.perShift, perShiftCaption, &quantity,
                                         &perShift);
        !typed.isEmpty())
        return typed;
    // quantityInput accepts 0, so a zero shift count is refused here instead.
    if (quantity == 0)
        return zeroQuantityMessage(quantityCaption);
    if (roundsToZero(perShift))
        return zeroAmountMessage(perShiftCaption);
    // The date confirmation is asked only after every number passed.
    if (!in.dateConfirmed)
        return QStringLiteral("Clique em uma data para confirmar a data do trabalho realizado");
    // The difference must be a whole number.
    if (!typedWhole(in.dif, nullptr))
        return invalidValueMessage(kDifCaption, in.dif);
    return QString();
}

// The rates a save prices with: the table's over what the edits show for the
// entry's own selection.
RateTexts appliedTexts(const SaveInput &in)
{
    // sameSelection is true: what the user typed for edits the cell leaves empty is kept for the
    // save.
    return applyRates(in.rates, in.workDate, in.prof.groupCompany, in.payer.id, true).texts;
}

// The columns both saves write with the same values.
void putEntry(QVariantMap &v, const SaveInput &in, const RateTexts &rates)
{
    // Both texts were checked by the save; an unreadable text would leave 0.
    int quantity = 0, dif = 0;
    typedWhole(in.quantity, &quantity);
    typedWhole(in.dif, &dif);
    putProfessional(v, in.prof);
    putPayerAndAuthor(v, in.payer.id, in.payer.name, in.user, in.now);
    v["data"] = in.workDate;
    v["procedimento"] = QStringLiteral("plantão");
    v["qzub"] = quantity;
    // The columns shifts do not use are written as zeros.
    v["complzub"] = 0.0;
    v["compl_menos_reten"] = 0.0;
    v["v_menos_reten"] = 0.0;
    // The fee and whole-percentage columns come from the applied texts, not the ones on screen.
    v["tx_zelpa"] = checked(rates.tx);
    v["tx_anest"] = 0.0;
    v["v_anest"] = 0.0;
    v["loc_zub"] = textValue(in.place);
    v["obs_zub"] = textValue(in.observation);
    v["v_unit_com_compl"] = 0.0;
    v["tx_total_ate_medico"] = checked(rates.ate);
    v["dt_solic_nota"] = in.requestDate;
    v["zub_dif"] = dif;
    v["pag_exige_nota_ind"] = textValue(in.payer.exigeNotaInd);
    v["pag_exige_lanc_ind"] = textValue(in.payer.exigeLancInd);
}


QVariantMap listValues(const ListInput &in)
{
    QVariantMap v;
    // The name goes in as a contains pattern and the work date as its month.
    v["nome"] = containsPattern(in.name);
    putMonth(v, in.workDate);
    v["local"] = textValue(in.place);
    v["pagador"] = numberText(in.payerId);
    return v;
}

} // namespace

// ---------------------------------------------------------------- rate table

std::optional<RateCell> rateCell(const QDate &workDate, const QString &gestao, const QVariant &payerId)
{
    // No work date or no payer gives no cell, and every edit is left as typed.
    if (!workDate.isValid() || payerId.isNull())
        return std::nullopt;
    bool ok = false;
    // A payer id that is not a number fails toInt and falls to the other column.
    const int payer = payerId.toInt(&ok);
    for (const RateRow &r : rateRows()) {
        if (gestao != QLatin1String(r.gestao) || (r.from.isValid() && workDate < r.from) ||
            (r.to.isValid() && workDate > r.to))
            continue;
        // The billing firm, QK, 197 and 771 have their own columns; every other payer uses other.
        // Example: a row D date, gestao "s" and the billing firm give tx "11.758", imp "17.50" and
        // ate "25.00".
        const Cell &c = !ok                                 ? r.other
                        : payer == firm_rules::kBillingFirm ? r.firm
                        : payer == firm_rules::kFirmQK      ? r.qk
                        : payer == kPayer197                ? r.p197
                        : payer == kPayer771                ? r.p771
                                                            : r.other;
        // A matching row whose cell sets nothing ends the search with no cell.
        if (!c.sets)
            return std::nullopt;
        return RateCell{named(c.tx), named(c.imp), named(c.ate)};
    }
    return std::nullopt;
}

AppliedRates applyRates(const RateTexts &current, const QDate &workDate, const QString &gestao,
                        const QVariant &payerId, bool sameSelection)
{
    // No cell gives an empty RateCell with all three texts null: nothing is overwritten and both
    // rates count as typed.
    const RateCell cell = rateCell(workDate, gestao, payerId).value_or(RateCell{});
    AppliedRates a;
    a.texts = current;
    // The estimate is replaced only when the cell names it; otherwise the current text stays, even
    // for a new selection.
    if (cell.imp)
        a.texts.imp = *cell.imp;
    // The fee and the whole percentage: the cell's, else what the user typed
    // for this very selection.
    const auto rate = [sameSelection](const std::optional<QString> &named, QString &text, bool &typed) {
        // Example with a row A cell: tx is named, so its text becomes "13.0" and txTyped is false;
        // ate is null, so ateTyped is true and its text is kept for the same selection and cleared
        // for another, so a rate typed for another selection does not carry over.
        typed = !named;
        if (named)
            text = *named;
        else if (!sameSelection)
            text.clear();
    };
    rate(cell.tx, a.texts.tx, a.txTyped);
    rate(cell.ate, a.texts.ate, a.ateTyped);
    return a;
}

// ---------------------------------------------------------------- typed amounts

TypedInput amountInput(const QString &text, const QString &caption)
{
    TypedInput in = numberInput(text, caption);
    if (!in.ok)
        return in;
    const double v = in.value.toDouble();
    // Accepted range is 0 to kMaxAmount, both ends included.
    if (v < 0 || v > kMaxAmount) {
        in.ok = false;
        in.problem = outOfRange(caption, text,
                                v < 0 ? QStringLiteral("o valor não pode ser negativo")
                                      : QStringLiteral("no máximo %1").arg(generalFormat(kMaxAmount)));
    }
    return in;
}

TypedInput quantityInput(const QString &text, const QString &caption)
{
    TypedInput in = wholeInput(text, caption);
    // 0 passes here; entryProblem refuses it.
    if (in.ok && (in.value.toInt() < 0 || in.value.toInt() > kMaxShifts)) {
        in.ok = false;
        in.problem = outOfRange(caption, text, QStringLiteral("de 1 a %1 plantões").arg(kMaxShifts));
    }
    return in;
}

TypedInput rateInput(const QString &text, const QString &caption)
{
    TypedInput in = numberInput(text, caption);
    // 100 itself is refused.
    if (in.ok && (in.value.toDouble() < 0 || in.value.toDouble() >= 100)) {
        in.ok = false;
        in.problem = outOfRange(caption, text, QStringLiteral("de 0 a menos de 100"));
    }
    return in;
}

// ---------------------------------------------------------------- calculators


EntryNet entryNet(const QString &quantity, const QString &perShift)
{
    EntryNet e;
    int q = 0;
    double v = 0;
    // The net calculator uses its own captions, so messages name its fields.
    e.problem = readShifts(quantity, kNetQuantityCaption, perShift, kNetPerShiftCaption, &q, &v);
    if (e.problem.isEmpty())
        e.net = generalFigure(q * v);
    return e;
}

namespace {

// The net calculator; a gross past the largest amount is laid to the field
// named, the one whose value gave the net.
NetFigures netFiguresOf(const QString &net, const RateTexts &rates, const QString &causeCaption,
                        const QString &causeText)
{
    NetFigures n;
    Rates r;
    const TypedInput liq = amountInput(net, kNetCaption);
    if (!liq.ok) {
        n.problem = liq.problem;
        return n;
    }
    n.problem = readRates(rates, &r);
    if (!n.problem.isEmpty())
        return n;
    // The net is the part left after the whole percentage. Example: net 750 with ate 25 gives 750
    // / 0.75 = 1000.00.
    const double total = TBRound(liq.value.toDouble() / ((100 - r.ate) / 100), 2);
    // The gross overflow is laid to the field the caller names.
    if (total > kMaxAmount) {
        n.problem = outOfRange(causeCaption, causeText,
                               QStringLiteral("o bruto passaria de %1").arg(generalFormat(kMaxAmount)));
        return n;
    }
    n.total = generalFigure(total);
    // Taxes and fee are percentages of the gross total and the deposit with taxes is the total
    // less the fee: with imp 17.5 and tx 10, a total of 1000 gives taxes 175, fee 100, deposit
    // with taxes 900.
    n.taxes = generalFigure(TBRound(n.total.value * r.imp / 100, 2));
    n.fee = generalFigure(TBRound(n.total.value * r.tx / 100, 2));
    n.depositAndTaxes = generalFigure(TBRound(n.total.value - n.fee.value, 2));
    return n;
}

} // namespace

// A typed net is its own cause.
NetFigures netFigures(const QString &net, const RateTexts &rates) { return netFiguresOf(net, rates, kNetCaption, net); }

GrossFigures grossFigures(const QString &perShift, const QString &quantity, const RateTexts &rates)
{
    GrossFigures g;
    double v = 0;
    int q = 0;
    Rates r;
    // The shifts are read before the rates, so their problems are reported first.
    g.problem = readShifts(quantity, kGrossQuantityCaption, perShift, kGrossPerShiftCaption, &q, &v);
    if (g.problem.isEmpty())
        g.problem = readRates(rates, &r);
    if (!g.problem.isEmpty())
        return g;
    // Example: 2 shifts of 500 with tx 10 and imp 17.5 bill 1000, fee 100, taxes 157.5 (on 900),
    // net 742.5.
    const double f = v * q;
    g.billed = generalFigure(f);
    g.fee = generalFigure(r.tx * f / 100);
    // Here the estimate applies to the billed amount less the fee, not to the whole billed amount.
    g.taxes = generalFigure((f - g.fee.value) * r.imp / 100);
    g.net = generalFigure(f - g.fee.value - g.taxes.value);
    // The professional's part is taxes plus net, which equals billed less fee: 900 in the example.
    g.prof = generalFigure(g.taxes.value + g.net.value);
    return g;
}

// ---------------------------------------------------------------- saves

QString registerProblem(const SaveInput &in)
{
    // Checked in this order: professional, place, payer; the first one missing is named.
    if (in.prof.numero.isNull())
        return QStringLiteral("selecione um plantonista");
    if (in.place.isEmpty())
        return QStringLiteral("Selecione uma localidade");
    if (in.payer.id.isNull())
        return QStringLiteral("Selecione a empresa pagadora");
    return QString();
}

QString netSaveProblem(const SaveInput &in)
{
    QString problem = entryProblem(in, kNetPerShiftCaption, kNetQuantityCaption);
    if (problem.isEmpty()) {
        // A gross too large from the net the shifts gave is laid to the value
        // per shift; from a net typed over it, to the net.
        const bool fromShifts = in.net == entryNet(in.quantity, in.perShift).net.text;
        problem = netFiguresOf(in.net, appliedTexts(in), fromShifts ? kNetPerShiftCaption : kNetCaption,
                               fromShifts ? in.perShift : in.net)
                      .problem;
    }
    // The net of the entry may be typed over the one the shifts give.
    if (problem.isEmpty() && roundsToZero(checked(in.net)))
        problem = zeroAmountMessage(kNetCaption);
    return problem;
}

QString grossSaveProblem(const SaveInput &in)
{
    QString problem = entryProblem(in, kGrossPerShiftCaption, kGrossQuantityCaption);
    // The gross calculator rereads the shifts and rates with the applied texts; its problem, if
    // any, is the save's.
    if (problem.isEmpty())
        problem = grossFigures(in.perShift, in.quantity, appliedTexts(in)).problem;
    return problem;
}

const QStringList &netColumns()
{
    // The same columns as grossColumns in a different order.
    static const QStringList columns = {
        "id_nome", "nome", "data", "procedimento", "valor", "qzub", "vzub", "complzub", "compl_menos_reten",
        "v_menos_reten", "tx_zelpa", "v_ret_p_zelpa", "tx_anest", "v_anest", "v_prof", "v_tot_zub", "loc_zub",
        "obs_zub", "v_unit_com_compl", "socio_zub", "cnpj_zub", "r_social_zub", "id_prest_zub",
        "tx_total_ate_medico", "opta_simples", "id_prestador_pagador", "nom_prestador_pagador_zub",
        "dt_solic_nota", "zub_dif", "pag_exige_nota_ind", "pag_exige_lanc_ind", "zub_user", "zub_dt_lanc",
    };
    return columns;
}

const QStringList &grossColumns()
{
    static const QStringList columns = {
        "id_nome", "nome", "data", "procedimento", "valor", "qzub", "vzub", "complzub", "compl_menos_reten",
        "v_menos_reten", "tx_zelpa", "v_ret_p_zelpa", "tx_total_ate_medico", "tx_anest", "v_anest", "v_prof",
        "v_tot_zub", "loc_zub", "obs_zub", "v_unit_com_compl", "socio_zub", "cnpj_zub", "r_social_zub",
        "id_prest_zub", "id_prestador_pagador", "nom_prestador_pagador_zub", "dt_solic_nota", "zub_dif",
        "pag_exige_nota_ind", "pag_exige_lanc_ind", "zub_user", "zub_dt_lanc", "opta_simples",
    };
    return columns;
}

QString netInsertSql() { return insertSql(netColumns()); }

// Only the gross insert passes kPlantaoInsereSemRepetir to insertSql; grossDuplicateMessage is the
// text for a shift found already saved.
QString grossInsertSql() { return insertSql(grossColumns(), production_sql::kPlantaoInsereSemRepetir); }

QVariantMap netValues(const SaveInput &in)
{
    const RateTexts rates = appliedTexts(in);
    const NetFigures n = netFigures(in.net, rates);
    QVariantMap v;
    putEntry(v, in, rates);
    // The stored value per shift is the gross over the shift count: 1000 over 2 shifts gives 500.
    // netSaveProblem refuses a zero count, so this division needs that check to run first.
    v["valor"] = generalFigure(n.total.value / v["qzub"].toInt()).value;
    v["vzub"] = n.total.value;
    v["v_ret_p_zelpa"] = n.fee.value;
    v["v_prof"] = n.depositAndTaxes.value;
    v["v_tot_zub"] = n.total.value;
    return v;
}

QVariantMap grossValues(const SaveInput &in)
{
    const RateTexts rates = appliedTexts(in);
    const GrossFigures g = grossFigures(in.perShift, in.quantity, rates);
    QVariantMap v;
    putEntry(v, in, rates);
    // The gross save stores the typed value per shift as it was entered.
    v["valor"] = generalFigure(checked(in.perShift)).value;
    v["vzub"] = g.billed.value;
    v["v_ret_p_zelpa"] = g.fee.value;
    v["v_prof"] = g.prof.value;
    v["v_tot_zub"] = g.billed.value;
    return v;
}

QString netSaveFailedMessage()
{
    return QStringLiteral("Zubernacolo não gravado(a) - Favor emitir novamente e descartar a impressão");
}

QString grossSaveFailedMessage()
{
    return QStringLiteral("Zubernacolo não gravado(a).... revise os dados e tente novamente !");
}

namespace {

CheckedWriteTexts saveTexts(const QString &failed)
{
    // The failure message, then the texts shown when the write's outcome is unknown.
    return {failed, QStringLiteral("O plantão pode não ter sido gravado"), QStringLiteral("o plantão está gravado"),
            QStringLiteral("Clique em \"Busca\" e confira a lista do mês antes de gravá-lo de novo.")};
}

} // namespace

CheckedWriteTexts netSaveTexts() { return saveTexts(netSaveFailedMessage()); }

CheckedWriteTexts grossSaveTexts() { return saveTexts(grossSaveFailedMessage()); }

QString grossDuplicateMessage()
{
    return QStringLiteral("Este plantão já estava gravado com os mesmos dados: nada foi gravado de novo.");
}

QString deleteQuestion() { return QStringLiteral("Deseja DELETAR o procedimento ou CANCELAR"); }

// ---------------------------------------------------------------- month list

namespace {

Statement monthListOf(const char *statement, const ListInput &in)
{
    // The statement's two arg markers take the shared column list and conditions, and the list's
    // values are bound to it.
    return boundStatement(QString::fromLatin1(statement).arg(QLatin1String(production_sql::kPlantoesListaColunas),
                                                             QLatin1String(production_sql::kPlantoesListaCondicoes)),
                          listValues(in));
}

} // namespace

Statement monthList(const ListInput &in)
{
    return monthListOf(production_sql::kPlantoesLista, in);
}

Statement monthListByRegistryName(const ListInput &in)
{
    return monthListOf(production_sql::kPlantoesListaPorCadastro, in);
}

} // namespace zub::oncall_fees
