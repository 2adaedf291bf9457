/*
 * Implements the price-table helpers around the `procedimentos` rows of a month. Each month goes
 * to SQL as a half-open pair of dates: the first day of the month and the first day of the next
 * month. Because of this, any day of the month selects the whole month. copyMonth does its work
 * inside runCheckedUnit. A second step reads the target month again when the answer to the commit
 * is lost, and the outcome is reported in CopyResult. newestCompetence reopens the shared
 * competence list to find the latest month that has a table.
 */
#include "registry/price_table.h"

#include <QSqlQuery>

#include "core/base/prompts.h"
#include "core/data/checkedwrite.h"
#include "core/data/connection.h"
#include "core/data/dataset.h"
#include "core/data/query.h"
#include "core/data/unitlock.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "registry/registry_data.h"
#include "registry/registry_sql.h"

namespace zub::price_table {

const QString kListSql = QString::fromLatin1(registry_sql::kTabelaDoMes);

const QString kDeleteMonthSql = QString::fromLatin1(registry_sql::kApagaMes);

// Every day of a month gives the same text. For example, the 1st and the 31st of one month both
// give that month's yyyy-MM.
QString monthText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM")); }

void selectMonth(ClientDataSet *ds, const QDate &day)
{
    // The pair is half-open: inicio is the first day of the month, and fim is the first day of the
    // following month.
    ds->setParam(QStringLiteral("inicio"), firstOfMonth(day));
    ds->setParam(QStringLiteral("fim"), firstOfNextMonth(day));
}

int sourceRows(Query *q, const QDate &source)
{
    QSqlQuery r = q->read(countSourceSql(), {{"origem_inicio", firstOfMonth(source)},
                                             {"origem_fim", firstOfNextMonth(source)}});
    // When no row is read, the result is 0, which the screen treats as nothing to copy.
    return r.next() ? r.value(0).toInt() : 0;
}

bool monthHasTable(Query *q, const QDate &month)
{
    QSqlQuery r = q->read(QString::fromLatin1(registry_sql::kMesTemTabela),
                          {{"inicio", firstOfMonth(month)}, {"fim", firstOfNextMonth(month)}});
    // Any row that comes back counts as a table for the month.
    return r.next();
}

QString countSourceSql() { return QString::fromLatin1(registry_sql::kContaLinhasDaCopia); }

QString copySql(bool withCreator)
{
    return QString::fromLatin1(withCreator ? registry_sql::kCopiaMesComCriador : registry_sql::kCopiaMes);
}

// There is one lock key per target month, so copies into different months never wait for each
// other.
QString copyLockKey(const QDate &target) { return QStringLiteral("tabela/") + monthText(target); }

CopyResult copyMonth(Query *q, CopyMode mode, const QDate &source, const QDate &target, const QString &creator)
{
    QVariantMap params = {
        {"origem_inicio", firstOfMonth(source)}, {"origem_fim", firstOfNextMonth(source)}, {"comp_nova", target}};
    // A first creation leaves criador at the table's default, so the login is bound only for
    // Replace and Include.
    if (mode != CopyMode::Create)
        params.insert("criador", creator);
    const QVariantMap month{{"inicio", firstOfMonth(target)}, {"fim", firstOfNextMonth(target)}};
    CopyResult result;
    // What the last run of the unit wrote: its rows' keys (one insert takes
    // consecutive keys) and, replacing, the last key of the rows it deleted.
    QVariant first;
    // A value of 0 means no rows were deleted, which is the case for Create and Include.
    QVariant before = 0;
    const WriteOutcome o = runCheckedUnit(
        q->connection(),
        [&] {
            // Each run of the body starts from a clean result, so nothing from an earlier run can
            // leak into what is checked.
            result = CopyResult();
            first = QVariant();
            before = 0;
            // Two offices copying into one month take turns, and a first
            // creation sees a table the other stored meanwhile.
            lockForUnit(q->connection(), copyLockKey(target),
                        QStringLiteral("A tabela da competência %1 está sendo copiada em outro computador. Copie-a "
                                       "de novo quando a cópia terminar.")
                            .arg(monthText(target)));
            // The month is looked at again under the lock. A table found now sets monthTaken and
            // returns before anything is written.
            if (mode == CopyMode::Create && monthHasTable(q, target)) {
                result.monthTaken = true;
                return;
            }
            // The month is replaced whole or not at all.
            if (mode == CopyMode::Replace) {
                QSqlQuery last = q->read(QString::fromLatin1(registry_sql::kUltimoDoMes), month);
                // An empty month gives 0 as the last deleted key.
                before = last.next() ? last.value(0) : QVariant(0);
                q->run(kDeleteMonthSql, month);
            }
            // The number of rows inserted is returned. Because one insert takes consecutive keys,
            // the first key follows from lastInsertId.
            result.copied = q->run(copySql(mode != CopyMode::Create), params);
            if (result.copied > 0)
                first = q->lastInsertId();
        },
        [&] {
            QVariantMap after = month;
            // No row copied: a range of no key.
            after.insert("primeiro", result.copied > 0 ? first : QVariant(1));
            // Example: a first key of 101 with 5 rows copied gives primeiro 101 and ultimo 105.
            // With no rows copied, primeiro 1 and ultimo 0 make an empty range.
            after.insert("ultimo", result.copied > 0 ? first.toLongLong() + result.copied - 1 : 0);
            after.insert("comp_nova", target);
            after.insert("antes", before);
            QSqlQuery rows = q->read(QString::fromLatin1(registry_sql::kMesDepoisDaCopia), after);
            // The check passes only when the first column equals the number of rows copied and,
            // for Replace, the second column is 0.
            return rows.next() && rows.value(0).toInt() == result.copied &&
                   (mode != CopyMode::Replace || rows.value(1).toInt() == 0);
        },
        QStringLiteral("Abra a tabela da competência %1 e confira-a antes de copiar de novo.").arg(monthText(target)));
    // A copy that wrote nothing had nothing a lost answer could lose.
    result.outcome = result.copied == 0 && mode != CopyMode::Replace ? WriteOutcome::Stored : o;
    // A Create or Include that copied no rows reports Stored whatever the unit returned. A Replace
    // keeps the unit's outcome, because its delete may have written.
    return result;
}

// The same text is used when the read fails and when it finds no month.
const QString kNoNewestCompetence = QStringLiteral("Não foi possível buscar ultima competencia existente");

QDate newestCompetence()
{
    QDate newest;
    if (!attempt(kNoNewestCompetence, [&] {
            // The list is reopened so that months copied since the last opening are included.
            ClientDataSet *lc = registryData().cds_lista_comp;
            lc->close();
            lc->open();
            lc->last();
            // A recNo below 0 means the list is empty, and newest then stays invalid.
            if (lc->recNo() >= 0)
                newest = lc->asDate(QStringLiteral("ultima_comp"));
        }))
        return QDate();
    // The read worked but found no usable month, so the user is told here. After a failed read,
    // attempt has already told them.
    if (!newest.isValid())
        prompts().message(kNoNewestCompetence);
    return newest;
}

} // namespace zub::price_table
