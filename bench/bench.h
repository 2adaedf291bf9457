#pragma once
// What the parts of the bench share: the options, the bench's own connection
// to the data set, the month measured and the rows of the data set the
// measurements use.
#include <QDate>
#include <QSqlDatabase>
#include <QList>
#include <QStringList>

#include "core/base/settings.h"
#include "harness.h"
#include "statement_check.h"
#include "statements.h"

namespace zub {
class ClientDataSet;
class DbConnection;
class Prompts;
class Tdm;
} // namespace zub

namespace bench {

struct Options {
    zub::DbSettings db;
    QDate month;
    int reps = kMinReps;
    int warmups = 1;
    QStringList only;
    QString clientCnf;   // option file of the command-line client
    QString probe;       // the program's start-up probe
    QString hello;       // the hello-world main window linked like the program
    QString probeConfig; // settings file the program starts with
    QString login;       // the bench's user in the login database, for the screens
    QString smallLogin;  // its user of the demo contract, whose small data set pages are counted on too
    QString answersDir;  // where a row whose answers differ leaves both
};

// The rows of the data set that the measurements use.
struct Picks {
    QDate first, next;    // the month measured
    qint64 monthRows = 0; // its production rows
    QString payer;        // the payer with the most rows in the month
    // The busiest professional of the month, with the place and payer of most
    // of their rows there.
    int professional = 0;
    QString professionalName, professionalPlace, professionalPayer;
    // The payer-month with the most rows of the whole data set, and its place
    // with the most rows.
    QString depositPayer, depositPlace;
    QDate depositMonth;
};

struct Context {
    Options opt;
    zub::DbConnection *conn = nullptr; // the bench's own connection to the data set
    QSqlDatabase db;
    Picks picks;
    // Statements to judge, recorded from the program's work.
    using Analysed = Judged;
    std::vector<Analysed> toAnalyse;
    bool wanted(const QString &op) const { return opt.only.isEmpty() || opt.only.contains(op); }
};

// Every dataset of a data module and of every group's data object (made here
// when not yet), ordered by name.
QList<zub::ClientDataSet *> everyDataSet(zub::Tdm &dm);

// Prompts that show nothing and keep what would have been shown.
zub::Prompts &silentPrompts();
QStringList &silentlySaid();

// The rows over one month in memory: open, memory, filter, sorts, the title
// click, locate, aggregates, edits, grid, apply.
void measureMonth(Context &cx, Table &table);
// The production form's month list of the busiest professional.
void measureProductionList(Context &cx, Table &table);
// The searches of the production screens, from the click to the painted grid.
void measureSearches(Context &cx, Table &table);
// The first showing of every built page, and the deposit run through its
// screen; both need the bench's login.
void measurePages(Context &cx, Table &table);
void measureDepositScreen(Context &cx, Table &table);
// Start-up to the painted login panel against a hello-world main window linked
// with the program's libraries.
void measureStartup(Context &cx, Table &table);
// The statement check over every statement recorded from the program's work
// and, with everything, the deposit run in all its forms and the stored
// statements; returns those over their limit.
QStringList checkStatements(Context &cx, bool everything);

} // namespace bench
