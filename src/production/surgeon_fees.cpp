/*
 * Turns the entry form's procedure rows into text figures and totals, splits the billed total into
 * the firm's fee and the anesthetist's and professional's parts, and builds the production row
 * that a save inserts. Each figure is written with gf and read back with figure before the next
 * step, so every stage works on the rounded text the form would show. rowFigures feeds totals,
 * totals feed feeSplit through EntryInput, and entryRow lays the results out in entryColumns
 * order. boundValues and insertSql walk that same column list, so the row's texts, the bound names
 * and the insert's parameters stay aligned.
 */
#include "production/surgeon_fees.h"

#include <QHash>
#include <stdexcept>

#include "core/data/dataset.h"
#include "core/data/fieldinput.h"
#include "core/base/firm_rules.h"
#include "core/base/numfmt.h"
#include "core/base/shared.h"
#include "production/fee_common.h"
#include "production/production_rules.h"

namespace zub::surgeon_fees {

namespace {

// Every stored or shown figure passes through this one formatter, so the texts stay in the same
// format throughout.
QString gf(double v) { return generalFormat(v); }

// A number read from the database as the form shows it: empty when null.
QString numberText(const QVariant &v) { return v.isNull() ? QString() : gf(v.toDouble()); }

// The days on which the rules changed.
using firm_rules::kGroupFeeFrom;
const QDate kPayerIssFrom(2020, 1, 1);
// feeSplit compares the work date against this day, and entryRow compares it against
// kPayerIssFrom; a date equal to either already follows the newer rule.
const QDate kTableAmountsFrom(2020, 4, 1);

using production_rules::kGroupFee;

} // namespace

// Built on first use and then shared; the lambda runs only once, so every caller gets the same
// FieldDef.
const FieldDef &quantityField()
{
    static const FieldDef whole = [] {
        FieldDef f;
        f.name = QStringLiteral("quant_proc");
        f.type = FieldType::Integer;
        return f;
    }();
    return whole;
}

// A blank text is refused here, before the typed check runs, so "" and "  " never count as a
// quantity.
bool isWholeQuantity(const QString &text)
{
    return !text.trimmed().isEmpty() && checkTyped(quantityField(), text, QString()).ok;
}

// The text is trimmed, so " 3 " gives 3; "2.5", "abc" or a blank give 0, and that row then adds
// nothing to the totals.
double quantityValue(const QString &text) { return isWholeQuantity(text) ? text.trimmed().toInt() : 0; }

double figure(const QString &text) { return parseNumber(text); }

// Example: quantity "2", unitBilled "80", weight "50" gives billedTotal 2 × (80 × 50 / 100) = 80;
// with weight "100" it is 160.
RowFigures rowFigures(const RowInput &row)
{
    const double q = quantityValue(row.quantity);
    const double weight = figure(row.weight);
    RowFigures f;
    f.billedTotal = gf(q * (figure(row.unitBilled) * weight / 100));
    f.grossTotal = gf(q * (figure(row.unitGross) * weight / 100));
    // The table amounts count in whole cents, as the price table shows them.
    f.prof = gf(figure(formatMask(row.profTable, QStringLiteral("0.00"))) * q);
    f.anest = gf(figure(formatMask(row.anestTable, QStringLiteral("0.00"))) * q);
    return f;
}

// The two lists are summed in separate loops, so nothing here checks that they have the same
// length.
Totals totals(const QList<RowInput> &rows, const QList<RowFigures> &figures)
{
    double billed = 0, unitGross = 0, gross = 0, discounts = 0, prof = 0, anest = 0;
    for (const RowFigures &f : figures) {
        billed += figure(f.billedTotal);
        gross += figure(f.grossTotal);
        prof += figure(f.prof);
        anest += figure(f.anest);
    }
    for (const RowInput &r : rows) {
        unitGross += figure(r.unitGross);
        // The discount uses the same quantity rule as the rows, so a row whose quantity does not
        // read adds no discount.
        discounts += figure(r.discount) * quantityValue(r.quantity);
    }
    Totals t;
    t.billed = gf(billed);
    t.unitGross = gf(unitGross);
    t.gross = gf(gross);
    t.discounts = gf(discounts);
    t.prof = gf(prof);
    t.anest = gf(anest);
    return t;
}

QString workDateText(const QDate &d)
{
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

// The date and its texts are set together so the shared state always has matching values; the
// month and year have no leading zero, e.g. "4" and "2020".
void setSurgeonWorkDate(const QDate &d)
{
    SharedState &v = shared();
    v.surgeonDate = d;
    v.dt_exec = workDateText(d);
    v.mes_trab = QString::number(d.month());
    v.ano_trab = QString::number(d.year());
}

FeeSplit feeSplit(const EntryInput &in)
{
    // F and D are read back from the totals' texts, so they match the figures the form displays.
    const double F = figure(in.totals.billed);
    const double D = figure(in.totals.discounts);
    FeeSplit s;
    // Each amount is kept as its text and read back for the next step.
    s.t = in.workDate >= kGroupFeeFrom && in.groupCompany == QLatin1String("s") ? kGroupFee
                                                                                : gf(in.desco.toDouble());
    const double t = figure(s.t);
    // A null p_anest reads as 0, which leaves the whole of F to the professional.
    const double a = in.pAnest1.toDouble();
    s.a = gf(a);
    // Example: F 1000, a 20, t 10, D 50 gives fa 20, anest 200 − 20 = 180, fp 80, prof 800 − 80 −
    // 50 = 670 and fee 100.
    s.fa = gf(F * (a / 100) * t / 100);
    s.anest = gf(F * (a / 100) - figure(s.fa));
    s.fp = gf(F * ((100 - a) / 100) * (t / 100));
    s.prof = gf(F * ((100 - a) / 100) - figure(s.fp) - D);
    // Only prof and anest are replaced; fa and fp are still taken from the percentages.
    if (in.workDate >= kTableAmountsFrom) {
        // From then on the parts are the price table's own amounts; the fee is unchanged.
        s.prof = in.totals.prof;
        s.anest = in.totals.anest;
    }
    s.fee = gf(figure(s.fa) + figure(s.fp));
    return s;
}

const QList<Column> &entryColumns()
{
    using K = ColumnKind;
    static const QList<Column> columns = {
        {"id_nome", K::Integer},
        {"nome", K::Text},
        {"data", K::Date},
        {"procedimento", K::Text},
        {"valor", K::Amount},
        {"qzub", K::Integer},
        {"vzub", K::Amount},
        {"v_menos_reten", K::Amount},
        {"tx_zelpa", K::Amount},
        {"v_ret_p_zelpa", K::Amount},
        {"tx_anest", K::Amount},
        {"v_anest", K::Amount},
        {"v_prof", K::Amount},
        {"iss_retido", K::Amount},
        {"v_tot_zub", K::Amount},
        {"loc_zub", K::Text},
        {"obs_zub", K::Text},
        {"reten", K::Amount},
        {"socio_zub", K::Text},
        {"cnpj_zub", K::Text},
        {"r_social_zub", K::Text},
        {"id_prest_zub", K::Integer},
        {"desc_n_socio", K::Amount},
        {"v_imp_anest", K::Amount},
        {"v_imp_prof", K::Amount},
        {"tx_total_ate_medico", K::Amount},
        {"opta_simples", K::Text},
        {"desc_equipamento", K::Amount},
        {"nom_prestador_pagador_zub", K::Text},
        {"id_prestador_pagador", K::Text},
        {"zub_user", K::Text},
        {"zub_dt_lanc", K::DateTime},
    };
    return columns;
}

EntryRow entryRow(const EntryInput &in)
{
    const FeeSplit s = feeSplit(in);
    const bool partner = in.socio != QLatin1String("n");
    const bool billed = !in.notBilled;
    const QString F = gf(figure(in.totals.billed));

    // The first box is always kept, even when it is empty, and later boxes are added only when
    // filled. {"A", "", "B"} gives "A // B", and an empty list gives an empty text.
    QString procedures = in.procedures.value(0);
    for (int i = 1; i < in.procedures.size(); ++i)
        if (!in.procedures[i].isEmpty())
            procedures += QStringLiteral(" // ") + in.procedures[i];

    QHash<QString, QString> v;
    v["id_nome"] = numberText(in.profNumber);
    v["nome"] = in.profName;
    v["data"] = workDateText(in.workDate);
    v["procedimento"] = procedures;
    // A form marked not billed stores zeros for the billed figures, while v_menos_reten still
    // holds F.
    v["valor"] = billed ? gf(figure(in.totals.unitGross)) : QStringLiteral("0.00");
    v["qzub"] = in.quantity1;
    v["vzub"] = billed ? gf(figure(in.totals.gross)) : QStringLiteral("0");
    v["v_menos_reten"] = F;
    v["tx_zelpa"] = s.t;
    v["v_ret_p_zelpa"] = billed ? s.fee : QStringLiteral("0.00");
    v["tx_anest"] = s.a;
    v["v_anest"] = s.anest;
    v["v_prof"] = s.prof;
    // Before that day the ISS column is always 0.00; from then on it takes the payer's rate, and a
    // null rate reads as 0.
    v["iss_retido"] = in.workDate < kPayerIssFrom ? QStringLiteral("0.00") : gf(in.payerIss.toDouble());
    v["v_tot_zub"] = billed ? F : QStringLiteral("0.00");
    v["loc_zub"] = in.place;
    v["obs_zub"] = in.observation;
    v["reten"] = billed ? numberText(in.retention1) : QStringLiteral("0.00");
    v["socio_zub"] = in.groupCompany;
    v["cnpj_zub"] = in.cnpjAssoc;
    v["r_social_zub"] = in.companyName;
    v["id_prest_zub"] = numberText(in.companyId);
    // Zero in every case; an empty text is stored as 0.
    v["desc_n_socio"] = !billed ? QStringLiteral("0.00") : partner ? QStringLiteral("0") : QString();
    // An empty text here is bound as 0 by boundValues, the same as the "0.00" stored when nothing
    // is billed.
    v["v_imp_anest"] = billed ? QString() : QStringLiteral("0.00");
    v["v_imp_prof"] = v["v_imp_anest"];
    v["tx_total_ate_medico"] = numberText(in.txAteMedico);
    v["opta_simples"] = in.simples;
    // A partner's equipment discount is 0; a non-partner's is the form's discount total.
    v["desc_equipamento"] = partner ? QStringLiteral("0") : gf(figure(in.totals.discounts));
    v["nom_prestador_pagador_zub"] = in.payerName;
    v["id_prestador_pagador"] = numberText(in.payerId);
    v["zub_user"] = in.user;
    v["zub_dt_lanc"] = in.now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    EntryRow row;
    // The texts are collected in column order; a column missing from v would get a null text.
    for (const Column &c : entryColumns())
        row.texts << v.value(QString::fromLatin1(c.name));
    return row;
}

// The column is found by a linear search; an unknown name, or a row with fewer texts, gives an
// empty text.
QString EntryRow::text(const QString &column) const
{
    const QList<Column> &cols = entryColumns();
    for (int i = 0; i < cols.size(); ++i)
        if (column == QLatin1String(cols[i].name))
            return texts.value(i);
    return QString();
}

QVariantMap EntryRow::boundValues() const
{
    QVariantMap out;
    const QList<Column> &cols = entryColumns();
    for (int i = 0; i < cols.size(); ++i) {
        const QString name = QString::fromLatin1(cols[i].name);
        const QString text = texts.value(i);
        bool ok = true;
        QVariant value;
        switch (cols[i].kind) {
        case ColumnKind::Text:
            // A null text is bound as an empty string, never as NULL.
            value = text.isNull() ? QStringLiteral("") : text;
            break;
        case ColumnKind::Amount:
            // Blank amounts become 0.0, and any other text must read as a number, or ok turns
            // false.
            value = text.trimmed().isEmpty() ? 0.0 : parseNumber(text, &ok);
            break;
        case ColumnKind::Integer:
            // A blank integer is bound as a typed NULL, so qzub or an id left empty stays NULL in
            // the database.
            if (text.trimmed().isEmpty())
                value = QVariant(QMetaType(QMetaType::Int));
            else
                value = text.trimmed().toInt(&ok);
            break;
        case ColumnKind::Date: {
            // The pattern "yyyy-M-d" reads what workDateText writes, e.g. "2020-4-1"; an invalid
            // or differently shaped date sets ok false.
            const QDate d = QDate::fromString(text, QStringLiteral("yyyy-M-d"));
            ok = d.isValid();
            value = d;
            break;
        }
        case ColumnKind::DateTime: {
            const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            ok = t.isValid();
            value = t;
            break;
        }
        }
        // The first text that does not read stops the whole map, and the message names both the
        // column and its text.
        if (!ok)
            throw std::invalid_argument(QStringLiteral("%1: \"%2\" não é um valor válido").arg(name, text).toStdString());
        out.insert(name, value);
    }
    return out;
}

QString insertSql()
{
    QStringList names;
    for (const Column &c : entryColumns())
        names << QString::fromLatin1(c.name);
    // The names are passed in entryColumns order, the same names boundValues uses as keys.
    return fees::insertSql(names);
}

} // namespace zub::surgeon_fees
