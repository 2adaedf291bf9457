#pragma once
// What the anesthetist and on-call entry forms share: a figure as a number with
// the text the form shows for it, the reading of what the user typed, the
// contains-pattern of a name or place, the month as a date range, and the
// delete of one production row.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "core/data/fieldinput.h"
#include "production/production_sql.h"

namespace zub {
class ClientDataSet;
}

namespace zub::fees {

// A result of a calculator: the text the form shows and the number that text
// stands for (what a save stores). An empty text stands for 0.
struct Figure {
    double value = 0;
    QString text;
};

// A statement with exactly the values it names.
struct Statement {
    QString sql;
    QVariantMap values;
};

// The statement `sql` with, of `values`, exactly the ones it names.
Statement boundStatement(const QString &sql, const QVariantMap &values);

// The insert of a production row with these columns, one named parameter
// per column (":id_nome"): the plain insert, or another insert statement of
// the same form (%1 the columns, %2 the names joined by ",:").
QString insertSql(const QStringList &columns, const char *statement = production_sql::kInsereLancamento);

// v in the general format (shortest text of up to 15 significant digits).
Figure generalFigure(double v);
// v through a display mask such as "##.##" (0 shows as the empty text).
Figure maskedFigure(double v, const QString &mask);

// Reads a number the user typed ('.' or ',' as decimal separator, no
// grouping). False for an empty text, letters, or anything else.
bool typedNumber(const QString &text, double *value);
// Reads a whole number the user typed (digits with an optional sign, the size
// of an int). False for fractions ("1.5", "0.0"), letters and empty texts.
bool typedWhole(const QString &text, int *value);

// What is typed into a number or a whole-number edit that no binder owns,
// checked as above and named by the edit's caption: an empty text is refused
// too ("Valor inválido em <caption>: <text>").
TypedInput numberInput(const QString &text, const QString &caption);
TypedInput wholeInput(const QString &text, const QString &caption);

// An amount as the form shows it and a save stores it: its number, 0 for an
// empty text (what "##.##" shows for zero); *ok false when the text is neither.
double amountText(const QString &text, bool *ok);

// The LIKE pattern that finds `text` anywhere in a column: '%' + text + '%',
// with '\', '%' and '_' in the text escaped so they match themselves. An empty
// text gives "%%", which matches every non-null value.
QString containsPattern(const QString &text);

// The LIKE pattern of the texts that start with `text`: text + '%', escaped
// as above.
QString prefixPattern(const QString &text);

// The month of `d` as the values of ":inicio" (its first day) and ":fim" (the
// first day of the next month), for "data >= :inicio and data < :fim".
void putMonth(QVariantMap &values, const QDate &d);

// The professional chosen and the company the professional works through, as
// a production row copies them.
struct Professional {
    QVariant numero; // null: no professional chosen
    QString nome;
    QString cnpjAssoc;
    QVariant companyId;   // id_prest
    QString companyName;  // r_social
    QString groupCompany; // empresa_do_grupo ("Gestão")
    QString simples;
};

// The professional of a list's current row (its numero, cnpj_assoc and the
// company's id_prest, r_social, empresa_do_grupo and simples), named as the
// box shows the name.
Professional professionalOf(const ClientDataSet &list, const QString &nome);

// Opens a dataset on a statement, with its values.
void openOn(ClientDataSet *ds, const Statement &st);

// The columns every production save takes from the professional and the
// company: id_nome, nome, socio_zub, cnpj_zub, r_social_zub, id_prest_zub and
// opta_simples.
void putProfessional(QVariantMap &values, const Professional &p);
// And from the payer and the entry's author: id_prestador_pagador,
// nom_prestador_pagador_zub, zub_user and zub_dt_lanc.
void putPayerAndAuthor(QVariantMap &values, const QVariant &payerId, const QString &payerName, const QString &user,
                       const QDateTime &now);

// A text as a save binds it: never NULL (a null text is the empty text).
QString textValue(const QString &s);
// The entry time as the saves store it, in whole seconds.
QDateTime entryTime(const QDateTime &now);

// A number read from the database as a save writes it: the integer, or NULL.
QVariant integerValue(const QVariant &v);
// A number read from the database as a text column stores it ("19"); empty when null.
QString numberText(const QVariant &v);

// ---------------------------------------------------------------- the delete

// Deletes the production row the grid shows, by its key.
QString deleteSql(); // binds :numero

// What the delete says when the row was no longer there (0 rows affected).
QString rowAlreadyGoneMessage(const QVariant &numero);
// The question's title and buttons, and the failure message.
QString deleteTitle();         // "Deletando procedimento !"
QString deleteYes();           // "SIM"
QString deleteCancel();        // "Cancelar"
QString deleteFailedMessage(); // "Procedimento não Deletado.... tente novamente."

} // namespace zub::fees
