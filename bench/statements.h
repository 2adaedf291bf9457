#pragma once
// The statements the program sends, as the bench sees them: recorded while the
// program works, written out with their values for the command-line client,
// run by that client inside a transaction that is rolled back, and given
// typed values where only their text is known.
#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

namespace zub {
class Tdm;
} // namespace zub

namespace bench {

struct Statement {
    QString sql;         // as sent, with positional placeholders
    QVariantList values; // as bound
    QString dataSet;     // the dataset whose open ran it, if one did
    int rows = -1;       // the rows that dataset held after the open
};

// Records every statement the program sends while it lives (START TRANSACTION,
// COMMIT and ROLLBACK left out) and marks the ones that opened a dataset of the
// data module with the rows it read.
class StatementRecorder {
public:
    explicit StatementRecorder(zub::Tdm *dm);
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder &) = delete;
    StatementRecorder &operator=(const StatementRecorder &) = delete;
    std::vector<Statement> statements;

private:
    std::vector<QMetaObject::Connection> m_connections;
};

// The first row a statement reads (empty: none), and its first value (null:
// no row), its values bound in order. Throws zub::DbError when the server
// refuses it.
QVariantList firstRow(QSqlDatabase db, const QString &sql, const QVariantList &values = {});
QVariant firstValue(QSqlDatabase db, const QString &sql, const QVariantList &values = {});

// The access-log rows a bench's program writes (its logins, deposit runs and
// launches, committed) are removed when this goes, however the bench ends: the
// rows after the last one there when it was made, of the given login (empty:
// the rows without one). what names the bench in a failure's message.
class AccessLogGuard {
public:
    AccessLogGuard(QSqlDatabase db, const QString &login, const char *what);
    ~AccessLogGuard();
    AccessLogGuard(const AccessLogGuard &) = delete;
    AccessLogGuard &operator=(const AccessLogGuard &) = delete;

private:
    QSqlDatabase m_db;
    QString m_login;
    const char *m_what;
    QVariant m_last;
};

// A statement with its values written in as literals, for the command-line
// client and for ANALYZE: texts escaped by the connection's driver, numbers in
// full precision (doubles as double literals), dates in ISO form.
QString withLiterals(QSqlDatabase db, const QString &sql, const QVariantList &values);

// The faults the self-check plants in a statement (or a click), as a program
// side gone wrong would send it.
enum Plant {
    kPlantNothing = 0,
    // The key of the one it is about inside a function, which no index serves.
    kPlantKeyInFunction = 1,
    // The start of its period a year earlier.
    kPlantWiderPeriod = 2,
    // A statement more sent by its click for every row the click lists.
    kPlantStatementPerRow = 4,
};
// The statement with the column compared (=, <=> or like) with the
// placeholder bound to key wrapped in a function (abs() for a number, trim() for a text); empty when it
// compares no column with that value.
QString keyInFunction(const QString &sql, const QVariantList &values, const QVariant &key);
// The values with each date that is the period's first day moved a year earlier.
QVariantList widerPeriod(QVariantList values, const QDate &from);

// A result set as the command-line client prints it.
struct ClientResult {
    QStringList columns;
    std::vector<QStringList> rows; // NULL is "NULL"
};

// What the client did with a script of statements.
struct ClientRun {
    double serverMs = 0;             // from before the first statement to after the last, by the server's clock
    QHash<int, ClientResult> marked; // the results of the statements asked for, by their place
    std::vector<ClientResult> extra; // the results of the extra selects, in order
};

// Runs the statements through the command-line client (option file cnf) on a
// database inside one transaction that is rolled back at the end, with the
// session the program sets; the results of the statements whose places are
// in marks are kept, then the extra selects are run (still in the
// transaction). Throws zub::DbError when the client fails.
ClientRun runInClient(QSqlDatabase db, const QString &cnf, const QString &database,
                      const std::vector<Statement> &statements, const QList<int> &marks,
                      const QStringList &extraSelects);

// Values of their own type for the named parameters of a stored statement: the
// column each parameter is compared with decides. A date column compared from
// below takes the month's first day, from above the next month's; any other
// column takes its value in a sample row of the month (the busiest
// professional's row with a request date, its payer, place, specialty and the
// month's first invoice and price-table row).
class TypedValues {
public:
    TypedValues(QSqlDatabase db, const QDate &first, int professional);
    // The value of a parameter, or an invalid QVariant with why it has none.
    QVariant value(const QString &sql, const QString &name, QString *why) const;

private:
    QDate m_first, m_next;
    QHash<QString, QHash<QString, QString>> m_types; // table -> column -> data type
    QHash<QString, QVariantMap> m_samples;           // table -> a row of the month
};

} // namespace bench
