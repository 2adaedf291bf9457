#include "core/data/dataset.h"

#include <QPointer>
#include <QScopeGuard>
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

#include "core/data/dataset_p.h"

namespace zub {

using namespace dataset_detail;

void ClientDataSet::dropLocateIndex() const
{
    m_locate.clear();
    m_locateFolded.clear();
}

namespace {
// The key a value is located by: texts as texts (a null text matches an empty
// one), other values as numbers (dates as day numbers).
bool isTextField(const FieldDef &f) { return f.lookup || f.type == FieldType::String || f.type == FieldType::Memo; }

// Whether a value not null is of the very kind a number or date field keeps,
// so that converting it would give it back unchanged.
bool holdsFieldType(const FieldDef &f, const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        return f.type == FieldType::Integer;
    case QMetaType::LongLong:
        return f.type == FieldType::LargeInt;
    case QMetaType::Double:
        return f.type == FieldType::Float;
    case QMetaType::QDate:
        return f.type == FieldType::Date && static_cast<const QDate *>(v.constData())->isValid();
    case QMetaType::QDateTime:
        return f.type == FieldType::DateTime && static_cast<const QDateTime *>(v.constData())->isValid();
    default:
        return false;
    }
}

} // namespace

bool ClientDataSet::locate(const QString &field, const QVariant &value, bool caseInsensitive)
{
    checkActive();
    // A loop locates by one field: its name is checked against the field
    // found last before the fields are searched.
    int fi = m_locateField;
    if (fi < 0 || fi >= int(m_fields.size()) || m_fields[size_t(fi)].name != field) {
        fi = fieldIndex(field);
        if (fi < 0)
            throw DbError(QStringLiteral("%1: campo '%2' não existe").arg(objectName(), field));
        m_locateField = fi;
    }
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
        // Rows live apart on the heap: the rows and the field's value a few
        // steps ahead are asked for while this one is read. A field of the
        // row's own is read in place; a lookup is resolved into one value kept
        // across the rows. A number's null is told without a call.
        QVariant resolved;
        for (int i = n - 1; i >= 0; --i) {
            if (i >= 64)
                __builtin_prefetch(m_view[size_t(i - 64)]);
            if (i >= 32)
                __builtin_prefetch(m_view[size_t(i - 32)]->cur.constData() + fi);
            const Row *row = m_view[size_t(i)];
            const QVariant *v = &row->cur.constData()[fi];
            if (f.lookup) {
                resolved = rowValue(*row, fi);
                v = &resolved;
            }
            if (text) {
                const QString t = v->isNull() ? QString() : v->toString();
                idx.texts.insert(caseInsensitive ? t.toCaseFolded() : t, i);
            } else if (isNullValue(*v)) {
                idx.firstNull = i;
            } else {
                idx.numbers.insert(sortNumber(*v), i);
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
    } else if (holdsFieldType(f, value)) {
        // A value of the field's own kind is its key as it is.
        found = it->numbers.value(sortNumber(value), -1);
    } else {
        const QVariant v = convert(f, value, false);
        found = v.isNull() ? -1 : it->numbers.value(sortNumber(v), -1);
    }
    if (found < 0)
        return false;
    // False too when the cursor stays where it is (see setLeaveCheck).
    const Row *row = m_view[size_t(found)];
    moveTo(found);
    return currentRow() == row;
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
            return bookmark() == b;
        }
    return false;
}

// ---------------------------------------------------------------- filter and indexes

void ClientDataSet::rebuildView(Bookmark keep, const Row *keptRow)
{
    // The kept row is found by its address (mostly the current row, given by
    // the caller), so that no row is read again only to compare its id.
    const Row *kept = nullptr;
    if (keep) {
        if (keptRow && keptRow->id == keep)
            kept = keptRow;
        else if (m_insertRow && m_insertRow->id == keep)
            kept = m_insertRow.get();
        else
            for (const RowPtr &r : m_rows)
                if (r->id == keep) {
                    kept = r.get();
                    break;
                }
    }
    // The row being edited stays in view, as a new row does, until it is
    // posted or given up: a filter never takes it, and its change, out of
    // sight; nor the row a control holds a refused text for, which would give
    // way to another row's value.
    const Row *edited = m_state == DataSetState::Edit || !m_refusedInputs.isEmpty() ? currentRow() : nullptr;
    m_lookupIndex.clear();
    dropLocateIndex();
    m_view.clear();
    m_view.reserve(m_rows.size() + 1);
    const size_t n = m_rows.size();
    if (!m_filter) {
        for (const RowPtr &r : m_rows)
            m_view.push_back(r.get());
    } else {
        // Rows live apart on the heap: asking for the rows a few steps ahead
        // (the row, then its values) while testing this one halves a filter's time.
        ++m_filterPass;
        m_inFilterPass = true;
        const auto passEnds = qScopeGuard([this] { m_inFilterPass = false; });
        for (size_t i = 0; i < n; ++i) {
            if (i + 24 < n)
                __builtin_prefetch(m_rows[i + 24].get());
            if (i + 8 < n)
                __builtin_prefetch(m_rows[i + 8]->cur.constData());
            Row *r = m_rows[i].get();
            if (r == edited || m_filter(RowRef(this, r)))
                m_view.push_back(r);
        }
    }
    sortView();
    if (m_insertRow)
        m_view.push_back(m_insertRow.get());
    m_pos = -1;
    if (kept)
        for (size_t i = m_view.size(); i-- > 0;)
            if (m_view[i] == kept) {
                m_pos = int(i);
                break;
            }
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


void ClientDataSet::keyOfValue(SortKey &k, const QVariant &v, FieldType type)
{
    k.more = false;
    if (v.isNull()) {
        k.kind = 0;
        return;
    }
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Date:
    case FieldType::DateTime:
        k.kind = 1;
        k.num = sortNumber(v);
        return;
    default:
        break;
    }
    // A text is read where the value keeps it, without a copy.
    QString converted;
    const QString *held = v.typeId() == QMetaType::QString && type != FieldType::Blob
                              ? static_cast<const QString *>(v.constData())
                              : nullptr;
    if (!held)
        converted = type == FieldType::Blob ? QString::fromLatin1(v.toByteArray().toHex()) : v.toString();
    const QString &text = held ? *held : converted;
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
    k.head2 = 0;
    for (int i = 0; i < 16 && i < len; ++i)
        (i < 8 ? k.head : k.head2) |= quint64(bytes[i]) << (8 * (7 - i % 8));
    if (len > 16) {
        if (k.room < quint32(len)) {
            k.whole.reset(new char[size_t(len)]);
            k.room = quint32(len);
        }
        std::memcpy(k.whole.get(), bytes, size_t(len));
        k.more = true;
    }
}

void ClientDataSet::computeKeys(Row *r) const
{
    if (m_active.fields.size() > 1)
        r->moreKeys.reset(new SortKey[m_active.fields.size() - 1]);
    for (size_t j = 0; j < m_active.fields.size(); ++j) {
        const int fi = m_active.fields[j];
        const FieldDef &f = m_fields[size_t(fi)];
        // A field of the row's own is read in place; a lookup is resolved.
        if (f.lookup)
            keyOfValue(r->keyAt(j), rowValue(*r, fi), FieldType::String);
        else
            keyOfValue(r->keyAt(j), r->cur.at(fi), f.type);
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
            if (c == 0 && x.more && y.more)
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
        const size_t n = m_view.size();
        for (size_t i = 0; i < n; ++i) {
            // The rows live apart on the heap: the row and its values a few
            // steps ahead are asked for while this one is read, as the filter does.
            if (i + 24 < n)
                __builtin_prefetch(m_view[i + 24]);
            if (i + 8 < n)
                __builtin_prefetch(m_view[i + 8]->cur.constData() + fi);
            Row *r = m_view[i];
            const QVariant &v = r->cur.at(fi);
            const bool null = v.isNull();
            const double num = null ? 0 : sortNumber(v);
            SortKey &k = r->key;
            k.kind = null ? 0 : 1;
            k.num = num;
            k.more = false;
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
    const Row *current = currentRow();
    m_filter = std::move(f);
    if (!isActive())
        return;
    rebuildView(b, current);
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
    // The fields' places are looked up once for each layout of the fields,
    // not once for every row.
    struct Places {
        quint64 layout = 0;
        bool known = false;
        std::vector<int> at;
    };
    auto places = std::make_shared<Places>();
    setFilter([this, fields, needle, places](const RowRef &r) {
        if (!places->known || places->layout != m_fieldLayout) {
            places->at.clear();
            for (const QString &f : fields)
                places->at.push_back(fieldIndex(f));
            places->layout = m_fieldLayout;
            places->known = true;
        }
        for (int fi : places->at)
            if (fi >= 0 && r.textHolds(fi, needle))
                return true;
        return false;
    });
}

namespace {

// A Latin-1 letter upper-cased as QString::toUpper does it, one letter for
// one ('ß', which becomes two, aside).
inline char16_t latin1Upper(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return char16_t(c - 32);
    if (c == 0xFF)
        return 0x178;
    if (c == 0xB5)
        return 0x39C;
    return c;
}

} // namespace

bool upperCaseHolds(QStringView text, QStringView upperNeedle)
{
    // A text of Latin-1 letters is upper-cased a letter at a time as it is
    // searched, without a copy; any other (or one with 'ß') is upper-cased
    // whole, as its length may change.
    for (const QChar c : text)
        if (c.unicode() > 0xFF || c.unicode() == 0xDF)
            return text.toString().toUpper().contains(upperNeedle);
    const qsizetype n = text.size(), m = upperNeedle.size();
    const char16_t *t = text.utf16(), *w = upperNeedle.utf16();
    for (qsizetype i = 0; i + m <= n; ++i) {
        qsizetype j = 0;
        while (j < m && latin1Upper(t[i + j]) == w[j])
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

bool ClientDataSet::RowRef::textHolds(int fieldIdx, QStringView upperNeedle) const
{
    if (fieldIdx >= 0) {
        const FieldDef &f = m_ds->m_fields[size_t(fieldIdx)];
        const QVariant &v = m_row->cur.at(fieldIdx);
        // The text a text field shows is its value itself.
        if (!f.lookup && (f.type == FieldType::String || f.type == FieldType::Memo) &&
            v.typeId() == QMetaType::QString)
            return upperCaseHolds(*static_cast<const QString *>(v.constData()), upperNeedle);
    }
    return upperCaseHolds(textOf(fieldIdx), upperNeedle);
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
    const Row *current = currentRow();
    m_indexName = name;
    m_adhocIndex = IndexDef();
    const auto it = m_indexes.constFind(name);
    if (!name.isEmpty() && it != m_indexes.constEnd())
        setActiveIndex(it->fields, it->descending);
    else
        setActiveIndex({}, false);
    if (!isActive())
        return;
    rebuildView(b, current);
    emit viewReset();
    emit rowsReset();
    emitScroll();
}

void ClientDataSet::setIndexFieldNames(const QString &fields)
{
    const Bookmark b = bookmark();
    const Row *current = currentRow();
    m_indexName.clear();
    m_adhocIndex = IndexDef();
    m_adhocIndex.fields = fields.split(u';', Qt::SkipEmptyParts);
    setActiveIndex(m_adhocIndex.fields, false);
    if (!isActive())
        return;
    rebuildView(b, current);
    emit viewReset();
    emit rowsReset();
    emitScroll();
}

// ---------------------------------------------------------------- aggregates and blobs

QVariant ClientDataSet::aggregate(AggregateKind kind, const QString &field) const
{
    return aggregates({{kind, field}}).value(0);
}

std::vector<double> ClientDataSet::sums(const QStringList &fields) const
{
    std::vector<std::pair<AggregateKind, QString>> asked;
    asked.reserve(size_t(fields.size()));
    for (const QString &f : fields)
        asked.emplace_back(AggregateKind::Sum, f);
    const QVariantList v = aggregates(asked);
    std::vector<double> out;
    out.reserve(size_t(v.size()));
    for (const QVariant &x : v)
        out.push_back(x.toDouble());
    return out;
}

QVariantList ClientDataSet::aggregates(const std::vector<std::pair<AggregateKind, QString>> &asked) const
{
    // Each aggregate's running figures.
    struct Running {
        AggregateKind kind = AggregateKind::Sum;
        int fi = -1;
        bool numeric = false;
        double total = 0, bestNum = 0;
        int n = 0;
        const Row *best = nullptr; // numbers and dates: the row of the least or greatest
        QVariant bestValue;        // any other value
    };
    std::vector<Running> run;
    run.reserve(asked.size());
    bool anyNumeric = false;
    for (const auto &[kind, field] : asked) {
        Running a;
        a.kind = kind;
        a.fi = fieldIndex(field);
        if (a.fi >= 0 && kind != AggregateKind::Count) {
            const FieldDef &f = m_fields[size_t(a.fi)];
            a.numeric = !f.lookup && (f.type == FieldType::Integer || f.type == FieldType::LargeInt ||
                                      f.type == FieldType::Float || f.type == FieldType::Date ||
                                      f.type == FieldType::DateTime);
            anyNumeric = anyNumeric || a.numeric;
        }
        run.push_back(a);
    }
    // Numbers and dates are read where they are kept, every field asked in
    // the same pass; an empty value is not a value (the rows hold nothing but
    // valid values and empty ones).
    const auto take = [](Running &a, const Row *r, double x) {
        ++a.n;
        a.total += x;
        if (a.kind == AggregateKind::Min || a.kind == AggregateKind::Max) {
            if (!a.best || (a.kind == AggregateKind::Min ? x < a.bestNum : x > a.bestNum)) {
                a.best = r;
                a.bestNum = x;
            }
        }
    };
    // Rows live apart on the heap: the rows and the fields' values a few steps
    // ahead are asked for while these are read.
    if (anyNumeric) {
        const size_t n = m_view.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + 24 < n)
                __builtin_prefetch(m_view[i + 24]);
            if (i + 8 < n)
                for (const Running &a : run)
                    if (a.numeric)
                        __builtin_prefetch(m_view[i + 8]->cur.constData() + a.fi);
            const Row *r = m_view[i];
            const QVariant *values = r->cur.constData();
            for (Running &a : run) {
                if (!a.numeric)
                    continue;
                const QVariant &v = values[a.fi];
                if (v.isValid())
                    take(a, r, sortNumber(v));
            }
        }
    }
    // Any other field's values are resolved row by row (a lookup's in its list).
    for (Running &a : run) {
        if (a.numeric || a.fi < 0 || a.kind == AggregateKind::Count)
            continue;
        const FieldType type = m_fields[size_t(a.fi)].type;
        for (const Row *r : m_view) {
            const QVariant v = rowValue(*r, a.fi);
            if (v.isNull())
                continue;
            ++a.n;
            a.total += v.toDouble();
            if (a.kind == AggregateKind::Min || a.kind == AggregateKind::Max) {
                const int c = a.bestValue.isNull() ? 0 : compareValues(v, a.bestValue, type);
                if (a.bestValue.isNull() || (a.kind == AggregateKind::Min ? c < 0 : c > 0))
                    a.bestValue = v;
            }
        }
    }
    QVariantList out;
    out.reserve(qsizetype(run.size()));
    for (const Running &a : run) {
        if (a.kind == AggregateKind::Count) {
            out << int(m_view.size());
            continue;
        }
        if (a.fi < 0) {
            out << QVariant();
            continue;
        }
        switch (a.kind) {
        case AggregateKind::Sum: out << a.total; break;
        case AggregateKind::Avg: out << (a.n ? QVariant(a.total / a.n) : QVariant()); break;
        default: out << (!a.numeric ? a.bestValue : a.best ? a.best->cur.at(a.fi) : QVariant()); break;
        }
    }
    return out;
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
