#pragma once
// The arithmetic of the anesthetists' entry form, its listings and its save,
// free of widgets.
//
// An anesthetist's entry is usually a number of anesthesia daily rates at a net
// value each. The calculator turns them into the net total, the gross billed
// and the professional's value; the divider splits a month's net by a count;
// the two searches list a payer's anesthesia rows of a month and their totals,
// with statements that changed over time (on 01/06/2016 and 01/09/2018); the
// save writes one production row.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "production/fee_common.h"

namespace zub::anest_fees {

using fees::Figure;
using fees::Statement;
using zub::TypedInput;

// The procedure box: the daily-rate item first, then the other fixed items.
QString dailyRateItem(); // "DIARIA ANESTESIA"
const QStringList &procedureItems();

// The current row of the professional list: the professional and the company
// whose CNPJ is the professional's cnpj_assoc (all null when there is none),
// with the professional's fee percent and the company's tx_ate_medico.
struct Professional : fees::Professional {
    QVariant desco;
    QVariant txAteMedico;
};

// ---------------------------------------------------------------- calculator

// The fee percent text the calculator uses: "13.000" for a company of the
// group from 01/06/2016, otherwise the professional's desco.
QString calculatorFee(const QDate &workDate, const Professional &p);
// The fee percent text the save stores: "13.000" for a company of the group
// from 01/06/2016, otherwise "14.700".
QString savedFee(const QDate &workDate, const Professional &p);

struct CalcInput {
    QString dailyValue; // ed_valor_diaria_anest
    QString days;       // ed_dias_totais_anest
    QDate workDate;     // dtp_prod_anest
    Professional prof;
};

struct Calculation {
    QString problem; // why nothing could be computed; empty when computed
    Figure total;    // ed_total_liq: daily value × days, "##.##"
    Figure gross;    // ed_bruto_anest: total / 0.725, "##.##"
    QString fee;     // the fee text used (the shared tx_zelpa)
    Figure prof;     // ed_v_prof: total grossed up by the company's tx_ate_medico
                     // and reduced by the fee, "##.##"
};

Calculation calculate(const CalcInput &in);

// ---------------------------------------------------------------- divider

struct Division {
    QString problem; // the count is not a number, or is 0
    Figure perDay;   // ed_por_dia, "0.00"
};

// The month's net (liquido_anest, a FORMAT() text; empty when there are no
// totals) divided by the count typed in "quant:".
Division divide(const QString &monthNet, const QString &count);

// ---------------------------------------------------------------- sums

// One row of the detail list: its diarias_anest and v_prof_liquido (numbers,
// or FORMAT() texts; null when the row has none).
struct DetailRow {
    QVariant days;
    QVariant net;
};

struct DaySums {
    // lb_s_liq_anest and lb_diarias ("##.##"); nullopt for an empty list,
    // which leaves the labels as they were.
    std::optional<Figure> net;
    std::optional<Figure> days;
    Figure perDay; // lb_v_p_diaria: net / days "##.##", "0.00" without days
};

// The sums of the detail list: the days of the rows that have them, the net of
// every row to the cent as the list shows it (a null net counts as nothing),
// and the net per day.
DaySums soma_dia_anest(const QList<DetailRow> &rows);

// ---------------------------------------------------------------- searches

enum class Listing {
    ProfessionalRows,   // "Busca dados": one professional's rows (cds_s_anest)
    ProfessionalTotals, // "Busca dados": the month totals (cds_zub_anest)
    DailyRateRows,      // "Busca diarias…": every daily-rate row (cds_s_anest)
    DailyRateTotals,    // "Busca diarias…": the month totals (cds_zub_anest)
};

// One era of a listing: the work dates it serves (inclusive; a null date is
// open) and its statement. The statements bind, of these, the ones they name:
//   :pagador                   the payer's id_prest as text
//   :inicio, :fim              the work month: data >= :inicio and data < :fim
//   :nome                      the chosen professional's name, found anywhere
//   :local1, :local2           the two places, exactly
//   :local1_parte, :local2_parte the two places, found anywhere
struct Era {
    Listing listing;
    QDate from;
    QDate to;
    QString sql;
};

// Every era of the four listings, in one table.
const QList<Era> &eras();
// The era of a listing that serves a work date.
const Era &eraOf(Listing listing, const QDate &workDate);

struct SearchInput {
    QDate workDate;
    QVariant payerId;
    QString name;   // the text of the professional box
    QString place1; // the texts of the two place boxes
    QString place2;
};

// The statement of a listing for a search, with exactly the values it names.
Statement statement(Listing listing, const SearchInput &in);

// "Busca diarias…" needs both places; the message when one is missing.
QString dailyRateSearchProblem(const QString &place1, const QString &place2);

// ---------------------------------------------------------------- save

struct SaveInput {
    Professional prof;
    QDate workDate;
    QDate today;
    QVariant payerId;   // null: no payer chosen
    QString payerName;
    QString place;      // the first place box
    QString procedure;  // the text of the procedure box
    QString observation;
    QString dailyValue; // the calculator's inputs, as typed
    QString days;
    QString vProf;      // ed_v_prof as shown (the calculator's or the user's)
    QString user;
    QDateTime now;
};

// The first reason to refuse the save, in the order the form checks them;
// empty when the row may be stored.
QString saveProblem(const SaveInput &in);
// Of those, the choices the form checks first: the professional, a work date
// other than today, the payer and the place.
QString registerProblem(const SaveInput &in);
// The days as typed for a procedure: a number, and for "DIARIA ANESTESIA" a
// whole number above 0.
TypedInput daysInput(const QString &procedure, const QString &days);

// The daily rates the row stores: the days for "DIARIA ANESTESIA", 0 for any
// other item.
double savedDays(const SaveInput &in);

// The columns of zubernacolo the save writes, in the order of the insert.
const QStringList &saveColumns();
// The insert, with one named parameter per column.
QString insertSql();
// The values to bind, by column. Call only when saveProblem is empty.
QVariantMap saveValues(const SaveInput &in);

// Messages.
QString saveFailedMessage();   // "Zubernacolo do ANESTESISTA não gravado(a) - Favor refazer novamente !"
QString deleteQuestion(const QVariant &numero, const QString &nome);

} // namespace zub::anest_fees
