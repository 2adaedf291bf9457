#pragma once
// The statement check: every statement the bench saw the program send (or,
// for a stored statement nobody ran, one given values of its columns' types)
// is run under ANALYZE FORMAT=JSON on the data set, with its values written in
// as the program bound them, inside a transaction that is rolled back. The
// server's own counts decide.
//
// A row of the bench says what it asked the screen for (Asked): the period it
// bound, on the date column that holds it, and the one professional, company
// or invoice it is about. Every statement that row sent is judged by those,
// whatever its text says:
//  - no table that holds the period's column is read outside the period: every
//    bound the statement gives that column lies inside the period, a table read
//    by more than its key has both bounds, and no reading of the table takes
//    in more rows at a time than the period holds;
//  - for one professional, company or invoice, no more than max(10 x its
//    rows, 1,000) rows are read, its rows being those it returns or writes
//    (for one that groups or sums, the rows that go into its groups).
// Every statement is also judged by its own text: its period from the dates
// it compares a date column with, its one professional, company or invoice
// from a key compared with one value. A statement no row asked anything of (a
// stored one, given typed values) is judged by that alone.
// A statement over its limit is named with its row, its plan and the reasons,
// and fails the bench, unless its reading is fixed by its own text (an index it
// names), which the one table of such statements says with the reason.
#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "statements.h"

namespace bench {

// What a row asked the program for, as its screen was set.
struct Asked {
    QString column; // the date column of the period (data, data_deposito, compet_cont ...); empty: no period
    QDate from, to; // the period: from its first day up to, and not including, to
    QString entity; // the one it is about, as said ("professional 821"); empty: no one
    QVariant key;   // that one's key, as the screen bound it
    bool hasPeriod() const { return !column.isEmpty() && from.isValid() && to.isValid(); }
    // A period of a date column, [from, to).
    static Asked period(const QString &column, const QDate &from, const QDate &to);
    // The same, about one professional, company or invoice.
    Asked about(const QString &entity, const QVariant &key) const;
    // The period as said ("data from 2019-03-01 to 2019-03-31").
    QString periodText() const;
    QString text() const;
};

// A statement to judge: as sent, with the values bound to its positional
// placeholders, under the name of its row and screen, with what that row
// asked for; typed: a stored statement given values of its columns' types.
// The self-check plants its faults in the statements marked with them.
struct Judged {
    QString label;
    QString sql;
    QVariantList values;
    Asked asked;
    bool typed = false;
    int plant = kPlantNothing;
};

struct Plan;
struct Range;

class StatementCheck {
public:
    explicit StatementCheck(QSqlDatabase db);
    // A statement as sent, with the values bound to its positional placeholders,
    // and what its row asked for. A stored statement given values of its
    // columns' types may turn out to be a piece that builders complete: when
    // the server refuses it, it is listed as not analysed instead of failing
    // the check.
    void add(const QString &label, const QString &sql, const QVariantList &values, const Asked &asked = {},
             bool typed = false);
    void add(const QString &label, const std::vector<Statement> &statements, const Asked &asked = {});
    // Judges every statement added and prints those over their limit with
    // their plans; returns one line for each of them (empty: none).
    QStringList judge();

private:
    struct Item {
        QString label;
        QString literal;
        Asked asked;
        bool typed = false;
    };
    // The rows of a table that meet a condition (-1: the server refused the
    // count), each count made once.
    qint64 countRows(const QString &table, const QString &where);
    // The rows of a table in the period a row asked for.
    qint64 rowsInPeriod(const QString &table, const Asked &asked);
    // Where a statement reads outside the period its row asked for.
    QStringList outsidePeriod(const Asked &asked, const QHash<QString, QString> &tables,
                              const QHash<QString, QHash<QString, Range>> &ranges, const Plan &plan);
    QSqlDatabase m_db;
    std::vector<Item> m_items;
    QHash<QString, int> m_seen; // literal text and what was asked -> item
    QHash<QString, QHash<QString, QString>> m_columns; // table -> column -> data type
    QHash<QString, QHash<QString, QStringList>> m_keys; // table -> index -> its columns
    QHash<QString, qint64> m_counts; // a count's statement -> its rows
};

// The self-check of the statement check: the statements marked with a fault
// are judged as sent and with their fault planted. Returns what went wrong: a
// planted fault not named under its row's name, a statement as sent over its
// limit, or a fault of `expected` (kPlant... bits) no statement was marked for.
QStringList checkPlantedFaults(QSqlDatabase db, const std::vector<Judged> &statements, int expected);

} // namespace bench
