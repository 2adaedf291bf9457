#pragma once
// The statement check: every statement the bench saw the program send (or,
// for a stored statement nobody ran, one given values of its columns' types)
// is run under ANALYZE FORMAT=JSON on the data set, with its values written in
// as the program bound them, inside a transaction that is rolled back. The
// server's own counts decide:
//  - a statement bounded by a period (a month, a year, two deposit dates: a
//    date column between two values) must not read more rows of that table
//    at a time than the period holds, nor read rows that fail its conditions
//    through a key that does not bound the period (a key read alone, without
//    its rows, bounds it when it holds the period's column);
//  - a statement about one professional, company or invoice (a key of one
//    compared with one value) must not read more than max(10 x its rows,
//    1,000) rows, its rows being those it returns or writes (for one that
//    groups or sums, the rows that go into its groups).
// A statement over its limit is named with its plan and fails the bench,
// unless its reading is fixed by its own text (an index it names), which the
// one table of such statements says with the reason.
#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "statements.h"

namespace bench {

class StatementCheck {
public:
    explicit StatementCheck(QSqlDatabase db);
    // A statement as sent, with the values bound to its positional placeholders.
    // A stored statement given values of its columns' types may turn out to be
    // a piece that builders complete: when the server refuses it, it is
    // listed as not analysed instead of failing the check.
    void add(const QString &label, const QString &sql, const QVariantList &values, bool typed = false);
    void add(const QString &label, const std::vector<Statement> &statements);
    // Judges every statement added and prints those over their limit with
    // their plans; returns one line for each of them (empty: none).
    QStringList judge();

private:
    struct Item {
        QString label;
        QString literal;
        bool typed = false;
    };
    QSqlDatabase m_db;
    std::vector<Item> m_items;
    QHash<QString, int> m_seen; // literal text -> item
    QHash<QString, QHash<QString, QString>> m_columns; // table -> column -> data type
    QHash<QString, QHash<QString, QStringList>> m_keys; // table -> index -> its columns
    QHash<QString, qint64> m_periodRows;
};

} // namespace bench
