#pragma once
// Writes whose commit's answer may be lost, told as they are.
//
// A unit of work whose connection is lost before its commit is repeated whole
// by runUnit. One whose answer to the commit is lost may or may not be stored
// (DbError::Kind::Uncertain): a checked write then reads what is stored with a
// look-up of its own (an inserted row by the key it got and the values it
// wrote, updated rows by their new values, a deleted row by its key):
//  - found: the write is done, and is told as stored;
//  - not found: it surely did not happen, and runs once more; a second lost
//    answer is looked up the same way, and a write still not found is told as
//    not stored;
//  - the look-up itself fails: nothing is known for sure, and the user is told
//    so and where to see what is stored.
// A write found stored is never run again, so nothing is stored twice.
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zub {

class DbConnection;
class Query;

enum class WriteOutcome {
    Stored,          // committed
    StoredAfterLoss, // the answer to the commit was lost; read back, the write is stored
};

// Runs body as one unit of work on conn (runUnit: body must be safe to run
// again from its start) and checks it as above with isStored, which reads
// whether what body wrote is there (outside the unit, after it ended) and
// throws when it cannot read. Throws DbError when the write is not stored (the
// error of its last try) or when that is not known (Kind::Uncertain, its first
// line ending with howToCheck).
WriteOutcome runCheckedUnit(DbConnection *conn, const std::function<void()> &body,
                            const std::function<bool()> &isStored, const QString &howToCheck);

// What a screen says about a checked write.
struct CheckedWriteTexts {
    QString notStored;  // the failure when nothing was stored: "<notStored>: <cause>."
    QString uncertain;  // the failure when that is not known: "<uncertain>: <cause>. <howToCheck>"
    QString stored;     // what is stored, said after a lost answer ("o plantão está gravado")
    QString howToCheck; // where the user sees what is stored
};

// Runs work, a checked write (runCheckedUnit), and tells the user what came of
// it: nothing when it was committed; that it is stored when it was found after
// a lost answer; otherwise the failure with its cause. Returns the outcome, or
// nullopt when the write is not stored or not known to be.
std::optional<WriteOutcome> attemptChecked(const CheckedWriteTexts &texts, const std::function<WriteOutcome()> &work);
// The same for a checked write of body and isStored on conn, with
// texts.howToCheck. When body counts the rows it changed in *changed, a write
// that changed none had nothing a lost answer could lose: it is told as
// committed.
std::optional<WriteOutcome> attemptCheckedWrite(DbConnection *conn, const CheckedWriteTexts &texts,
                                                const std::function<void()> &body,
                                                const std::function<bool()> &isStored, const int *changed = nullptr);

// A checked insert of one row into table through q: insert runs its
// statement in the write's unit and returns the rows it inserted (0 when its
// guard found the row there already). When the answer to the commit is lost,
// the row is looked for by the key keyColumn got and every value it was given
// (values). Tells the user as attemptChecked does; returns the rows inserted,
// or nullopt when nothing is stored or that is not known.
std::optional<int> attemptCheckedInsert(const CheckedWriteTexts &texts, Query *q, const QString &table,
                                        const QString &keyColumn, const QVariantMap &values,
                                        const std::function<int()> &insert);

// The message after a lost answer whose write was found: "A conexão com o
// banco de dados caiu ao confirmar a gravação. Os dados foram lidos de novo:
// <stored>."
QString storedAfterLossMessage(const QString &stored);

// Look-ups for isStored. Table and column names are the program's own, never
// input; every value is bound and compared with <=> (NULL matches NULL).
// True when table holds a row with all of values (column → value).
bool rowStored(Query *q, const QString &table, const QVariantMap &values);
// True when table holds no row whose keyColumn is key.
bool rowGone(Query *q, const QString &table, const QString &keyColumn, const QVariant &key);

} // namespace zub
