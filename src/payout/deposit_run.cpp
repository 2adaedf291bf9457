#include "payout/deposit_run.h"

#include <cmath>

#include "core/shell/accesslog.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/unitlock.h"
#include "core/base/numfmt.h"
#include "core/base/prompts.h"
#include "core/kit/attempt.h"
#include "core/data/u_dm.h"
#include "payout/deposit_eras.h"
#include "payout/deposit_lists.h"
#include "payout/deposit_sql.h"
#include "payout/fee_lines.h"
#include "payout/payout_data.h"
#include "payout/payout_rules.h"

namespace zub {

namespace {

namespace sql = deposit_sql;

std::unique_ptr<DepositResult> g_result;
bool g_running = false;

const char *const kBefore2012 = " anterior a 01-09-2012 ";

// The step a failed run was in, for its message.
QString g_failedStep;

// Runs one step of the run; a database error remembers the step it interrupted
// and goes on unchanged.
template <typename F> void inStep(const QString &step, F &&body)
{
    try {
        body();
    } catch (const DbError &) {
        g_failedStep = step;
        throw;
    }
}

void closeResultLists()
{
    for (DepositList which : kDepositLists)
        if (ClientDataSet *ds = DepositResult::list(which))
            ds->close();
}

// The month's companies with production of the payer in the places (and on the
// request date, when asked), one row per company id.
QString monthCompaniesSql(bool request)
{
    return QStringLiteral(
               "select id_prest,r_social,cnpj_prest,empresa_do_grupo,data,r_social_zub,n_banco as n_banco_emp,ag as "
               "ag_emp,cc as cc_emp, opta_simples, sum(v_prof)as s_dep_mais_impostos,(sum(v_prof)-(sum(v_prof)*"
               "imposto_total/100))as soma_para_deposito "
               "from zubernacolo  USE INDEX (pagador_data_loc) left join prestador on "
               "prestador.id_prest=zubernacolo.id_prest_zub where ") +
           sql::month(QStringLiteral("zubernacolo.data")) + sql::payer() + sql::request(request) +
           sql::places(QStringLiteral(" and  (loc_zub= ")) +
           QStringLiteral(" group by prestador.id_prest order by r_social_zub,data");
}

// Professionals of the month whose rows name no registered company.
QString withoutCompanySql(bool request)
{
    return QStringLiteral("select distinct zubernacolo.nome "
                          "from zubernacolo  USE INDEX (pagador_data_loc) left join prestador on "
                          "prestador.id_prest=zubernacolo.id_prest_zub where ") +
           sql::month(QStringLiteral("zubernacolo.data")) + sql::payer() + sql::request(request) +
           sql::places(QStringLiteral(" and  (loc_zub= ")) +
           QStringLiteral(" and prestador.id_prest is null order by zubernacolo.nome");
}

// The withholding percentage of one company of the month.
double withholding(const DepositParams &p, const ClientDataSet::RowRef &company)
{
    if (company.text("empresa_do_grupo") == QLatin1String("s"))
        return groupWithholding(p.workDate) == DatedRule::GroupRatePayerTax ? p.payer.imposto_total
                                                                            : payout_rules::kWithholdingPercent;
    // Outside companies that opt for the Simples ('s', or a mark that sorts after
    // it) have nothing withheld; 'n', 'S' and an empty mark sort before 's'.
    return company.text("opta_simples").compare(QLatin1String("s")) >= 0 ? 0.0 : payout_rules::kWithholdingPercent;
}

void writeWithholdings(const DepositParams &p, const QVariantMap &v, LongRunScope &progress)
{
    ClientDataSet *companies = payoutData().cds_pre_gera;
    inStep(QStringLiteral("lista das empresas do mês"),
           [&] { sql::open(companies, monthCompaniesSql(p.requestDate.has_value()), v); });
    inStep(QStringLiteral("gravação das retenções"), [&] {
        // Every company's percentages of the month go, whichever payer wrote them.
        sql::exec(QStringLiteral("delete from prestador_ret where ") + sql::month(QStringLiteral("compet_ret")) +
                      QStringLiteral(" or compet_ret = '0000-00-00'"),
                  v);
        progress.step(QStringLiteral("Gravando retencoes:"), companies->recordCount());
        // One statement for every company of the month.
        sql::RowInserter rows(QStringLiteral("prestador_ret"), {"id_prest", "compet_ret", "p_prest_ret"});
        for (int r = 0; r < companies->recordCount(); ++r) {
            const ClientDataSet::RowRef company = companies->rowAt(r);
            if (!company.value("id_prest").isNull())
                rows.add({{"id_prest", company.value("id_prest")},
                          {"compet_ret", p.workDate},
                          {"p_prest_ret", withholding(p, company)}});
            progress.advance();
        }
        rows.flush();
    });
}

void writeDepositDate(const DepositParams &p, QVariantMap v, QStringList &notices)
{
    const QString places = sql::places(QStringLiteral(" and  (loc_zub= "));
    const QString head = QStringLiteral("update zubernacolo  set data_deposito=:data_deposito where ") +
                         sql::month(QStringLiteral("data"));
    v.insert("data_deposito", p.depositDate);
    switch (p.depositOption) {
    case DepositDateOption::Sim:
        inStep(QStringLiteral("gravação da data de depósito"), [&] { sql::exec(head + sql::payer() + places, v); });
        break;
    case DepositDateOption::SomenteSemData:
        inStep(QStringLiteral("gravação da data de depósito"), [&] {
            sql::exec(head + QStringLiteral(" and (data_deposito IS NULL OR data_deposito = '0000-00-00')") +
                          sql::payer() + places,
                      v);
        });
        break;
    case DepositDateOption::Nao:
        notices << QStringLiteral("Não foi gravada data de deposito");
        break;
    }
}

void openLists(DepositResult &result, const QVariantMap &v, QStringList &notices)
{
    const DepositParams &p = result.params;
    ClientDataSet *perProfessional = DepositResult::list(kPerProfessional);
    inStep(QStringLiteral("lista por profissional"), [&] { sql::open(perProfessional, professionalListSql(p), v); });
    // Deposits are the rows whose amount is not "0.00" (negative ones count too).
    // The amounts are texts of two decimals: they are added in whole cents, so
    // a long list never totals to a figure like 99385.0699999999.
    qint64 depositCents = 0;
    for (int r = 0; r < perProfessional->recordCount(); ++r) {
        const QString deposito = perProfessional->textAt(r, "deposito");
        if (!deposito.isEmpty() && deposito != QLatin1String("0.00")) {
            ++result.depositCount;
            depositCents += std::llround(parseMysqlFormat(deposito) * 100.0);
        }
        result.lunchTotal += perProfessional->valueAt(r, "desc_almoco").toDouble();
    }
    result.depositTotal = double(depositCents) / 100.0;
    perProfessional->last();

    inStep(QStringLiteral("lista por local"), [&] { sql::open(DepositResult::list(kPerPlace), placeListSql(), v); });
    if (groupCompanyEra(p.workDate) == DatedRule::G6)
        notices << QString::fromLatin1(kBefore2012);
    inStep(QStringLiteral("lista das empresas do grupo"),
           [&] { sql::open(DepositResult::list(kGroupCompanies), groupCompanyListSql(p), v); });
    if (outsideCompanyEra(p.workDate) == DatedRule::E4)
        notices << QString::fromLatin1(kBefore2012);
    inStep(QStringLiteral("lista das empresas externas"),
           [&] { sql::open(DepositResult::list(kOutsideCompanies), outsideCompanyListSql(p), v); });
}

// Clears the running mark however the run ends.
struct RunningMark {
    RunningMark() { g_running = true; }
    ~RunningMark() { g_running = false; }
};

} // namespace

DepositPayer DepositPayer::fromCurrentRow(const ClientDataSet *companies)
{
    DepositPayer p;
    if (!companies || !companies->isActive() || companies->recNo() < 0)
        return p;
    p.id = companies->asInteger("id_prest");
    p.r_social = companies->text("r_social");
    p.exige_lanc_ind = companies->text("exige_lanc_ind");
    p.imposto_total = companies->asFloat("imposto_total");
    return p;
}

QString DepositResult::depositTotalText() const { return generalFormat(depositTotal); }
QString DepositResult::lunchTotalText() const { return generalFormat(lunchTotal); }
ClientDataSet *DepositResult::list(DepositList which)
{
    if (!dm)
        return nullptr;
    PayoutData &d = payoutData();
    switch (which) {
    case DepositList::PerProfessional:
        return d.cds_gera_ret;
    case DepositList::PerPlace:
        return d.cds_soma_dep_plant;
    case DepositList::GroupCompanies:
        return d.cds_gera_ret2;
    case DepositList::OutsideCompanies:
        return d.cds_gera_ret3;
    }
    return nullptr;
}

DepositResult *depositResult() { return g_result.get(); }

void clearDepositResult()
{
    if (g_running)
        return;
    g_result.reset();
    closeResultLists();
}

QString depositLockKey(const DepositParams &params)
{
    return QStringLiteral("deposito/%1/%2").arg(params.payer.id).arg(params.monthText());
}

std::unique_ptr<DepositResult> depositTransaction(const DepositParams &params, LongRunScope &progress,
                                                  QStringList &notices)
{
    notices.clear();
    auto result = std::make_unique<DepositResult>();
    result->params = params;
    const QVariantMap v = sql::values(params);

    // Two programs never run one payer's month at once: the fee lines are
    // written only where none exists, and that check must see what the other
    // program stored. The lock comes before the run reads anything.
    lockForUnit(dm->my_conexao_med, depositLockKey(params),
                QStringLiteral("A lista de depósitos de %1 do mês %2 está sendo gerada em outro computador. "
                               "Gere-a de novo quando ela terminar.")
                    .arg(params.payer.r_social, params.workDate.toString(QStringLiteral("MM/yyyy"))));

    double fee = 0;
    inStep(QStringLiteral("leitura da tarifa de DOC"), [&] {
        ClientDataSet *doc = payoutData().cds_doc;
        doc->close();
        doc->open();
        fee = doc->isEmpty() ? 0.0 : doc->asFloat("valor_doc");
    });
    inStep(QStringLiteral("gravação das tarifas de DOC"),
           [&] { result->transferFee = writeFeeLines(params, fee, progress); });
    writeWithholdings(params, v, progress);
    writeDepositDate(params, v, notices);
    openLists(*result, v, notices);

    QStringList missing;
    inStep(QStringLiteral("busca de lançamentos sem empresa"),
           [&] { missing = sql::texts(withoutCompanySql(params.requestDate.has_value()), v); });
    if (!missing.isEmpty())
        notices << QStringLiteral("Lançamentos sem empresa cadastrada ficaram fora da lista de depósitos: ") +
                       missing.join(QStringLiteral(", "));

    return result;
}

DepositOutcome runDepositList(const DepositParams &params, const LongRunView &view)
{
    if (g_running)
        return DepositOutcome::Refused;
    g_result.reset();
    if (!params.workDate.isValid()) {
        closeResultLists();
        prompts().message(QStringLiteral("Selecione uma data !! "));
        return DepositOutcome::Refused;
    }
    if (!params.payer.chosen()) {
        closeResultLists();
        prompts().message(QStringLiteral("Selecione a fonte pagadora !! "));
        return DepositOutcome::Refused;
    }
    grava_log(QStringLiteral("Gerar lista de depositos"),
              params.payer.r_social + u' ' + params.requestText + u' ' + params.place(0));

    RunningMark running;
    QStringList notices;
    std::unique_ptr<DepositResult> result;
    std::optional<DbError> failure;
    bool madeAgain = false;
    {
        QList<ClientDataSet *> detached;
        for (DepositList which : kDepositLists)
            detached << DepositResult::list(which);
        LongRunScope scope(view, detached);
        for (int run = 0;; ++run) {
            g_failedStep.clear();
            failure.reset();
            try {
                // One unit of work: every write of the run is stored, or none. A
                // connection lost before the commit, or a deadlock, repeats the
                // whole run; each try names only a step of its own.
                runUnit(dm->my_conexao_med, [&] {
                    g_failedStep.clear();
                    result = depositTransaction(params, scope, notices);
                });
                break;
            } catch (const DbError &e) {
                result.reset();
                closeResultLists();
                failure = e;
            }
            // The answer to the commit lost: the run rewrites its month whole
            // and leaves it the same however often it runs, so it runs once
            // more, and its own commit says what is stored.
            if (failure->kind() != DbError::Kind::Uncertain || run > 0)
                break;
            madeAgain = true;
        }
    }
    if (!result) {
        // The run's statements name their step; the commit is the last one.
        if (failure->kind() == DbError::Kind::Busy) {
            prompts().error(QStringLiteral("A lista de depósitos não foi gerada e nada foi gravado. ") + failure->text());
        } else if (failure->kind() == DbError::Kind::Uncertain) {
            prompts().error(QStringLiteral("A lista de depósitos pode não ter sido gravada: ") + failure->text() +
                            QStringLiteral("\nGere a lista de novo: ela refaz o mês por inteiro."));
        } else {
            const QString step = g_failedStep.isEmpty() ? QStringLiteral("confirmação da gravação") : g_failedStep;
            showFailure(QStringLiteral("A lista de depósitos não foi gerada e nada foi gravado (falhou a %1)").arg(step),
                        *failure);
        }
        return DepositOutcome::Failed;
    }
    if (madeAgain)
        notices.prepend(QStringLiteral("A conexão com o banco de dados caiu ao confirmar a gravação da lista de "
                                       "depósitos. Ela foi gerada de novo e está gravada."));
    for (const QString &n : notices)
        prompts().message(n);
    g_result = std::move(result);
    return DepositOutcome::Ran;
}

} // namespace zub
