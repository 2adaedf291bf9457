#pragma once
// The price tables of procedures, one set of rows of `procedimentos` per
// competence month: the month texts the screens select by, the listing, and the
// copy of one month's table into another month.
#include <QDate>
#include <QString>

#include "core/base/helpers.h"
#include "core/data/checkedwrite.h"

namespace zub {
class ClientDataSet;
class Query;
}

namespace zub::price_table {

// "yyyy-MM" of a date: the competence month it belongs to.
QString monthText(const QDate &d);
using zub::firstOfMonth;
using zub::firstOfNextMonth;

// A month's table as the screens list it: rows of the month (parameters :inicio
// and :fim, see selectMonth) with a specialty, ordered by specialty and name.
extern const QString kListSql;
// Points a dataset over kListSql at the month of day (any day of it).
void selectMonth(ClientDataSet *ds, const QDate &day);

// The rows of a month (:origem_inicio, :origem_fim) that a copy takes: those
// with a specialty whose name begins neither with "dif" nor with "complemento".
QString countSourceSql();

// The insert-select that copies the source rows of a month into new rows dated
// :comp_nova. The first creation of a month leaves criador, conteudo and
// valor_sus at the table's defaults; replacing or adding to a month that already
// has rows also writes the acting user's login (:criador) and the source rows'
// conteudo and valor_sus.
QString copySql(bool withCreator);

// Deletes every row of a month (:inicio, :fim).
extern const QString kDeleteMonthSql;

enum class CopyMode {
    Create,  // the target month has no table yet
    Replace, // the target month's rows are deleted and the source copied in their place
    Include, // the source rows are added to the target month's rows
};

// The newest competence month that has a table (cds_lista_comp reopened and read
// at its last row). When there is none, or it cannot be read, the user is told
// kNoNewestCompetence (with the server's reason when the read failed) and the
// date is invalid.
QDate newestCompetence();
// How many rows of the month of source a copy would take.
int sourceRows(Query *q, const QDate &source);
// Whether the month of day has a table (a row with a specialty).
bool monthHasTable(Query *q, const QDate &day);
// What newestCompetence tells when it finds nothing.
extern const QString kNoNewestCompetence;

// What a copy did.
struct CopyResult {
    int copied = 0;          // rows copied
    bool monthTaken = false; // a first creation found the month's table stored meanwhile: nothing written
    WriteOutcome outcome = WriteOutcome::Stored;
};

// Copies the table of the month of `source` into new rows dated `target`,
// through q, in one transaction (Replace deletes the target month first): when
// a step fails, the target month is left as it was. The unit holds the named
// lock of the target month, so two offices copying into it take turns, and a
// first creation (Create) looks again under it: a table stored meanwhile
// stops it before it writes. When the answer to the commit is lost, the month
// is read again (checkedwrite.h) for the rows this copy wrote, by the keys
// they got. Throws DbError.
CopyResult copyMonth(Query *q, CopyMode mode, const QDate &source, const QDate &target, const QString &creator);

} // namespace zub::price_table
