#include "core/data/dataset.h"

#include <QPointer>
#include <QFile>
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

namespace zub {

namespace {

QString quoteIdent(const QString &name)
{
    QString n = name;
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

FieldType typeFromMeta(const QMetaType &t)
{
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

// Texts sort as a Brazilian reader expects: accents after the plain letter,
// case ignored. One collator serves comparisons and sort keys alike, so a
// sorted list and a comparison never disagree.
const UCollator *collator()
{
    static UCollator *c = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *col = ucol_open("pt_BR", &status);
        ucol_setAttribute(col, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(col, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(col, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(col, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        return col;
    }();
    return c;
}

int collate(const QString &a, const QString &b)
{
    const UCollationResult r = ucol_strcoll(collator(), reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                                            reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()));
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

int compareValues(const QVariant &a, const QVariant &b, FieldType type)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt: {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Float: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::DateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Blob: {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
        return collate(a.toString(), b.toString());
    }
}

// A number, or a date as its day number, read where the value is kept.
double sortNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double: return *static_cast<const double *>(v.constData());
    case QMetaType::Int: return *static_cast<const int *>(v.constData());
    case QMetaType::LongLong: return double(*static_cast<const qlonglong *>(v.constData()));
    case QMetaType::QDate: return double(static_cast<const QDate *>(v.constData())->toJulianDay());
    case QMetaType::QDateTime: return double(static_cast<const QDateTime *>(v.constData())->toMSecsSinceEpoch());
    default: return v.toDouble();
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

QVariant toSqlValue(const FieldDef &f, const QVariant &v)
{
    if (v.isNull()) {
        // A typed null, so the driver binds NULL of the column's kind.
        switch (f.type) {
        case FieldType::Integer: return QVariant(QMetaType::fromType<int>());
        case FieldType::LargeInt: return QVariant(QMetaType::fromType<qlonglong>());
        case FieldType::Float: return QVariant(QMetaType::fromType<double>());
        case FieldType::Date: return QVariant(QMetaType::fromType<QDate>());
        case FieldType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
        case FieldType::Blob: return QVariant(QMetaType::fromType<QByteArray>());
        default: return QVariant(QMetaType::fromType<QString>());
        }
    }
    return v;
}

} // namespace

ClientDataSet::ClientDataSet(Query *query, const QString &name, QObject *parent) : QObject(parent), m_query(query)
{
    setObjectName(name);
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
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    return ok ? generalFormat(d) : text;
}
} // namespace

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

ClientDataSet::~ClientDataSet() = default;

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
        const QList<QStringView> parts = item.trimmed().split(u':');
        if (parts.isEmpty() || parts[0].isEmpty())
            continue;
        FieldDef f;
        f.name = parts[0].toString();
        const QStringView type = parts.size() > 1 ? parts[1] : QStringView(u"s");
        bool sized = true;
        int size = 0;
        for (qsizetype i = 1; i < type.size(); ++i) {
            if (!type[i].isDigit()) {
                sized = false;
                break;
            }
            size = size * 10 + type[i].digitValue();
        }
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
        }
        addField(f);
    }
    return *this;
}

ClientDataSet &ClientDataSet::addField(const FieldDef &def)
{
    if (isActive())
        throw DbError(QStringLiteral("%1: campos só podem ser declarados com o conjunto fechado").arg(objectName()));
    FieldDef f = def;
    if (f.label.isEmpty())
        f.label = f.name;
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

void ClientDataSet::rebuildFieldNames()
{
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

int ClientDataSet::fieldIndex(const QString &name) const
{
    const auto exact = m_fieldByName.constFind(name);
    if (exact != m_fieldByName.constEnd())
        return *exact;
    const auto lower = m_fieldByLower.constFind(name.toLower());
    return lower == m_fieldByLower.constEnd() ? -1 : *lower;
}

int ClientDataSet::fieldIndex(const char *name) const
{
    // Remembered by the text's address, and checked against the bytes seen
    // then, so a reused buffer holding another name is looked up again. A
    // filter asks for the same few names for every row: those sit in slots.
    LiteralName &slot = m_literalSlots[(quintptr(name) >> 3) & 7];
    if (slot.text == name && std::strcmp(slot.bytes.constData(), name) == 0)
        return slot.index;
    int i;
    const auto it = m_fieldByLiteral.constFind(name);
    if (it != m_fieldByLiteral.constEnd() && qstrcmp(it->second.constData(), name) == 0) {
        i = it->first;
    } else {
        i = fieldIndex(QString::fromUtf8(name));
        m_fieldByLiteral.insert(name, {i, QByteArray(name)});
    }
    slot.text = name;
    slot.index = i;
    slot.bytes = QByteArray(name);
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
        if (s.isEmpty() || s.startsWith(QLatin1String("0000-00-00")))
            return QVariant();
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
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case FieldType::Blob: return QStringLiteral("(BLOB)");
    default: return v.toString();
    }
}

QString ClientDataSet::fieldDisplay(const FieldDef &f, const QVariant &v) const
{
    if (!f.displayFormat.isEmpty() && !v.isNull() &&
        (f.type == FieldType::Float || f.type == FieldType::Integer || f.type == FieldType::LargeInt))
        return formatMask(v.toDouble(), f.displayFormat);
    return fieldText(f, v);
}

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
    if (isActive())
        close();
    QSqlQuery q = m_query->select();
    const QSqlRecord rec = q.record();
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
    setPos(m_view.empty() ? -1 : 0, true);
}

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

void ClientDataSet::emitScroll()
{
    if (m_controlsDisabled)
        return;
    emit afterScroll();
    emit dataChange(QString());
}

void ClientDataSet::flushControls()
{
    if (m_flushing || !isActive())
        return;
    m_flushing = true;
    emit updateRecord();
    m_flushing = false;
}

void ClientDataSet::setRefusedInput(const QObject *source, const QString &message)
{
    if (message.isEmpty())
        m_refusedInputs.remove(source);
    else
        m_refusedInputs.insert(source, message);
}

QStringList ClientDataSet::refusedInputs() const
{
    QStringList out = m_refusedInputs.values();
    out.sort();
    return out;
}

bool ClientDataSet::isChangedAt(int viewRow, const QString &field) const
{
    const int fi = fieldIndex(field);
    if (fi < 0 || viewRow < 0 || viewRow >= int(m_view.size()))
        return false;
    const Row *r = m_view[size_t(viewRow)];
    return std::any_of(r->orig.begin(), r->orig.end(), [fi](const auto &o) { return o.first == fi; });
}

bool ClientDataSet::isUntouchedInsert() const
{
    if (m_state != DataSetState::Insert || !m_insertRow)
        return false;
    return std::all_of(m_insertRow->cur.begin(), m_insertRow->cur.end(), [](const QVariant &v) { return v.isNull(); });
}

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

void ClientDataSet::setPos(int pos, bool force)
{
    if (pos != m_pos)
        checkBrowseMode();
    if (m_view.empty())
        pos = -1;
    else
        pos = std::clamp(pos, 0, int(m_view.size()) - 1);
    const bool moved = pos != m_pos;
    m_pos = pos;
    if (moved || force)
        emitScroll();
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

void ClientDataSet::dropLocateIndex() const
{
    m_locate.clear();
    m_locateFolded.clear();
}

namespace {
// The key a value is located by: texts as texts (a null text matches an empty
// one), other values as numbers (dates as day numbers).
bool isTextField(const FieldDef &f) { return f.lookup || f.type == FieldType::String || f.type == FieldType::Memo; }

} // namespace

bool ClientDataSet::locate(const QString &field, const QVariant &value, bool caseInsensitive)
{
    checkActive();
    const int fi = fieldIndex(field);
    if (fi < 0)
        throw DbError(QStringLiteral("%1: campo '%2' não existe").arg(objectName(), field));
    const FieldDef &f = m_fields[size_t(fi)];
    const bool text = isTextField(f);
    if (f.type == FieldType::Blob)
        return false;
    // The first visible row of every value of the field, built on first use.
    auto &cache = text && caseInsensitive ? m_locateFolded : m_locate;
    auto it = cache.find(fi);
    if (it == cache.end()) {
        LocateIndex idx;
        const int n = int(m_view.size());
        if (text)
            idx.texts.reserve(n);
        else
            idx.numbers.reserve(n);
        // From the last row up, so that a value seen again keeps its first row.
        for (int i = n - 1; i >= 0; --i) {
            const Row *row = m_view[size_t(i)];
            const QVariant v = f.lookup ? rowValue(*row, fi) : row->cur.at(fi);
            if (text) {
                const QString t = v.isNull() ? QString() : v.toString();
                idx.texts.insert(caseInsensitive ? t.toCaseFolded() : t, i);
            } else if (v.isNull()) {
                idx.firstNull = i;
            } else {
                idx.numbers.insert(sortNumber(v), i);
            }
        }
        it = cache.insert(fi, std::move(idx));
    }
    int found = -1;
    if (text) {
        const QString t = value.isNull() ? QString() : value.toString();
        found = it->texts.value(caseInsensitive ? t.toCaseFolded() : t, -1);
    } else if (value.isNull()) {
        found = it->firstNull;
    } else {
        const QVariant v = convert(f, value, false);
        found = v.isNull() ? -1 : it->numbers.value(sortNumber(v), -1);
    }
    if (found < 0)
        return false;
    moveTo(found);
    return true;
}

ClientDataSet::Bookmark ClientDataSet::bookmark() const
{
    const Row *r = currentRow();
    return r ? r->id : 0;
}

bool ClientDataSet::bookmarkValid(Bookmark b) const
{
    return std::any_of(m_view.begin(), m_view.end(), [b](const Row *r) { return r->id == b; });
}

bool ClientDataSet::gotoBookmark(Bookmark b)
{
    for (size_t i = 0; i < m_view.size(); ++i)
        if (m_view[i]->id == b) {
            moveTo(int(i));
            return true;
        }
    return false;
}

void ClientDataSet::enableControls()
{
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0) {
        emit viewReset();
        emit rowsReset();
        emitScroll();
    }
}

// ---------------------------------------------------------------- values

QVariant ClientDataSet::value(const QString &field) const
{
    checkActive();
    const int fi = fieldIndex(field);
    if (fi < 0)
        throw DbError(QStringLiteral("%1: campo '%2' não existe").arg(objectName(), field));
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
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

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
    const QVariant v = convert(f, value, false);
    if (m_state == DataSetState::Browse)
        edit();
    Row *r = currentRow();
    if (sameValue(r->cur[fi], v) && r->cur[fi].metaType() == v.metaType())
        return;
    changeField(r, fi, v);
    m_modified = true;
    m_lookupIndex.clear();
    dropLocateIndex();
    if (!m_controlsDisabled) {
        emit rowChanged(m_pos);
        emit dataChange(f.name);
    }
}

void ClientDataSet::setText(const QString &field, const QString &text) { setValue(field, text); }

// ---------------------------------------------------------------- editing

void ClientDataSet::edit()
{
    ensureCurrent();
    if (m_readOnly)
        throw DbError(QStringLiteral("%1: somente leitura").arg(objectName()));
    if (m_state != DataSetState::Browse)
        return;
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
    m_insertRow = std::make_shared<Row>();
    m_insertRow->cur.reserve(int(m_fields.size()));
    m_insertRow->cur.resize(int(m_fields.size()));
    m_insertRow->status = Row::Inserted;
    m_insertRow->id = m_nextId++;
    // A new row waits at the end of the list until it is posted.
    const int at = int(m_view.size());
    emit rowsAboutToBeInserted(at, at);
    m_view.push_back(m_insertRow.get());
    dropLocateIndex();
    emit rowsInserted(at, at);
    m_state = DataSetState::Insert;
    m_modified = false;
    emit stateChanged();
    emit rowsReset();
    m_pos = at;
    m_eof = m_bof = false;
    emitScroll();
}

void ClientDataSet::post()
{
    flushControls();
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
        if (r && (m_filter || activeIndex()))
            settleRow(r);
    }
}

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
    // keeps it, or goes where the index puts it; every other row stays.
    const int from = viewPosOf(r);
    if (from < 0)
        return;
    if (!passesFilter(r)) {
        emit rowsAboutToBeRemoved(from, from);
        m_view.erase(m_view.begin() + from);
        dropLocateIndex();
        emit rowsRemoved(from, from);
        emit rowsReset();
        m_pos = -1;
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
    if (to == from) {
        emit rowChanged(from);
        return;
    }
    if (to < from)
        std::rotate(m_view.begin() + to, m_view.begin() + from, m_view.begin() + from + 1);
    else
        std::rotate(m_view.begin() + from, m_view.begin() + from + 1, m_view.begin() + to + 1);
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
    if (m_state == DataSetState::Insert) {
        const int at = viewPosOf(m_insertRow.get());
        m_state = DataSetState::Browse;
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
        emit dataChange(QString());
    }
}

void ClientDataSet::remove()
{
    ensureCurrent();
    if (m_readOnly)
        throw DbError(QStringLiteral("%1: somente leitura").arg(objectName()));
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DataSetState::Edit)
        cancel();
    Row *r = currentRow();
    const int pos = m_pos;
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [r](const RowPtr &p) { return p.get() == r; });
    if (it != m_rows.end()) {
        RowPtr keep = *it;
        m_rows.erase(it);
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
    setPos(std::min(pos, int(m_view.size()) - 1), true);
}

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
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        cancel();
    // Every row as read comes back with its values as read, a deleted one too.
    std::vector<RowPtr> kept;
    kept.reserve(m_rows.size() + m_deleted.size());
    for (const auto *list : {&m_rows, &m_deleted})
        for (const RowPtr &r : *list) {
            if (r->status == Row::Inserted)
                continue;
            for (const auto &[fi, v] : r->orig)
                r->cur[fi] = v;
            r->orig.clear();
            r->status = Row::Unchanged;
            kept.push_back(r);
        }
    std::sort(kept.begin(), kept.end(), [](const RowPtr &a, const RowPtr &b) { return a->id < b->id; });
    m_rows = kept;
    m_deleted.clear();
    rebuildView(bookmark());
    emit viewReset();
    emit rowsReset();
    setPos(m_pos, true);
}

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
            if (!f.inUpdate || f.lookup)
                continue;
            bool use;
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
                if (!f.inUpdate || f.lookup || r->cur[int(i)].isNull())
                    continue;
                cols << quoteIdent(f.name);
                values << r->cur[int(i)];
            }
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
        if ((isDelete || r->status != Row::Inserted) && affected < 1) {
            *error = QStringLiteral("Registro não encontrado ou alterado por outro usuário");
            return false;
        }
        if (!isDelete && r->status == Row::Inserted) {
            const QVariant id = q.lastInsertId();
            for (size_t i = 0; i < m_fields.size(); ++i)
                if (m_fields[i].autoIncrement && r->cur[int(i)].isNull() && id.isValid())
                    r->cur[int(i)] = convert(m_fields[i], id, true);
        }
        return true;
    } catch (const DbError &e) {
        if (e.kind() != DbError::Kind::Refused)
            throw;
        *error = friendlyDbMessage(e);
        return false;
    }
}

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
        if (m_updateMode == UpdateMode::ByKey && isDelete && !f.key)
            continue;
        if (r->status == Row::Inserted && !isDelete && v.isNull() && !f.key)
            continue; // the column took its default
        if (f.key && !v.isNull())
            hasKey = true;
        terms << quoteIdent(f.name) + QStringLiteral(" <=> ?");
        vals << toSqlValue(f, v);
    }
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
    if (std::none_of(m_rows.begin(), m_rows.end(), empty))
        return;
    const Bookmark keep = bookmark();
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), empty), m_rows.end());
    rebuildView(keep);
    emit viewReset();
    emit rowsReset();
    emitScroll();
}

ApplyResult ClientDataSet::store(StoreMode mode, bool report)
{
    ApplyResult result;
    const auto tell = [&](const QString &text) {
        if (report)
            prompts().error(text);
    };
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
    if (m_state == DataSetState::Insert && (isUntouchedInsert() || !m_modified))
        cancel();
    else if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    dropEmptyInserts();

    using Change = StoreChange;
    auto changes = std::make_shared<std::vector<Change>>();
    for (const RowPtr &r : m_deleted)
        changes->push_back({r, true, r->cur});
    for (const RowPtr &r : m_rows)
        if (r->status != Row::Unchanged)
            changes->push_back({r, false, r->cur});
    if (changes->empty())
        return result;

    DbConnection *conn = m_query->connection();
    const bool joined = conn->inUnit();
    QPointer<ClientDataSet> self(this);
    // How the unit ended, as the hook of the last attempt saw it.
    auto outcome = std::make_shared<int>(-1);
    auto endHook = [self, changes, outcome](DbConnection::Outcome o) {
        if (!self)
            return;
        int stored = o == DbConnection::Outcome::Committed ? 1 : 0;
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
        runUnit(conn, [&] {
            result.applied = 0;
            result.errors = 0;
            result.messages.clear();
            for (Change &c : *changes) {
                c.row->cur = c.before;
                c.written = false;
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
                if (mode == StoreMode::AllOrNothing)
                    throw DbError(err); // rolls the whole unit back
            }
        });
    } catch (const DbError &e) {
        result.failed = true;
        result.applied = 0;
        if (e.kind() == DbError::Kind::Uncertain) {
            if (*outcome == 1) {
                result.failed = false;
                result.applied = int(changes->size()) - result.errors;
                if (report)
                    prompts().message(QStringLiteral("A conexão com o banco de dados caiu ao confirmar a gravação. "
                                                     "Os dados foram lidos de novo: as alterações estão gravadas."));
                return result;
            }
            result.messages.clear();
            result.messages << (*outcome == 0 ? QStringLiteral("A conexão com o banco de dados caiu ao confirmar a "
                                                               "gravação. Os dados foram lidos de novo: as alterações "
                                                               "não foram gravadas e continuam pendentes.")
                                              : e.text() + QStringLiteral("\nConfira os dados antes de gravar de novo."));
        } else if (result.errors == 0 || e.kind() != DbError::Kind::Refused) {
            result.messages.clear();
            result.messages << friendlyDbMessage(e);
        }
        tell(QStringLiteral("As alterações não foram gravadas em %1:\n%2")
                 .arg(updateTable(), result.messages.join(u'\n')));
        return result;
    }
    if (joined)
        return result; // stored when the caller's unit commits
    if (result.errors > 0)
        tell(QStringLiteral("As alterações não foram gravadas em %1:\n%2")
                 .arg(updateTable(), result.messages.join(u'\n')));
    return result;
}

void ClientDataSet::settleStore(std::vector<StoreChange> &changes, bool stored)
{
    for (StoreChange &c : changes) {
        if (!stored) {
            c.row->cur = c.before;
            continue;
        }
        if (!c.written)
            continue;
        if (c.isDelete) {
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

// ---------------------------------------------------------------- filter and indexes

void ClientDataSet::rebuildView(Bookmark keep)
{
    m_lookupIndex.clear();
    dropLocateIndex();
    m_view.clear();
    m_view.reserve(m_rows.size() + 1);
    // Rows live apart on the heap: asking for the rows a few steps ahead (the
    // row, then its values) while testing this one halves a filter's time.
    const size_t n = m_rows.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 24 < n)
            __builtin_prefetch(m_rows[i + 24].get());
        if (i + 8 < n)
            __builtin_prefetch(m_rows[i + 8]->cur.constData());
        Row *r = m_rows[i].get();
        if (!m_filter || passesFilter(r))
            m_view.push_back(r);
    }
    sortView();
    if (m_insertRow)
        m_view.push_back(m_insertRow.get());
    m_pos = -1;
    if (keep)
        for (size_t i = 0; i < m_view.size(); ++i)
            if (m_view[i]->id == keep)
                m_pos = int(i);
    if (m_pos < 0 && !m_view.empty())
        m_pos = 0;
    m_bof = m_pos <= 0;
    m_eof = m_view.empty();
}

void ClientDataSet::setActiveIndex(const QStringList &fields, bool descending)
{
    // Rows keep the room of their keys for the next index.
    m_active = ActiveIndex();
    for (const QString &f : fields) {
        const int fi = fieldIndex(f);
        if (fi >= 0)
            m_active.fields.push_back(fi);
    }
    m_active.descending = descending;
}


ClientDataSet::SortKey ClientDataSet::keyOfValue(const QVariant &v, FieldType type)
{
    SortKey k;
    if (v.isNull())
        return k;
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Date:
    case FieldType::DateTime:
        k.kind = 1;
        k.num = sortNumber(v);
        return k;
    default:
        break;
    }
    const QString text = type == FieldType::Blob ? QString::fromLatin1(v.toByteArray().toHex()) : v.toString();
    const auto *chars = reinterpret_cast<const UChar *>(text.utf16());
    uint8_t shortKey[64];
    int32_t len = ucol_getSortKey(collator(), chars, int32_t(text.size()), shortKey, int32_t(sizeof shortKey));
    const uint8_t *bytes = shortKey;
    std::unique_ptr<uint8_t[]> longKey;
    if (len > int32_t(sizeof shortKey)) {
        longKey.reset(new uint8_t[size_t(len)]);
        len = ucol_getSortKey(collator(), chars, int32_t(text.size()), longKey.get(), len);
        bytes = longKey.get();
    }
    // The key ends with a zero byte and holds none before it; bytes past its
    // end count as zero in the head, so a shorter key sorts first.
    k.kind = 2;
    k.head = 0;
    for (int i = 0; i < 16 && i < len; ++i)
        (i < 8 ? k.head : k.head2) |= quint64(bytes[i]) << (8 * (7 - i % 8));
    if (len > 16) {
        k.whole.reset(new char[size_t(len)]);
        std::memcpy(k.whole.get(), bytes, size_t(len));
    }
    return k;
}

void ClientDataSet::computeKeys(Row *r) const
{
    if (m_active.fields.size() > 1)
        r->moreKeys.reset(new SortKey[m_active.fields.size() - 1]);
    for (size_t j = 0; j < m_active.fields.size(); ++j) {
        const int fi = m_active.fields[j];
        const FieldType type = m_fields[size_t(fi)].lookup ? FieldType::String : m_fields[size_t(fi)].type;
        r->keyAt(j) = keyOfValue(rowValue(*r, fi), type);
    }
}

int ClientDataSet::compareRows(const Row *a, const Row *b) const
{
    for (size_t j = 0; j < m_active.fields.size(); ++j) {
        const SortKey &x = a->keyAt(j);
        const SortKey &y = b->keyAt(j);
        int c;
        if (x.kind != y.kind)
            c = x.kind < y.kind ? -1 : 1;
        else if (x.kind == 1)
            c = x.num < y.num ? -1 : (x.num > y.num ? 1 : 0);
        else if (x.kind == 2) {
            // Equal heads: either both keys ended within them (equal texts) or
            // both go on, and the rest decides.
            c = x.head < y.head ? -1 : (x.head > y.head ? 1 : 0);
            if (c == 0)
                c = x.head2 < y.head2 ? -1 : (x.head2 > y.head2 ? 1 : 0);
            if (c == 0 && x.whole && y.whole)
                c = std::strcmp(x.whole.get() + 16, y.whole.get() + 16);
        }
        else
            c = 0;
        if (c != 0)
            return m_active.descending ? -c : c;
    }
    // Rows that sort alike keep the order they were read in.
    return a->id < b->id ? -1 : (a->id > b->id ? 1 : 0);
}


void ClientDataSet::sortView()
{
    if (!activeIndex())
        return;
    const int fi = m_active.fields[0];
    const FieldDef &f = m_fields[size_t(fi)];
    const bool numeric = !f.lookup && (f.type == FieldType::Integer || f.type == FieldType::LargeInt ||
                                      f.type == FieldType::Float || f.type == FieldType::Date ||
                                      f.type == FieldType::DateTime);
    if (m_active.fields.size() == 1 && numeric) {
        // One number or date: the keys are read in place into a flat array of
        // (key, place in the list as read), which sorts faster than the rows.
        // Nulls go first; rows that sort alike keep the order they were read in.
        struct Entry {
            double num;
            quint32 pos;
        };
        const double nullKey = -std::numeric_limits<double>::infinity();
        std::vector<Entry> e;
        e.reserve(m_view.size());
        for (size_t i = 0; i < m_view.size(); ++i) {
            Row *r = m_view[i];
            const QVariant &v = r->cur.at(fi);
            const bool null = v.isNull();
            const double num = null ? 0 : sortNumber(v);
            SortKey &k = r->key;
            k.kind = null ? 0 : 1;
            k.num = num;
            k.whole.reset();
            e.push_back({null ? nullKey : num, quint32(i)});
        }
        // The entries are in the order read: a stable sort keeps it for equal keys.
        if (m_active.descending)
            std::stable_sort(e.begin(), e.end(), [](const Entry &a, const Entry &b) { return a.num > b.num; });
        else
            std::stable_sort(e.begin(), e.end(), [](const Entry &a, const Entry &b) { return a.num < b.num; });
        std::vector<Row *> sorted;
        sorted.reserve(m_view.size());
        for (const Entry &x : e)
            sorted.push_back(m_view[x.pos]);
        m_view.swap(sorted);
        return;
    }
    for (Row *r : m_view)
        computeKeys(r);
    std::sort(m_view.begin(), m_view.end(), [this](const Row *a, const Row *b) { return compareRows(a, b) < 0; });
}

void ClientDataSet::setFilter(Filter f)
{
    const Bookmark b = bookmark();
    m_filter = std::move(f);
    if (!isActive())
        return;
    rebuildView(b);
    emit viewReset();
    emit rowsReset();
    emitScroll();
}

void ClientDataSet::clearFilter() { setFilter(Filter()); }

void ClientDataSet::setContainsFilter(const QStringList &fields, const QString &text)
{
    if (text.isEmpty()) {
        clearFilter();
        return;
    }
    const QString needle = text.toUpper();
    setFilter([fields, needle](const RowRef &r) {
        for (const QString &f : fields)
            if (r.text(f).toUpper().contains(needle))
                return true;
        return false;
    });
}

void ClientDataSet::addIndex(const QString &name, const QString &field, bool descending)
{
    IndexDef d;
    d.fields = field.split(u';', Qt::SkipEmptyParts);
    d.descending = descending;
    m_indexes.insert(name, d);
}

bool ClientDataSet::hasIndex(const QString &name) const { return m_indexes.contains(name); }

void ClientDataSet::setIndexName(const QString &name)
{
    const Bookmark b = bookmark();
    m_indexName = name;
    m_adhocIndex = IndexDef();
    const auto it = m_indexes.constFind(name);
    if (!name.isEmpty() && it != m_indexes.constEnd())
        setActiveIndex(it->fields, it->descending);
    else
        setActiveIndex({}, false);
    if (!isActive())
        return;
    rebuildView(b);
    emit viewReset();
    emit rowsReset();
    emitScroll();
}

void ClientDataSet::setIndexFieldNames(const QString &fields)
{
    const Bookmark b = bookmark();
    m_indexName.clear();
    m_adhocIndex = IndexDef();
    m_adhocIndex.fields = fields.split(u';', Qt::SkipEmptyParts);
    setActiveIndex(m_adhocIndex.fields, false);
    if (!isActive())
        return;
    rebuildView(b);
    emit viewReset();
    emit rowsReset();
    emitScroll();
}

// ---------------------------------------------------------------- aggregates and blobs

QVariant ClientDataSet::aggregate(AggregateKind kind, const QString &field) const
{
    const int fi = fieldIndex(field);
    if (kind == AggregateKind::Count)
        return int(m_view.size());
    if (fi < 0)
        return QVariant();
    const FieldDef &f = m_fields[size_t(fi)];
    const bool numeric = !f.lookup && (f.type == FieldType::Integer || f.type == FieldType::LargeInt ||
                                      f.type == FieldType::Float || f.type == FieldType::Date ||
                                      f.type == FieldType::DateTime);
    if (numeric) {
        // Numbers and dates are read where they are kept; an empty value is not
        // a value (the rows hold nothing but valid values and empty ones).
        double total = 0, bestNum = 0;
        int n = 0;
        const Row *best = nullptr;
        for (const Row *r : m_view) {
            const QVariant &v = r->cur.at(fi);
            if (!v.isValid())
                continue;
            const double x = sortNumber(v);
            ++n;
            total += x;
            if (!best || (kind == AggregateKind::Min ? x < bestNum : x > bestNum)) {
                best = r;
                bestNum = x;
            }
        }
        switch (kind) {
        case AggregateKind::Sum: return total;
        case AggregateKind::Avg: return n ? QVariant(total / n) : QVariant();
        default: return best ? best->cur.at(fi) : QVariant();
        }
    }
    double total = 0;
    int n = 0;
    QVariant best;
    for (const Row *r : m_view) {
        const QVariant v = rowValue(*r, fi);
        if (v.isNull())
            continue;
        ++n;
        total += v.toDouble();
        if (kind == AggregateKind::Min || kind == AggregateKind::Max) {
            const int c = best.isNull() ? 0 : compareValues(v, best, f.type);
            if (best.isNull() || (kind == AggregateKind::Min ? c < 0 : c > 0))
                best = v;
        }
    }
    switch (kind) {
    case AggregateKind::Sum: return total;
    case AggregateKind::Avg: return n ? QVariant(total / n) : QVariant();
    default: return best;
    }
}

void ClientDataSet::loadBlobFromFile(const QString &field, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Não foi possível ler o arquivo %1").arg(path));
    setValue(field, f.readAll());
}

void ClientDataSet::saveBlobToFile(const QString &field, const QString &path) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(blob(field)) < 0)
        throw DbError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(path));
}

} // namespace zub
