#pragma once
// Helpers that the parts of ClientDataSet share (dataset.cpp: rows and
// conversion; dataset_store.cpp: the change log and the store;
// dataset_view.cpp: sort, filter and locate). Internal to the data layer.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <unicode/ucol.h>

#include "core/data/dataset.h"

namespace zub::dataset_detail {


inline QString quoteIdent(const QString &name)
{
    QString n = name;
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

inline FieldType typeFromMeta(const QMetaType &t)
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
inline const UCollator *collator()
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

inline int collate(const QString &a, const QString &b)
{
    const UCollationResult r = ucol_strcoll(collator(), reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                                            reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()));
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

inline int compareValues(const QVariant &a, const QVariant &b, FieldType type)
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

// Whether a value is null, as QVariant::isNull tells, read from the value's
// own marks without a call into the library.
inline bool isNullValue(const QVariant &v)
{
    const QVariant::Private &d = v.data_ptr();
    const QtPrivate::QMetaTypeInterface *t = d.typeInterface();
    return d.is_null || !t || ((t->flags & QMetaType::IsPointer) && d.get<void *>() == nullptr);
}

// A number, or a date as its day number, read where the value is kept: its
// type is told by the value's own mark, without a call into the library.
inline double sortNumber(const QVariant &v)
{
    const QVariant::Private &d = v.data_ptr();
    switch (d.typeId()) {
    case QMetaType::Double: return *static_cast<const double *>(d.storage());
    case QMetaType::Int: return *static_cast<const int *>(d.storage());
    case QMetaType::LongLong: return double(*static_cast<const qlonglong *>(d.storage()));
    case QMetaType::QDate: return double(static_cast<const QDate *>(d.storage())->toJulianDay());
    case QMetaType::QDateTime: return double(static_cast<const QDateTime *>(d.storage())->toMSecsSinceEpoch());
    default: return v.toDouble();
    }
}

inline bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

inline QVariant toSqlValue(const FieldDef &f, const QVariant &v)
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


} // namespace zub::dataset_detail
