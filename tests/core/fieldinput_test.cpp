// What a user types, checked against the field it is for.
#include <gtest/gtest.h>

#include "core/data/dataset.h"
#include "core/data/fieldinput.h"

using namespace zub;

namespace {

// Builds a field named "campo" with only its type and size set; the cases below show a String of
// size 0 taking a thousand characters, so there size 0 sets no limit.
FieldDef field(FieldType type, int size = 0)
{
    FieldDef f;
    f.name = "campo";
    f.type = type;
    f.size = size;
    return f;
}

// One input and its expected outcome; value is compared only when ok is true, and a null QVariant
// there stands for an empty entry that the field takes as null.
struct Case {
    FieldType type;
    int size;
    QString typed;
    bool ok;
    QVariant value; // when ok
};

TEST(TypedInput, KeepsOrRefusesWithoutEverCutting)
{
    const QString emoji5 = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                                             "\xF0\x9F\x98\x80");
    // Float accepts a comma or a point as the decimal mark and trims blanks, but refuses any
    // thousands grouping. Date accepts dd/MM/yyyy or ISO, but not an impossible day or trailing
    // text. "99999999999" overflows Integer, while LargeInt takes a value of that size.
    const Case cases[] = {
        {FieldType::String, 5, emoji5, true, emoji5}, // five characters, ten UTF-16 units
        {FieldType::String, 4, emoji5, false, {}},
        {FieldType::String, 5, "D'Á\\%_", false, {}},
        {FieldType::String, 6, "D'Á\\%_", true, "D'Á\\%_"},
        {FieldType::String, 0, QString(1000, 'x'), true, QString(1000, 'x')},
        {FieldType::Float, 0, "12,50", true, 12.5},
        {FieldType::Float, 0, "12.50", true, 12.5},
        {FieldType::Float, 0, " -0,5 ", true, -0.5},
        {FieldType::Float, 0, ",5", true, 0.5},
        {FieldType::Float, 0, "1.234,56", false, {}},
        {FieldType::Float, 0, "1,234.56", false, {}},
        {FieldType::Float, 0, "1.234.567", false, {}},
        {FieldType::Float, 0, "12a", false, {}},
        {FieldType::Float, 0, "", true, QVariant()},
        {FieldType::Integer, 0, "42", true, 42},
        {FieldType::Integer, 0, "4,2", false, {}},
        {FieldType::Integer, 0, "99999999999", false, {}},
        {FieldType::Integer, 0, "abc", false, {}},
        {FieldType::LargeInt, 0, "11987654321", true, qlonglong(11987654321)},
        {FieldType::Date, 0, "05/01/2020", true, QDate(2020, 1, 5)},
        {FieldType::Date, 0, "2020-01-05", true, QDate(2020, 1, 5)},
        {FieldType::Date, 0, "31/02/1982", false, {}},
        {FieldType::Date, 0, "2020-01-01xyz", false, {}},
        {FieldType::Date, 0, "05/01/2020 abc", false, {}},
        {FieldType::Date, 0, "", true, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const TypedInput in = checkTyped(field(c.type, c.size), c.typed, "Campo");
        EXPECT_EQ(in.ok, c.ok);
        if (c.ok) {
            // Nullness is checked on its own, so an empty Float or Date only has to come back
            // null, whatever type the null QVariant carries.
            EXPECT_EQ(in.value.isNull(), c.value.isNull());
            if (!c.value.isNull()) {
                EXPECT_EQ(in.value, c.value);
            }
        }
    }
}

// The message names the caption passed in, not the field's name "campo", and the wording must
// match exactly.
TEST(TypedInput, MessagesNameTheFieldByItsCaption)
{
    EXPECT_EQ(checkTyped(field(FieldType::Date), "31/02/1982", "Data de nascimento").problem,
              "Valor inválido em Data de nascimento: 31/02/1982");
    EXPECT_EQ(checkTyped(field(FieldType::String, 60), QString(61, 'n'), "Nome").problem,
              "Texto longo demais em Nome: no máximo 60 caracteres");
}

} // namespace
