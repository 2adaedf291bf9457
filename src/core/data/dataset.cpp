/*
 * Keeps the rows its Query reads in memory and moves a cursor over them. open() turns each result
 * row into a Row of values converted per field. Fields come from declare() or addField(), or, when
 * none was declared, from the result's own columns. m_view holds pointers to rows, and m_pos is
 * the current one; every move goes through setPos, which may ask m_leaveCheck and then posts or
 * cancels the row being edited (checkBrowseMode). Lookup fields read their value from another set
 * through a per-field hash index, and that index is dropped whenever rows or values change.
 */
#include "core/data/dataset.h"

#include <QPointer>
#include <QFile>
#include <QScopedValueRollback>
#include <QRegularExpression>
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

ClientDataSet::ClientDataSet(Query *query, const QString &name, QObject *parent) : QObject(parent), m_query(query)
{
    setObjectName(name);
    // Each cached lookup index points at rows and holds their key texts, so it is dropped when
    // rows are reloaded, a value changes or the set closes; lookupRow builds it again on the next
    // call.
    const auto dropIndex = [this] { m_lookupIndex.clear(); };
    connect(this, &ClientDataSet::rowsReset, this, dropIndex);
    connect(this, &ClientDataSet::rowChanged, this, dropIndex);
    connect(this, &ClientDataSet::afterClose, this, dropIndex);
}

namespace {
// Lookup keys match as numbers when they read as numbers (a bank number 1 stored
// in a number column finds the bank written '001'), else as texts.
QString lookupKeyText(const QString &text)
{
    // Example: "001" and " 1" both read as 1 and go through generalFormat, so they give the same
    // key; "12a" does not read as a number and stays text.
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    return ok ? generalFormat(d) : text;
}
} // namespace

// The index of a field is built on first use: one pass over all rows, keyed by lookupKeyText of
// each row's text. When two rows share a key, the first in m_rows wins. An absent key gives
// nullptr.
const ClientDataSet::Row *ClientDataSet::lookupRow(int fieldIdx, const QVariant &key) const
{
    auto it = m_lookupIndex.find(fieldIdx);
    if (it == m_lookupIndex.end()) {
        QHash<QString, const Row *> index;
        for (const RowPtr &row : m_rows) {
            const QString k = lookupKeyText(fieldText(m_fields[size_t(fieldIdx)], row->cur.value(fieldIdx)));
            if (!index.contains(k))
                index.insert(k, row.get());
        }
        it = m_lookupIndex.insert(fieldIdx, index);
    }
    return it->value(lookupKeyText(key.toString()));
}

// ---------------------------------------------------------------- SQL

void ClientDataSet::setSql(const QString &sql) { m_query->setSql(sql); }
QString ClientDataSet::sql() const { return m_query->sql(); }
void ClientDataSet::setParam(const QString &name, const QVariant &value) { m_query->setParam(name, value); }
QVariant ClientDataSet::param(const QString &name) const { return m_query->param(name); }

// ---------------------------------------------------------------- fields

ClientDataSet &ClientDataSet::declare(const QString &declaration)
{
    // Read by hand: the data module declares about a thousand fields at start-up.
    for (const QStringView item : QStringView(declaration).split(u' ', Qt::SkipEmptyParts)) {
        // Each space-separated item is "name[:type[:flag...]]", for example "nome:s40:key". With
        // no type part the field is a String of size 0.
        const QList<QStringView> parts = item.trimmed().split(u':');
        if (parts.isEmpty() || parts[0].isEmpty())
            continue;
        FieldDef f;
        f.name = parts[0].toString();
        const QStringView type = parts.size() > 1 ? parts[1] : QStringView(u"s");
        bool sized = true;
        int size = 0;
        // The digits after the type letter are the size: "s40" gives 4*10+0 = 40. Any non-digit,
        // as in "s40x", makes the declaration invalid.
        for (qsizetype i = 1; i < type.size(); ++i) {
            if (!type[i].isDigit()) {
                sized = false;
                break;
            }
            size = size * 10 + type[i].digitValue();
        }
        // An empty type part ("nome::key") or an unknown letter also ends in the throw below.
        bool known = !type.isEmpty() && sized;
        if (known) {
            switch (type[0].unicode()) {
            case 's': f.type = FieldType::String; break;
            case 'm': f.type = FieldType::Memo; break;
            case 'i': f.type = FieldType::Integer; break;
            case 'l': f.type = FieldType::LargeInt; break;
            case 'f': f.type = FieldType::Float; break;
            case 'd': f.type = FieldType::Date; break;
            case 't': f.type = FieldType::DateTime; break;
            case 'b': f.type = FieldType::Blob; break;
            default: known = false;
            }
        }
        if (!known)
            throw DbError(QStringLiteral("%1: declaração inválida '%2'").arg(objectName(), item.toString()));
        f.size = size;
        // Flags start at the third part; unknown flags are ignored.
        for (qsizetype i = 2; i < parts.size(); ++i) {
            const QStringView flag = parts[i];
            if (flag == u"key")
                f.key = true;
            else if (flag == u"auto")
                f.autoIncrement = true;
            else if (flag == u"ro")
                f.readOnly = true;
            else if (flag == u"noupd")
                f.inUpdate = false;
            else if (flag == u"money")
                f.money = true;
        }
        // Only numeric money fields get a mask here; a money String field is formatted by
        // fieldDisplay when its text reads as a number.
        if (f.money && (f.type == FieldType::Float || f.type == FieldType::Integer || f.type == FieldType::LargeInt))
            f.displayFormat = kMoneyMask;
        addField(f);
    }
    return *this;
}

// Fields change only while the set is closed, since open rows hold one value per field index. A
// name already present, found case-insensitively, replaces that field in place and keeps its
// index. The name maps are then rebuilt, because the new name may differ in case.
ClientDataSet &ClientDataSet::addField(const FieldDef &def)
{
    if (isActive())
        throw DbError(QStringLiteral("%1: campos só podem ser declarados com o conjunto fechado").arg(objectName()));
    FieldDef f = def;
    if (f.label.isEmpty())
        f.label = f.name;
    // A lookup field has no column of its own, so it never takes part in an update.
    if (f.lookup)
        f.inUpdate = false;
    const int existing = fieldIndex(f.name);
    m_declared = true;
    if (existing >= 0) {
        m_fields[size_t(existing)] = f;
        rebuildFieldNames();
        return *this;
    }
    m_fields.push_back(f);
    const int i = int(m_fields.size()) - 1;
    m_fieldByName.insert(f.name, i);
    const QString lower = f.name.toLower();
    // With two names equal but for case, the lower-case map keeps the first field.
    if (!m_fieldByLower.contains(lower))
        m_fieldByLower.insert(lower, i);
    return *this;
}

ClientDataSet &ClientDataSet::addLookup(const QString &name, const QString &keyField, ClientDataSet *lookupDataSet,
                                        const QString &lookupKeyField, const QString &resultField, int size)
{
    FieldDef f;
    f.name = name;
    f.type = FieldType::String;
    f.size = size;
    f.lookup = true;
    f.keyField = keyField;
    f.lookupDataSet = lookupDataSet;
    f.lookupKeyField = lookupKeyField;
    f.resultField = resultField;
    f.readOnly = true;
    return addField(f);
}

// Indexes cached by name (lower-case map, text-address cache, slots) may no longer hold, so all
// are rebuilt or emptied, and m_fieldLayout is counted up.
void ClientDataSet::rebuildFieldNames()
{
    ++m_fieldLayout;
    m_fieldByName.clear();
    m_fieldByLower.clear();
    m_fieldByLiteral.clear();
    for (LiteralName &slot : m_literalSlots)
        slot = LiteralName();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fieldByName.insert(m_fields[i].name, int(i));
        const QString lower = m_fields[i].name.toLower();
        if (!m_fieldByLower.contains(lower))
            m_fieldByLower.insert(lower, int(i));
    }
}

// An exact name is tried first, then any case: "NOME" finds a field declared "nome". Returns -1
// when neither matches.
int ClientDataSet::fieldIndex(const QString &name) const
{
    const auto exact = m_fieldByName.constFind(name);
    if (exact != m_fieldByName.constEnd())
        return *exact;
    const auto lower = m_fieldByLower.constFind(name.toLower());
    return lower == m_fieldByLower.constEnd() ? -1 : *lower;
}

// Eight slots, chosen by bits 3 to 5 of the address.
int ClientDataSet::fieldIndex(const char *name) const
{
    // Remembered by the text's address, and checked against the bytes seen
    // then, so a reused buffer holding another name is looked up again. A
    // filter asks for the same few names for every row: those sit in slots.
    LiteralName &slot = m_literalSlots[(quintptr(name) >> 3) & 7];
    // Within the same filter pass a slot hit is trusted without comparing bytes. Otherwise the
    // bytes are compared, because the same address may now hold another name.
    if (slot.text == name) {
        if (m_inFilterPass && slot.pass == m_filterPass)
            return slot.index;
        if (std::strcmp(slot.bytes.constData(), name) == 0) {
            slot.pass = m_inFilterPass ? m_filterPass : 0;
            return slot.index;
        }
    }
    int i;
    const auto it = m_fieldByLiteral.constFind(name);
    if (it != m_fieldByLiteral.constEnd() && qstrcmp(it->second.constData(), name) == 0) {
        i = it->first;
    } else {
        // Misses are cached too: an unknown name is stored with -1 and gives -1 again without
        // another look-up.
        i = fieldIndex(QString::fromUtf8(name));
        m_fieldByLiteral.insert(name, {i, QByteArray(name)});
    }
    slot.text = name;
    slot.index = i;
    slot.bytes = QByteArray(name);
    slot.pass = m_inFilterPass ? m_filterPass : 0;
    return i;
}

FieldDef *ClientDataSet::fieldDef(const QString &name)
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &m_fields[size_t(i)];
}

const FieldDef *ClientDataSet::fieldDef(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &m_fields[size_t(i)];
}

QStringList ClientDataSet::fieldNames() const
{
    QStringList out;
    for (const FieldDef &f : m_fields)
        out << f.name;
    return out;
}

void ClientDataSet::setDisplayFormat(const QString &field, const QString &format)
{
    if (FieldDef *f = fieldDef(field))
        f->displayFormat = format;
}

void ClientDataSet::setLabel(const QString &field, const QString &label)
{
    if (FieldDef *f = fieldDef(field))
        f->label = label;
}

// Without an explicit table, the first identifier after a "from" in the SQL is taken, backquotes
// dropped: "select * from `escala` e" gives "escala". The result is empty when no "from" is found.
QString ClientDataSet::updateTable() const
{
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    static const QRegularExpression fromRe(QStringLiteral("\\bfrom\\s+`?([A-Za-z0-9_]+)`?"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = fromRe.match(sql());
    return m.hasMatch() ? m.captured(1) : QString();
}

// ---------------------------------------------------------------- conversion

QVariant ClientDataSet::convert(const FieldDef &f, const QVariant &v, bool fromDb) const
{
    // Null and invalid values stay null for every type. fromDb is true for values read by open(),
    // which are tidied; values from input are checked and refused with DbError.
    if (v.isNull() || !v.isValid())
        return QVariant();
    const bool isText = v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QByteArray;
    auto bad = [&]() {
        return DbError(invalidValueMessage(f.label.isEmpty() ? f.name : f.label, v.toString()));
    };
    switch (f.type) {
    case FieldType::String:
    case FieldType::Memo: {
        QString s = v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        // Trailing blanks are cut from String values read from the database unless m_keepTrailing
        // is set; Memo values keep them.
        if (fromDb && !m_keepTrailing && f.type == FieldType::String) {
            int end = s.size();
            while (end > 0 && s.at(end - 1) == u' ')
                --end;
            s.truncate(end);
        }
        // A text longer than its field is refused, never cut.
        if (!fromDb && f.size > 0 && characterCount(s) > f.size)
            throw DbError(tooLongMessage(f.label.isEmpty() ? f.name : f.label, f.size));
        return s;
    }
    case FieldType::Integer:
    case FieldType::LargeInt: {
        // Text is read as a whole number first, then as a number with nothing after the point.
        // "12" and "12.0" give 12; "12.5" is refused. An Integer field also refuses anything
        // outside the int range. Blank text is null.
        if (isText) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            const qlonglong n = s.toLongLong(&ok);
            if (!ok) {
                const double d = s.toDouble(&ok);
                if (!ok || d != double(qlonglong(d)) ||
                    (f.type == FieldType::Integer && (d < INT_MIN || d > INT_MAX)))
                    throw bad();
                return f.type == FieldType::Integer ? QVariant(int(d)) : QVariant(qlonglong(d));
            }
            if (f.type == FieldType::Integer && (n < INT_MIN || n > INT_MAX))
                throw bad();
            return f.type == FieldType::Integer ? QVariant(int(n)) : QVariant(n);
        }
        bool ok = false;
        // Non-text values go through toLongLong; a value it cannot read is refused.
        const qlonglong n = v.toLongLong(&ok);
        if (!ok || (f.type == FieldType::Integer && (n < INT_MIN || n > INT_MAX)))
            throw bad();
        return f.type == FieldType::Integer ? QVariant(int(n)) : QVariant(n);
    }
    case FieldType::Float: {
        if (isText) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            const double d = s.toDouble(&ok);
            if (!ok)
                throw bad();
            return d;
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            throw bad();
        return d;
    }
    case FieldType::Date: {
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().isValid() ? v : QVariant();
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(v.toDateTime().date()) : QVariant();
        const QString s = v.toString().trimmed();
        // MySQL's zero date reads as null, as does blank text.
        if (s.isEmpty() || s.startsWith(QLatin1String("0000-00-00")))
            return QVariant();
        // ISO form on the first 10 characters first, then dd/MM/yyyy. A date the database gives
        // that neither form reads becomes null; one typed in throws.
        QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) {
            if (fromDb)
                return QVariant();
            throw bad();
        }
        return d;
    }
    case FieldType::DateTime: {
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? v : QVariant();
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().isValid() ? QVariant(v.toDate().startOfDay()) : QVariant();
        const QString s = v.toString().trimmed();
        if (s.isEmpty() || s.startsWith(QLatin1String("0000-00-00")))
            return QVariant();
        // Formats are tried in order: ISO, then the server's "yyyy-MM-dd hh:mm:ss", then
        // dd/MM/yyyy with seconds and without.
        QDateTime d = QDateTime::fromString(s, Qt::ISODate);
        if (!d.isValid())
            d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (!d.isValid())
            d = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        if (!d.isValid())
            d = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm"));
        if (!d.isValid()) {
            if (fromDb)
                return QVariant();
            throw bad();
        }
        return d;
    }
    case FieldType::Blob:
        return v.toByteArray();
    }
    return v;
}

// Gives the plain text of a value, as used for lookup keys and text(); null gives an empty string.
QString ClientDataSet::fieldText(const FieldDef &f, const QVariant &v) const
{
    if (v.isNull())
        return QString();
    switch (f.type) {
    case FieldType::Float: return generalFormat(v.toDouble());
    case FieldType::Integer:
    case FieldType::LargeInt: return QString::number(v.toLongLong());
    case FieldType::Date: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight shows as its day alone.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case FieldType::Blob: return QStringLiteral("(BLOB)");
    default: return v.toString();
    }
}

// Adds formatting for showing on screen: a display mask for numbers, and the money mask for money
// texts that read as numbers.
QString ClientDataSet::fieldDisplay(const FieldDef &f, const QVariant &v) const
{
    if (!f.displayFormat.isEmpty() && !v.isNull() &&
        (f.type == FieldType::Float || f.type == FieldType::Integer || f.type == FieldType::LargeInt))
        return formatMask(v.toDouble(), f.displayFormat);
    if (f.money && f.type == FieldType::String && !v.isNull()) {
        // A money column that one statement gives as the server's FORMAT()
        // text ("2,700.00") and another as a bare number ("2700.000293"): the
        // number is shown as money too.
        bool number = false;
        // Text that does not read as a number, such as the server's FORMAT() output, falls through
        // and is shown as it stands.
        const double d = v.toString().trimmed().toDouble(&number);
        if (number)
            return formatMask(d, kMoneyMask);
    }
    return fieldText(f, v);
}

// An index out of range gives null. For a lookup field, this row's keyField value is looked up
// among the lookupKeyField values of lookupDataSet, and the resultField of the first match is
// returned. The result is null when the key is null, the other set is closed, a field name is
// missing or nothing matches. The call into ld->rowValue lets the result itself be a lookup field.
QVariant ClientDataSet::rowValue(const Row &r, int fieldIdx) const
{
    if (fieldIdx < 0 || fieldIdx >= int(m_fields.size()))
        return QVariant();
    const FieldDef &f = m_fields[size_t(fieldIdx)];
    if (!f.lookup)
        return r.cur.at(fieldIdx);
    const int keyIdx = fieldIndex(f.keyField);
    if (keyIdx < 0 || !f.lookupDataSet || !f.lookupDataSet->isActive())
        return QVariant();
    const QVariant &key = r.cur.at(keyIdx);
    if (key.isNull())
        return QVariant();
    ClientDataSet *ld = f.lookupDataSet;
    const int lk = ld->fieldIndex(f.lookupKeyField);
    const int lr = ld->fieldIndex(f.resultField);
    if (lk < 0 || lr < 0)
        return QVariant();
    if (const Row *row = ld->lookupRow(lk, key))
        return ld->rowValue(*row, lr);
    return QVariant();
}

QString ClientDataSet::rowText(const Row &r, int fieldIdx) const
{
    return fieldIdx < 0 ? QString() : fieldText(m_fields[size_t(fieldIdx)], rowValue(r, fieldIdx));
}

// ---------------------------------------------------------------- open / close

void ClientDataSet::open()
{
    // Reopening an open set drops its rows and any pending changes without asking.
    if (isActive())
        close();
    QSqlQuery q = m_query->select();
    const QSqlRecord rec = q.record();
    // With no declared fields, the result's columns become the fields; only String columns keep
    // their length as size.
    if (!m_declared) {
        m_fields.clear();
        for (int i = 0; i < rec.count(); ++i) {
            FieldDef f;
            f.name = rec.fieldName(i);
            f.label = f.name;
            f.type = typeFromMeta(rec.field(i).metaType());
            f.size = f.type == FieldType::String && rec.field(i).length() > 0 ? rec.field(i).length() : 0;
            m_fields.push_back(f);
        }
        rebuildFieldNames();
    }
    // Map each declared field to its column of the result.
    std::vector<int> colOf(m_fields.size(), -1);
    QStringList missing;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].lookup)
            continue;
        // Lookup fields have no column (colOf stays -1) and keep null in cur. Every other field
        // must be in the result, or open throws and the set stays closed.
        colOf[i] = rec.indexOf(m_fields[i].name);
        if (colOf[i] < 0)
            missing << m_fields[i].name;
    }
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("%1: a consulta não traz o(s) campo(s) %2")
                          .arg(objectName(), missing.join(QStringLiteral(", "))));
    m_rows.clear();
    m_deleted.clear();
    m_insertRow.reset();
    const int n = int(m_fields.size());
    // The driver may give -1 when it does not know the row count; nothing is reserved then.
    if (q.size() > 0)
        m_rows.reserve(size_t(q.size()));
    while (q.next()) {
        auto r = std::make_shared<Row>();
        // Exactly the fields' room: a row is the largest part of a month in memory.
        r->cur.reserve(n);
        r->cur.resize(n);
        for (int i = 0; i < n; ++i)
            if (colOf[size_t(i)] >= 0)
                r->cur[i] = convert(m_fields[size_t(i)], q.value(colOf[size_t(i)]), true);
        // Ids come from m_nextId, which is not reset here, so a reopened set gives its rows new
        // ids.
        r->id = m_nextId++;
        m_rows.push_back(std::move(r));
    }
    q.finish();
    m_state = DataSetState::Browse;
    rebuildView(0);
    emit stateChanged();
    emit afterOpen();
    emit viewReset();
    emit rowsReset();
    // Forced, so the scroll notice is sent even when the position does not change.
    setPos(m_view.empty() ? -1 : 0, true);
}

// Pending rows, deleted rows and the new row are dropped with the rest; nothing is asked.
void ClientDataSet::close()
{
    if (!isActive())
        return;
    m_rows.clear();
    m_deleted.clear();
    m_view.clear();
    m_insertRow.reset();
    m_pos = -1;
    m_eof = m_bof = true;
    m_state = DataSetState::Inactive;
    dropLocateIndex();
    emit stateChanged();
    emit afterClose();
    emit viewReset();
    emit rowsReset();
}

// Values still in controls are taken first, so typed text counts as pending. Returns false and
// leaves the set as it is when anything is pending or refused. A closed set is just opened.
bool ClientDataSet::reopenUnlessPending()
{
    if (isActive()) {
        flushControls();
        if (hasPendingChanges() || !m_refusedInputs.isEmpty())
            return false;
    }
    close();
    open();
    return true;
}

// The position is kept, clamped to the new row count: with 3 rows after reloading, position 4
// becomes 2. Pending changes are lost as in open().
void ClientDataSet::refresh()
{
    const int pos = m_pos;
    open();
    if (pos >= 0 && !m_view.empty())
        moveTo(std::min(pos, int(m_view.size()) - 1));
}

// ---------------------------------------------------------------- cursor

void ClientDataSet::checkActive() const
{
    if (!isActive())
        throw DbError(QStringLiteral("%1: o conjunto de dados não está aberto").arg(objectName()));
}

// nullptr whenever m_pos is outside the view, such as -1 on an empty set.
ClientDataSet::Row *ClientDataSet::currentRow() const
{
    if (m_pos < 0 || m_pos >= int(m_view.size()))
        return nullptr;
    return m_view[size_t(m_pos)];
}

void ClientDataSet::ensureCurrent() const
{
    checkActive();
    if (!currentRow())
        throw DbError(QStringLiteral("%1: não há registro atual").arg(objectName()));
}

// True when the row's orig holds an entry for the field; false for an unknown field or a row
// outside the view.
bool ClientDataSet::isChangedAt(int viewRow, const QString &field) const
{
    const int fi = fieldIndex(field);
    if (fi < 0 || viewRow < 0 || viewRow >= int(m_view.size()))
        return false;
    const Row *r = m_view[size_t(viewRow)];
    return std::any_of(r->orig.begin(), r->orig.end(), [fi](const auto &o) { return o.first == fi; });
}

// A new row counts as untouched only while every value is null, so a value set through setDefault
// makes it touched.
bool ClientDataSet::isUntouchedInsert() const
{
    if (m_state != DataSetState::Insert || !m_insertRow)
        return false;
    return std::all_of(m_insertRow->cur.begin(), m_insertRow->cur.end(), [](const QVariant &v) { return v.isNull(); });
}

bool ClientDataSet::canModifyCurrent() const
{
    return isActive() && (m_state != DataSetState::Browse || m_autoEdit);
}

// Pending means an edited or filled-in new row marked modified, a deleted row not yet stored, or
// any row whose status is not Unchanged.
bool ClientDataSet::hasPendingChanges() const
{
    if ((m_state == DataSetState::Edit || m_state == DataSetState::Insert) && m_modified && !isUntouchedInsert())
        return true;
    if (!m_deleted.empty())
        return true;
    return std::any_of(m_rows.begin(), m_rows.end(), [](const RowPtr &r) { return r->status != Row::Unchanged; });
}

// Bookmark 0 names no row. A row still Unchanged counts only while it is the current row in Edit
// with at least one changed value recorded in orig.
bool ClientDataSet::isPendingRow(Bookmark b) const
{
    if (b == 0)
        return false;
    if (m_insertRow && m_insertRow->id == b)
        return true;
    const auto is = [b](const RowPtr &r) { return r->id == b; };
    if (std::any_of(m_deleted.begin(), m_deleted.end(), is))
        return true;
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), is);
    if (it == m_rows.end())
        return false;
    // A row being edited counts once a value of it changed.
    const Row *current = currentRow();
    return (*it)->status != Row::Unchanged || (current == it->get() && m_state == DataSetState::Edit && !(*it)->orig.empty());
}

bool ClientDataSet::isCurrentRowPending() const
{
    if (m_state == DataSetState::Insert)
        return m_modified && !isUntouchedInsert();
    return isPendingRow(bookmark());
}

// Values still in controls are taken first, so a value typed but not yet applied is posted with
// the row.
void ClientDataSet::checkBrowseMode()
{
    flushControls();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // Leaving a row: keep what was changed; a new row nobody filled in is dropped.
    if (m_modified && !isUntouchedInsert())
        post();
    else
        cancel();
}

// When the position changes, mayLeaveCurrent may stop the move, or change pos when a discarded new
// row left the view, before the edited row is posted or cancelled. The position is then clamped:
// with 3 rows, setPos(7) gives 2.
void ClientDataSet::setPos(int pos, bool force)
{
    if (pos != m_pos) {
        const Row *target = pos >= 0 && pos < int(m_view.size()) ? m_view[size_t(pos)] : nullptr;
        if (!mayLeaveCurrent(target, &pos))
            return;
        checkBrowseMode();
    }
    if (m_view.empty())
        pos = -1;
    else
        pos = std::clamp(pos, 0, int(m_view.size()) - 1);
    const bool moved = pos != m_pos;
    m_pos = pos;
    if (moved || force)
        emitScroll();
}

bool ClientDataSet::currentRowHoldsInput() const
{
    const bool editing = m_state == DataSetState::Edit || m_state == DataSetState::Insert;
    return isCurrentRowPending() || (editing && !m_refusedInputs.isEmpty());
}

bool ClientDataSet::mayLeaveCurrent(const Row *target, int *pos)
{
    // No check is set, the form is giving up, or there is no row to leave: the move goes on.
    if (!m_leaveCheck || m_givingUp || !currentRow())
        return true;
    // A move asked for while the form is asking (none is expected) stays.
    if (m_askingLeave)
        return false;
    flushControls();
    if (!currentRowHoldsInput())
        return true;
    LeaveAnswer answer = LeaveAnswer::Keep;
    {
        // The flag is reset when the block ends, even when m_leaveCheck throws.
        const QScopedValueRollback asking(m_askingLeave, true);
        answer = m_leaveCheck();
    }
    if (answer == LeaveAnswer::Stay)
        return false;
    if (answer == LeaveAnswer::Discard) {
        cancelCurrentRow();
        // A new row given up leaves the list: the row moved to is found again.
        const int at = target ? viewPosOf(target) : -1;
        if (at >= 0)
            *pos = at;
    }
    return true;
}

void ClientDataSet::first()
{
    checkActive();
    setPos(0);
    m_bof = true;
    m_eof = m_view.empty();
}

void ClientDataSet::last()
{
    checkActive();
    setPos(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
}

void ClientDataSet::next()
{
    checkActive();
    // At the last row, next() leaves edit or insert mode without moving and sets eof.
    if (m_pos + 1 >= int(m_view.size())) {
        checkBrowseMode();
        m_eof = true;
        return;
    }
    setPos(m_pos + 1);
    m_bof = false;
    m_eof = false;
}

void ClientDataSet::prior()
{
    checkActive();
    // At the first row, prior() likewise only leaves edit mode and sets bof.
    if (m_pos <= 0) {
        checkBrowseMode();
        m_bof = true;
        return;
    }
    setPos(m_pos - 1);
    m_bof = false;
    m_eof = false;
}

void ClientDataSet::moveTo(int viewRow)
{
    checkActive();
    setPos(viewRow);
    m_bof = m_pos <= 0;
    m_eof = m_view.empty();
}

// ---------------------------------------------------------------- values

QVariant ClientDataSet::value(const QString &field) const
{
    checkActive();
    const int fi = fieldIndex(field);
    if (fi < 0)
        throw DbError(QStringLiteral("%1: campo '%2' não existe").arg(objectName(), field));
    // With no current row the value is null, not an error.
    const Row *r = currentRow();
    return r ? rowValue(*r, fi) : QVariant();
}

QString ClientDataSet::text(const QString &field) const
{
    const int fi = fieldIndex(field);
    if (fi < 0)
        throw DbError(QStringLiteral("%1: campo '%2' não existe").arg(objectName(), field));
    return fieldText(m_fields[size_t(fi)], value(field));
}

QString ClientDataSet::displayText(const QString &field) const
{
    const int fi = fieldIndex(field);
    if (fi < 0)
        throw DbError(QStringLiteral("%1: campo '%2' não existe").arg(objectName(), field));
    return fieldDisplay(m_fields[size_t(fi)], value(field));
}

QDate ClientDataSet::asDate(const QString &field) const
{
    const QVariant v = value(field);
    // A DateTime field gives its date part.
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

// An unknown name gives index -1, and with it a null value.
QVariant ClientDataSet::valueAt(int viewRow, const QString &field) const { return valueAt(viewRow, fieldIndex(field)); }

QVariant ClientDataSet::valueAt(int viewRow, int fieldIdx) const
{
    if (fieldIdx < 0 || viewRow < 0 || viewRow >= int(m_view.size()))
        return QVariant();
    return rowValue(*m_view[size_t(viewRow)], fieldIdx);
}

QString ClientDataSet::textAt(int viewRow, int fieldIdx) const
{
    return fieldIdx < 0 ? QString() : fieldText(m_fields[size_t(fieldIdx)], valueAt(viewRow, fieldIdx));
}

QString ClientDataSet::displayTextAt(int viewRow, int fieldIdx) const
{
    return fieldIdx < 0 ? QString() : fieldDisplay(m_fields[size_t(fieldIdx)], valueAt(viewRow, fieldIdx));
}

QString ClientDataSet::textAt(int viewRow, const QString &field) const { return textAt(viewRow, fieldIndex(field)); }

QString ClientDataSet::displayTextAt(int viewRow, const QString &field) const
{
    return displayTextAt(viewRow, fieldIndex(field));
}

void ClientDataSet::setValue(const QString &field, const QVariant &value)
{
    ensureCurrent();
    const int fi = fieldIndex(field);
    if (fi < 0)
        throw DbError(QStringLiteral("%1: campo '%2' não existe").arg(objectName(), field));
    const FieldDef &f = m_fields[size_t(fi)];
    if (f.lookup)
        throw DbError(QStringLiteral("%1: o campo '%2' não pode ser alterado").arg(objectName(), field));
    // The value is converted before the row enters edit mode, so a value that is refused throws
    // with the row left as it was.
    const QVariant v = convert(f, value, false);
    if (m_state == DataSetState::Browse) {
        // A browsed row of a form that edits only after its edit button keeps its values.
        if (!m_autoEdit)
            throw DbError(QStringLiteral("%1: o registro não está em edição").arg(objectName()));
        edit();
    }
    Row *r = currentRow();
    // An equal value of the same type changes nothing and does not set m_modified. An equal value
    // of another type is still written, so the row takes the converted type.
    if (sameValue(r->cur[fi], v) && r->cur[fi].metaType() == v.metaType())
        return;
    changeField(r, fi, v);
    m_modified = true;
    m_lookupIndex.clear();
    dropLocateIndex();
    if (!m_controlsDisabled) {
        emit rowChanged(m_pos);
        tellDataChange(f.name);
    }
}

void ClientDataSet::setText(const QString &field, const QString &text) { setValue(field, text); }

void ClientDataSet::setDefault(const QString &field, const QVariant &value)
{
    // Defaults go straight into the new row, with no change recorded and m_modified left false. A
    // new row with only defaults is therefore not pending, and checkBrowseMode cancels it when it
    // is left.
    if (m_state != DataSetState::Insert || !m_insertRow)
        throw DbError(QStringLiteral("%1: só uma linha nova recebe valores iniciais").arg(objectName()));
    const int fi = fieldIndex(field);
    if (fi < 0)
        throw DbError(QStringLiteral("%1: campo '%2' não existe").arg(objectName(), field));
    m_insertRow->cur[fi] = convert(m_fields[size_t(fi)], value, false);
    m_lookupIndex.clear();
    dropLocateIndex();
    if (!m_controlsDisabled) {
        emit rowChanged(m_pos);
        tellDataChange(m_fields[size_t(fi)].name);
    }
}

} // namespace zub
