// The statements the statement check judges in zubbench: those the program
// sent while the bench measured it (the pages' first showings, the production
// screens' searches, the deposit run through its screen, the production
// form's list), the deposit run through the run's own transaction in every era,
// regime, payer kind, fee mode and request-date option (recorded, rolled
// back), the stored statements of every dataset, and every whole statement of
// the statements files that none of those ran, with values of its columns'
// types from the month measured.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

#include "bench.h"
#include "core/base/prompts.h"
#include "core/data/connection.h"
#include "core/data/dataset.h"
#include "core/data/dberror.h"
#include "core/data/query.h"
#include "core/data/sqlparams.h"
#include "core/data/u_dm.h"
#include "core/kit/longrun.h"
#include "payout/deposit_run.h"
#include "registry/price_table.h"
#include "statement_check.h"

namespace bench {

namespace {

// The whole statements of the groups' statements files, by name: every
// constant that holds a statement of its own (pieces that builders join, and
// texts with places to fill, are left to the recorded runs).
std::vector<std::pair<QString, QString>> statementsFiles()
{
    std::vector<std::pair<QString, QString>> out;
    const QDir src(QStringLiteral(ZUB_SOURCE_DIR "/src"));
    static const QRegularExpression constant(
        QStringLiteral("inline\\s+constexpr\\s+const\\s+char\\s*\\*\\s*(\\w+)\\s*=\\s*((?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+);"));
    static const QRegularExpression piece(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression whole(QStringLiteral("^\\s*(select|insert|update|delete|with)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const QString &group : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(src.filePath(group));
        for (const QString &file : dir.entryList({QStringLiteral("*_sql.h")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto it = constant.globalMatch(text); it.hasNext();) {
                const auto m = it.next();
                QString sql;
                for (auto p = piece.globalMatch(m.captured(2)); p.hasNext();) {
                    const QString lit = p.next().captured(1);
                    for (qsizetype i = 0; i < lit.size(); ++i) {
                        if (lit[i] == u'\\' && i + 1 < lit.size()) {
                            const QChar c = lit[++i];
                            sql += c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c;
                        } else {
                            sql += lit[i];
                        }
                    }
                }
                static const QRegularExpression toFill(QStringLiteral("%\\d"));
                if (whole.match(sql).hasMatch() && !toFill.match(sql).hasMatch())
                    out.emplace_back(file + QStringLiteral(" ") + m.captured(1), sql);
            }
        }
    }
    return out;
}

// The stored statements, with values of their columns' types from the month
// measured: every dataset's, the price tables', and the statements files'
// that no recorded run sent.
std::vector<Context::Analysed> storedStatements(Context &cx, const QSet<QString> &sent, QStringList &notAnalysed)
{
    zub::AppSettings settings;
    settings.loginDb = cx.opt.db;
    zub::Tdm dm(settings);
    const TypedValues typed(cx.db, cx.picks.first, cx.picks.professional);
    std::vector<std::pair<QString, QString>> stored;
    QSet<zub::Query *> seen;
    for (zub::ClientDataSet *ds : everyDataSet(dm)) {
        const QString name = ds->objectName();
        if (!ds->query() || seen.contains(ds->query()) || ds->query()->sql().trimmed().isEmpty())
            continue;
        seen.insert(ds->query());
        stored.emplace_back(name + QStringLiteral(" (") + ds->query()->objectName() + u')', ds->query()->sql());
    }
    stored.emplace_back(QStringLiteral("price table listing"), zub::price_table::kListSql);
    stored.emplace_back(QStringLiteral("price table copy source"), zub::price_table::countSourceSql());
    const auto files = statementsFiles();
    stored.insert(stored.end(), files.begin(), files.end());

    std::vector<Context::Analysed> out;
    QSet<QString> done;
    for (const auto &[label, sql] : stored) {
        const zub::ParsedSql ps = zub::parseNamedParams(sql);
        if (sent.contains(ps.sql.simplified()) || done.contains(ps.sql.simplified()))
            continue;
        // A statement without values reads what it reads whatever the month:
        // a whole list, or the head of one that its builder completes.
        if (ps.names.isEmpty())
            continue;
        done.insert(ps.sql.simplified());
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
            notAnalysed << QStringLiteral("%1: %2").arg(label, unbound.join(QStringLiteral("; ")));
            continue;
        }
        out.push_back({label, ps.sql, values, {}, true});
    }
    return out;
}

// The statements the deposit run builds differ by the work date's eras and
// fee regime, the payer (19 and 114, 264, one that requires individual
// launch, any other), the contract's fee mode and the request-date filter:
// runs of each, through the run's own transaction, are recorded and rolled
// back.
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
            // The run's writes and lists, in a unit of the bench's own that is
            // rolled back (the screen's run around them adds its access-log row,
            // which the deposit screen's row sends).
            StatementRecorder recorder(&dm);
            try {
                zub::Transaction unit(dm.my_conexao_med);
                zub::LongRunScope scope{zub::LongRunView{}};
                QStringList notices;
                zub::depositTransaction(p, scope, notices);
            } catch (const zub::DbError &e) {
                throw zub::DbError(QStringLiteral("the deposit run of payer %1 for %2 did not run: %3")
                                       .arg(payer, date.toString(Qt::ISODate), e.text()));
            }
            ++runs;
            const QDate month(date.year(), date.month(), 1);
            for (const Statement &s : recorder.statements)
                out.push_back({QStringLiteral("deposit run (payer %1, %2, screen pn_gera_depositos)")
                                   .arg(payer, date.toString(QStringLiteral("dd/MM/yyyy"))),
                               s.sql, s.values, Asked::period(QStringLiteral("data"), month, month.addMonths(1))});
        }
    zub::dm = nullptr;
    zub::setPrompts(nullptr);
    std::printf("  (%d deposit runs recorded and rolled back)\n", runs);
    return out;
}

} // namespace

QStringList checkStatements(Context &cx, bool everything)
{
    std::printf(everything ? "\nThe statement check: ANALYZE of every statement the bench saw the program send, and "
                             "of the stored statements none of its runs sent (writes rolled back):\n"
                           : "\nThe statement check: ANALYZE of every statement the rows measured saw the program "
                             "send (writes rolled back):\n");
    std::vector<Context::Analysed> all = cx.toAnalyse;
    QStringList notAnalysed;
    if (everything) {
        const std::vector<Context::Analysed> runs = depositRunStatements(cx);
        all.insert(all.end(), runs.begin(), runs.end());
        QSet<QString> sent;
        for (const Context::Analysed &s : all)
            sent.insert(s.sql.simplified());
        const std::vector<Context::Analysed> stored = storedStatements(cx, sent, notAnalysed);
        all.insert(all.end(), stored.begin(), stored.end());
    }
    StatementCheck check(cx.db);
    for (const Context::Analysed &s : all)
        check.add(s.label, s.sql, s.values, s.asked, s.typed);
    for (const QString &n : notAnalysed)
        std::printf("  not analysed: %s\n", qPrintable(n));
    return check.judge();
}

} // namespace bench
