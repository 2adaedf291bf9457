/*
 * Checks a typed text against a FieldDef and returns a TypedInput. It holds either the value the
 * field stores or a refusal message that names the field by its caption. checkTyped chooses the
 * check by field type: texts are measured with characterCount, whole numbers by pattern and range,
 * numbers through parseTypedNumber and dates through parseWholeDate. For numeric and date fields,
 * an empty or blank text is accepted as a null value. cleanCaption prepares the caption that these
 * messages use.
 */
#include "core/data/fieldinput.h"

#include <QRegularExpression>
#include <climits>

#include "core/data/dataset.h"
#include "core/base/numfmt.h"

namespace zub {

int characterCount(const QString &text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair counts as one character, so "a😀" has size 3 but count 2; a lone
        // surrogate still counts as one.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QString cleanCaption(const QString &caption)
{
    QString t = caption;
    t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // "&&" stands for a literal ampersand: it is parked as \x01 while single accelerator marks are
    // removed, then restored, so "Sal&&do &X" becomes "Sal&do X".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(u'\x01', u'&');
    t = t.simplified();
    while (t.endsWith(u':') || t.endsWith(u' '))
        t.chop(1);
    return t;
}

QString invalidValueMessage(const QString &caption, const QString &text)
{
    // A field left empty where a value is needed has nothing to show after
    // its name: it is asked for instead.
    if (text.trimmed().isEmpty())
        return QStringLiteral("Preencha o campo %1: ele está vazio.").arg(caption);
    return QStringLiteral("Valor inválido em %1: %2").arg(caption, text);
}

QString tooLongMessage(const QString &caption, int maximum)
{
    return QStringLiteral("Texto longo demais em %1: no máximo %2 caracteres").arg(caption).arg(maximum);
}

bool parseTypedNumber(const QString &text, double *value)
{
    // One optional sign, digits, and at most one separator ('.' or ','), with
    // digits on at least one side of it.
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    if (!re.match(text).hasMatch())
        return false;
    QString t = text.trimmed();
    // The pattern has already allowed at most one separator, so turning a comma into a point is
    // unambiguous: "12,50" becomes "12.50", which parses as 12.5.
    t.replace(u',', u'.');
    bool ok = false;
    const double d = parseNumber(t, &ok);
    // The output is written only on success, and a null pointer is allowed when only the check is
    // wanted.
    if (ok && value)
        *value = d;
    return ok;
}

namespace {
QDate parseWholeDate(const QString &text)
{
    static const QRegularExpression br(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})\\s*$"));
    if (const auto m = br.match(text); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (const auto m = iso.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate();
}
} // namespace

TypedInput checkTyped(const FieldDef &f, const QString &text, const QString &caption)
{
    TypedInput out;
    const auto refuse = [&](const QString &problem) {
        out.ok = false;
        out.problem = problem;
        return out;
    };
    switch (f.type) {
    case FieldType::String:
    case FieldType::Memo:
        // A size of zero or less sets no limit.
        if (f.size > 0 && characterCount(text) > f.size)
            return refuse(tooLongMessage(caption, f.size));
        out.value = text;
        return out;
    case FieldType::Integer:
    case FieldType::LargeInt: {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return out;
        static const QRegularExpression re(QStringLiteral("^[-+]?\\d+$"));
        bool ok = re.match(t).hasMatch();
        // The pattern does not rule out overflow: toLongLong clears ok for a digit run too large
        // for qlonglong. An Integer field must also fit in int, so 3000000000 is refused there but
        // accepted for LargeInt.
        const qlonglong n = ok ? t.toLongLong(&ok) : 0;
        if (!ok || (f.type == FieldType::Integer && (n < INT_MIN || n > INT_MAX)))
            return refuse(invalidValueMessage(caption, text));
        out.value = f.type == FieldType::Integer ? QVariant(int(n)) : QVariant(n);
        return out;
    }
    case FieldType::Float: {
        if (text.trimmed().isEmpty())
            return out;
        double d = 0;
        if (!parseTypedNumber(text, &d))
            return refuse(invalidValueMessage(caption, text));
        out.value = d;
        return out;
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        if (text.trimmed().isEmpty())
            return out;
        const QDate d = parseWholeDate(text);
        if (!d.isValid())
            return refuse(invalidValueMessage(caption, text));
        // A DateTime field stores the start of that day in local time.
        out.value = f.type == FieldType::Date ? QVariant(d) : QVariant(d.startOfDay());
        return out;
    }
    case FieldType::Blob:
        // Blob text is stored as its UTF-8 bytes, with no check.
        out.value = text.toUtf8();
        return out;
    }
    return out;
}

} // namespace zub
