#include "registry/price_table.h"

#include <QSqlQuery>

#include "core/base/prompts.h"
#include "core/data/checkedwrite.h"
#include "core/data/connection.h"
#include "core/data/dataset.h"
#include "core/data/query.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "registry/registry_data.h"
#include "registry/registry_sql.h"

namespace zub::price_table {

const QString kListSql = QString::fromLatin1(registry_sql::kTabelaDoMes);

const QString kDeleteMonthSql = QString::fromLatin1(registry_sql::kApagaMes);

QString monthText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM")); }

void selectMonth(ClientDataSet *ds, const QDate &day)
{
    ds->setParam(QStringLiteral("inicio"), firstOfMonth(day));
    ds->setParam(QStringLiteral("fim"), firstOfNextMonth(day));
}

int sourceRows(Query *q, const QDate &source)
{
    QSqlQuery r = q->read(countSourceSql(), {{"origem_inicio", firstOfMonth(source)},
                                             {"origem_fim", firstOfNextMonth(source)}});
    return r.next() ? r.value(0).toInt() : 0;
}

bool monthHasTable(Query *q, const QDate &month)
{
    QSqlQuery r = q->read(QString::fromLatin1(registry_sql::kMesTemTabela),
                          {{"inicio", firstOfMonth(month)}, {"fim", firstOfNextMonth(month)}});
    return r.next();
}

QString countSourceSql() { return QString::fromLatin1(registry_sql::kContaLinhasDaCopia); }

QString copySql(bool withCreator)
{
    return QString::fromLatin1(withCreator ? registry_sql::kCopiaMesComCriador : registry_sql::kCopiaMes);
}

int copyMonth(Query *q, CopyMode mode, const QDate &source, const QDate &target, const QString &creator,
              WriteOutcome *outcome)
{
    QVariantMap params = {
        {"origem_inicio", firstOfMonth(source)}, {"origem_fim", firstOfNextMonth(source)}, {"comp_nova", target}};
    if (mode != CopyMode::Create)
        params.insert("criador", creator);
    QVariantMap month{{"inicio", firstOfMonth(target)}, {"fim", firstOfNextMonth(target)}};
    // The copies get keys after the table's last one: after a lost answer to
    // the commit, the month holds them all (and, replaced, nothing older) only
    // when the copy is stored.
    QSqlQuery last = q->read(QString::fromLatin1(registry_sql::kUltimoProcedimento));
    month.insert("ultimo", last.next() ? last.value(0) : QVariant(0));
    int copied = 0;
    const WriteOutcome o = runCheckedUnit(
        q->connection(),
        [&] {
            // The month is replaced whole or not at all.
            if (mode == CopyMode::Replace)
                q->run(kDeleteMonthSql, month);
            copied = q->run(copySql(mode != CopyMode::Create), params);
        },
        [&] {
            QSqlQuery rows = q->read(QString::fromLatin1(registry_sql::kMesAntesEDepois), month);
            return rows.next() && rows.value(0).toInt() == copied &&
                   (mode != CopyMode::Replace || rows.value(1).toInt() == 0);
        },
        QStringLiteral("Abra a tabela da competência %1 e confira-a antes de copiar de novo.").arg(monthText(target)));
    if (outcome)
        *outcome = o;
    return copied;
}

const QString kNoNewestCompetence = QStringLiteral("Não foi possível buscar ultima competencia existente");

QDate newestCompetence()
{
    QDate newest;
    if (!attempt(kNoNewestCompetence, [&] {
            ClientDataSet *lc = registryData().cds_lista_comp;
            lc->close();
            lc->open();
            lc->last();
            if (lc->recNo() >= 0)
                newest = lc->asDate(QStringLiteral("ultima_comp"));
        }))
        return QDate();
    if (!newest.isValid())
        prompts().message(kNoNewestCompetence);
    return newest;
}

} // namespace zub::price_table
