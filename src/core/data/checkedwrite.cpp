/*
 * Runs a write whose commit may be lost together with the connection, and finds out whether it
 * took effect. An Uncertain DbError triggers a read-back through isStored. A row that is found
 * counts as stored after the loss. A row that surely is not there gets one more try, and any other
 * outcome is thrown. attemptChecked turns the outcome into messages for the user and returns
 * nullopt on failure. The insert variant checks by the row's own values plus the key it received.
 * rowStored is the usual read-back.
 */
#include "core/data/checkedwrite.h"

#include <QSqlQuery>
#include <QStringList>
#include <stdexcept>

#include "core/base/prompts.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/dbmessages.h"
#include "core/data/query.h"

namespace zub {

namespace {

// The server's own text of a lost answer: what follows the program's account.
QString serverText(const DbError &e)
{
    // The server's part begins at the first line break and keeps that break, so it lands on its
    // own line when appended. With no break, the result is empty.
    const qsizetype br = e.text().indexOf(u'\n');
    return br < 0 ? QString() : e.text().mid(br);
}

// Used when the read-back itself failed. The kind stays Uncertain, so callers tell the user the
// write may or may not have been stored.
DbError notKnown(const DbError &lost, const QString &howToCheck)
{
    QString own = QStringLiteral("A conexão com o banco de dados foi perdida ao confirmar a gravação e os dados não "
                                 "puderam ser lidos de novo: não se sabe se ela foi feita.");
    if (!howToCheck.isEmpty())
        own += u' ' + howToCheck;
    return DbError(own + serverText(lost), lost.nativeCode(), DbError::Kind::Uncertain);
}

DbError notStored(const DbError &lost)
{
    // Surely not done: work that may be repeated.
    return DbError(QStringLiteral("A conexão com o banco de dados caiu de novo ao confirmar a gravação; os dados "
                                  "lidos de novo mostram que nada foi gravado.") +
                       serverText(lost),
                   lost.nativeCode(), DbError::Kind::ConnectionLost);
}

QString placeholder(const QString &column) { return u':' + column; }

} // namespace

WriteOutcome runCheckedUnit(DbConnection *conn, const std::function<void()> &body,
                            const std::function<bool()> &isStored, const QString &howToCheck)
{
    // Trace: on run 0 the write is Uncertain and nothing is found, so the loop runs the body
    // again. On run 1, Uncertain and not found throws notStored. Found on either run returns
    // StoredAfterLoss. Any other DbError kind is rethrown unchanged.
    for (int run = 0;; ++run) {
        try {
            runUnit(conn, body);
            return WriteOutcome::Stored;
        } catch (const DbError &e) {
            if (e.kind() != DbError::Kind::Uncertain)
                throw;
            bool found = false;
            try {
                found = isStored();
            } catch (const std::exception &) {
                throw notKnown(e, howToCheck);
            }
            if (found)
                return WriteOutcome::StoredAfterLoss;
            if (run > 0)
                throw notStored(e);
            // Surely not stored: the write runs once more.
        }
    }
}

std::optional<WriteOutcome> attemptChecked(const CheckedWriteTexts &texts, const std::function<WriteOutcome()> &work)
{
    try {
        const WriteOutcome o = work();
        if (o == WriteOutcome::StoredAfterLoss)
            prompts().message(storedAfterLossMessage(texts.stored));
        return o;
    } catch (const DbError &e) {
        prompts().error(failureMessage(e.kind() == DbError::Kind::Uncertain ? texts.uncertain : texts.notStored, e));
    } catch (const std::exception &e) {
        prompts().error(failureMessage(texts.notStored, e));
    }
    return std::nullopt;
}

std::optional<WriteOutcome> attemptCheckedWrite(DbConnection *conn, const CheckedWriteTexts &texts,
                                                const std::function<void()> &body,
                                                const std::function<bool()> &isStored, const int *changed)
{
    return attemptChecked(texts, [&] {
        const WriteOutcome o = runCheckedUnit(conn, body, isStored, texts.howToCheck);
        // When the caller's counter shows that the body changed nothing, Stored is reported even
        // after a loss. Example: an insert of 0 rows makes isStored true and the outcome
        // StoredAfterLoss, which this turns into Stored, so no read-back message appears.
        return changed && *changed == 0 ? WriteOutcome::Stored : o;
    });
}

std::optional<int> attemptCheckedInsert(const CheckedWriteTexts &texts, Query *q, const QString &table,
                                        const QString &keyColumn, const QVariantMap &values,
                                        const std::function<int()> &insert)
{
    int inserted = 0;
    QVariant key;
    const auto body = [&] {
        // Reset on each run, so a repeated body never keeps the previous run's key.
        key = QVariant();
        inserted = insert();
        if (inserted > 0)
            key = q->lastInsertId();
    };
    const auto isStored = [&] {
        // Nothing inserted: the guard found the same row stored already.
        if (inserted == 0)
            return true;
        // The row is looked up by all the inserted values plus the key that the insert produced.
        QVariantMap row = values;
        row.insert(keyColumn, key);
        return rowStored(q, table, row);
    };
    if (!attemptCheckedWrite(q->connection(), texts, body, isStored, &inserted))
        return std::nullopt;
    return inserted;
}

QString storedAfterLossMessage(const QString &stored)
{
    return QStringLiteral("A conexão com o banco de dados caiu ao confirmar a gravação. Os dados foram lidos de "
                          "novo: %1.")
        .arg(stored);
}

bool rowStored(Query *q, const QString &table, const QVariantMap &values)
{
    // An empty map would leave "where" with no terms, so it is refused as a programming error.
    if (values.isEmpty())
        throw std::logic_error("rowStored: no value to look the row up by");
    QStringList terms;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        terms << it.key() + QStringLiteral(" <=> ") + placeholder(it.key());
    QSqlQuery found = q->read(QStringLiteral("select 1 from ") + table + QStringLiteral(" where ") +
                                  terms.join(QStringLiteral(" and ")) + QStringLiteral(" limit 1"),
                              values);
    return found.next();
}

// True when no row of the table holds that key, which makes it the check after a delete.
bool rowGone(Query *q, const QString &table, const QString &keyColumn, const QVariant &key)
{
    return !rowStored(q, table, {{keyColumn, key}});
}

} // namespace zub
