#pragma once
// The price tables of procedures, one set of rows of `procedimentos` per
// competence month: the month texts the screens select by, the listing, and the
// copy of one month's table into another month.
#include <QDate>
#include <QString>

namespace zub {
class Query;
}

namespace zub::price_table {

// "yyyy-MM" of a date: the competence month it belongs to.
QString monthText(const QDate &d);
// "yyyy-MM-%": the pattern that selects every row of that month with `comp like`.
QString monthPattern(const QDate &d);
// The first day of the month after the month of d (December → January of the next year).
QDate firstOfNextMonth(const QDate &d);

// A month's table as the screens list it: rows of the month (parameter :comp, a
// monthPattern) with a specialty, ordered by specialty and name.
extern const QString kListSql;

// The rows of a month (:origem, a monthPattern) that a copy takes: those with a
// specialty whose name begins neither with "dif" nor with "complemento".
QString countSourceSql();

// The insert-select that copies the source rows of :origem into new rows dated
// :comp_nova. The first creation of a month leaves criador, conteudo and
// valor_sus at the table's defaults; replacing or adding to a month that already
// has rows also writes the acting user's login (:criador) and the source rows'
// conteudo and valor_sus.
QString copySql(bool withCreator);

// Deletes every row of a month (:mes, a monthPattern).
extern const QString kDeleteMonthSql;

enum class CopyMode {
    Create,  // the target month has no table yet
    Replace, // the target month's rows are deleted and the source copied in their place
    Include, // the source rows are added to the target month's rows
};

// The newest competence month that has a table (cds_lista_comp reopened and read
// at its last row); an invalid date when there is none or it cannot be read.
QDate newestCompetence();
// The message shown when newestCompetence finds nothing.
extern const QString kNoNewestCompetence;

// Copies the table of the month of `source` into new rows dated `target`,
// through q (its SQL is replaced and restored afterwards). Replace deletes the
// target month and copies in one transaction: when either step fails, the target
// month is left as it was. Returns the number of rows copied; throws DbError.
int copyMonth(Query *q, CopyMode mode, const QDate &source, const QDate &target, const QString &creator);

} // namespace zub::price_table
