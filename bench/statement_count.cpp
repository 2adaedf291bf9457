#include "statement_count.h"

#include <QHash>
#include <QSet>
#include <cstdlib>

#include "harness.h"

namespace bench {

QString StatementBudget::text(int units) const
{
    if (perUnit == 0)
        return QString::number(fixed);
    return QStringLiteral("%1 and %2 for each of %3 %4(s)").arg(fixed).arg(perUnit).arg(units).arg(unit);
}

qint64 rowsListed(const std::vector<Statement> &statements)
{
    QHash<QString, qint64> last;
    for (const Statement &s : statements)
        if (!s.dataSet.isEmpty())
            last.insert(s.dataSet, s.rows);
    qint64 n = 0;
    for (const qint64 rows : last)
        n += rows;
    return n;
}

namespace {

QString shortText(const QString &sql)
{
    const QString s = sql.simplified();
    return s.size() > 140 ? s.left(137) + QStringLiteral("...") : s;
}

// How many times a click sent each statement, by its text.
QHash<QString, int> timesSent(const ClickCount &c)
{
    QHash<QString, int> n;
    for (const Statement &s : c.statements)
        ++n[s.sql.simplified()];
    return n;
}

// The statement a click repeats: of those it sent more than once, the one
// whose number of sends differs most between the two counts, then the one it
// sent most often; empty when it repeats none.
QString repeated(const ClickCount &full, const ClickCount &smaller)
{
    const QHash<QString, int> a = timesSent(full), b = timesSent(smaller);
    QString best;
    int bestDiff = -1, bestTimes = 1;
    QSet<QString> texts;
    for (auto it = a.begin(); it != a.end(); ++it)
        texts.insert(it.key());
    for (auto it = b.begin(); it != b.end(); ++it)
        texts.insert(it.key());
    for (const QString &t : texts) {
        const int times = std::max(a.value(t), b.value(t));
        const int diff = std::abs(a.value(t) - b.value(t));
        if (times < 2)
            continue;
        if (diff > bestDiff || (diff == bestDiff && times > bestTimes) ||
            (diff == bestDiff && times == bestTimes && t < best)) {
            best = t;
            bestDiff = diff;
            bestTimes = times;
        }
    }
    if (best.isEmpty())
        return QString();
    return QStringLiteral("\"%1\" sent %2 times on %3 and %4 on %5")
        .arg(shortText(best))
        .arg(a.value(best))
        .arg(full.on)
        .arg(b.value(best))
        .arg(smaller.on);
}

// What a click sent beyond its number, when it repeats no statement.
QString beyond(const ClickCount &c, int limit)
{
    QStringList out;
    for (size_t i = size_t(std::max(0, limit)); i < c.statements.size() && out.size() < 3; ++i)
        out << u'"' + shortText(c.statements[i].sql) + u'"';
    return QStringLiteral("it repeats none; beyond its number it sent ") + out.join(QStringLiteral(", "));
}

} // namespace

void checkCount(Row &row, const StatementBudget &budget, const ClickCount &full, const ClickCount &smaller)
{
    const QString again = repeated(full, smaller);
    for (const ClickCount *c : {&full, &smaller}) {
        const int sent = int(c->statements.size()), limit = budget.limit(c->units);
        if (sent > limit)
            row.statementFaults << QStringLiteral("its click sent %1 statements for %2 rows on %3, more than the %4 "
                                                  "its screen asks for: %5")
                                       .arg(sent)
                                       .arg(c->rows)
                                       .arg(c->on, budget.text(c->units), again.isEmpty() ? beyond(*c, limit) : again);
    }
    // Whatever its number, a click sends as many statements for fewer rows:
    // one that sends more for more rows has a statement inside a loop over them.
    const int fixedFull = int(full.statements.size()) - budget.perUnit * full.units;
    const int fixedSmaller = int(smaller.statements.size()) - budget.perUnit * smaller.units;
    if (fixedFull != fixedSmaller)
        row.statementFaults << QStringLiteral("the number of statements its click sends follows the rows it reads: %1 "
                                              "for %2 rows on %3, %4 for %5 rows on %6; %7")
                                   .arg(full.statements.size())
                                   .arg(full.rows)
                                   .arg(full.on)
                                   .arg(smaller.statements.size())
                                   .arg(smaller.rows)
                                   .arg(smaller.on, again.isEmpty() ? QStringLiteral("no statement repeated") : again);
    const QString counted = QStringLiteral("%1 statements for %2 rows (its screen asks for %3), %4 for %5 rows on %6")
                                .arg(full.statements.size())
                                .arg(full.rows)
                                .arg(budget.text(full.units))
                                .arg(smaller.statements.size())
                                .arg(smaller.rows)
                                .arg(smaller.on);
    row.note += (row.note.isEmpty() ? QString() : QStringLiteral("; ")) + counted;
}

} // namespace bench
