#pragma once
// The count of the statements a click sends. Every row that replays a click's
// statements states how many that click may send, from what its screen asks
// for: a fixed number whatever the rows it reads (one for each list it shows,
// and the few writes and look-ups of the screen's work), and, for work the
// screen does once for each of the units it is asked for (the invoices a
// launch writes, each in a unit of its own), so many for each unit. The click
// is counted on the row's period and again on a second, smaller period or
// data set: a click that sends more than its number, or whose number changes
// with the rows it reads, is named with its screen and the statement it
// repeats, and fails the bench.
#include <QString>
#include <QStringList>
#include <vector>

#include "statements.h"

namespace bench {

struct Row;

struct StatementBudget {
    int fixed = 0;   // statements whatever the rows read
    int perUnit = 0; // and as many for each unit of work asked for
    QString unit;    // what a unit is ("invoice")
    int limit(int units) const { return fixed + perUnit * units; }
    // The number as said ("3", "4 and 6 for each of 12 invoices").
    QString text(int units) const;
};

// One click counted: what it ran on, what it sent, the rows its lists read
// and the units of work it was asked for.
struct ClickCount {
    QString on; // the period or data set ("deposit days 2019-04-01 to 2019-04-30")
    std::vector<Statement> statements;
    qint64 rows = 0;
    int units = 0;
};

// The rows the lists of a click read: for each list, the rows of the last
// statement that opened it.
qint64 rowsListed(const std::vector<Statement> &statements);

// Judges the two counts of a row's click against what it may send: every
// fault goes to the row's statement faults (each naming the statement the
// click repeats), and the counts to its note.
void checkCount(Row &row, const StatementBudget &budget, const ClickCount &full, const ClickCount &smaller);

} // namespace bench
