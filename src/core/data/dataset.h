#pragma once
// ClientDataSet: the cached dataset that screens work with. It joins what the
// program needs of a query, a provider and a client dataset:
//  - SQL with persistent named parameters (through a Query, which several
//    datasets may share so that they share one SQL text);
//  - declared, typed fields (opening a statement that lacks one fails with a
//    clear error); without declarations every column becomes a field;
//  - every row cached on open, a current row with first/next/prior/last,
//    eof/bof, locate and bookmarks, and signals after a scroll and on data change;
//  - client-side filters and named indexes, lookup fields resolved in another
//    dataset, simple aggregates, display formats and blobs;
//  - edit/insert/delete with a change log, stored in one table by key or by all
//    columns, all or nothing or row by row (store). A change that the database
//    refuses is reported with the database's reason and stays pending; it is
//    never dropped, and no row counts as stored before its unit of work is
//    committed.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace zub {

class Query;
class DbConnection;
class DataSource;

enum class FieldType { String, Memo, Integer, LargeInt, Float, Date, DateTime, Blob };

// Whether a text, upper-cased as QString::toUpper does it, holds a text
// already upper-cased (the test of a list's contains filter).
bool upperCaseHolds(QStringView text, QStringView upperNeedle);

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;            // maximum length of a text field (0: unlimited)
    bool key = false;        // part of the key used by an apply by key
    bool autoIncrement = false;
    bool readOnly = false;
    bool inUpdate = true;    // written by an apply (false for lookups and columns of joined tables)
    QString label;           // column title (defaults to the name)
    QString displayFormat;   // one of the program's display masks
    // An amount of money: shown right-aligned, a number through kMoneyMask (a
    // FORMAT() text of the server as it comes, a text that is a bare number
    // through kMoneyMask too).
    bool money = false;
    QString editFormat;
    // Lookup field: the value of resultField in lookupDataSet's row whose
    // lookupKeyField equals this dataset's keyField.
    bool lookup = false;
    QString keyField;
    class ClientDataSet *lookupDataSet = nullptr;
    QString lookupKeyField;
    QString resultField;
};

enum class UpdateMode { ByKey, AllColumns };
enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class AggregateKind { Sum, Count, Min, Max, Avg };

enum class StoreMode {
    AllOrNothing, // one refused change rolls every change back; all stay pending
    RowByRow,     // every change is tried; the refused ones stay pending
};

struct ApplyResult {
    int applied = 0;     // changes stored (inside an open unit: written, stored when it commits)
    int errors = 0;      // changes refused by the server; they stay pending
    bool failed = false; // nothing was stored: the dataset was not open, or the unit was rolled back
    bool uncertain = false; // the answer to the commit was lost and what is stored could not be read back
    bool stopped = false; // the store's guard stopped it (failed too): nothing written, nothing said
    bool nothingPending = false; // there was no change to store (a new row nobody typed into is none)
    QStringList messages;
    bool ok() const { return !failed && errors == 0; }
};

class ClientDataSet : public QObject {
    Q_OBJECT
public:
    using Bookmark = quint64;

private:
    // One field's sort key of one row under the active index: nulls first, then
    // numbers (dates as day numbers), then texts by their collation key.
    struct SortKey {
        qint8 kind = 0; // 0 null, 1 number, 2 text
        // The text's key goes on past its head (in whole).
        bool more = false;
        // What whole holds room for: a key made again in the same row reuses it.
        quint32 room = 0;
        union {
            double num = 0;
            // A text's collation key: its first sixteen bytes as two numbers,
            // which decide most comparisons without leaving the row...
            quint64 head;
        };
        quint64 head2 = 0;
        // ...and the whole key (ended by a zero byte) when it is longer.
        std::unique_ptr<char[]> whole;
    };
    // A field's value before a change, by the field's place in the row.
    using FieldValues = std::vector<std::pair<int, QVariant>>;
    struct Row {
        QVector<QVariant> cur;
        // The values as read (or as last stored) of the fields changed since;
        // every other field still holds its value as read. Keeping only these
        // spares copying the whole row on its first change.
        FieldValues orig;
        enum Status { Unchanged, Modified, Inserted } status = Unchanged;
        quint64 id = 0;
        // Under an active index: the first field's key, and the others' for an
        // index of several fields.
        SortKey key;
        std::unique_ptr<SortKey[]> moreKeys;
        SortKey &keyAt(size_t j) { return j == 0 ? key : moreKeys[j - 1]; }
        const SortKey &keyAt(size_t j) const { return j == 0 ? key : moreKeys[j - 1]; }
    };

public:
    // A read-only view of one cached row, for filters. Field names may be given
    // as literals: they are looked up once and remembered.
    class RowRef {
    public:
        RowRef(const ClientDataSet *ds, const Row *row) : m_ds(ds), m_row(row) {}
        // The value as the row keeps it (a lookup field's value is resolved).
        const QVariant &value(const QString &field) const { return valueOf(m_ds->fieldIndex(field)); }
        const QVariant &value(const char *field) const { return valueOf(m_ds->fieldIndex(field)); }
        QString text(const QString &field) const { return m_ds->rowText(*m_row, m_ds->fieldIndex(field)); }
        QString text(const char *field) const { return m_ds->rowText(*m_row, m_ds->fieldIndex(field)); }
        // The same by the field's place (fieldIndex), without copying the value.
        QString textOf(int fieldIdx) const
        {
            if (fieldIdx >= 0 && !m_ds->m_fields[size_t(fieldIdx)].lookup)
                return m_ds->fieldText(m_ds->m_fields[size_t(fieldIdx)], m_row->cur.at(fieldIdx));
            return m_ds->rowText(*m_row, fieldIdx);
        }
        // Whether the field's text, upper-cased, holds a text already
        // upper-cased; a text value is read where the row keeps it.
        bool textHolds(int fieldIdx, QStringView upperNeedle) const;

    private:
        const QVariant &valueOf(int fi) const
        {
            if (fi >= 0 && !m_ds->m_fields[size_t(fi)].lookup)
                return m_row->cur.at(fi);
            // Resolved values are kept here; several may be in use at once.
            if (!m_resolved)
                m_resolved.reset(new QVariant[4]);
            QVariant &slot = m_resolved[m_next++ % 4];
            slot = m_ds->rowValue(*m_row, fi);
            return slot;
        }
        const ClientDataSet *m_ds;
        const Row *m_row;
        mutable std::unique_ptr<QVariant[]> m_resolved;
        mutable unsigned m_next = 0;
    };
    using Filter = std::function<bool(const RowRef &)>;

    ClientDataSet(Query *query, const QString &name, QObject *parent = nullptr);
    ~ClientDataSet() override;

    Query *query() const { return m_query; }
    void setQuery(Query *q) { m_query = q; }

    // --- SQL (shared with every dataset on the same query) ---
    void setSql(const QString &sql);
    void setCommandText(const QString &sql) { setSql(sql); }
    QString sql() const;
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;

    // --- fields ---
    // Declares fields from a compact text: "name:type[size][:flag...]" separated by
    // blanks, where type is s (text), m (memo), i (integer), l (large integer),
    // f (float), d (date), t (date and time), b (blob), and flags are key, auto, ro
    // (read-only), noupd (not written by an apply) and money (an amount of money,
    // see FieldDef). Example: "id_prest:i:key:auto r_social:s60 valor_doc:f:money".
    ClientDataSet &declare(const QString &declaration);
    ClientDataSet &addField(const FieldDef &def);
    ClientDataSet &addLookup(const QString &name, const QString &keyField, ClientDataSet *lookupDataSet,
                             const QString &lookupKeyField, const QString &resultField, int size = 0);
    FieldDef *fieldDef(const QString &name);
    const FieldDef *fieldDef(const QString &name) const;
    int fieldIndex(const QString &name) const;
    // The same for a name written in the code (a literal): looked up once by address.
    int fieldIndex(const char *name) const;
    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &field(int i) const { return m_fields[size_t(i)]; }
    QStringList fieldNames() const;
    void setDisplayFormat(const QString &field, const QString &format);
    void setLabel(const QString &field, const QString &label);

    // Text fields keep their trailing blanks when set; otherwise they are trimmed on read.
    void setKeepTrailingBlanks(bool keep) { m_keepTrailing = keep; }

    // --- applying changes ---
    void setUpdateTable(const QString &table) { m_updateTable = table; }
    QString updateTable() const;
    void setUpdateMode(UpdateMode mode) { m_updateMode = mode; }
    UpdateMode updateMode() const { return m_updateMode; }
    void setReadOnly(bool ro) { m_readOnly = ro; }
    bool isReadOnly() const { return m_readOnly; }
    // Whether a value set on a browsed row puts the row into edit state (the
    // default). A form whose records change only after its edit button turns it
    // off: a value set on a browsed row is then refused, and the bound controls
    // only show the row (notEditingText, when given, is what they tell a user
    // who tries to change it).
    void setAutoEdit(bool on, const QString &notEditingText = QString())
    {
        m_autoEdit = on;
        m_notEditingText = notEditingText;
    }
    bool autoEdit() const { return m_autoEdit; }
    QString notEditingText() const { return m_notEditingText; }
    // True when the current row takes values: it is being edited or inserted, or
    // the dataset is open and auto-edits a browsed row.
    bool canModifyCurrent() const;

    // --- open and close ---
    // Runs the SQL and caches every row; pending changes are discarded. Throws DbError.
    void open();
    void close();
    // Closes and opens again, keeping the current position where possible.
    void refresh();
    // Closes and opens again, as a screen's set-up reads a list anew, unless
    // the list holds what a user typed and did not store (a change waiting to
    // be stored, or a text a bound control refused): a list that another
    // screen edits is then left as it is, so that no set-up throws that work
    // away. True when it was read anew.
    bool reopenUnlessPending();
    bool isActive() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }

    // --- cursor ---
    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }
    int recNo() const { return m_pos; } // 0-based index in the visible order; -1 when empty
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int viewRow);
    // Moves to the first visible row whose field equals value (texts compared exactly,
    // or case-insensitively when asked). Returns false and stays put when none matches,
    // or when the row it is on is not left (setLeaveCheck).
    bool locate(const QString &field, const QVariant &value, bool caseInsensitive = false);
    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark b);
    bool bookmarkValid(Bookmark b) const;
    // While controls are disabled no scroll or data-change signal is sent.
    void disableControls() { ++m_controlsDisabled; }
    void enableControls();

    // --- values of the current row ---
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;        // plain text: floats in the general format
    QString displayText(const QString &field) const; // with the field's display format
    bool isNull(const QString &field) const { return value(field).isNull(); }
    QString asString(const QString &field) const { return text(field); }
    int asInteger(const QString &field) const { return value(field).toInt(); }
    double asFloat(const QString &field) const { return value(field).toDouble(); }
    QDate asDate(const QString &field) const;
    // Sets a value of the current row, entering edit state when browsing. A value
    // that does not convert to the field's type throws DbError with a clear text.
    void setValue(const QString &field, const QVariant &value);
    void setText(const QString &field, const QString &text);
    // Gives a new row being inserted a value it starts with (a proposed
    // description): shown like any value, but not a change of the user's, so a
    // new row that holds only such values is still dropped when it is left.
    void setDefault(const QString &field, const QVariant &value);

    // --- reading any visible row without moving the cursor ---
    // A visible row, for reading its values without moving the cursor.
    RowRef rowAt(int viewRow) const { return RowRef(this, m_view.at(size_t(viewRow))); }
    QVariant valueAt(int viewRow, const QString &field) const;
    QString textAt(int viewRow, const QString &field) const;
    QString displayTextAt(int viewRow, const QString &field) const;
    // The same by field number (for grids, which read every cell).
    QVariant valueAt(int viewRow, int fieldIdx) const;
    QString textAt(int viewRow, int fieldIdx) const;
    QString displayTextAt(int viewRow, int fieldIdx) const;

    // --- editing ---
    void edit();
    void insert(); // appends a new row and makes it current
    void append() { insert(); }
    void post();
    void cancel();
    void remove(); // deletes the current row (pending until applied)
    int changeCount() const;
    bool hasChanges() const { return changeCount() > 0; }
    // Stores the pending changes in the table: typed input is written, the current
    // row settled (a new row nobody typed into is dropped, as is any posted new row
    // without a value), then the changes are written in one unit of work (joining
    // an open one) in the given mode. An update by key also requires the columns
    // it changes to still hold what was read, so a row that another user changed
    // meanwhile is reported and stays pending. Rows count as stored only once the
    // unit is committed; a lost connection repeats the whole unit, and a commit
    // whose answer was lost is read back. A dataset that is not open never reports
    // success. Failures are shown to the user unless report is false.
    //
    // A guard, when given, runs first inside the unit (and again whenever the
    // unit is repeated): a check that must see the stored data and hold them
    // until the changes are committed (a named lock and a look-up, unitlock.h).
    // When it answers false nothing is written and the result is stopped, with
    // nothing said: its caller tells the user why.
    using StoreGuard = std::function<bool()>;
    ApplyResult store(StoreMode mode, bool report = true, const StoreGuard &guard = {});
    // The same, with the old maximum of errors: 0 all or nothing, -1 row by row.
    ApplyResult applyUpdates(int maxErrors, bool report = true)
    {
        return store(maxErrors == 0 ? StoreMode::AllOrNothing : StoreMode::RowByRow, report);
    }
    void cancelUpdates();
    // Gives up every change of the current row not yet stored and keeps every
    // other row's: a new row goes; a changed one shows again its values as read
    // (or last stored).
    void cancelCurrentRow();
    // Asks the bound controls to write pending input (see updateRecord).
    void flushControls();
    // A value typed into a bound control that its field refused (by source, an
    // empty message clears it). While one is there, no store runs.
    void setRefusedInput(const QObject *source, const QString &message);
    QStringList refusedInputs() const;
    // The same by source (a control's binder, a grid).
    const QHash<const QObject *, QString> &refusedInputsBySource() const { return m_refusedInputs; }
    // True while a new row is being inserted and none of its values is set.
    bool isUntouchedInsert() const;
    // True when a change waits to be stored: a value set in the row being edited
    // or inserted (a value it was only proposed does not count), or a change
    // posted and not yet stored.
    bool hasPendingChanges() const;
    // True while the row of a bookmark holds a change not yet stored: a new row,
    // or a row changed or deleted since it was read or last stored.
    bool isPendingRow(Bookmark b) const;
    // The same for the current row; a new row counts once a value was set in
    // it (a value it was only proposed does not count).
    bool isCurrentRowPending() const;
    // True when a visible row's field holds another value than it was read (or
    // last stored) with.
    bool isChangedAt(int viewRow, const QString &field) const;
    // Leaves edit or insert state as moving to another row would: pending input is
    // written, a changed row is posted and a new row nobody filled in is dropped.
    void checkBrowseMode();

    // --- leaving a row that holds changes ---
    // What a form answers when the cursor is about to move to another row (a
    // click in a grid, a locate, first, last...) off a row that holds a change
    // not yet stored (isCurrentRowPending), or, while it is edited or inserted,
    // a value a control refused: Keep leaves it as every dataset does (the
    // change is posted and waits to be stored); Discard gives up every change
    // of that row (cancelCurrentRow) and moves on; Stay keeps the cursor on it,
    // and the move does not happen. Without a check, Keep. An insert, a close
    // or an open asks nothing: a form asks its user before it calls them.
    enum class LeaveAnswer { Keep, Discard, Stay };
    using LeaveCheck = std::function<LeaveAnswer()>;
    void setLeaveCheck(LeaveCheck check) { m_leaveCheck = std::move(check); }
    bool hasLeaveCheck() const { return bool(m_leaveCheck); }
    // True when the current row holds what the leave check is asked about.
    bool currentRowHoldsInput() const;

    // --- filter and indexes ---
    void setFilter(Filter f);
    void clearFilter();
    bool isFiltered() const { return bool(m_filter); }
    // Keeps rows where any of the fields, upper-cased, contains the upper-cased text;
    // an empty text removes the filter.
    void setContainsFilter(const QStringList &fields, const QString &text);
    void addIndex(const QString &name, const QString &field, bool descending);
    bool hasIndex(const QString &name) const;
    void setIndexName(const QString &name); // empty: the order of the SQL
    QString indexName() const { return m_indexName; }
    // Sorts by one or more fields ("a;b"), ascending.
    void setIndexFieldNames(const QString &fields);

    // --- aggregates over the visible rows ---
    QVariant aggregate(AggregateKind kind, const QString &field) const;
    double sum(const QString &field) const { return aggregate(AggregateKind::Sum, field).toDouble(); }
    // Several aggregates, in the order asked, the numbers and dates of them
    // all read in one pass over the rows.
    QVariantList aggregates(const std::vector<std::pair<AggregateKind, QString>> &asked) const;
    // The sums of several fields, in one pass; a field the list lacks sums to 0.
    std::vector<double> sums(const QStringList &fields) const;

    // --- blobs ---
    QByteArray blob(const QString &field) const { return value(field).toByteArray(); }
    void loadBlobFromFile(const QString &field, const QString &path);
    void saveBlobToFile(const QString &field, const QString &path) const;

signals:
    void afterOpen();
    void afterClose();
    // The current row moved (also after open, filter and index changes).
    void afterScroll();
    // A value of the current row changed (field name), or the row itself changed (empty name).
    void dataChange(const QString &field);
    // The set or order of visible rows changed (after any of the finer signals
    // below, and after a whole new view: viewReset).
    void rowsReset();
    // The visible rows were rebuilt as a whole (open, close, filter, index).
    void viewReset();
    // Visible rows come, go or move one at a time (a post under an index or a
    // filter moves only its own row): about-to signals before, the others after.
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowMoved(int from, int to);
    // One visible row's values changed.
    void rowChanged(int viewRow);
    // Values of many rows may have changed (new keys after a store).
    void valuesChanged();
    void stateChanged();
    // Sent before a post, an apply or a move: data-aware controls write what the
    // user typed but has not yet confirmed.
    void updateRecord();

private:
    using RowPtr = std::shared_ptr<Row>;
    // One change of a store, with the row's values before it (an insert's new
    // key is taken back when the unit is rolled back).
    struct StoreChange {
        RowPtr row;
        bool isDelete = false;
        QVector<QVariant> before;
        bool written = false;
    };
    // Marks the written changes stored, or takes every change back to pending.
    void settleStore(std::vector<StoreChange> &changes, bool stored);

    static const QVariant &origValue(const Row *r, int fieldIdx);
    // Sets a field of a row, remembering its earlier value for cancel and store.
    void changeField(Row *r, int fieldIdx, const QVariant &v);
    static void forgetUnchanged(Row *r);
    // Gives the row back its values as read (or last stored).
    static void revertRow(Row *r);
    // Ends an edit or insert of the current row without keeping what it
    // changed; true when it was a new row, which is gone.
    bool dropEdit();
    QVariant convert(const FieldDef &f, const QVariant &v, bool fromDb) const;
    QVariant rowValue(const Row &r, int fieldIdx) const;
    QString rowText(const Row &r, int fieldIdx) const;
    void rebuildFieldNames();
    QString fieldText(const FieldDef &f, const QVariant &v) const;
    QString fieldDisplay(const FieldDef &f, const QVariant &v) const;
    // keptRow, when given, is the row of the bookmark (the current row), still in
    // the view: it is found by its address.
    void rebuildView(Bookmark keep, const Row *keptRow = nullptr);
    // --- the active index ---
    struct ActiveIndex {
        std::vector<int> fields;
        bool descending = false;
    };
    const ActiveIndex *activeIndex() const { return m_active.fields.empty() ? nullptr : &m_active; }
    void setActiveIndex(const QStringList &fields, bool descending);
    void sortView();
    // Makes k the key of a value, in place.
    static void keyOfValue(SortKey &k, const QVariant &v, FieldType type);
    void computeKeys(Row *r) const;
    // Negative, zero or positive: the order of row a against row b under the active index.
    int compareRows(const Row *a, const Row *b) const;
    bool passesFilter(const Row *r) const;
    // Puts a posted row where the index and the filter want it, telling the views.
    void settleRow(Row *r);
    int viewPosOf(const Row *r) const;
    void dropLocateIndex() const;
    void setPos(int pos, bool force = false);
    // Asks the leave check, when there is one and the current row holds changes;
    // false when the cursor is to stay. A row given up may shift the rows after
    // it: target (a visible row) is then found again.
    bool mayLeaveCurrent(const Row *target, int *pos);
    void emitScroll();
    // A value of the current row, or the current row, changed: the data
    // sources hear it first, then the signal goes out.
    void tellDataChange(const QString &field);
    void checkActive() const;
    void ensureCurrent() const;
    Row *currentRow() const;
    // Writes one change; false with the reason when the server refused it or no
    // row matched. Errors that break the unit (a lost connection, a rollback) are thrown.
    bool applyOne(Row *r, bool isDelete, QString *error);
    // After a commit whose answer was lost: 1 when the change is in the table,
    // 0 when it is not, -1 when that cannot be told.
    int readBack(const Row *r, bool isDelete);
    void dropEmptyInserts();
    void lookupChanged();

    Query *m_query;
    std::vector<FieldDef> m_fields;
    QHash<QString, int> m_fieldByName;  // exact names
    QHash<QString, int> m_fieldByLower; // names in lower case
    // Names written in the code, by address: a few slots checked first, then a table.
    struct LiteralName {
        const char *text = nullptr;
        int index = -1;
        QByteArray bytes;
        quint64 pass = 0; // the filter pass its bytes were last checked in
    };
    mutable LiteralName m_literalSlots[8];
    // Changes whenever the fields are laid out anew, so that what remembers a
    // field's place knows when to look it up again.
    quint64 m_fieldLayout = 0;
    // Counts the passes of a filter over the rows: within one pass a name's
    // text cannot change, so its bytes are checked on the first row only.
    quint64 m_filterPass = 0;
    bool m_inFilterPass = false;
    mutable QHash<const void *, std::pair<int, QByteArray>> m_fieldByLiteral;
    bool m_declared = false;
    bool m_keepTrailing = false;
    QString m_updateTable;
    UpdateMode m_updateMode = UpdateMode::AllColumns;
    bool m_readOnly = false;
    bool m_autoEdit = true;
    QString m_notEditingText;
    LeaveCheck m_leaveCheck;
    bool m_askingLeave = false;
    // A row is being given up (cancel, remove), or a posted row is being put
    // where the filter and the index want it: the views that move meanwhile
    // move without asking.
    bool m_givingUp = false;

    std::vector<RowPtr> m_rows;    // load order, inserted rows appended
    std::vector<RowPtr> m_deleted; // pending deletes
    std::vector<Row *> m_view;     // visible rows in index order
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;
    Bookmark m_nextId = 1;
    DataSetState m_state = DataSetState::Inactive;
    FieldValues m_editBackup; // the values the current edit changed, as they were before it
    RowPtr m_insertRow;
    int m_controlsDisabled = 0;
    bool m_flushing = false;
    bool m_modified = false; // a value of the row being edited or inserted was set

    // Rows of this dataset by the text of a field's value, for lookups from other
    // datasets; built on first use and dropped whenever rows or values change.
    mutable QHash<int, QHash<QString, const Row *>> m_lookupIndex;
    const Row *lookupRow(int fieldIdx, const QVariant &key) const;

    QHash<const QObject *, QString> m_refusedInputs;
    Filter m_filter;
    struct IndexDef {
        QStringList fields;
        bool descending = false;
    };
    QHash<QString, IndexDef> m_indexes;
    QString m_indexName;
    IndexDef m_adhocIndex;
    ActiveIndex m_active;

    // Locating: per field, the first visible row of each value; built on first
    // use and dropped when the view or a value changes.
    struct LocateIndex {
        QHash<double, int> numbers;
        QHash<QString, int> texts;
        int firstNull = -1;
    };
    mutable QHash<int, LocateIndex> m_locate;       // exact
    mutable QHash<int, LocateIndex> m_locateFolded; // texts compared without case
    int m_locateField = -1; // the field located by last, found again by its name
    // The data sources over this dataset. They hear of a move and of a change
    // by a direct call: a loop that moves the cursor over thousands of rows
    // pays no relayed signal per move for each of them.
    friend class DataSource;
    void addSource(DataSource *s);
    void removeSource(DataSource *s);
    std::vector<DataSource *> m_sources;
};

} // namespace zub
