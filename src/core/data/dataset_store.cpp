/*
 * Edits the dataset's rows in memory and writes the pending changes to the update table. edit,
 * insert, post and cancel move the dataset between Browse, Edit and Insert; changeField keeps each
 * field's first value in the row's orig list and in m_editBackup, so cancel can restore the edit
 * and post can tell Modified from Unchanged. remove moves a stored row into m_deleted, and
 * cancelUpdates and cancelCurrentRow restore rows from orig. store gathers deleted and changed
 * rows as StoreChange entries and runs applyOne on each inside a connection unit. The end hook it
 * registers calls settleStore, which clears a row's marks only once the unit is known to have
 * committed; readBack settles a commit whose answer was lost.
 */
#include "core/data/dataset.h"

#include <QPointer>
#include <QFile>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <unicode/ucol.h>

#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/dbmessages.h"
#include "core/data/fieldinput.h"
#include "core/base/numfmt.h"
#include "core/base/prompts.h"
#include "core/data/query.h"

#include "core/data/dataset_p.h"

namespace zub {

using namespace dataset_detail;

// ---------------------------------------------------------------- editing

void ClientDataSet::edit()
{
    ensureCurrent();
    if (m_readOnly)
        throw DbError(QStringLiteral("%1: somente leitura").arg(objectName()));
    // Calling edit while already editing or inserting is not an error: the state and the backup of
    // the running edit stay as they are.
    if (m_state != DataSetState::Browse)
        return;
    // The backup holds only what this edit changes, so cancel restores the values the edit started
    // from, not the values as read.
    m_editBackup.clear();
    m_state = DataSetState::Edit;
    m_modified = false;
    emit stateChanged();
}

void ClientDataSet::insert()
{
    checkActive();
    if (m_readOnly)
        throw DbError(QStringLiteral("%1: somente leitura").arg(objectName()));
    checkBrowseMode();
    // resize fills the row with null QVariants, one per field. Ids rise in insert order, which
    // cancelUpdates relies on when it sorts the rows.
    m_insertRow = std::make_shared<Row>();
    m_insertRow->cur.reserve(int(m_fields.size()));
    m_insertRow->cur.resize(int(m_fields.size()));
    m_insertRow->status = Row::Inserted;
    m_insertRow->id = m_nextId++;
    // A new row waits at the end of the list until it is posted.
    const int at = int(m_view.size());
    emit rowsAboutToBeInserted(at, at);
    // The row is in the view but not yet in m_rows; m_insertRow alone holds it until post or
    // cancel.
    m_view.push_back(m_insertRow.get());
    dropLocateIndex();
    emit rowsInserted(at, at);
    m_state = DataSetState::Insert;
    m_modified = false;
    emit stateChanged();
    emit rowsReset();
    // The cursor moves only after the model has reported the new row, so a grid already has the
    // row when emitScroll announces the move.
    m_pos = at;
    m_eof = m_bof = false;
    emitScroll();
}

void ClientDataSet::post()
{
    // Values typed into controls reach the row before the state changes.
    flushControls();
    // The row joins m_rows only now and keeps its Inserted status; settleRow then drops it from
    // the view if the filter rejects it, or moves it to its sorted place.
    if (m_state == DataSetState::Insert) {
        RowPtr r = m_insertRow;
        m_insertRow.reset();
        m_state = DataSetState::Browse;
        m_rows.push_back(r);
        emit stateChanged();
        settleRow(r.get());
        emitScroll();
        return;
    }
    if (m_state == DataSetState::Edit) {
        // Status follows orig after fields set back are dropped. Example: read 5, set to 7, then
        // back to 5: orig empties and a Modified row becomes Unchanged. An Inserted row matches
        // neither branch and stays Inserted.
        Row *r = currentRow();
        m_state = DataSetState::Browse;
        if (r) {
            forgetUnchanged(r);
            if (r->status == Row::Unchanged && !r->orig.empty())
                r->status = Row::Modified;
            else if (r->status == Row::Modified && r->orig.empty())
                r->status = Row::Unchanged;
        }
        emit stateChanged();
        // Without a filter or an index, a posted row can neither leave the view nor move.
        if (r && (m_filter || activeIndex()))
            settleRow(r);
    }
}

// Returns the value as read: the orig entry when the field changed since it was read, otherwise
// the current value, which is then the same. The reference points into the row.
const QVariant &ClientDataSet::origValue(const Row *r, int fieldIdx)
{
    for (const auto &o : r->orig)
        if (o.first == fieldIdx)
            return o.second;
    return r->cur[fieldIdx];
}

void ClientDataSet::forgetUnchanged(Row *r)
{
    // A field set back to its value as read is no change.
    r->orig.erase(std::remove_if(r->orig.begin(), r->orig.end(),
                                 [r](const auto &o) { return sameValue(r->cur[o.first], o.second); }),
                  r->orig.end());
}

// Only the first change counts for each list. Example: read 5, then one edit sets 6 and 7: orig
// and backup both hold 5. After post, a new edit that sets 8 gets a backup of 7, while orig keeps
// 5.
void ClientDataSet::changeField(Row *r, int fieldIdx, const QVariant &v)
{
    const auto has = [fieldIdx](const FieldValues &list) {
        return std::any_of(list.begin(), list.end(), [fieldIdx](const auto &o) { return o.first == fieldIdx; });
    };
    if (!has(m_editBackup))
        m_editBackup.emplace_back(fieldIdx, r->cur[fieldIdx]);
    if (!has(r->orig))
        r->orig.emplace_back(fieldIdx, r->cur[fieldIdx]);
    r->cur[fieldIdx] = v;
}

bool ClientDataSet::passesFilter(const Row *r) const { return !m_filter || m_filter(RowRef(this, r)); }

// The current position is tried first. Otherwise the view is searched linearly; -1 means the row
// is not shown.
int ClientDataSet::viewPosOf(const Row *r) const
{
    if (m_pos >= 0 && m_pos < int(m_view.size()) && m_view[size_t(m_pos)] == r)
        return m_pos;
    const auto it = std::find(m_view.begin(), m_view.end(), r);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

void ClientDataSet::settleRow(Row *r)
{
    // Only the posted row moves: it leaves the view when the filter no longer
    // keeps it, or goes where the index puts it; every other row stays. A grid
    // that moves its own cursor meanwhile asks nothing: the row is no longer
    // being typed.
    const QScopedValueRollback settling(m_givingUp, true);
    const int from = viewPosOf(r);
    // A row the view does not show, such as one already filtered out, has no place to settle.
    if (from < 0)
        return;
    if (!passesFilter(r)) {
        emit rowsAboutToBeRemoved(from, from);
        m_view.erase(m_view.begin() + from);
        dropLocateIndex();
        emit rowsRemoved(from, from);
        emit rowsReset();
        m_pos = -1;
        // The cursor lands on the row that took the removed row's place, or on the new last row;
        // an empty view gives -1.
        setPos(std::min(from, int(m_view.size()) - 1), true);
        return;
    }
    if (!activeIndex()) {
        emit rowChanged(from);
        return;
    }
    computeKeys(r);
    // Binary search among the other rows (the view without position from).
    const int n = int(m_view.size()) - 1;
    int lo = 0, hi = n;
    const auto rowAt = [&](int i) { return m_view[size_t(i < from ? i : i + 1)]; };
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        // The rows the next step may test, fetched while this one is compared.
        if (mid > lo)
            __builtin_prefetch(rowAt((lo + mid) / 2));
        if (mid + 1 < hi)
            __builtin_prefetch(rowAt((mid + 1 + hi) / 2));
        const Row *other = rowAt(mid);
        if (compareRows(other, r) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int to = lo;
    // The same slot means the order already holds, and the row is only redrawn.
    if (to == from) {
        emit rowChanged(from);
        return;
    }
    // Moving up shifts rows to..from-1 down by one; moving down shifts from+1..to up. Example:
    // from 1, to 3 turns [A,R,B,C] into [A,B,C,R].
    if (to < from)
        std::rotate(m_view.begin() + to, m_view.begin() + from, m_view.begin() + from + 1);
    else
        std::rotate(m_view.begin() + from, m_view.begin() + from + 1, m_view.begin() + to + 1);
    // The cursor follows the moved row, or shifts by one when the row passed over it: with from 1
    // and to 3, a cursor at 2 becomes 1.
    if (m_pos == from)
        m_pos = to;
    else if (from < m_pos && m_pos <= to)
        --m_pos;
    else if (to <= m_pos && m_pos < from)
        ++m_pos;
    dropLocateIndex();
    emit rowMoved(from, to);
    emit rowsReset();
}

void ClientDataSet::cancel()
{
    // m_givingUp is restored on every exit, including a throw.
    const QScopedValueRollback givingUp(m_givingUp, true);
    if (m_state == DataSetState::Insert) {
        const int at = viewPosOf(m_insertRow.get());
        m_state = DataSetState::Browse;
        // The new row was never in m_rows, so dropping m_insertRow ends the dataset's hold on it;
        // the cursor goes to the last row.
        if (at >= 0) {
            emit rowsAboutToBeRemoved(at, at);
            m_view.erase(m_view.begin() + at);
            dropLocateIndex();
            emit rowsRemoved(at, at);
        }
        m_insertRow.reset();
        emit stateChanged();
        emit rowsReset();
        m_pos = -1;
        setPos(int(m_view.size()) - 1, true);
        return;
    }
    if (m_state == DataSetState::Edit) {
        // Fields go back to the values the edit started from, then orig drops those now equal to
        // the values as read. Status is left alone: a row posted as Modified earlier stays
        // Modified.
        if (Row *r = currentRow()) {
            for (const auto &[fi, v] : m_editBackup)
                r->cur[fi] = v;
            forgetUnchanged(r);
        }
        m_editBackup.clear();
        m_state = DataSetState::Browse;
        dropLocateIndex();
        emit stateChanged();
        emit rowChanged(m_pos);
        tellDataChange(QString());
    }
}

// Returns true only when a new row was discarded, since that row was the current one and callers
// have nothing left to act on. A cancelled edit returns false, and the caller goes on with the
// restored row.
bool ClientDataSet::dropEdit()
{
    const bool inserting = m_state == DataSetState::Insert;
    if (inserting || m_state == DataSetState::Edit)
        cancel();
    return inserting;
}

// Every changed field gets its value as read back, and the row counts as untouched.
void ClientDataSet::revertRow(Row *r)
{
    for (const auto &[fi, v] : r->orig)
        r->cur[fi] = v;
    r->orig.clear();
    r->status = Row::Unchanged;
}

void ClientDataSet::remove()
{
    const QScopedValueRollback givingUp(m_givingUp, true);
    ensureCurrent();
    if (m_readOnly)
        throw DbError(QStringLiteral("%1: somente leitura").arg(objectName()));
    // While inserting, removing means discarding the new row.
    if (dropEdit())
        return;
    Row *r = currentRow();
    const int pos = m_pos;
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [r](const RowPtr &p) { return p.get() == r; });
    if (it != m_rows.end()) {
        RowPtr keep = *it;
        m_rows.erase(it);
        // A row posted but never stored simply vanishes. A stored row waits in m_deleted, so store
        // can delete it and cancelUpdates can bring it back.
        if (keep->status != Row::Inserted)
            m_deleted.push_back(keep);
    }
    emit rowsAboutToBeRemoved(pos, pos);
    m_view.erase(m_view.begin() + pos);
    m_lookupIndex.clear();
    dropLocateIndex();
    emit rowsRemoved(pos, pos);
    emit rowsReset();
    m_pos = -1;
    // The cursor goes to the row that followed, or to the new last row.
    setPos(std::min(pos, int(m_view.size()) - 1), true);
}

// A pending insert counts even when nothing was typed into it. An edit that has not been posted
// does not count unless the row was already changed, since status changes only at post.
int ClientDataSet::changeCount() const
{
    int n = int(m_deleted.size());
    for (const RowPtr &r : m_rows)
        if (r->status != Row::Unchanged)
            ++n;
    if (m_insertRow)
        ++n;
    return n;
}

void ClientDataSet::cancelUpdates()
{
    dropEdit();
    // Every row as read comes back with its values as read, a deleted one too.
    // The current row is noted while it is still held (an inserted one goes).
    const Bookmark keep = bookmark();
    std::vector<RowPtr> kept;
    kept.reserve(m_rows.size() + m_deleted.size());
    for (const auto *list : {&m_rows, &m_deleted})
        for (const RowPtr &r : *list) {
            if (r->status == Row::Inserted)
                continue;
            revertRow(r.get());
            kept.push_back(r);
        }
    // Sorting by id puts the rows back in the order they were read, deleted ones in their old
    // places.
    std::sort(kept.begin(), kept.end(), [](const RowPtr &a, const RowPtr &b) { return a->id < b->id; });
    m_rows = kept;
    m_deleted.clear();
    rebuildView(keep);
    emit viewReset();
    emit rowsReset();
    setPos(m_pos, true);
}

void ClientDataSet::cancelCurrentRow()
{
    if (dropEdit())
        return;
    Row *r = currentRow();
    if (!r || r->status == Row::Unchanged)
        return;
    if (r->status == Row::Inserted) {
        // Posted but never stored: there is no stored row to come back to.
        remove();
        return;
    }
    // The reverted values may fail the filter or belong elsewhere in the index, so the row is
    // settled again.
    revertRow(r);
    m_lookupIndex.clear();
    dropLocateIndex();
    if (m_filter || activeIndex())
        settleRow(r);
    else
        emit rowChanged(m_pos);
    tellDataChange(QString());
}

// Returns true when the row was written. It returns false with *error set when the server refused
// the row or no row was hit. Any other DbError goes on to the caller's unit.
bool ClientDataSet::applyOne(Row *r, bool isDelete, QString *error)
{
    const QString table = updateTable();
    // A dataset whose fields carry the table's key writes by it (with the
    // changed columns' old values as the check against another user's change).
    const bool byKey = m_updateMode == UpdateMode::ByKey ||
                       std::any_of(m_fields.begin(), m_fields.end(), [](const FieldDef &f) { return f.key; });
    QStringList cols;
    QVariantList values;
    QString sql;
    // The row to write: by its key (an update also requires the columns it
    // changes to hold what was read, compared NULL-safely, so a change another
    // user made meanwhile is never overwritten), or by all its old values.
    auto whereClause = [&](QVariantList &vals, bool withChanged) {
        QStringList terms;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const FieldDef &f = m_fields[i];
            // Columns not in the update, and lookup columns, are never written or tested.
            if (!f.inUpdate || f.lookup)
                continue;
            bool use;
            // Blobs are never compared. Without a key, every column but Blob and Memo is tested.
            if (byKey)
                use = f.key || (withChanged && f.type != FieldType::Blob &&
                                !sameValue(r->cur[int(i)], origValue(r, int(i))));
            else
                use = f.type != FieldType::Blob && f.type != FieldType::Memo;
            if (!use)
                continue;
            terms << quoteIdent(f.name) + QStringLiteral(" <=> ?");
            vals << toSqlValue(f, origValue(r, int(i)));
        }
        if (terms.isEmpty())
            throw DbError(QStringLiteral("%1: sem chave para gravar em %2").arg(objectName(), table));
        // Comparing all columns could match two identical rows; only one is meant.
        return QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")) +
               (byKey ? QString() : QStringLiteral(" LIMIT 1"));
    };
    try {
        if (isDelete) {
            sql = QStringLiteral("DELETE FROM ") + quoteIdent(table) + whereClause(values, false);
        } else if (r->status == Row::Inserted) {
            for (size_t i = 0; i < m_fields.size(); ++i) {
                const FieldDef &f = m_fields[i];
                // Null columns are left out of an insert, so the table's defaults and any
                // auto-increment apply.
                if (!f.inUpdate || f.lookup || r->cur[int(i)].isNull())
                    continue;
                cols << quoteIdent(f.name);
                values << r->cur[int(i)];
            }
            // A row with no non-null column still gets inserted, with MySQL's empty column list.
            if (cols.isEmpty())
                sql = QStringLiteral("INSERT INTO ") + quoteIdent(table) + QStringLiteral(" () VALUES ()");
            else
                sql = QStringLiteral("INSERT INTO ") + quoteIdent(table) + QStringLiteral(" (") +
                      cols.join(u',') + QStringLiteral(") VALUES (") +
                      QStringList(cols.size(), QStringLiteral("?")).join(u',') + u')';
        } else {
            QStringList sets;
            for (size_t i = 0; i < m_fields.size(); ++i) {
                const FieldDef &f = m_fields[i];
                // Only columns that differ from their values as read are set. A row with none
                // writes nothing and counts as done.
                if (!f.inUpdate || f.lookup || sameValue(r->cur[int(i)], origValue(r, int(i))))
                    continue;
                sets << quoteIdent(f.name) + QStringLiteral("=?");
                values << toSqlValue(f, r->cur[int(i)]);
            }
            if (sets.isEmpty())
                return true;
            sql = QStringLiteral("UPDATE ") + quoteIdent(table) + QStringLiteral(" SET ") + sets.join(u',');
            sql += whereClause(values, true);
        }
        QSqlQuery q = m_query->connection()->exec(sql, values, SqlKind::Write);
        const int affected = q.numRowsAffected();
        // An update or delete that hits no row means the row is gone, or the WHERE no longer
        // matches what is stored. An insert is not checked.
        if ((isDelete || r->status != Row::Inserted) && affected < 1) {
            *error = QStringLiteral("Registro não encontrado ou alterado por outro usuário");
            return false;
        }
        // Auto-increment fields left null take the id the server gave, converted to the field's
        // type.
        if (!isDelete && r->status == Row::Inserted) {
            const QVariant id = q.lastInsertId();
            for (size_t i = 0; i < m_fields.size(); ++i)
                if (m_fields[i].autoIncrement && r->cur[int(i)].isNull() && id.isValid())
                    r->cur[int(i)] = convert(m_fields[i], id, true);
        }
        return true;
    } catch (const DbError &e) {
        // Only a refusal becomes the row's message; anything else stops the unit.
        if (e.kind() != DbError::Kind::Refused)
            throw;
        *error = friendlyDbMessage(e);
        return false;
    }
}

// Returns 1 when the database shows the change, 0 when it does not, and -1 when that cannot be
// told. For a delete, a row still found gives 0.
int ClientDataSet::readBack(const Row *r, bool isDelete)
{
    // Looks for the row as the change left it: by key (the key an insert got
    // from the server is known), or by every written value.
    QStringList terms;
    QVariantList vals;
    bool hasKey = false;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        if (!f.inUpdate || f.lookup || f.type == FieldType::Blob || f.type == FieldType::Memo)
            continue;
        const QVariant &v = isDelete ? origValue(r, int(i)) : r->cur[int(i)];
        // By-key datasets look for a deleted row by its key alone.
        if (m_updateMode == UpdateMode::ByKey && isDelete && !f.key)
            continue;
        if (r->status == Row::Inserted && !isDelete && v.isNull() && !f.key)
            continue; // the column took its default
        if (f.key && !v.isNull())
            hasKey = true;
        terms << quoteIdent(f.name) + QStringLiteral(" <=> ?");
        vals << toSqlValue(f, v);
    }
    // A delete with no non-null key cannot be told apart from an identical row that remains, so
    // the answer is unknown.
    if (terms.isEmpty() || (isDelete && !hasKey))
        return -1;
    try {
        QSqlQuery q = m_query->connection()->exec(QStringLiteral("SELECT 1 FROM ") + quoteIdent(updateTable()) +
                                                      QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")) +
                                                      QStringLiteral(" LIMIT 1"),
                                                  vals, SqlKind::Read);
        const bool found = q.next();
        return isDelete ? !found : found;
    } catch (const DbError &) {
        // A failed lookup is also unknown, so the end hook goes on to the next change.
        return -1;
    }
}

void ClientDataSet::dropEmptyInserts()
{
    // A new row that nobody typed into is not a change: it is dropped, never stored.
    const auto empty = [](const RowPtr &r) {
        return r->status == Row::Inserted &&
               std::all_of(r->cur.begin(), r->cur.end(), [](const QVariant &v) { return v.isNull(); });
    };
    // The view is rebuilt only when there is something to drop.
    if (std::none_of(m_rows.begin(), m_rows.end(), empty))
        return;
    const Bookmark keep = bookmark();
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), empty), m_rows.end());
    rebuildView(keep);
    emit viewReset();
    emit rowsReset();
    emitScroll();
}

ApplyResult ClientDataSet::store(StoreMode mode, bool report, const StoreGuard &guard)
{
    ApplyResult result;
    const auto tell = [&](const QString &text) {
        if (report)
            prompts().error(text);
    };
    // A closed dataset fails with a message and writes nothing.
    if (!isActive()) {
        result.failed = true;
        result.messages << QStringLiteral("Os dados de %1 não estão abertos: nada foi gravado.").arg(objectName());
        tell(result.messages.join(u'\n'));
        return result;
    }
    flushControls();
    if (!m_refusedInputs.isEmpty()) {
        // A value the user typed was refused: storing the rest would report a
        // success while the screen still shows what was not stored.
        result.failed = true;
        result.messages = refusedInputs();
        tell(QStringLiteral("Nada foi gravado. Corrija o que está marcado:\n") + result.messages.join(u'\n'));
        return result;
    }
    // A pending insert that was never touched or modified is discarded rather than posted.
    if (m_state == DataSetState::Insert && (isUntouchedInsert() || !m_modified))
        cancel();
    else if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    dropEmptyInserts();

    using Change = StoreChange;
    // Deletes come first, then changed rows in m_rows order. before keeps each row's values from
    // this moment. The list is shared because the end hook, which the connection keeps, holds it
    // too.
    auto changes = std::make_shared<std::vector<Change>>();
    for (const RowPtr &r : m_deleted)
        changes->push_back({r, true, r->cur});
    for (const RowPtr &r : m_rows)
        if (r->status != Row::Unchanged)
            changes->push_back({r, false, r->cur});
    if (changes->empty()) {
        result.nothingPending = true;
        return result;
    }

    DbConnection *conn = m_query->connection();
    // Inside a caller's unit, the commit happens later, so store returns once the writes are done.
    const bool joined = conn->inUnit();
    // The hook returns at once if the dataset is gone by the time the unit ends.
    QPointer<ClientDataSet> self(this);
    // How the unit ended, as the hook of the last attempt saw it.
    auto outcome = std::make_shared<int>(-1);
    auto endHook = [self, changes, outcome](DbConnection::Outcome o) {
        if (!self)
            return;
        int stored = o == DbConnection::Outcome::Committed ? 1 : 0;
        // The first written change whose readBack gives an answer decides for all.
        if (o == DbConnection::Outcome::Uncertain) {
            // The commit's answer was lost: one change tells for the whole unit.
            stored = -1;
            for (const Change &c : *changes)
                if (c.written && (stored = self->readBack(c.row.get(), c.isDelete)) >= 0)
                    break;
        }
        *outcome = stored;
        self->settleStore(*changes, stored == 1);
    };

    try {
        // The body may run more than once. Each run starts from the same values: an id given to an
        // insert by an earlier attempt is put back to null, and the counters restart.
        runUnit(conn, [&] {
            result.applied = 0;
            result.errors = 0;
            result.messages.clear();
            result.stopped = false;
            for (Change &c : *changes) {
                c.row->cur = c.before;
                c.written = false;
            }
            // The guard's look-up comes first, before anything is written.
            if (guard && !guard()) {
                result.stopped = true;
                return;
            }
            conn->onUnitEnd(endHook);
            for (Change &c : *changes) {
                QString err;
                if (applyOne(c.row.get(), c.isDelete, &err)) {
                    c.written = true;
                    ++result.applied;
                    continue;
                }
                ++result.errors;
                result.messages << err;
                // In all-or-nothing mode the first refusal throws and the unit rolls back.
                // Otherwise the refused rows stay pending while the others are written.
                if (mode == StoreMode::AllOrNothing)
                    throw DbError(err); // rolls the whole unit back
            }
        });
    } catch (const DbError &e) {
        result.failed = true;
        result.applied = 0;
        if (e.kind() == DbError::Kind::Uncertain) {
            // The readBack found the change stored, so the lost answer counts as a success.
            if (*outcome == 1) {
                result.failed = false;
                result.applied = int(changes->size()) - result.errors;
                if (report)
                    prompts().message(QStringLiteral("A conexão com o banco de dados caiu ao confirmar a gravação. "
                                                     "Os dados foram lidos de novo: as alterações estão gravadas."));
                return result;
            }
            result.messages.clear();
            // Outcome -1: no change could be checked.
            if (*outcome != 0) {
                // Not known: never said to be not stored.
                result.uncertain = true;
                result.messages << e.text() + QStringLiteral("\nConfira os dados antes de gravar de novo.");
                tell(QStringLiteral("As alterações podem não ter sido gravadas em %1:\n%2")
                         .arg(updateTable(), result.messages.join(u'\n')));
                return result;
            }
            // Outcome 0: the unit was not stored. The hook's settleStore has restored each row,
            // and the changes stay pending.
            result.messages << QStringLiteral("A conexão com o banco de dados caiu ao confirmar a gravação. Os dados "
                                              "foram lidos de novo: as alterações não foram gravadas e continuam "
                                              "pendentes.");
        } else if (result.errors == 0 || e.kind() != DbError::Kind::Refused) {
            result.messages.clear();
            result.messages << friendlyDbMessage(e);
        }
        tell(QStringLiteral("As alterações não foram gravadas em %1:\n%2")
                 .arg(updateTable(), result.messages.join(u'\n')));
        return result;
    }
    // The guard declined before anything was written: a failure with no message.
    if (result.stopped) {
        result.failed = true;
        return result;
    }
    if (joined)
        return result; // stored when the caller's unit commits
    // Partial mode: the written rows are stored, and the refused ones are listed.
    if (result.errors > 0)
        tell(QStringLiteral("As alterações não foram gravadas em %1:\n%2")
                 .arg(updateTable(), result.messages.join(u'\n')));
    return result;
}

void ClientDataSet::settleStore(std::vector<StoreChange> &changes, bool stored)
{
    // When nothing was stored, each row gets its values from before the attempt back and keeps its
    // marks, so it stays pending. When stored, only written rows are cleared; a refused row stays
    // pending.
    for (StoreChange &c : changes) {
        if (!stored) {
            c.row->cur = c.before;
            continue;
        }
        if (!c.written)
            continue;
        if (c.isDelete) {
            // A stored delete leaves m_deleted, so cancelUpdates no longer brings it back.
            m_deleted.erase(std::remove(m_deleted.begin(), m_deleted.end(), c.row), m_deleted.end());
        } else {
            c.row->orig.clear();
            c.row->status = Row::Unchanged;
        }
    }
    m_lookupIndex.clear();
    dropLocateIndex();
    emit valuesChanged();
    emitScroll();
}

} // namespace zub
