#pragma once
// The statements and rules of the production and earnings queries and of the
// professional lists, free of widgets: which rows a search selects, the net
// deposit by the rule of each row's work date, the delete window by the
// user's level, and the sums the screens show under their grids.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "production/fee_common.h"

namespace zub::production_queries {

using fees::Statement;

// ---------------------------------------------------------------- production

// The choices of a production search, as its boxes show them.
struct ProductionSearch {
    QDate date;
    bool exactDay = false;         // "Data Exata": the day of date only
    bool everyProfessional = false; // "Todos os medicos do mes"
    QString professional;          // the professional box's text
    QVariant payerId;              // null: no payer chosen
    QString procedure;
    QString specialty;
    QString place1, place2;        // empty: only rows with an empty place
};

// The month of the search as its label shows it: "novembro/2020".
QString monthTitle(const QDate &d);

// The sums of the search, one row (none when nothing matched), and its rows.
Statement productionSums(const ProductionSearch &s);
Statement productionRows(const ProductionSearch &s);

// The days within which a user of this level may still delete a row.
int deleteWindowDays(int level);
// Whether a row of this work date may be deleted now by a user of this level:
// its date is later than now less the window.
bool deletionAllowed(const QDate &data, const QDateTime &now, int level);
// The delete of one row, which deletes nothing when the row has left the
// window meanwhile.
Statement deleteWithinWindow(const QVariant &numero, const QDateTime &now, int level);

QString deleteQuestion(const QVariant &numero); // "Tem certeza de realizar a exclusão do procedimento N ?"
QString deleteRefusedMessage();                 // "Deleção não permitida"
QString deleteFailedMessage();                  // "Não é possível este comando !"

// ---------------------------------------------------------------- earnings

struct CompanyEarnings {
    QDate from, to;           // deposit dates, both included
    bool groupOnly = true;    // "Empresas associadas"
    bool everyPayer = false;  // "Todos os pagadores"
    QVariant payerId;
};
Statement earningsByCompany(const CompanyEarnings &in);

struct ProfessionalEarnings {
    QDate from, to;
    QVariant professional; // numero
    QString placePrefix;   // "Filtro de Local": places that start with it
};
Statement earningsOfProfessional(const ProfessionalEarnings &in);

struct CompanyProfessionals {
    QDate from, to;
    QVariant companyId;
    bool byValue = false; // "Ordernar por valor": by the net deposit, lowest first
};
Statement earningsOfCompanyProfessionals(const CompanyProfessionals &in);

// The sum of a column of FORMAT() texts (or numbers); empty texts count 0.
// The texts add to the cent, however many there are.
double formattedSum(const QList<QVariant> &values);

// ---------------------------------------------------------------- lists

Statement professionalsOfCompany(const QString &cnpj);
Statement professionalsOfSpecialty(const QString &specialty, bool active);
Statement clinicalStaff(const QDate &month, const QVariant &payerId);
Statement ethicsCommittee(const QVariant &payerId);
// Who joined the payer's staff in the month of `current` since the month of
// `earlier`, and who left it.
Statement staffJoined(const QVariant &payerId, const QDate &earlier, const QDate &current);
Statement staffLeft(const QVariant &payerId, const QDate &earlier, const QDate &current);

} // namespace zub::production_queries
