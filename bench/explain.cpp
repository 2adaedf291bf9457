// ANALYZE of every month statement: the listings of the data module that
// select a month of production, invoices or price tables (values of their own
// type), and the statements recorded from the program's work (the values it
// bound), writes included, each in a transaction that is rolled back. For each
// table of a month the rows read are set against the rows the statement kept
// and against the month's own rows.
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <cstdio>

#include "bench.h"
#include <algorithm>
#include "core/base/prompts.h"
#include "core/data/connection.h"
#include "core/data/dataset.h"
#include "core/data/dberror.h"
#include "core/data/query.h"
#include "core/data/sqlparams.h"
#include "core/data/u_dm.h"
#include "payout/deposit_run.h"
#include "registry/price_table.h"

namespace bench {

namespace {

// The month column of each table that statements select by month.
QString monthColumn(const QString &table, const QString &sql)
{
    if (table == QLatin1String("zubernacolo"))
        return QStringLiteral("data");
    if (table == QLatin1String("prestador_ret"))
        return QStringLiteral("compet_ret");
    if (table == QLatin1String("procedimentos"))
        return QStringLiteral("comp");
    if (table == QLatin1String("contnotas"))
        for (const char *c : {"dt_trabalhos", "compet_cont", "emissao_cont"})
            if (sql.contains(QLatin1String(c)))
                return QString::fromLatin1(c);
    return QString();
}

// The rows of a table in a month (and, for the withholdings, on the zero date
// that the run also reads).
qint64 monthRows(QSqlDatabase db, const QString &table, const QString &column, const QDate &first)
{
    static QHash<QString, qint64> cache;
    const QString key = table + u'.' + column + u'.' + first.toString(Qt::ISODate);
    if (cache.contains(key))
        return cache.value(key);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select count(*) from `%1` where (`%2` >= ? and `%2` < ?)%3")
                  .arg(table, column,
                       table == QLatin1String("prestador_ret") ? QStringLiteral(" or compet_ret = '0000-00-00'")
                                                               : QString()));
    q.addBindValue(first);
    q.addBindValue(first.addMonths(1));
    const qint64 n = q.exec() && q.next() ? q.value(0).toLongLong() : -1;
    cache.insert(key, n);
    return n;
}

// The month listings that the data module stores (and the price tables'):
// statements over production, invoices or price tables with a month condition.
std::vector<Context::Analysed> monthListings(Context &cx)
{
    zub::AppSettings settings;
    settings.loginDb = cx.opt.db;
    zub::Tdm dm(settings);
    const TypedValues typed(cx.db, cx.picks.first, cx.picks.professional);
    static const QRegularExpression tableRe(QStringLiteral("\\b(zubernacolo|contnotas|procedimentos|prestador_ret)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression monthRe(
        QStringLiteral("\\b(data|dt_trabalhos|compet_cont|emissao_cont|comp|compet_ret)\\s*(>=|between|like)"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<std::pair<QString, QString>> stored;
    QSet<zub::Query *> seen;
    for (zub::ClientDataSet *ds : everyDataSet(dm)) {
        const QString name = ds->objectName();
        if (!ds->query() || seen.contains(ds->query()))
            continue;
        seen.insert(ds->query());
        stored.emplace_back(name + QStringLiteral(" (") + ds->query()->objectName() + u')', ds->query()->sql());
    }
    stored.emplace_back(QStringLiteral("price table listing"), zub::price_table::kListSql);
    stored.emplace_back(QStringLiteral("price table copy source"), zub::price_table::countSourceSql());

    std::vector<Context::Analysed> out;
    for (const auto &[label, sql] : stored) {
        if (!tableRe.match(sql).hasMatch() || !monthRe.match(sql).hasMatch())
            continue;
        const zub::ParsedSql ps = zub::parseNamedParams(sql);
        QVariantList values;
        QStringList unbound;
        for (const QString &n : ps.names) {
            QString why;
            const QVariant v = typed.value(sql, n, &why);
            if (!v.isValid())
                unbound << why;
            values << v;
        }
        if (!unbound.isEmpty()) {
            std::printf("  %s: not analysed, %s\n", qPrintable(label), qPrintable(unbound.join(QStringLiteral("; "))));
            continue;
        }
        out.push_back({label, ps.sql, values, cx.picks.first});
    }
    return out;
}

// The statements the deposit run builds differ by the work date's eras and
// fee regime, the payer (19 and 114, 264, one that requires individual
// launch, any other), the contract's fee mode and the request-date filter:
// runs of each, through the program's own run, are recorded and rolled back.
std::vector<Context::Analysed> depositRunStatements(Context &cx)
{
    zub::AppSettings settings;
    settings.loginDb = cx.opt.db;
    zub::Tdm dm(settings);
    zub::dm = &dm;
    zub::setPrompts(&silentPrompts());
    dm.cds_cad_emp->open();
    QSqlQuery q(cx.db);
    q.exec(QStringLiteral("select id_prest from prestador where pagador = 's' and exige_lanc_ind = 's' and id_prest "
                          "not in (19, 114, 264) order by id_prest limit 1"));
    const QString individual = q.next() ? q.value(0).toString() : QString();
    q.exec(QStringLiteral("select id_prest from prestador where pagador = 's' and coalesce(exige_lanc_ind, '') <> 's' "
                          "and id_prest not in (19, 114, 264) order by id_prest limit 1"));
    const QString ordinary = q.next() ? q.value(0).toString() : QString();
    // A work date in each fee regime and each era of the lists that the data set holds.
    const QList<QDate> dates = {QDate(2016, 3, 10),  QDate(2016, 6, 10), QDate(2019, 1, 10), QDate(2019, 5, 10),
                                QDate(2019, 10, 10), QDate(2020, 3, 10), QDate(2020, 9, 10)};
    std::vector<Context::Analysed> out;
    int runs = 0;
    for (const QDate &date : dates)
        for (const QString &payer : {QStringLiteral("19"), QStringLiteral("264"), individual, ordinary}) {
            if (payer.isEmpty() || !dm.cds_cad_emp->locate(QStringLiteral("id_prest"), payer.toInt()))
                continue;
            zub::DepositParams p;
            p.payer = zub::DepositPayer::fromCurrentRow(dm.cds_cad_emp);
            p.workDate = date;
            q.prepare(QStringLiteral("select loc_zub, count(*) n from zubernacolo where id_prestador_pagador = ? and "
                                     "data >= ? and data < ? group by 1 order by n desc, 1 limit 1"));
            q.addBindValue(payer);
            q.addBindValue(QDate(date.year(), date.month(), 1));
            q.addBindValue(QDate(date.year(), date.month(), 1).addMonths(1));
            p.places = {q.exec() && q.next() ? q.value(0).toString() : QString(), "", "", "", "", "", ""};
            p.modo = date.year() == 2020 && date.month() == 9 && payer == ordinary ? QStringLiteral("t")
                                                                                   : QStringLiteral("p");
            p.login = cx.opt.login.isEmpty() ? QStringLiteral("bench") : cx.opt.login;
            p.depositOption =
                payer == QLatin1String("19") ? zub::DepositDateOption::SomenteSemData : zub::DepositDateOption::Sim;
            p.depositDate = date.addMonths(1);
            if (payer == QLatin1String("264"))
                p.requestDate = zub::kNoRequestDate;
            StatementRecorder recorder(&dm);
            {
                zub::Transaction unit(dm.my_conexao_med); // rolled back
                if (zub::runDepositList(p) != zub::DepositOutcome::Ran)
                    throw zub::DbError(QStringLiteral("the deposit run of payer %1 for %2 did not run: %3")
                                           .arg(payer, date.toString(Qt::ISODate), silentlySaid().join(u' ')));
            }
            ++runs;
            for (const Statement &s : recorder.statements)
                out.push_back({QStringLiteral("deposit run (payer %1, %2)")
                                   .arg(payer, date.toString(QStringLiteral("dd/MM/yyyy"))),
                               s.sql, s.values, QDate(date.year(), date.month(), 1)});
        }
    zub::dm = nullptr;
    zub::setPrompts(nullptr);
    std::printf("  (%d deposit runs recorded and rolled back)\n", runs);
    return out;
}

} // namespace

void explainMonthStatements(Context &cx)
{
    std::printf("\nANALYZE of the month statements (rows read from each table of a month, the rows its conditions "
                "kept, the month's own rows; writes rolled back):\n");
    std::vector<Context::Analysed> all = monthListings(cx);
    all.insert(all.end(), cx.toAnalyse.begin(), cx.toAnalyse.end());
    const std::vector<Context::Analysed> runs = depositRunStatements(cx);
    all.insert(all.end(), runs.begin(), runs.end());
    static const QRegularExpression readsRe(QStringLiteral("^\\s*(select|delete|update|insert\\b.*\\bselect\\b)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    QSet<QString> done;
    int analysed = 0, outside = 0, wasteful = 0, failed = 0;
    for (const Context::Analysed &s : all) {
        if (done.contains(s.sql) || !readsRe.match(s.sql).hasMatch())
            continue;
        done.insert(s.sql);
        ++analysed;
        const Analysis a = analyze(cx.db, withLiterals(cx.db, s.sql, s.values));
        std::printf("  %s, month %s: %s\n", qPrintable(s.label),
                    qPrintable(s.month.toString(QStringLiteral("yyyy-MM"))), qPrintable(s.sql.simplified().left(110)));
        if (!a.error.isEmpty()) {
            ++failed;
            std::printf("      cannot analyse: %s\n", qPrintable(a.error));
            continue;
        }
        QStringList flags;
        for (const Access &x : a.accesses) {
            const QString column = monthColumn(x.table, s.sql);
            if (column.isEmpty())
                continue;
            const qint64 month = monthRows(cx.db, x.table, column, s.month);
            // A table read once per row of the tables before it is judged by
            // what one read takes in.
            const double read = x.perLoop, kept = x.loops > 0 ? x.kept / x.loops : x.kept;
            QString flag;
            if (month >= 0 && read > month * 1.02 + 10) {
                flag = QStringLiteral("  <- READS OUTSIDE ITS MONTH");
                ++outside;
            } else if (month > 0 && read >= 1000 && read >= 0.5 * month && kept < 0.1 * read) {
                flag = QStringLiteral("  <- READS THE MONTH FOR A FEW ROWS");
                ++wasteful;
            }
            const QString loops = x.loops > 1 ? QStringLiteral(" %1 times").arg(x.loops, 0, 'f', 0) : QString();
            std::printf("      %s %s key=%s%s: %.0f rows read, %.0f kept each time; the month has %lld%s%s\n",
                        qPrintable(x.table), qPrintable(x.type),
                        qPrintable(x.key.isEmpty() ? QStringLiteral("-") : x.key), qPrintable(loops), read, kept, month,
                        a.estimated ? " (estimated: ANALYZE cannot run it)" : "", qPrintable(flag));
        }
        if (a.returned >= 0)
            std::printf("      returns %lld rows\n", a.returned);
    }
    std::printf("%d statement(s) analysed: %d read outside their month, %d read their month for a few rows, "
                "%d could not be analysed.\n",
                analysed, outside, wasteful, failed);
}

} // namespace bench
