#pragma once
// The texts a user may type or paste into any field of any screen: each must be
// stored exactly as typed, or refused with a message and kept for correction.
#include <QList>
#include <QString>

namespace zubtest {

struct HostileText {
    const char *what;
    QString text;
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
        {"decimal comma", QStringLiteral("12,50")},
    };
}

} // namespace zubtest
