/*
 * Records the SQL the program sends, turns it back into runnable text, and replays it outside the
 * program. StatementRecorder takes each statement from DbConnection's static hook and pairs it
 * with the dataset whose afterOpen fires next. withLiterals uses placeholders() and literal() to
 * splice the bound values into the text. runInClient feeds those texts to the mariadb client
 * inside a transaction that is rolled back, and reads the results back from timing and section
 * marks in its output. TypedValues reads the schema and one sample row per table for the month, so
 * named parameters get values of the right type.
 */
#include "statements.h"

#include "bench.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

#include "core/data/connection.h"
#include "core/data/dataset.h"
#include "core/data/dberror.h"
#include "core/data/u_dm.h"
#include "admin/admin_data.h"
#include "invoices/invoices_data.h"
#include "payout/payout_data.h"
#include "production/production_data.h"
#include "registry/registry_data.h"
#include "floor.h"

namespace bench {

// ------------------------------------------------------------------ recording

StatementRecorder::StatementRecorder(zub::Tdm *dm)
{
    // The hook is installed through a static call, not on one connection, so it sees statements
    // from every connection; the destructor sets it back to null. Only calls passed with answered
    // false are recorded.
    zub::DbConnection::setFaultHookForTests([this](const QString &sql, const QVariantList &values, bool answered) {
        if (answered)
            return;
        // The pattern is anchored at both ends, case-insensitive and allows surrounding blanks, so
        // " commit " is dropped while "COMMIT WORK" is recorded.
        static const QRegularExpression unitRe(QStringLiteral("^\\s*(START TRANSACTION|COMMIT|ROLLBACK)\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
        if (!unitRe.match(sql).hasMatch())
            statements.push_back(Statement{sql, values, QString(), -1});
    });
    if (!dm)
        return;
    // Each connection captures this, so the destructor must disconnect them all before the
    // recorder goes.
    for (zub::ClientDataSet *ds : everyDataSet(*dm)) {
        const QString name = ds->objectName();
        m_connections.push_back(QObject::connect(ds, &zub::ClientDataSet::afterOpen, [this, ds, name] {
            // An open claims the most recent statement only while that statement has no dataset
            // yet, so the open's own select must be the last statement sent before afterOpen
            // fires. A second open with no statement of its own claims nothing.
            if (!statements.empty() && statements.back().dataSet.isEmpty()) {
                statements.back().dataSet = name;
                statements.back().rows = ds->recordCount();
            }
        }));
    }
}

StatementRecorder::~StatementRecorder()
{
    zub::DbConnection::setFaultHookForTests(nullptr);
    for (const auto &c : m_connections)
        QObject::disconnect(c);
}

// ------------------------------------------------------------------ literals

namespace {

// Renders one bound value as SQL text; null and invalid dates become NULL.
QString literal(QSqlDatabase db, const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // A double literal: the shortest text that reads back as the same double.
        const QString t = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        // A number without an exponent would be read by the server as an exact decimal, so one is
        // added: 0.1 becomes "0.1e0", while 1e+20 already has one and is kept.
        return t.contains(u'e') ? t : t + QStringLiteral("e0");
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return valueKey(v); // an integer's exact text
    case QMetaType::QDate:
        return v.toDate().isValid() ? u'\'' + v.toDate().toString(Qt::ISODate) + u'\'' : QStringLiteral("NULL");
    case QMetaType::QDateTime:
        // Only whole seconds are written, so fractional seconds of the bound value are dropped.
        return v.toDateTime().isValid() ? u'\'' + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\''
                                        : QStringLiteral("NULL");
    case QMetaType::QByteArray:
        // Bytes go as a hex literal, so an empty array gives X''.
        return QStringLiteral("X'") + QString::fromLatin1(v.toByteArray().toHex()) + u'\'';
    default: {
        // Texts are escaped by the server's own client library.
        QSqlField f(QStringLiteral("v"), QMetaType(QMetaType::QString));
        f.setValue(v.toString());
        return db.driver()->formatValue(f);
    }
    }
}

// The places of a statement's positional placeholders, quoted texts, names
// and comments left aside.
QList<qsizetype> placeholders(const QString &sql)
{
    QList<qsizetype> out;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Each quote scan leaves i on the closing quote, or on the end when none closes it, and
        // the loop's ++i steps past it. Two quotes in a row simply close one text and open the
        // next, so '' inside a text is handled too.
        if (c == u'\'' || c == u'"' || c == u'`') {
            // A quoted text or name, passed whole (a backslash escapes in texts).
            qsizetype j = i + 1;
            while (j < sql.size() && sql[j] != c) {
                if (c != u'`' && sql[j] == u'\\')
                    ++j;
                ++j;
            }
            i = j;
        } else if (c == u'#' || (c == u'-' && sql.mid(i, 3) == QLatin1String("-- "))) {
            const qsizetype j = sql.indexOf(u'\n', i);
            i = j < 0 ? sql.size() : j - 1;
        } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            const qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? sql.size() : j + 1;
        } else if (c == u'?') {
            out << i;
        }
    }
    return out;
}

} // namespace

QVariantList firstRow(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    // Values are bound by position from 0, and binding stops if prepare failed.
    for (int i = 0; ok && i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!ok || !q.exec())
        throw zub::DbError(sql.left(80) + QStringLiteral(": ") + q.lastError().text());
    QVariantList row;
    // Only the first row is read; a statement that returns no row gives an empty list.
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
    return row;
}

QVariant firstValue(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return firstRow(db, sql, values).value(0);
}

// The highest access-log id at construction marks where the bench's rows start. When the table is
// empty, coalesce gives 0, so every later row counts. If that select fails, firstValue throws and
// no guard is made.
AccessLogGuard::AccessLogGuard(QSqlDatabase db, const QString &login, const char *what)
    // A null text would be bound as NULL, which no login equals: no login is
    // the empty text.
    : m_db(db), m_login(login.isNull() ? QStringLiteral("") : login), m_what(what),
      m_last(firstValue(db, QStringLiteral("select coalesce(max(id_acesso), 0) from acesso_zub")))
{
}

// Removes only rows above the mark with the guard's login, so rows of other logins written in the
// meantime stay. With the empty login, coalesce matches rows whose login is NULL or empty.
AccessLogGuard::~AccessLogGuard()
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("delete from acesso_zub where id_acesso > ? and coalesce(login_zub, '') = ?"));
    q.addBindValue(m_last);
    q.addBindValue(m_login);
    // A destructor must not throw, so a failed delete is only reported on stderr.
    if (!q.exec())
        std::fprintf(stderr, "%s: its access-log rows were not removed: %s\n", m_what,
                     qPrintable(q.lastError().text()));
}

// The placeholder count must equal the value count exactly, else DbError. For example, "a = ? and
// b = ?" with {1, "x"} becomes "a = 1 and b = 'x'".
QString withLiterals(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    const QList<qsizetype> at = placeholders(sql);
    if (at.size() > values.size())
        throw zub::DbError(QStringLiteral("more placeholders than values in: ") + sql.left(200));
    if (at.size() < values.size())
        throw zub::DbError(QStringLiteral("more values than placeholders in: ") + sql.left(200));
    QString out;
    // The reserve is a size estimate of 16 characters per value; the string grows past it as
    // needed.
    out.reserve(sql.size() + 16 * values.size());
    qsizetype done = 0;
    for (qsizetype i = 0; i < at.size(); ++i) {
        out += QStringView(sql).mid(done, at[i] - done);
        out += literal(db, values[i]);
        done = at[i] + 1;
    }
    out += QStringView(sql).mid(done);
    return out;
}

// Only the first placeholder whose value matches the key and that directly follows a column and =,
// <=> or like is rewritten; the values list itself is not changed. For example, "where z.numero =
// ?" bound to 42 gives "where abs(z.numero) = ?".
QString keyInFunction(const QString &sql, const QVariantList &values, const QVariant &key)
{
    const QList<qsizetype> at = placeholders(sql);
    static const QRegularExpression compared(
        QStringLiteral("((?:`?\\w+`?\\.)?`?\\w+`?)(\\s*(?:<=>|=)\\s*|\\s+like\\s+)$"),
        QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < at.size() && i < values.size(); ++i) {
        // Null values are skipped even when the key is null.
        if (values[i].isNull() || valueKey(values[i]) != valueKey(key))
            continue;
        const QString before = sql.left(at[i]);
        const auto m = compared.match(before);
        if (!m.hasMatch())
            continue;
        bool number = false;
        // The test is on the value's text, so a text such as "123" is treated as a number and gets
        // abs().
        values[i].toString().toDouble(&number);
        return before.left(m.capturedStart()) +
               (number ? QStringLiteral("abs(%1)") : QStringLiteral("trim(%1)")).arg(m.captured(1)) + m.captured(2) +
               sql.mid(at[i]);
    }
    return QString();
}

// The values are taken by copy. Only QDate values equal to from move a year back; datetimes and
// other dates are left alone.
QVariantList widerPeriod(QVariantList values, const QDate &from)
{
    for (QVariant &v : values)
        if (v.typeId() == QMetaType::QDate && v.toDate() == from)
            v = from.addYears(-1);
    return values;
}

// ------------------------------------------------------------------ the client

namespace {

const QString kMark = QStringLiteral("zubbench_mark");

QString markSelect(const QString &name)
{
    // SYSDATE(6) reads the clock when it runs, not when the statement starts, so the marks time
    // the statements between them. In batch output, each mark shows as a header line
    // "zubbench_mark\tt" followed by "name\ttime".
    return QStringLiteral("SELECT '%1' AS %2, SYSDATE(6) AS t;\n").arg(name, kMark);
}

// A value as the client prints it in batch mode, read back.
QString unescape(const QString &s)
{
    if (!s.contains(u'\\'))
        return s;
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar n = s[++i];
            out += n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t') : n == u'0' ? QChar(u'\0') : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

ClientRun runInClient(QSqlDatabase db, const QString &cnf, const QString &database,
                      const std::vector<Statement> &statements, const QList<int> &marks,
                      const QStringList &extraSelects)
{
    QString script = QStringLiteral("SET NAMES utf8mb4;\n"
                                    "SET SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
                                    "NO_ENGINE_SUBSTITUTION';\n"
                                    "START TRANSACTION;\n");
    script += markSelect(QStringLiteral("t0"));
    for (int i = 0; i < int(statements.size()); ++i) {
        const bool marked = marks.contains(i);
        if (marked)
            script += markSelect(QStringLiteral("s%1").arg(i));
        // withLiterals throws on a count mismatch, which happens before the client is started.
        script += withLiterals(db, statements[size_t(i)].sql, statements[size_t(i)].values) + QStringLiteral(";\n");
        if (marked)
            script += markSelect(QStringLiteral("e%1").arg(i));
    }
    script += markSelect(QStringLiteral("t1"));
    for (int i = 0; i < extraSelects.size(); ++i)
        script += markSelect(QStringLiteral("x%1").arg(i)) + extraSelects[i] + QStringLiteral(";\n");
    script += markSelect(QStringLiteral("end"));
    // The final ROLLBACK undoes every write the script made, the extra selects' included.
    script += QStringLiteral("ROLLBACK;\n");

    QProcess p;
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + cnf, QStringLiteral("--batch"),
                                        QStringLiteral("--default-character-set=utf8mb4"), database});
    if (!p.waitForStarted(10000))
        throw zub::DbError(QStringLiteral("the command-line client mariadb could not be started"));
    p.write(script.toUtf8());
    p.closeWriteChannel();
    // The client gets 10 s to start and 300 s to finish. A statement the server refuses makes it
    // exit non-zero, and its stderr becomes the error text.
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw zub::DbError(QStringLiteral("the command-line client failed: ") +
                           QString::fromUtf8(p.readAllStandardError()).trimmed());

    ClientRun run;
    // The server's clock at a mark, in microseconds.
    const auto microseconds = [](const QString &at) {
        const QDateTime whole = QDateTime::fromString(at.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        return whole.isValid() ? whole.toMSecsSinceEpoch() * 1000 + at.mid(20, 6).toLongLong() : qint64(-1);
    };
    qint64 t0 = -1, t1 = -1;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    ClientResult *into = nullptr;
    // Lines after an s or x mark, up to the next mark, are the statement's result: the first is
    // its column header and the rest are rows. The t0, t1, e and end marks set into to null, so
    // the lines after them are ignored. Empty lines, such as the final one after the last newline,
    // are skipped.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line == kMark + QStringLiteral("\tt") && i + 1 < lines.size()) {
            const QStringList m = lines[++i].split(u'\t');
            const QString block = m.value(0);
            into = nullptr;
            if (block == QLatin1String("t0"))
                t0 = microseconds(m.value(1));
            else if (block == QLatin1String("t1"))
                t1 = microseconds(m.value(1));
            else if (block.startsWith(u's'))
                into = &run.marked[block.mid(1).toInt()];
            else if (block.startsWith(u'x')) {
                run.extra.emplace_back();
                into = &run.extra.back();
            }
            continue;
        }
        if (!into || line.isEmpty())
            continue;
        QStringList cells = line.split(u'\t');
        for (QString &c : cells)
            c = unescape(c);
        if (into->columns.isEmpty())
            into->columns = cells;
        else
            into->rows.push_back(cells);
    }
    // Both t0 and t1 are needed. serverMs covers only the statements between them, not the extra
    // selects.
    if (t0 < 0 || t1 < 0)
        throw zub::DbError(QStringLiteral("the client's output has no timing marks"));
    run.serverMs = double(t1 - t0) / 1000.0;
    return run;
}

// ------------------------------------------------------------------ typed values

namespace {

// Maps lower-cased column names to the first row's values. Unlike firstRow, a failed prepare or
// exec yields an empty map instead of an error.
QVariantMap sampleRow(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    QVariantMap row;
    if (q.exec() && q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i).toLower(), q.value(i));
    }
    return row;
}

} // namespace

// Column types are keyed by lower-cased table and column names. The later samples take their keys
// from the zubernacolo row, so they depend on that row being found. The procedure sample falls
// back to any row of the month when the doctor's specialty has none.
TypedValues::TypedValues(QSqlDatabase db, const QDate &first, int professional)
    : m_first(first), m_next(first.addMonths(1))
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("select table_name, column_name, data_type from information_schema.columns "
                          "where table_schema = database()"));
    while (q.next())
        m_types[q.value(0).toString().toLower()][q.value(1).toString().toLower()] = q.value(2).toString().toLower();

    const QVariantMap zub =
        sampleRow(db,
                  QStringLiteral("select * from zubernacolo where data >= ? and data < ? and "
                                 "id_nome = ? and dt_solic_nota is not null order by numero limit 1"),
                  {m_first, m_next, professional});
    m_samples.insert(QStringLiteral("zubernacolo"), zub);
    const QVariantMap med =
        sampleRow(db, QStringLiteral("select * from medicos where numero = ?"), {zub.value("id_nome")});
    m_samples.insert(QStringLiteral("medicos"), med);
    m_samples.insert(QStringLiteral("prestador"),
                     sampleRow(db, QStringLiteral("select * from prestador where id_prest = ?"),
                               {zub.value("id_prestador_pagador")}));
    m_samples.insert(
        QStringLiteral("local_zub"),
        sampleRow(db, QStringLiteral("select * from local_zub where loc_local = ?"), {zub.value("loc_zub")}));
    QVariantMap proc = sampleRow(db,
                                 QStringLiteral("select * from procedimentos where comp >= ? and comp < ? and "
                                                "especialidade = ? limit 1"),
                                 {m_first, m_next, med.value("especialidade")});
    if (proc.isEmpty())
        proc = sampleRow(db, QStringLiteral("select * from procedimentos where comp >= ? and comp < ? limit 1"),
                         {m_first, m_next});
    m_samples.insert(QStringLiteral("procedimentos"), proc);
    m_samples.insert(QStringLiteral("contnotas"),
                     sampleRow(db,
                               QStringLiteral("select * from contnotas where dt_trabalhos >= ? and dt_trabalhos < ? "
                                              "order by id_cont limit 1"),
                               {m_first, m_next}));
    m_samples.insert(QStringLiteral("prestador_ret"),
                     sampleRow(db,
                               QStringLiteral("select * from prestador_ret where compet_ret >= ? and compet_ret < ? "
                                              "limit 1"),
                               {m_first, m_next}));
}

QVariant TypedValues::value(const QString &sql, const QString &name, QString *why) const
{
    // The column the parameter is compared with, on either side.
    const QString ops = QStringLiteral("(<=>|>=|<=|<>|!=|=|<|>|\\blike\\b)");
    // The pattern is built for each call around the name, and \b keeps :id from matching :id_nome.
    const QRegularExpression left(QStringLiteral("(?:\\w+\\.)?(\\w+)\\s*") + ops + QStringLiteral("\\s*:") + name +
                                      QStringLiteral("\\b"),
                                  QRegularExpression::CaseInsensitiveOption);
    // When the parameter comes first, as in ":ini <= data", the operator is flipped so that it
    // reads from the column's side, here as ">=".
    const QRegularExpression right(QStringLiteral(":") + name + QStringLiteral("\\s*") + ops +
                                       QStringLiteral("\\s*(?:\\w+\\.)?(\\w+)"),
                                   QRegularExpression::CaseInsensitiveOption);
    QString column, op;
    if (const auto m = left.match(sql); m.hasMatch()) {
        column = m.captured(1).toLower();
        op = m.captured(2).toLower();
    } else if (const auto m2 = right.match(sql); m2.hasMatch()) {
        column = m2.captured(2).toLower();
        // Seen from the column's side.
        op = m2.captured(1) == QLatin1String("<")    ? QStringLiteral(">")
             : m2.captured(1) == QLatin1String(">")  ? QStringLiteral("<")
             : m2.captured(1) == QLatin1String("<=") ? QStringLiteral(">=")
             : m2.captured(1) == QLatin1String(">=") ? QStringLiteral("<=")
                                                     : m2.captured(1).toLower();
    } else {
        *why = QStringLiteral(":%1 is compared with no column").arg(name);
        return QVariant();
    }
    // The statement's own table first, then any table with the column.
    static const QRegularExpression fromRe(QStringLiteral("\\bfrom\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only the first word after the first FROM is taken as the main table. Without a FROM it is
    // empty, finds no type, and is skipped.
    const QString mainTable = fromRe.match(sql).captured(1).toLower();
    QStringList tables{mainTable};
    // The other tables come in QHash order, which is not fixed, so when several tables hold the
    // column, which one supplies the value can vary.
    for (auto it = m_types.begin(); it != m_types.end(); ++it)
        if (it.key() != mainTable && it->contains(column))
            tables << it.key();
    for (const QString &t : tables) {
        const QString type = m_types.value(t).value(column);
        if (type.isEmpty())
            continue;
        // For a range on a date column, an operator starting with '<' takes the next month's first
        // day and any other takes the month's first day. For example, "data < :fim" gets the next
        // month's first day.
        if ((type == QLatin1String("date") || type == QLatin1String("datetime")) && op != QLatin1String("=") &&
            op != QLatin1String("<=>"))
            return op.startsWith(u'<') ? m_next : m_first;
        const QVariantMap sample = m_samples.value(t);
        if (sample.contains(column) && !sample.value(column).isNull())
            return sample.value(column);
    }
    *why = QStringLiteral(":%1 (column %2) has no value in the month's sample rows").arg(name, column);
    return QVariant();
}

QList<zub::ClientDataSet *> everyDataSet(zub::Tdm &dm)
{
    dm.group<zub::AdminData>();
    dm.group<zub::RegistryData>();
    dm.group<zub::ProductionData>();
    dm.group<zub::PayoutData>();
    dm.group<zub::InvoicesData>();
    // findChildren searches the whole object tree under the data module. Sorting by objectName
    // gives the datasets, and the recorder's connections, a fixed order.
    QList<zub::ClientDataSet *> all = dm.findChildren<zub::ClientDataSet *>();
    std::sort(all.begin(), all.end(),
              [](const zub::ClientDataSet *a, const zub::ClientDataSet *b) { return a->objectName() < b->objectName(); });
    return all;
}

} // namespace bench
