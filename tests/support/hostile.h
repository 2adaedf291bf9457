#pragma once
// The texts a user may type or paste into any field of any screen: each must be
// stored exactly as typed, or refused with a message and kept for correction.
#include <QList>
#include <cmath>
#include <QString>
#include <QVariant>

#include "core/data/fieldinput.h"

namespace zubtest {

struct HostileText {
    const char *what;
    QString text;
    // The number it is in a number edit (a decimal comma is a decimal point);
    // null when it is none.
    QVariant number = {};
};

inline QList<HostileText> hostileTexts()
{
    return {
        {"quotes", QStringLiteral("D'Ávila \"Norte\"")},
        {"backslash", QStringLiteral("Sala \\ 2 \\' \\\\")},
        {"wildcards", QStringLiteral("100% _x_ %_")},
        {"accents", QStringLiteral("Ação Índio Ünico çÇ")},
        {"emoji", QString::fromUtf8("Clínica \xF0\x9F\x98\x80\xF0\x9F\x8F\xA5")},
        {"thousand characters", QString(1000, u'x')},
        {"letters in a number", QStringLiteral("12a")},
        {"no such date", QStringLiteral("31/02/1982")},
        {"text after a date", QStringLiteral("2020-01-01xyz")},
        {"decimal comma", QStringLiteral("12,50"), 12.5},
    };
}

// What a field should make of a hostile text: the value it stores, or the
// message that refuses it (the value is then null).
struct Outcome {
    QVariant stored;
    QString refusal;
};

// A text field of at most maxChars characters (as the server counts them).
inline Outcome textOutcome(const HostileText &h, const QString &caption, int maxChars)
{
    if (zub::characterCount(h.text) <= maxChars)
        return {h.text, {}};
    return {{}, QStringLiteral("Texto longo demais em %1: no máximo %2 caracteres").arg(caption).arg(maxChars)};
}

// A number field; a whole-number field takes no decimals.
inline Outcome numberOutcome(const HostileText &h, const QString &caption, bool whole)
{
    if (h.number.isValid() && (!whole || std::trunc(h.number.toDouble()) == h.number.toDouble()))
        return {h.number, {}};
    return {{}, QStringLiteral("Valor inválido em %1: %2").arg(caption, h.text)};
}

} // namespace zubtest
