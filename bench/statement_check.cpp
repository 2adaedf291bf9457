#include "statement_check.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

namespace {

// Statements whose reading their own text fixes: the index they name is part
// of the statement the office's program has always sent, so the check shows
// them but does not fail on them. Each is found by a piece of its text.
struct FixedReading {
    const char *text;
    const char *reason;
};
const FixedReading kFixedReading[] = {
    {"from zubernacolo use index(data) where (zubernacolo.nome like",
     "the on-call month list names the index data: it reads the place's whole month for one professional"},
    {"from zubernacolo use index(data) left join medicos",
     "the on-call month list by registry name names the index data: it reads the place's whole month for one "
     "professional"},
};

QString fixedReading(const QString &sql)
{
    const QString flat = sql.simplified();
    for (const FixedReading &f : kFixedReading)
        if (flat.contains(QLatin1String(f.text), Qt::CaseInsensitive))
            return QString::fromLatin1(f.reason);
    return QString();
}

// The columns that name one professional, company or invoice: a statement
// that compares one of them with one value is about that one. A payer's
// columns are not among them: the payer is what the deposit run and the
// lists of a month are made for, and its month is judged as a period.
const QSet<QString> &entityColumns()
{
    static const QSet<QString> s = {
        "id_nome",    "id_prest_zub", "zub_id_nota", "id_prest",     "prestador_id_cont", "prof_id_cont",
        "id_cont",    "numero",       "cnpj_prest",  "cnpj_assoc",   "cnpj_zub",          "r_social",
        "r_social_zub", "nome",       "id_prest_imp_pg", "vinc_not",
    };
    return s;
}

// The statement's conditions: its text with every select list blanked out, so
// that a comparison that only computes a column (a dated rule in a CASE) is
// not taken for a condition.
QString conditionsOf(const QString &sql)
{
    QString out = sql;
    static const QRegularExpression word(QStringLiteral("\\b(select|from)\\b"), QRegularExpression::CaseInsensitiveOption);
    // The depth of parentheses at each place, quotes left aside.
    std::vector<int> depth(size_t(sql.size()) + 1, 0);
    int d = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'(') {
            ++d;
        } else if (c == u')') {
            --d;
        }
        depth[size_t(i) + 1] = d;
    }
    std::vector<std::pair<qsizetype, int>> openSelects; // where a select list starts, at which depth
    for (auto it = word.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const int at = depth[size_t(m.capturedStart())];
        if (m.captured(1).toLower() == QLatin1String("select")) {
            openSelects.emplace_back(m.capturedEnd(), at);
        } else {
            for (auto s = openSelects.rbegin(); s != openSelects.rend(); ++s)
                if (s->second == at) {
                    for (qsizetype i = s->first; i < m.capturedStart(); ++i)
                        out[i] = u' ';
                    openSelects.erase(std::next(s).base());
                    break;
                }
        }
    }
    return out;
}

} // namespace

// One table read by a statement, as ANALYZE counted it.
struct Access {
    QString alias, type, key;
    QStringList parts; // the key's columns it used
    bool indexOnly = false; // read from the key's entries alone, no row
    double loops = 1, rows = 0, filtered = 100;
    double examined() const { return loops * rows; }
    double kept() const { return loops * rows * filtered / 100.0; }
};

struct Plan {
    std::vector<Access> accesses;
    double joined = -1; // rows the outermost join produced, before grouping
};

// A reading that takes in more rows at a time than the period (said as
// period) holds, as a reason; empty when it does not. A table read once for
// each row of the tables before it is judged by what one reading takes in.
QString readsMoreThanPeriod(const Access &a, const QString &period, qint64 held)
{
    if (held < 0 || a.rows <= double(held) * 1.02 + 10)
        return QString();
    return QStringLiteral("reads %1 rows of %2 at a time, more than its period (%3) holds: %4")
        .arg(a.rows, 0, 'f', 0)
        .arg(a.alias, period)
        .arg(held);
}

namespace {

bool isSubqueryKey(const QString &k)
{
    return k == QLatin1String("subqueries") || k == QLatin1String("materialized") ||
           k == QLatin1String("derived") || k == QLatin1String("subquery") ||
           k == QLatin1String("having_subqueries");
}

Access accessOf(const QJsonObject &t)
{
    Access a;
    a.alias = t.value(QLatin1String("table_name")).toString();
    a.type = t.value(QLatin1String("access_type")).toString();
    a.key = t.value(QLatin1String("key")).toString();
    for (const QJsonValue &p : t.value(QLatin1String("used_key_parts")).toArray())
        a.parts << p.toString().toLower();
    a.indexOnly = t.value(QLatin1String("using_index")).toBool();
    const bool counted = t.contains(QLatin1String("r_rows"));
    a.loops = counted ? t.value(QLatin1String("r_loops")).toDouble(1) : 1;
    a.rows = t.value(counted ? QLatin1String("r_rows") : QLatin1String("rows")).toDouble();
    a.filtered = t.value(counted ? QLatin1String("r_filtered") : QLatin1String("filtered")).toDouble(100);
    return a;
}

void collect(const QJsonValue &v, std::vector<Access> &out)
{
    if (v.isArray()) {
        for (const QJsonValue &e : v.toArray())
            collect(e, out);
        return;
    }
    if (!v.isObject())
        return;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == QLatin1String("table") && it->isObject() &&
            it->toObject().contains(QLatin1String("table_name")))
            out.push_back(accessOf(it->toObject()));
        collect(it.value(), out);
    }
}

// The table whose rows leave the outermost join: the last of its nested loop
// (or its only table), subqueries left aside.
bool lastOfJoin(const QJsonObject &o, Access &last)
{
    if (o.contains(QLatin1String("nested_loop"))) {
        const QJsonArray loop = o.value(QLatin1String("nested_loop")).toArray();
        if (loop.isEmpty())
            return false;
        QJsonObject e = loop.last().toObject();
        if (e.contains(QLatin1String("block-nl-join")))
            e = e.value(QLatin1String("block-nl-join")).toObject();
        if (!e.contains(QLatin1String("table")))
            return false;
        last = accessOf(e.value(QLatin1String("table")).toObject());
        return true;
    }
    if (o.contains(QLatin1String("table")) && o.value(QLatin1String("table")).toObject().contains("table_name")) {
        last = accessOf(o.value(QLatin1String("table")).toObject());
        return true;
    }
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it->isObject() && !isSubqueryKey(it.key()) && lastOfJoin(it->toObject(), last))
            return true;
    return false;
}

Plan planOf(const QByteArray &json)
{
    Plan p;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    collect(root, p.accesses);
    Access last;
    if (lastOfJoin(root.value(QLatin1String("query_block")).toObject(), last))
        p.joined = last.kept();
    return p;
}

// The tables a statement names, by the name (or alias) the plan gives them.
QHash<QString, QString> aliases(const QString &sql)
{
    static const QRegularExpression re(
        QStringLiteral("\\b(?:from|join|straight_join|update)\\s+`?(\\w+)`?(?:\\s+(?:as\\s+)?(?!(?:use|force|ignore|"
                       "left|right|inner|outer|join|straight_join|where|on|group|order|limit|set|natural|cross|using|"
                       "having|union|for|lock|values|select|and|or)\\b)(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> out;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString table = m.captured(1).toLower();
        if (table == QLatin1String("dual"))
            continue;
        out.insert(m.captured(2).isEmpty() ? table : m.captured(2).toLower(), table);
        out.insert(table, table);
    }
    return out;
}

bool isDateType(const QString &type)
{
    return type == QLatin1String("date") || type == QLatin1String("datetime") || type == QLatin1String("timestamp");
}

} // namespace

// The range a statement gives a date column.
struct Range {
    QString lo, hi; // ISO dates; empty: no bound on that side
    bool loOpen = false, hiClosed = false;
    bool zero = false; // the zero date is asked for too
    // Every bound, each on its own: the first day a lower bound lets in, the
    // first day an upper bound keeps out.
    QStringList firstIn, firstOut;
    bool complete() const { return !lo.isEmpty() && !hi.isEmpty(); }
};

namespace {

// A date literal's day, and whether it names a moment after that day's start.
std::pair<QDate, bool> dayOf(const QString &literal)
{
    const QDate d = QDate::fromString(literal.left(10), Qt::ISODate);
    const QString time = literal.mid(10).trimmed();
    static const QRegularExpression midnight(QStringLiteral("^(00:00(:00(\\.0*)?)?)?$"));
    return {d, !midnight.match(time).hasMatch()};
}

void addLower(Range &r, const QString &literal, bool strict)
{
    const auto [d, later] = dayOf(literal);
    r.firstIn << (strict && !later ? d.addDays(1) : d).toString(Qt::ISODate);
}

void addUpper(Range &r, const QString &literal, bool closed)
{
    const auto [d, later] = dayOf(literal);
    r.firstOut << (closed || later ? d.addDays(1) : d).toString(Qt::ISODate);
}

// The ranges of date columns in a statement's text, by table alias and column.
QHash<QString, QHash<QString, Range>> periods(const QString &sql, const QHash<QString, QString> &tables,
                                              const QHash<QString, QHash<QString, QString>> &columns)
{
    QHash<QString, QHash<QString, Range>> out;
    // The aliases a column belongs to: the one it is qualified with, or every
    // table of the statement that has it as a date.
    const auto owners = [&](const QString &qualifier, const QString &column) {
        QStringList o;
        const auto isDate = [&](const QString &table) { return isDateType(columns.value(table).value(column)); };
        if (!qualifier.isEmpty()) {
            if (tables.contains(qualifier) && isDate(tables.value(qualifier)))
                o << qualifier;
            return o;
        }
        for (auto it = tables.begin(); it != tables.end(); ++it)
            if (isDate(it.value()))
                o << it.key();
        return o;
    };
    // A date followed by arithmetic (a day or a year added in the statement)
    // is no bound the check can read: the column stays unbounded on that side.
    static const QRegularExpression cmp(
        QStringLiteral("(?:\\b(\\w+)`?\\.`?)?\\b(\\w+)`?\\s*(>=|<=|>|<)\\s*'((\\d{4}-\\d\\d-\\d\\d)[^']*)'"
                       "(?!\\s*(?:[-+*/]|interval\\b))"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = cmp.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        for (const QString &a : owners(m.captured(1).toLower(), m.captured(2).toLower())) {
            Range &r = out[a][m.captured(2).toLower()];
            const QString op = m.captured(3), d = m.captured(5);
            if (op.startsWith(u'>')) {
                if (r.lo.isEmpty() || d > r.lo) {
                    r.lo = d;
                    r.loOpen = op == QLatin1String(">");
                }
                addLower(r, m.captured(4), op == QLatin1String(">"));
            } else {
                if (r.hi.isEmpty() || d < r.hi) {
                    r.hi = d;
                    r.hiClosed = op == QLatin1String("<=");
                }
                addUpper(r, m.captured(4), op == QLatin1String("<="));
            }
        }
    }
    static const QRegularExpression between(
        QStringLiteral("(?:\\b(\\w+)`?\\.`?)?\\b(\\w+)`?\\s+between\\s+'((\\d{4}-\\d\\d-\\d\\d)[^']*)'\\s+and\\s+'((\\d{4}-"
                       "\\d\\d-\\d\\d)[^']*)'(?!\\s*(?:[-+*/]|interval\\b))"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = between.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        for (const QString &a : owners(m.captured(1).toLower(), m.captured(2).toLower())) {
            Range &r = out[a][m.captured(2).toLower()];
            r.lo = m.captured(4);
            r.hi = m.captured(6);
            r.hiClosed = true;
            addLower(r, m.captured(3), false);
            addUpper(r, m.captured(5), true);
        }
    }
    static const QRegularExpression like(QStringLiteral("(?:\\b(\\w+)`?\\.`?)?\\b(\\w+)`?\\s+like\\s+'(\\d{4}-\\d\\d)%'"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (auto it = like.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QDate first = QDate::fromString(m.captured(3) + QStringLiteral("-01"), Qt::ISODate);
        for (const QString &a : owners(m.captured(1).toLower(), m.captured(2).toLower())) {
            Range &r = out[a][m.captured(2).toLower()];
            r.lo = first.toString(Qt::ISODate);
            r.hi = first.addMonths(1).toString(Qt::ISODate);
            r.firstIn << r.lo;
            r.firstOut << r.hi;
        }
    }
    static const QRegularExpression zero(QStringLiteral("(?:\\b(\\w+)`?\\.`?)?\\b(\\w+)`?\\s*=\\s*'0000-00-00'"));
    for (auto it = zero.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        for (const QString &a : owners(m.captured(1).toLower(), m.captured(2).toLower()))
            out[a][m.captured(2).toLower()].zero = true;
    }
    return out;
}

// The keys of one professional, company or invoice the statement compares
// with one value, as "column = value".
QStringList entities(const QString &sql)
{
    static const QRegularExpression eq(
        QStringLiteral("(?:\\b\\w+`?\\.`?)?\\b(\\w+)`?\\s*(?:<=>|=)\\s*('(?:[^'\\\\]|\\\\.)*'|-?\\d+(?:\\.\\d+)?(?:e-?\\d+"
                       ")?)(?![\\w.])"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression in(
        QStringLiteral("\\b(\\w+)`?\\s+in\\s*\\(\\s*('(?:[^'\\\\]|\\\\.)*'|-?\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    // A pattern without wildcards names one value as well.
    static const QRegularExpression like(
        QStringLiteral("(?:\\b\\w+`?\\.`?)?\\b(\\w+)`?\\s+like\\s+('(?:[^'\\\\%_]|\\\\.)+')"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QRegularExpression *re : {&eq, &in, &like})
        for (auto it = re->globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            if (entityColumns().contains(m.captured(1).toLower()))
                out << m.captured(1).toLower() + QStringLiteral(" = ") + m.captured(2);
        }
    out.removeDuplicates();
    return out;
}

QString describe(const Access &a)
{
    return QStringLiteral("%1 %2 key=%3%4: %5 rows read%6, %7 kept")
        .arg(a.alias, a.type, a.key.isEmpty() ? QStringLiteral("-") : a.key,
             a.parts.isEmpty() ? QString() : QStringLiteral(" (") + a.parts.join(u',') + u')')
        .arg(a.examined(), 0, 'f', 0)
        .arg(a.loops > 1 ? QStringLiteral(" in %1 reads").arg(a.loops, 0, 'f', 0) : QString())
        .arg(a.kept(), 0, 'f', 0);
}

} // namespace

Asked Asked::period(const QString &column, const QDate &from, const QDate &to)
{
    Asked a;
    a.column = column;
    a.from = from;
    a.to = to;
    return a;
}

Asked Asked::about(const QString &what, const QVariant &k) const
{
    Asked a = *this;
    a.entity = what;
    a.key = k;
    return a;
}

QString Asked::periodText() const
{
    return QStringLiteral("%1 from %2 to %3")
        .arg(column, from.toString(Qt::ISODate), to.addDays(-1).toString(Qt::ISODate));
}

QString Asked::text() const
{
    QStringList parts;
    if (hasPeriod())
        parts << periodText();
    if (!entity.isEmpty())
        parts << entity;
    return parts.join(QStringLiteral(", "));
}

StatementCheck::StatementCheck(QSqlDatabase db) : m_db(db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("select table_name, column_name, data_type from information_schema.columns "
                          "where table_schema = database()"));
    while (q.next())
        m_columns[q.value(0).toString().toLower()][q.value(1).toString().toLower()] = q.value(2).toString().toLower();
    q.exec(QStringLiteral("select table_name, index_name, column_name from information_schema.statistics "
                          "where table_schema = database() order by table_name, index_name, seq_in_index"));
    while (q.next())
        m_keys[q.value(0).toString().toLower()][q.value(1).toString().toLower()] << q.value(2).toString().toLower();
}

void StatementCheck::add(const QString &label, const QString &sql, const QVariantList &values, const Asked &asked,
                         bool typed)
{
    static const QRegularExpression reads(QStringLiteral("^\\s*\\(?\\s*(select|delete|update|insert|replace|with)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // A named lock is taken for the session, and kept: it is not the check's
    // to take (and reads no table).
    static const QRegularExpression lock(QStringLiteral("\\b(get_lock|release_lock)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!reads.match(sql).hasMatch() || lock.match(sql).hasMatch())
        return;
    const QString literal = withLiterals(m_db, sql, values);
    // The same statement sent for another question is judged by that one too.
    const QString seen = literal + u'\n' + asked.text();
    if (m_seen.contains(seen))
        return;
    m_seen.insert(seen, int(m_items.size()));
    m_items.push_back({label, literal, asked, typed});
}

void StatementCheck::add(const QString &label, const std::vector<Statement> &statements, const Asked &asked)
{
    for (const Statement &s : statements)
        add(label, s.sql, s.values, asked);
}

qint64 StatementCheck::countRows(const QString &table, const QString &where)
{
    const QString count = QStringLiteral("select count(*) from `%1` where %2").arg(table, where);
    const auto it = m_counts.constFind(count);
    if (it != m_counts.constEnd())
        return *it;
    QSqlQuery c(m_db);
    const qint64 n = c.exec(count) && c.next() ? c.value(0).toLongLong() : -1;
    m_counts.insert(count, n);
    return n;
}

qint64 StatementCheck::rowsInPeriod(const QString &table, const Asked &asked)
{
    // The names come from the schema, the dates are the bench's own.
    return countRows(table, QStringLiteral("`%1` >= '%2' and `%1` < '%3'")
                                .arg(asked.column, asked.from.toString(Qt::ISODate), asked.to.toString(Qt::ISODate)));
}

// Where a statement reads outside the period its row asked for, whatever its
// text says: each table that holds the period's column is judged by the
// bounds the statement gives that column (every one inside the period, and
// both sides bounded unless the table is read by its primary key or a unique
// join alone, and then no more rows at a time than the period holds).
QStringList StatementCheck::outsidePeriod(const Asked &asked, const QHash<QString, QString> &tables,
                                          const QHash<QString, QHash<QString, Range>> &ranges, const Plan &plan)
{
    QStringList reasons;
    const QString from = asked.from.toString(Qt::ISODate), to = asked.to.toString(Qt::ISODate);
    const QString period = asked.periodText();
    for (auto t = tables.begin(); t != tables.end(); ++t) {
        const QString &alias = t.key(), &table = t.value();
        if (!isDateType(m_columns.value(table).value(asked.column)))
            continue;
        std::vector<const Access *> reads;
        for (const Access &a : plan.accesses)
            if (a.alias == alias)
                reads.push_back(&a);
        if (reads.empty())
            continue;
        const Range r = ranges.value(alias).value(asked.column);
        QStringList outside;
        for (const QString &d : r.firstIn)
            if (d < from)
                outside << QStringLiteral("from %1").arg(d);
        for (const QString &d : r.firstOut)
            if (d > to)
                outside << QStringLiteral("up to %1").arg(QDate::fromString(d, Qt::ISODate).addDays(-1).toString(Qt::ISODate));
        if (!outside.isEmpty()) {
            reasons << QStringLiteral("asks for %1 of %2 %3, outside its period (%4)")
                           .arg(asked.column, alias, outside.join(QStringLiteral(" and ")), period);
        } else if (r.firstIn.isEmpty() || r.firstOut.isEmpty()) {
            // (With both bounds inside the period, the check of the
            // statement's own period, which is no wider, judges the reading.)
            const qint64 held = rowsInPeriod(table, asked);
            for (const Access *a : reads) {
                if (a->type != QLatin1String("const") && a->type != QLatin1String("eq_ref") &&
                    a->type != QLatin1String("system") && a->key != QLatin1String("PRIMARY")) {
                    reasons << QStringLiteral("reads %1 rows of %2 with %3 unbounded %4, outside its period (%5)")
                                   .arg(a->examined(), 0, 'f', 0)
                                   .arg(alias, asked.column,
                                        r.firstIn.isEmpty() && r.firstOut.isEmpty() ? QStringLiteral("on both sides")
                                        : r.firstIn.isEmpty()                       ? QStringLiteral("from below")
                                                                                    : QStringLiteral("from above"),
                                        period);
                } else if (const QString more = readsMoreThanPeriod(*a, period, held); !more.isEmpty()) {
                    reasons << more;
                }
            }
        }
    }
    return reasons;
}

QStringList StatementCheck::judge()
{
    QStringList over;
    int judged = 0, allowed = 0, readNothing = 0;
    QStringList pieces;
    std::vector<std::pair<double, QString>> heaviest;
    for (const Item &item : m_items) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("START TRANSACTION"));
        QString error;
        Plan plan;
        if (!q.exec(QStringLiteral("ANALYZE FORMAT=JSON ") + item.literal) || !q.next())
            error = q.lastError().databaseText();
        else
            plan = planOf(q.value(0).toString().toUtf8());
        // The rows it returns (a select run once more) or writes.
        double rows = -1;
        static const QRegularExpression selectRe(QStringLiteral("^\\s*\\(?\\s*(select|with)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (error.isEmpty() && selectRe.match(item.literal).hasMatch()) {
            QSqlQuery r(m_db);
            r.setForwardOnly(true);
            if (r.exec(item.literal)) {
                rows = 0;
                while (r.next())
                    ++rows;
            }
        } else if (error.isEmpty() && !plan.accesses.empty()) {
            rows = plan.accesses.front().kept();
        }
        q.exec(QStringLiteral("ROLLBACK"));
        if (error.isEmpty() && plan.accesses.empty()) {
            ++readNothing;
            continue;
        }
        if (!error.isEmpty() && item.typed) {
            pieces << item.label;
            continue;
        }
        ++judged;

        QStringList reasons;
        if (!error.isEmpty())
            reasons << QStringLiteral("the server could not analyse it: ") + error;
        const QString conditions = conditionsOf(item.literal);
        const QHash<QString, QString> tables = aliases(conditions);
        const auto ranges = periods(conditions, tables, m_columns);
        double total = 0;
        QSet<QString> read;
        for (const Access &a : plan.accesses) {
            total += a.examined();
            read.insert(a.alias);
        }
        for (auto it = ranges.begin(); it != ranges.end(); ++it) {
            const QString &alias = it.key();
            const QString table = tables.value(alias);
            QStringList bounds, bounded;
            for (auto r = it->begin(); r != it->end(); ++r) {
                if (!r->complete())
                    continue;
                bounded << r.key();
                QString c = QStringLiteral("(`%1` %2 '%3' and `%1` %4 '%5')")
                                .arg(r.key(), r->loOpen ? QStringLiteral(">") : QStringLiteral(">="), r->lo,
                                     r->hiClosed ? QStringLiteral("<=") : QStringLiteral("<"), r->hi);
                if (r->zero)
                    c = QStringLiteral("(%1 or `%2` = '0000-00-00')").arg(c, r.key());
                bounds << c;
            }
            if (bounded.isEmpty() || !read.contains(alias))
                continue;
            const qint64 inPeriod = countRows(table, bounds.join(QStringLiteral(" and ")));
            for (const Access &a : plan.accesses)
                if (a.alias == alias)
                    if (const QString more = readsMoreThanPeriod(a, bounded.join(u','), inPeriod); !more.isEmpty())
                        reasons << more;
            for (const Access &a : plan.accesses) {
                if (a.alias != alias || a.type == QLatin1String("eq_ref") || a.type == QLatin1String("const") ||
                    a.type == QLatin1String("system"))
                    continue;
                // The key bounds the period when the period's column is among
                // the parts it used; a read of the key's entries alone that
                // holds that column tests the period on the entries, reading
                // no row outside it.
                const QStringList keyColumns = m_keys.value(table).value(a.key.toLower());
                bool boundsPeriod = false;
                for (const QString &c : bounded)
                    boundsPeriod = boundsPeriod || a.parts.contains(c) || (a.indexOnly && keyColumns.contains(c));
                const double rejected = a.examined() - a.kept();
                if (!boundsPeriod && rejected > 100)
                    reasons << QStringLiteral("reads %1 rows of %2 through %3, which does not bound its period (%4); "
                                              "%5 of them fail its conditions")
                                   .arg(a.examined(), 0, 'f', 0)
                                   .arg(alias, a.key.isEmpty() ? QStringLiteral("no key") : QStringLiteral("key ") + a.key,
                                        bounded.join(u','))
                                   .arg(rejected, 0, 'f', 0);
            }
        }
        if (item.asked.hasPeriod())
            reasons += outsidePeriod(item.asked, tables, ranges, plan);
        QStringList about = entities(conditions);
        if (!item.asked.entity.isEmpty())
            about.prepend(item.asked.entity);
        const double answer = std::max(rows, plan.joined);
        if (!about.isEmpty()) {
            const double limit = std::max(10 * answer, 1000.0);
            if (total > limit)
                reasons << QStringLiteral("is about one (%1) and reads %2 rows for its %3 (limit %4)")
                               .arg(about.join(QStringLiteral(", ")))
                               .arg(total, 0, 'f', 0)
                               .arg(answer, 0, 'f', 0)
                               .arg(limit, 0, 'f', 0);
        }
        heaviest.emplace_back(total, item.label + QStringLiteral(": ") + item.literal.simplified().left(100));
        if (reasons.isEmpty())
            continue;
        const QString fixed = fixedReading(item.literal);
        std::printf("  %s %s\n      %s\n", fixed.isEmpty() ? "OVER ITS LIMIT:" : "fixed by its text:",
                    qPrintable(item.label), qPrintable(item.literal.simplified().left(400)));
        if (const QString asked = item.asked.text(); !asked.isEmpty())
            std::printf("      asked for: %s\n", qPrintable(asked));
        for (const Access &a : plan.accesses)
            std::printf("      %s\n", qPrintable(describe(a)));
        std::printf("      returns or writes %.0f rows%s\n", rows,
                    plan.joined > rows ? qPrintable(QStringLiteral(" from %1 joined").arg(plan.joined, 0, 'f', 0)) : "");
        for (const QString &r : reasons)
            std::printf("      -> %s\n", qPrintable(r));
        if (!fixed.isEmpty()) {
            std::printf("      (allowed: %s)\n", qPrintable(fixed));
            ++allowed;
        } else {
            over << item.label + QStringLiteral(": ") + item.literal.simplified().left(120) + QStringLiteral(" ") +
                        reasons.join(QStringLiteral("; "));
        }
    }
    std::sort(heaviest.begin(), heaviest.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("  the statements that read most:\n");
    for (size_t i = 0; i < std::min<size_t>(5, heaviest.size()); ++i)
        std::printf("    %9.0f rows  %s\n", heaviest[i].first, qPrintable(heaviest[i].second));
    if (!pieces.isEmpty())
        std::printf("  pieces that builders complete, judged in the statements built from them: %s\n",
                    qPrintable(pieces.join(QStringLiteral(", "))));
    std::printf("%d statement(s) judged (%d more read no table): %lld over their limit, %d fixed by their own text.\n",
                judged, readNothing, qlonglong(over.size()), allowed);
    std::fflush(stdout);
    return over;
}

QStringList checkPlantedFaults(QSqlDatabase db, const std::vector<Judged> &statements, int expected)
{
    std::printf("\nThe statement check's self-check: the statements marked for it, as sent and with a fault planted:\n");
    StatementCheck check(db);
    QStringList sent, planted, failures;
    bool keyMarked = false, periodMarked = false;
    for (const Judged &s : statements) {
        if (s.plant == kPlantNothing)
            continue;
        check.add(s.label, s.sql, s.values, s.asked);
        sent << s.label;
        if (s.plant & kPlantKeyInFunction) {
            keyMarked = true;
            const QString spoiled = keyInFunction(s.sql, s.values, s.asked.key);
            if (spoiled.isEmpty()) {
                failures << QStringLiteral("%1: no comparison of %2 to put in a function").arg(s.label, s.asked.entity);
            } else {
                const QString label = s.label + QStringLiteral(" (planted: its key in a function)");
                check.add(label, spoiled, s.values, s.asked);
                planted << label;
            }
        }
        if (s.plant & kPlantWiderPeriod) {
            periodMarked = true;
            const QVariantList wider = widerPeriod(s.values, s.asked.from);
            if (wider == s.values) {
                failures << QStringLiteral("%1: no bound %2 to move").arg(s.label, s.asked.from.toString(Qt::ISODate));
            } else {
                const QString label = s.label + QStringLiteral(" (planted: its period a year wider)");
                check.add(label, s.sql, wider, s.asked);
                planted << label;
            }
        }
    }
    if ((expected & kPlantKeyInFunction) && !keyMarked)
        failures << QStringLiteral("no statement was marked for a key in a function");
    if ((expected & kPlantWiderPeriod) && !periodMarked)
        failures << QStringLiteral("no statement was marked for a wider period");
    const QStringList over = check.judge();
    const auto named = [&](const QString &label) {
        return std::any_of(over.begin(), over.end(), [&](const QString &o) { return o.startsWith(label + u':'); });
    };
    for (const QString &p : planted)
        std::printf("  %s: %s\n", qPrintable(p), named(p) ? "caught" : "NOT CAUGHT");
    for (const QString &p : planted)
        if (!named(p))
            failures << QStringLiteral("the planted fault went unnoticed: ") + p;
    for (const QString &s : sent)
        if (named(s))
            failures << QStringLiteral("the statement as sent is over its limit: ") + s;
    return failures;
}

} // namespace bench
