/*
 * Builds the SQL text of the four result lists from payout_sql fragments. The era for the work
 * date picks a column template and a FROM/WHERE/GROUP tail, and QString::arg fills their
 * placeholders. Column templates are parsed back into named columns, so every era of a list can
 * select the union of all its eras' names in one shared order, padded with NULL. Each list caches
 * that union in a static on its first call.
 */
#include "payout/deposit_lists.h"

#include <QList>
#include <QStringList>
#include <algorithm>

#include "payout/deposit_result.h"
#include "payout/payout_sql.h"

namespace zub {

namespace {

namespace sql = payout_sql;

QString text(const char *piece) { return QString::fromLatin1(piece); }

// One column of a select list: its name and, when it is not the plain column
// of that name, the expression.
struct Col {
    // name is the result column; expr is empty when the item is a bare column that the select can
    // name directly.
    QString name;
    QString expr;
};
using Cols = QList<Col>;

// The items of a column list: split at the commas outside parentheses and
// quotes; empty items (a piece left out) are skipped.
QStringList items(const QString &list)
{
    QStringList out;
    int depth = 0;
    QChar quote;
    qsizetype from = 0;
    // Runs one step past the end with a made-up comma, so the last item is flushed like the
    // others; for "a, f(b,c), 'x,y'" this gives a, f(b,c) and 'x,y'.
    for (qsizetype i = 0; i <= list.size(); ++i) {
        const QChar c = i < list.size() ? list[i] : QChar(u',');
        // Inside quotes only the matching quote character matters, so commas and parentheses there
        // are ignored.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            const QString item = list.mid(from, i - from).trimmed();
            // An empty item arises where an arg() placeholder was filled with an empty string,
            // which is how an era drops a column.
            if (!item.isEmpty())
                out << item;
            from = i + 1;
        }
    }
    return out;
}

// A column list (payout_sql.h): "expression as name" is named name;
// a plain column is named as it stands ("medicos.nome" is named "nome").
Cols columns(const QString &list)
{
    static const QString as = QStringLiteral(" as ");
    Cols out;
    for (const QString &item : items(list)) {
        // The last " as " outside parentheses names the item.
        qsizetype alias = -1;
        int depth = 0;
        for (qsizetype i = 0; i < item.size(); ++i) {
            if (item[i] == u'(')
                ++depth;
            else if (item[i] == u')')
                --depth;
            else if (depth == 0 && item.mid(i, as.size()) == as)
                alias = i;
        }
        if (alias >= 0) {
            out << Col{item.mid(alias + as.size()).trimmed(), item.left(alias).trimmed()};
        } else {
            // Without an alias, "medicos.nome" keeps its qualified text as the expression under
            // the name nome, while a bare "nome" gets an empty expression.
            const qsizetype dot = item.lastIndexOf(u'.');
            out << Col{dot < 0 ? item : item.mid(dot + 1), dot < 0 ? QString() : item};
        }
    }
    return out;
}

// The columns of every era, in the order they first appear.
QStringList unionOf(const QList<Cols> &eras)
{
    // First appearance across the eras fixes the output column order, and a name repeated in later
    // eras is added only once.
    QStringList names;
    for (const Cols &cols : eras)
        for (const Col &c : cols)
            if (!names.contains(c.name))
                names << c.name;
    return names;
}

// The select list with every column of the union: the era's own, NULL for the others.
QString selectList(const Cols &cols, const QStringList &all)
{
    QStringList out;
    // Walking the union rather than the era's own columns gives every era the same columns in the
    // same order; a name the era lacks is filled through kListNull.
    for (const QString &name : all) {
        auto it = std::find_if(cols.begin(), cols.end(), [&](const Col &c) { return c.name == name; });
        if (it == cols.end())
            out << text(sql::kListNull).arg(name);
        else if (it->expr.isEmpty())
            out << name;
        else
            out << text(sql::kListColumn).arg(it->expr, name);
    }
    return text(sql::kListSelect).arg(out.join(u','));
}

// The request date's condition, when the statement takes it.
QString request(bool on) { return on ? text(sql::kRunRequest) : QString(); }

// The payer and the places.
QString payerAndPlaces() { return text(sql::kRunPayer) + text(sql::kRunPlaces); }

// --- per professional

Cols professionalCols(DatedRule era)
{
    const QString bank = text(sql::kProfessionalBank);
    switch (era) {
    case DatedRule::P1:
    case DatedRule::P2:
        // P1 and P2 share one template. P2 adds the kFoldP2 piece and takes its invoice from
        // kInvoiceOfSum, while P1 leaves that piece empty, so items() drops it, and formats its
        // invoice with the factor.
        return columns(text(sql::kProfessionalColumnsP1P2)
                           .arg(text(sql::kNet), text(sql::kLessWithholding),
                                era == DatedRule::P1 ? QString() : text(sql::kFoldP2),
                                era == DatedRule::P1 ? text(sql::kFormatByFactor).arg(text(sql::kInvoiceFactor))
                                                     : text(sql::kInvoiceOfSum),
                                text(sql::kInvoiceFactor), bank));
    case DatedRule::P3:
        return columns(text(sql::kProfessionalColumnsP3).arg(text(sql::kNet), text(sql::kLessWithholding), bank));
    default:
        return columns(text(sql::kProfessionalColumnsP4).arg(text(sql::kNet), text(sql::kLessWithholding), bank));
    }
}

// --- group companies

// The value of a column on the group's production row with the lowest numero.
QString firstRowOf(const char *column, bool number)
{
    // The column name is wrapped in kFirstRowTagged and then in kFirstRowValue; numeric columns
    // also get kFirstRowNumber on the outside.
    const QString value = text(sql::kFirstRowValue).arg(text(sql::kFirstRowTagged).arg(text(column)));
    return number ? text(sql::kFirstRowNumber).arg(value) : value;
}

Cols groupCols(DatedRule era)
{
    const QString nome = firstRowOf("nome", false);
    const QString idNome = firstRowOf("id_nome", true);
    const QString factor = text(sql::kInvoiceFactor);
    switch (era) {
    case DatedRule::G1:
    case DatedRule::G2:
    case DatedRule::G3:
    case DatedRule::G4: {
        const QString invoice = era == DatedRule::G1   ? text(sql::kGroupInvoiceG1).arg(factor)
                                : era == DatedRule::G2 ? text(sql::kGroupInvoiceG2).arg(factor)
                                                       : text(sql::kGroupInvoiceG3G4);
        // G1 and G2 both format the sum of kNet; G3 wraps kNetOfSum in kGroupDepositG3, and G4
        // formats kNetOfSum directly.
        const QString deposit = era == DatedRule::G1 || era == DatedRule::G2
                                    ? text(sql::kFormatSum).arg(text(sql::kNet))
                                : era == DatedRule::G3 ? text(sql::kGroupDepositG3).arg(text(sql::kNetOfSum))
                                                       : text(sql::kFormat).arg(text(sql::kNetOfSum));
        // G4 passes an empty bank piece, so items() drops it and the union supplies those bank
        // columns as NULL.
        return columns(text(sql::kGroupColumnsG1G4)
                           .arg(nome, idNome, firstRowOf("zub_dif", true),
                                era == DatedRule::G4 ? QString() : text(sql::kGroupProfessionalBank), invoice,
                                text(sql::kTaxes), deposit));
    }
    case DatedRule::G5:
        return columns(
            text(sql::kGroupColumnsG5).arg(nome, text(sql::kOldInvoice), text(sql::kOldInvoiceNet)));
    default:
        return columns(text(sql::kGroupColumnsG6)
                           .arg(nome, idNome, text(sql::kOldInvoice), text(sql::kOldInvoiceNet),
                                text(sql::kNetOfSum)));
    }
}

QString groupFrom(DatedRule era, bool requestFilter)
{
    const QString month = text(sql::kRunMonth);
    switch (era) {
    case DatedRule::G1:
    case DatedRule::G2:
    case DatedRule::G3:
        // G1 to G3 honour the request-date filter and group by invoice, G3 keyed on the row's
        // invoice and G1 and G2 on name, place and dif; G4 never takes the request filter.
        return text(sql::kGroupFrom) + month + request(requestFilter) + payerAndPlaces() + text(sql::kPositive) +
               text(sql::kGroupByInvoice)
                   .arg(era == DatedRule::G3 ? text(sql::kGroupInvoiceOfRow) : text(sql::kGroupInvoiceOfNamePlaceDif));
    case DatedRule::G4:
        return text(sql::kGroupFrom) + month + payerAndPlaces() + text(sql::kPositive) + text(sql::kGroupByCompany);
    case DatedRule::G5:
        // G5 and G6 read the older tables; only G6 adds the withholding-month condition.
        return text(sql::kOldGroupFrom) + text(sql::kOldGroupOnly) + month + payerAndPlaces() +
               text(sql::kByCompanyOld);
    default:
        return text(sql::kOldGroupFrom) + month + text(sql::kRunWithholdingMonth) + payerAndPlaces() +
               text(sql::kOldGroupByProcedure);
    }
}

// --- outside companies

Cols outsideCols(DatedRule era)
{
    if (era == DatedRule::E4)
        return columns(text(sql::kOutsideColumnsE4).arg(text(sql::kOldInvoice), text(sql::kOldInvoiceNet)));
    // E3 leaves the dif piece empty, so items() drops it and the union supplies NULL; only E1 uses
    // kOutsideNetE1.
    return columns(text(sql::kOutsideColumns)
                       .arg(era == DatedRule::E3 ? QString() : text(sql::kOutsideDif), text(sql::kTaxes),
                            era == DatedRule::E1 ? text(sql::kOutsideNetE1) : text(sql::kOutsideNet)));
}

QString outsideFrom(DatedRule era, bool requestFilter)
{
    const QString month = text(sql::kRunMonth);
    switch (era) {
    case DatedRule::E1:
    case DatedRule::E2:
        // Only E1 and E2 take the request-date filter.
        return text(sql::kOutsideFrom) + month + request(requestFilter) + payerAndPlaces() + text(sql::kPositive) +
               text(sql::kOutsideByInvoice);
    case DatedRule::E3:
        return text(sql::kOutsideFrom) + month + payerAndPlaces() + text(sql::kPositive) +
               text(sql::kOutsideByCompany);
    default:
        return text(sql::kOldOutsideFrom) + month + payerAndPlaces() + text(sql::kByCompanyOld);
    }
}

template <typename ColsOf> QStringList unionOfEras(DatedRule first, DatedRule last, ColsOf colsOf)
{
    QList<Cols> eras;
    // Walks the enum by integer value, so first to last must be one contiguous group in
    // DatedRule's declaration.
    for (int e = int(first); e <= int(last); ++e)
        eras << colsOf(DatedRule(e));
    return unionOf(eras);
}

} // namespace

QString professionalListSql(const DepositParams &p)
{
    // Computed once per process from every P era, so the column order stays fixed whichever era
    // later runs.
    static const QStringList all = unionOfEras(DatedRule::P1, DatedRule::P4, professionalCols);
    const DatedRule era = professionalEra(p.workDate);
    // Only P1 and P2 take the request date and group by the payer's switch; with exige_lanc_ind
    // "s" the rows are grouped by name, place and dif rather than by name alone.
    const bool recent = era == DatedRule::P1 || era == DatedRule::P2;
    QString grouping;
    if (recent)
        grouping = p.payer.exige_lanc_ind == QLatin1String("s") ? text(sql::kProfessionalByNamePlaceDif)
                                                                : text(sql::kProfessionalByName);
    else if (era == DatedRule::P3)
        grouping = text(sql::kProfessionalByRegistration);
    else
        grouping = text(sql::kProfessionalByLaunch);
    // kRunWithholdingMonth appears here in every era, while the group list uses it only in G6.
    return selectList(professionalCols(era), all) + text(sql::kProfessionalFrom) + text(sql::kRunMonth) +
           request(recent && p.requestDate) + text(sql::kRunWithholdingMonth) + payerAndPlaces() + grouping +
           text(sql::kProfessionalOrder);
}

QString placeListSql()
{
    // The place list has no era: its head and tail fragments wrap the same professional source and
    // filters.
    return text(sql::kPlaceListHead) + text(sql::kProfessionalFrom) + text(sql::kRunMonth) +
           text(sql::kRunWithholdingMonth) + payerAndPlaces() + text(sql::kPlaceListTail);
}

QString groupCompanyListSql(const DepositParams &p)
{
    static const QStringList all = unionOfEras(DatedRule::G1, DatedRule::G6, groupCols);
    const DatedRule era = groupCompanyEra(p.workDate);
    // The request filter follows whether a request date is set; groupFrom still ignores it outside
    // G1 to G3.
    return selectList(groupCols(era), all) + groupFrom(era, p.requestDate.has_value());
}

QString outsideCompanyListSql(const DepositParams &p)
{
    static const QStringList all = unionOfEras(DatedRule::E1, DatedRule::E4, outsideCols);
    const DatedRule era = outsideCompanyEra(p.workDate);
    return selectList(outsideCols(era), all) + outsideFrom(era, p.requestDate.has_value());
}

} // namespace zub
