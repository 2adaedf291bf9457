#include "registry/price_table.h"
#include "core/data/dataset.h"
#include "core/data/dberror.h"
#include "core/data/u_dm.h"
#include "registry/registry_data.h"
#include "registry/registry_sql.h"

#include <QSqlQuery>
#include <QStringList>

#include "core/data/checkedwrite.h"
#include "core/data/connection.h"
#include "core/data/query.h"

namespace zub::price_table {

namespace {

// Columns that every copy carries unchanged from the source row.
const QStringList &copiedColumns()
{
    static const QStringList cols = {
        "nomeprocedimento", "valorbruto", "valorliquido", "v_prof_tab",    "v_anest_tab", "desconto",
        "tipo",             "especialidade", "especialidade2", "descricao", "codigo",      "cid",
        "diagnostico",      "tipo_req",   "apac_tipo",     "apac_motsaida", "v_compl",     "p_anest",
        "v_cim",            "gr_anest",   "ret_tavolu",    "local_zub",     "programa",    "serv",
        "`class`",          "qmax",
    };
    return cols;
}

const QString kSourceRows = QString::fromLatin1(registry_sql::kLinhasDaCopia);

} // namespace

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

QString countSourceSql() { return QStringLiteral("select count(*)") + kSourceRows; }

QString copySql(bool withCreator)
{
    QStringList target = copiedColumns();
    QStringList source = copiedColumns();
    target << "comp";
    source << ":comp_nova";
    if (withCreator) {
        target << "criador" << "conteudo" << "valor_sus";
        source << ":criador" << "conteudo" << "valor_sus";
    }
    return QStringLiteral("insert into procedimentos (") + target.join(u',') + QStringLiteral(") select ") +
           source.join(u',') + kSourceRows;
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
    try {
        ClientDataSet *lc = registryData().cds_lista_comp;
        lc->close();
        lc->open();
        lc->last();
        return lc->recNo() >= 0 ? lc->asDate(QStringLiteral("ultima_comp")) : QDate();
    } catch (const DbError &) {
        return QDate();
    }
}

} // namespace zub::price_table
