#pragma once
// What a user typed into a control, checked against the field it is for. A text
// the field cannot hold is refused, never cut or changed: the control keeps it,
// marked, and the message names the field by the caption the screen shows.
//  - Texts: at most the field's size in characters, counted as the server counts
//    them (an emoji is one character).
//  - Whole numbers: digits with an optional sign, within the field's range.
//  - Numbers: '.' or ',' as the decimal separator ("12,50" is 12.5); a text with
//    both, or with thousands grouping ("1.234,56", "1,234.5", "1.234.567"), is refused.
//  - Dates: a whole date "dd/mm/yyyy" (or "yyyy-mm-dd"); a text after the date,
//    or a day the month does not have, is refused.
// An empty text is an empty value (NULL).
#include <QString>
#include <QVariant>

namespace zub {

struct FieldDef;

struct TypedInput {
    bool ok = true;
    QVariant value;  // what the field stores (null for an empty text)
    QString problem; // the message when refused
};

// Checks text for field f, shown on screen as caption.
TypedInput checkTyped(const FieldDef &f, const QString &text, const QString &caption);

// The number of characters of a text as the server counts them (code points).
int characterCount(const QString &text);

// A number typed by the user: '.' or ',' as the decimal separator, no grouping.
// False when the text is not such a number (an empty text is not one either).
bool parseTypedNumber(const QString &text, double *value);

// A caption as messages name a field: without accelerator marks, markup,
// doubled blanks and the closing colon ("&Nome :" → "Nome").
QString cleanCaption(const QString &caption);

// The messages of a refused value ("Valor inválido em <caption>: <text>", or,
// for a text left empty, one that asks for the field by its name).
QString invalidValueMessage(const QString &caption, const QString &text);
QString tooLongMessage(const QString &caption, int maximum);

} // namespace zub
