/*
 * Computes the anesthetist form's figures, picks the dated statement for each listing and checks
 * and builds the row its save inserts. The fee depends on whether the work date is on or after
 * kGroupFeeFrom and the professional's company is of the group: the calculator then uses kGroupFee
 * and otherwise the professional's desco, while the save stores kGroupFee or the fixed
 * kOutsideSavedFee. saveProblem runs registerProblem, calculate and daysInput in turn and returns
 * the first refusal, and saveValues relies on that having passed. Listings choose their era from
 * the work date before their values are bound.
 */
#include "production/anest_fees.h"

#include "core/base/firm_rules.h"
#include "core/base/numfmt.h"
#include "core/data/fieldinput.h"
#include "production/production_rules.h"
#include "production/production_sql.h"

namespace zub::anest_fees {

using namespace zub::fees;
using namespace zub::production_sql;

namespace {

// The day from which a company of the group pays the fixed fee and the
// listings read the fee and tx_total_ate_medico of each row.
using firm_rules::kGroupFeeFrom;
// The day from which the daily-rate totals are 86.2 % of the anesthesia total
// at the two places.
const QDate kFixedNetFrom(2018, 9, 1);

using production_rules::kGroupFee;
// Stored for every non-group row whatever the professional's desco, so the saved tx_zelpa can
// differ from the fee the calculator used.
const QString kOutsideSavedFee = QStringLiteral("14.700");
const QString kMask = QStringLiteral("##.##");

// The captions of the edits, as messages name them.
const QString kDailyValueCaption = QStringLiteral("Valor liquido da diaria de anestesia");
const QString kDaysCaption = QStringLiteral("Quant. de diarias");
const QString kProfCaption = QStringLiteral("Valor prof");
const QString kCountCaption = QStringLiteral("quant");

bool groupFee(const QDate &workDate, const Professional &p)
{
    // Both conditions are needed: a group company before kGroupFeeFrom, or a company outside the
    // group at any date, gets the other fee.
    return workDate >= kGroupFeeFrom && p.groupCompany == QLatin1String("s");
}

// A figure of the detail list: a number, or a FORMAT() text.
double listValue(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return parseMysqlFormat(v.toString());
    return v.toDouble();
}

} // namespace

QString dailyRateItem() { return QStringLiteral("DIARIA ANESTESIA"); }

const QStringList &procedureItems()
{
    // Built once; dailyRateItem comes first, so the daily-rate choice is the box's first entry.
    static const QStringList items = {
        dailyRateItem(),
        QStringLiteral("ANESTESIA - ITAVOLU / COLONO"),
        QStringLiteral("COORDENACAO ANESTESIA - ITAVOLU / COLONO"),
        QStringLiteral("COORDENACAO POS - 5 ANDAR"),
        QStringLiteral("SOBRAS - HOSPITAL EXTERNO - COLONO"),
        QStringLiteral("Ganhos ref a plantoes"),
        QStringLiteral("Ganhos ref a plantoes e PVN"),
        QStringLiteral("Extra - Ganhos ref a plantoes "),
        QStringLiteral("CONSULTORIA - SOBREAVISO - PLANTAO"),
        QStringLiteral("Advogado"),
        QStringLiteral("Repasse do almoço "),
    };
    return items;
}

// ---------------------------------------------------------------- calculator

QString calculatorFee(const QDate &workDate, const Professional &p)
{
    // A null desco converts to 0 before generalFormat, so the fee text is then that of zero.
    return groupFee(workDate, p) ? kGroupFee : generalFormat(p.desco.toDouble());
}

QString savedFee(const QDate &workDate, const Professional &p)
{
    return groupFee(workDate, p) ? kGroupFee : kOutsideSavedFee;
}

Calculation calculate(const CalcInput &in)
{
    Calculation c;
    double daily = 0, days = 0;
    // Returns on the first unreadable input; the daily value is checked before the days.
    if (!typedNumber(in.dailyValue, &daily)) {
        c.problem = invalidValueMessage(kDailyValueCaption, in.dailyValue);
        return c;
    }
    if (!typedNumber(in.days, &days)) {
        c.problem = invalidValueMessage(kDaysCaption, in.days);
        return c;
    }
    const double ate = in.prof.txAteMedico.toDouble();
    // A rate of exactly 100 would make the divisor in the professional's figure zero, hence the
    // refusal; a null rate reads as 0, which leaves the total ungrossed.
    if (ate == 100) {
        c.problem = QStringLiteral("A empresa de %1 tem 100% de taxa total até o médico: "
                                   "o valor do profissional não pode ser calculado.")
                        .arg(in.prof.nome);
        return c;
    }
    const double total = daily * days;
    c.total = maskedFigure(total, kMask);
    // The total is treated as 72.5 % of the gross billed: a total of 1000 gives 1379.31.
    c.gross = maskedFigure(total / 0.725, kMask);
    c.fee = calculatorFee(in.workDate, in.prof);
    // The fee is read back from its text. Example: total 1000, tx_ate_medico 10, fee 13.000: 1000
    // / 0.90 = 1111.11, times 0.87 = 966.67.
    c.prof = maskedFigure(total / ((100 - ate) / 100) * ((100 - parseNumber(c.fee)) / 100), kMask);
    return c;
}

// ---------------------------------------------------------------- divider

Division divide(const QString &monthNet, const QString &count)
{
    Division d;
    double n = 0;
    if (!typedNumber(count, &n)) {
        d.problem = invalidValueMessage(kCountCaption, count);
        return d;
    }
    // A zero count passes typedNumber but would divide by zero, so it gets its own message.
    if (n == 0) {
        d.problem = QStringLiteral("Informe em quant: uma quantidade diferente de zero.");
        return d;
    }
    // Uses the fixed two-decimal mask: a month net of "1,500.00" over a count of 4 gives 375.00.
    d.perDay = maskedFigure(parseMysqlFormat(monthNet) / n, QStringLiteral("0.00"));
    return d;
}

// ---------------------------------------------------------------- sums

DaySums soma_dia_anest(const QList<DetailRow> &rows)
{
    DaySums s;
    double days = 0;
    // Each row's net counts to the cent, as the list shows it.
    qint64 netCents = 0;
    for (const DetailRow &r : rows) {
        // Null, blank or whitespace-only day values add nothing.
        if (!r.days.isNull() && !r.days.toString().trimmed().isEmpty())
            days += listValue(r.days);
        if (!r.net.isNull())
            netCents += toCents(listValue(r.net));
    }
    // Converted back only after summing: rows of 0.10 and 0.20 add to 30 cents, exactly 0.30.
    const double net = double(netCents) / 100.0;
    // An empty list leaves net and days unset so the labels keep their text; perDay is still set
    // below.
    if (!rows.isEmpty()) {
        s.net = maskedFigure(net, kMask);
        s.days = maskedFigure(days, kMask);
    }
    // Days of 0 or less give the fixed 0.00 instead of a division; a net of 900 over 3 days gives
    // 300.00.
    s.perDay = days > 0 ? maskedFigure(net / days, kMask) : maskedFigure(0, QStringLiteral("0.00"));
    return s;
}

// ---------------------------------------------------------------- searches

const QList<Era> &eras()
{
    // Each older era ends the day before the next begins, so the eras of one listing neither
    // overlap nor leave a gap.
    const QDate upTo2016 = kGroupFeeFrom.addDays(-1);
    const QDate upTo2018 = kFixedNetFrom.addDays(-1);
    using L = Listing;
    static const QList<Era> table = {
        {L::ProfessionalRows, {}, upTo2016, kProfessionalRowsTo2016},
        {L::ProfessionalRows, kGroupFeeFrom, {}, kProfessionalRowsFrom2016},
        {L::ProfessionalTotals, {}, upTo2016, kProfessionalTotalsTo2016},
        {L::ProfessionalTotals, kGroupFeeFrom, {}, kProfessionalTotalsFrom2016},
        {L::DailyRateRows, {}, upTo2016, kDailyRateRowsTo2016},
        {L::DailyRateRows, kGroupFeeFrom, {}, kDailyRateRowsFrom2016},
        {L::DailyRateTotals, {}, upTo2016, kDailyRateTotalsTo2016},
        {L::DailyRateTotals, kGroupFeeFrom, upTo2018, kDailyRateTotalsFrom2016},
        {L::DailyRateTotals, kFixedNetFrom, {}, kDailyRateTotalsFrom2018},
    };
    return table;
}

const Era &eraOf(Listing listing, const QDate &workDate)
{
    const Era *last = nullptr;
    for (const Era &e : eras()) {
        if (e.listing != listing)
            continue;
        // The latest era seen for this listing, kept as the fallback after the loop.
        last = &e;
        if ((e.from.isNull() || workDate >= e.from) && (e.to.isNull() || workDate <= e.to))
            return e;
    }
    // Every listing's eras cover every day (a null date falls in the first), so
    // this is never reached; the latest era is the safe answer.
    return *last;
}

Statement statement(Listing listing, const SearchInput &in)
{
    QVariantMap all;
    // All values are gathered whatever the listing; boundStatement keeps only those the chosen
    // era's statement names.
    all.insert(QStringLiteral("pagador"), numberText(in.payerId));
    putMonth(all, in.workDate);
    all.insert(QStringLiteral("nome"), containsPattern(in.name));
    all.insert(QStringLiteral("local1"), textValue(in.place1));
    all.insert(QStringLiteral("local2"), textValue(in.place2));
    all.insert(QStringLiteral("local1_parte"), containsPattern(in.place1));
    all.insert(QStringLiteral("local2_parte"), containsPattern(in.place2));

    // The era follows the work date, so a month before kGroupFeeFrom is searched with the older
    // statement.
    return boundStatement(eraOf(listing, in.workDate).sql, all);
}

QString dailyRateSearchProblem(const QString &place1, const QString &place2)
{
    // Either empty place box refuses the search.
    if (place1.isEmpty() || place2.isEmpty())
        return QStringLiteral("selecione os dois locais de zubernacolo");
    return QString();
}

// ---------------------------------------------------------------- save

QString registerProblem(const SaveInput &in)
{
    // Checks run in the form's order and the first hit is returned.
    if (in.prof.numero.isNull())
        return QStringLiteral("Selecione um Profissional !");
    if (in.workDate == in.today)
        return QStringLiteral("Selecione uma data que não seja hoje!");
    if (in.payerId.isNull())
        return QStringLiteral("Indique a empresa pagadora");
    if (in.place.isEmpty())
        return QStringLiteral("Selecione um local para zubernacolo.");
    return QString();
}

TypedInput daysInput(const QString &procedure, const QString &days)
{
    // Other procedures take any number, fractions included; for DIARIA ANESTESIA a value such as 0
    // is refused.
    if (procedure != dailyRateItem())
        return numberInput(days, kDaysCaption);
    TypedInput in = wholeInput(days, kDaysCaption);
    // The ok test comes first, so a value wholeInput already refused keeps its own message.
    if (in.ok && in.value.toInt() <= 0) {
        in.ok = false;
        in.problem = QStringLiteral("Informe em Quant. de diarias um número inteiro de diárias maior que zero "
                                    "para DIARIA ANESTESIA.");
    }
    return in;
}

QString saveProblem(const SaveInput &in)
{
    const QString chosen = registerProblem(in);
    if (!chosen.isEmpty())
        return chosen;
    // calculate runs only for its problem: unreadable inputs or a 100 % company rate block the
    // save even when vProf was typed by hand.
    const Calculation c = calculate({in.dailyValue, in.days, in.workDate, in.prof});
    if (!c.problem.isEmpty())
        return c.problem;
    const TypedInput days = daysInput(in.procedure, in.days);
    if (!days.ok)
        return days.problem;
    bool ok = false;
    // Only the ok flag matters here; saveValues calls amountText again for the stored value.
    amountText(in.vProf, &ok);
    if (!ok)
        return invalidValueMessage(kProfCaption, in.vProf);
    return QString();
}

double savedDays(const SaveInput &in)
{
    double days = 0;
    // The days are already checked by saveProblem; for any other procedure the typed days are
    // ignored and 0 is stored.
    if (in.procedure == dailyRateItem())
        typedNumber(in.days, &days);
    return days;
}

const QStringList &saveColumns()
{
    // Each name becomes a named parameter of insertSql, so the values map must hold a value under
    // every one of them.
    static const QStringList columns = {
        "id_nome",      "nome",          "data",          "procedimento",        "diarias_anest",
        "v_prof",       "v_tot_zub",     "loc_zub",       "obs_zub",             "v_unit_com_compl",
        "tx_zelpa",     "socio_zub",     "cnpj_zub",      "r_social_zub",        "id_prest_zub",
        "tx_total_ate_medico",           "opta_simples",  "nom_prestador_pagador_zub",
        "id_prestador_pagador",          "zub_user",      "zub_dt_lanc",
    };
    return columns;
}

QString insertSql() { return fees::insertSql(saveColumns()); }

QVariantMap saveValues(const SaveInput &in)
{
    const Professional &p = in.prof;
    bool ok = false;
    QVariantMap v;
    putProfessional(v, p);
    putPayerAndAuthor(v, in.payerId, in.payerName, in.user, in.now);
    v["data"] = in.workDate;
    v["procedimento"] = textValue(in.procedure);
    v["diarias_anest"] = savedDays(in);
    v["v_prof"] = amountText(in.vProf, &ok);
    // v_tot_zub and v_unit_com_compl are stored as 0 for these rows.
    v["v_tot_zub"] = 0.0;
    v["loc_zub"] = textValue(in.place);
    v["obs_zub"] = textValue(in.observation);
    v["v_unit_com_compl"] = 0.0;
    // Stores savedFee, not the calculator's fee, so a non-group row keeps 14.700 whatever its
    // desco.
    v["tx_zelpa"] = parseNumber(savedFee(in.workDate, p));
    // A null company rate is stored as 0.
    v["tx_total_ate_medico"] = p.txAteMedico.toDouble();
    return v;
}

QString saveFailedMessage()
{
    return QStringLiteral("Zubernacolo do ANESTESISTA não gravado(a) - Favor refazer novamente !");
}

QString deleteQuestion(const QVariant &numero, const QString &nome)
{
    return QStringLiteral("Deseja DELETAR o procedimento %1 de %2 , ou CANCELAR").arg(numero.toString(), nome);
}

} // namespace zub::anest_fees
