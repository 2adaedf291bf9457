#include <gtest/gtest.h>

#include "core/base/helpers.h"

using namespace zub;

namespace {

struct CpfCase {
    const char *text;
    bool valid;
};

TEST(HelpersIsCPF, ChecksLengthDigitsAndBothCheckDigits)
{
    const CpfCase cases[] = {
        {"52998224725", true},
        {"11144477735", true},
        {"12345678909", true},     // first check digit from a remainder of 10 → 0
        {"98765432100", true},     // both check digits from remainders of 11 and 10 → 0
        {"00000000191", true},     // leading zeros are digits like any other
        {"529.982.247-25", false}, // the same number with its points and dash
        {"529982247-25", false},
        {"52998224735", false},    // wrong first check digit
        {"52998224726", false},    // wrong second check digit
        {"52998224752", false},    // check digits swapped
        {"5299822472", false},     // ten digits
        {"529982247250", false},   // twelve digits
        {"5299822472a", false},
        {"52998 24725", false},
        {" 5299822472", false},
        {"abcdefghijk", false},
        {"", false},
    };
    for (const CpfCase &c : cases)
        EXPECT_EQ(isCPF(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(HelpersIsCPF, RefusesRepeatedDigitsEvenWhenTheCheckDigitsFit)
{
    for (char d = '0'; d <= '9'; ++d)
        EXPECT_FALSE(isCPF(QString(11, QChar(d)))) << d;
    // Digits that are not ASCII do not count as numbers.
    EXPECT_FALSE(isCPF(QStringLiteral("５２９９８２２４７２５")));
}

TEST(HelpersTBRound, RoundsHalvesAwayFromZeroAsWritten)
{
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.675, 2, 2.68},   // held in binary as 2.67499999…
        {-2.675, 2, -2.68},
        {1.005, 2, 1.01},   // 1.00499999… in binary
        {-1.005, 2, -1.01},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {0.125, 2, 0.13},   // exact tie: away from zero, not to even
        {-0.125, 2, -0.13},
        {1234.565, 2, 1234.57},
        {-0.005, 2, -0.01},
        {0.005, 2, 0.01},
        {0.004999, 2, 0},
        {2.674999, 2, 2.67},
        {-2.674999, 2, -2.67},
        {8.345, 2, 8.35},
        {1234567.891, 2, 1234567.89},
        {13, 2, 13},
        {0, 2, 0},
        {1.45, 1, 1.5},
        {1249.5, -1, 1250},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TBRound(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

TEST(HelpersRemoveAcentos, ReplacesOnlyTheListedLetters)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"Conceição", "Conceicao"},
        {"Mãe è", "Mae è"},
        {"àâêôûãõáéíóúçü", "aaeouaoaeioucu"},
        {"ÀÂÊÔÛÃÕÁÉÍÓÚÇÜ", "AAEOUAOAEIOUCU"},
        {"JOÃO ASSUNÇÃO", "JOAO ASSUNCAO"},
        {"ñ ì ò È Ñ ä", "ñ ì ò È Ñ ä"},
        {"R$ 1.234,56 - nº 7", "R$ 1.234,56 - nº 7"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RemoveAcentos(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(HelpersPegarInicias, TakesFirstCharacterAndEachOneAfterABlankOrControl)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"Maria da Silva", "MdS"},
        {"ana maria souza", "ams"},
        {"", ""},
        {"X", "X"},
        {" ana", " a"},          // the leading blank is the first character
        {"ana  souza", "a s"},   // the second of two blanks counts as an initial
        {"ana ", "a"},           // a trailing blank is followed by nothing
        {"ana\tbia\ncid", "abc"},
        {"José Érico", "JÉ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PegarInicias(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

} // namespace
