#pragma once
// The fields of a screen's paste table and what each must do with a pasted
// text: store it as the control shows it, or refuse it with the message that
// names the field (and keep it for correction).
#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <QVariant>

#include "core/data/fieldinput.h"

namespace zubtest {

struct PastedField {
    enum Kind { Text, Number, Whole, Date };

    const char *control; // objectName of the control, or a grid column
    const char *column;  // the table column it stores
    const char *caption; // the field's name in messages
    Kind kind;
    int size = 0;       // characters a text column holds
    bool upper = false; // the control keeps capitals

    // The text as the control shows it.
    QString shown(const QString &typed) const { return upper ? typed.toUpper() : typed; }

    // Whether the column takes the text: a text that fits, a number (decimal
    // point or comma), a whole number, a whole date.
    bool takes(const QString &typed) const
    {
        const QString t = shown(typed);
        switch (kind) {
        case Text: return zub::characterCount(t) <= size;
        case Number: return zub::parseTypedNumber(t, nullptr);
        case Whole: return QRegularExpression(QStringLiteral("^[-+]?\\d{1,9}$")).match(t).hasMatch();
        case Date: return date(t).isValid();
        }
        return false;
    }

    // The value the column holds afterwards, as the database gives it back.
    QVariant stored(const QString &typed) const
    {
        double d = 0;
        if (kind == Number && zub::parseTypedNumber(typed, &d))
            return d;
        if (kind == Whole)
            return typed.toInt();
        if (kind == Date)
            return date(typed);
        return shown(typed);
    }

    // A whole date as typed: dd/mm/yyyy or yyyy-mm-dd, nothing after it.
    static QDate date(const QString &t)
    {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? d : QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    }

    // The message of a refused text.
    QString refusal(const QString &typed) const
    {
        return kind == Text ? QStringLiteral("Texto longo demais em %1: no máximo %2 caracteres")
                                  .arg(QString::fromUtf8(caption))
                                  .arg(size)
                            : QStringLiteral("Valor inválido em %1: %2").arg(QString::fromUtf8(caption), typed);
    }
};

// The message of a store refused while a control holds a refused value.
inline QString storeRefused(const QString &refusal)
{
    return QStringLiteral("Nada foi gravado. Corrija o que está marcado:\n") + refusal;
}

} // namespace zubtest
