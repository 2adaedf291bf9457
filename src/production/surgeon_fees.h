#pragma once
// The arithmetic of the surgeon and ambulatory entry form and every figure its
// save stores, free of widgets.
//
// The form keeps its figures as texts: each result is written in the general
// format and read back from that text for the next step, and the save stores
// those texts (bound as numbers read in the C locale, an empty amount as 0).
// The rules that changed over time are chosen by the calendar day of the work
// date: the group companies' fixed fee from 01/06/2016, the payer's ISS rate
// from 01/01/2020 and the table amounts as the professional's and the
// anesthetist's parts from 01/04/2020.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zub {
struct FieldDef;
}

namespace zub::surgeon_fees {

// ---------------------------------------------------------------- the rows

// A row's quantity as a field: a whole number the size of an int. The form
// checks typed quantities against it, and the rows are priced by it.
const FieldDef &quantityField();
// Whether a quantity text is a whole number that field takes (digits with an
// optional sign, blanks around them allowed).
bool isWholeQuantity(const QString &text);
// The quantity a row computes with: its whole number, or 0 when the text is not one.
double quantityValue(const QString &text);
// The number a figure text stands for; an empty or unreadable text counts as 0.
double figure(const QString &text);

// One procedure row as the form shows it: the quantity typed and the current
// procedure's values (texts as the row's data texts show them; the table's
// per-procedure amounts as numbers).
struct RowInput {
    QString quantity = QStringLiteral("0");
    QString unitGross;  // valorbruto
    QString unitBilled; // valor_faturado: valorbruto less the table's retention
    QString weight = QStringLiteral("100");
    QString discount;   // desconto, the professional's discount per unit
    double profTable = 0;  // v_prof_tab
    double anestTable = 0; // v_anest_tab
};

// The four figures of a row.
struct RowFigures {
    QString billedTotal = QStringLiteral("0"); // quantity × billed unit value × weight / 100
    QString grossTotal = QStringLiteral("0");  // quantity × gross unit value × weight / 100
    QString prof = QStringLiteral("0");        // v_prof_tab rounded to cents × quantity
    QString anest = QStringLiteral("0");       // v_anest_tab rounded to cents × quantity
};
RowFigures rowFigures(const RowInput &row);

// The form's totals; the save calls them F, U, G and D.
struct Totals {
    QString billed = QStringLiteral("0");    // F: sum of the billed totals
    QString unitGross = QStringLiteral("0"); // U: sum of every row's gross unit value, whatever its quantity
    QString gross = QStringLiteral("0");     // G: sum of the gross totals
    QString discounts = QStringLiteral("0"); // D: sum of discount × quantity
    QString prof = QStringLiteral("0");      // sum of the rows' table amounts for the professional
    QString anest = QStringLiteral("0");     // and for the anesthetist
};
// rows and figures go in row order, one entry per row.
Totals totals(const QList<RowInput> &rows, const QList<RowFigures> &figures);

// ---------------------------------------------------------------- the save

// The work date as the production rows and the shared work texts write it:
// year-month-day without leading zeros ("2020-1-5").
QString workDateText(const QDate &d);
// Sets the surgeon form's shared work date and its texts (dt_exec, mes_trab,
// ano_trab) from a date of its picker.
void setSurgeonWorkDate(const QDate &d);

// The fee split of an entry. t is the firm's fee percent, a the anesthetist's
// percent of the entry, fa and fp the fee on the anesthetist's and on the
// professional's share, fee = fa + fp.
struct FeeSplit {
    QString t, a, fa, anest, fp, prof, fee;
};

struct EntryInput {
    QDate workDate;
    Totals totals;           // as the form shows them
    QString quantity1;       // row 1's quantity as typed
    QVariant pAnest1;        // row 1's procedure's p_anest (null: none)
    QVariant retention1;     // row 1's procedure's ret_tavolu (null: none)
    QStringList procedures;  // the texts of the eleven procedure boxes, in row order
    QString place;           // loc_local of the place chosen
    QString observation;
    bool notBilled = false;  // "NAO FATURADO PELA QK NO TAVOLU"

    // The professional and the company the professional works through.
    QVariant profNumber;
    QString profName;
    QVariant desco;          // the professional's fee percent
    QString socio;           // 'n': not a partner
    QString cnpjAssoc;
    QVariant companyId;
    QString companyName;
    QString groupCompany;    // the company's empresa_do_grupo
    QVariant txAteMedico;
    QString simples;

    // The payer.
    QVariant payerId;
    QString payerName;
    QVariant payerIss;       // ret_iss_como_tomador

    QString user;            // the acting login
    QDateTime now;
};

FeeSplit feeSplit(const EntryInput &in);

// How a column's text reaches the database.
enum class ColumnKind { Text, Amount, Integer, Date, DateTime };

struct Column {
    const char *name;
    ColumnKind kind;
};

// The columns of zubernacolo that a save writes, in the order of the insert.
const QList<Column> &entryColumns();

// The texts of one production row, one per entry column.
struct EntryRow {
    QStringList texts;

    QString text(const QString &column) const;
    // The values to bind, by column name: texts as texts, amounts as numbers read
    // in the C locale (an empty amount is 0), integers as integers (an empty one
    // is NULL), the work date as a date and the entry time as a date and time.
    // Throws std::invalid_argument naming the column when a text does not read.
    QVariantMap boundValues() const;
};

EntryRow entryRow(const EntryInput &in);

// The insert of a production row, with one named parameter per entry column.
QString insertSql();

} // namespace zub::surgeon_fees
