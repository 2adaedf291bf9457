#include "payout/deposit_run.h"

#include <cmath>

#include "core/base/numfmt.h"
#include "core/base/prompts.h"
#include "core/data/builtsql.h"
#include "core/data/connection.h"
#include "core/data/u_dm.h"
#include "core/data/unitlock.h"
#include "core/kit/attempt.h"
#include "core/shell/accesslog.h"
#include "payout/deposit_eras.h"
#include "payout/deposit_lists.h"
#include "payout/fee_lines.h"
#include "payout/payout_data.h"
#include "payout/payout_rules.h"
#include "payout/payout_sql.h"

namespace zub {

namespace {

namespace sql = payout_sql;

const char *const kBefore2012 = " anterior a 01-09-2012 ";

// Runs one step of the run; a database error goes on as the same error naming
// the step it interrupted.
template <typename F> void inStep(const QString &step, F &&body)
{
    try {
        body();
    } catch (const DbError &e) {
        throw DepositStepError(e, step);
    }
}

// The step a failure names: its own, or the commit when it names none.
QString failedStep(const DbError &e)
{
    const auto *broken = dynamic_cast<const DepositStepError *>(&e);
    return broken ? broken->step() : QStringLiteral("confirmação da gravação");
}

QString text(const char *piece) { return QString::fromLatin1(piece); }

// The run's month, payer, request date (when it has one and asks for it) and
// places, after "where".
QString runConditions(bool request)
{
    return text(sql::kRunMonth) + text(sql::kRunPayer) + (request ? text(sql::kRunRequest) : QString()) +
           text(sql::kRunPlaces);
}

// The month's companies with production of the payer in the places (and on the
// request date, when asked), one row per company id.
QString monthCompaniesSql(bool request)
{
    return text(sql::kRunCompaniesHead) + runConditions(request) + text(sql::kRunCompaniesTail);
}

// Professionals of the month whose rows name no registered company.
QString withoutCompanySql(bool request)
{
    return text(sql::kRunWithoutCompanyHead) + runConditions(request) + text(sql::kRunWithoutCompanyTail);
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
           [&] { openOn(companies, monthCompaniesSql(p.requestDate.has_value()), v); });
    inStep(QStringLiteral("gravação das retenções"), [&] {
        dm->sqlq_zub->run(text(sql::kWithholdingsDelete), v);
        progress.step(QStringLiteral("Gravando retencoes:"), companies->recordCount());
        // One statement for every company of the month.
        RowInserter rows(dm->sqlq_zub, text(sql::kWithholdingsTable), text(sql::kWithholdingsColumns).split(u','));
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
    if (p.depositOption == DepositDateOption::Nao) {
        notices << QStringLiteral("Não foi gravada data de deposito");
        return;
    }
    // Every row of the month, or only those without a date.
    const QString undated =
        p.depositOption == DepositDateOption::SomenteSemData ? text(sql::kDepositDateUndated) : QString();
    v.insert("data_deposito", p.depositDate);
    inStep(QStringLiteral("gravação da data de depósito"), [&] {
        dm->sqlq_zub->run(text(sql::kDepositDateWrite) + text(sql::kRunMonthOfData) + undated + text(sql::kRunPayer) +
                              text(sql::kRunPlaces),
                          v);
    });
}

void openLists(DepositResult &result, const QVariantMap &v, QStringList &notices)
{
    const DepositParams &p = result.params;
    ClientDataSet *perProfessional = DepositResult::list(kPerProfessional);
    inStep(QStringLiteral("lista por profissional"), [&] { openOn(perProfessional, professionalListSql(p), v); });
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

    inStep(QStringLiteral("lista por local"), [&] { openOn(DepositResult::list(kPerPlace), placeListSql(), v); });
    if (groupCompanyEra(p.workDate) == DatedRule::G6)
        notices << QString::fromLatin1(kBefore2012);
    inStep(QStringLiteral("lista das empresas do grupo"),
           [&] { openOn(DepositResult::list(kGroupCompanies), groupCompanyListSql(p), v); });
    if (outsideCompanyEra(p.workDate) == DatedRule::E4)
        notices << QString::fromLatin1(kBefore2012);
    inStep(QStringLiteral("lista das empresas externas"),
           [&] { openOn(DepositResult::list(kOutsideCompanies), outsideCompanyListSql(p), v); });
}

// The payout data's running mark, cleared however the run ends.
struct RunningMark {
    explicit RunningMark(PayoutData &data) : m_data(data) { m_data.depositRunning = true; }
    ~RunningMark() { m_data.depositRunning = false; }
    RunningMark(const RunningMark &) = delete;
    RunningMark &operator=(const RunningMark &) = delete;

private:
    PayoutData &m_data;
};

} // namespace

DepositResult *depositResult() { return dm ? payoutData().depositRun.get() : nullptr; }

void clearDepositResult()
{
    if (dm)
        payoutData().forgetDepositRun();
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
    const QVariantMap v = params.values();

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
           [&] { missing = firstColumn(dm->sqlq_zub, withoutCompanySql(params.requestDate.has_value()), v); });
    if (!missing.isEmpty())
        notices << QStringLiteral("Lançamentos sem empresa cadastrada ficaram fora da lista de depósitos: ") +
                       missing.join(QStringLiteral(", "));

    return result;
}

DepositOutcome runDepositList(const DepositParams &params, const LongRunView &view)
{
    PayoutData &data = payoutData();
    if (data.depositRunning)
        return DepositOutcome::Refused;
    // The run counts as running from here, its access-log row's wait for the
    // public address included: the window does not close under it, and the
    // program is not replaced by an update.
    const LongRun marker;
    data.depositRun.reset();
    if (!params.workDate.isValid()) {
        data.forgetDepositRun();
        prompts().message(QStringLiteral("Selecione uma data !! "));
        return DepositOutcome::Refused;
    }
    if (!params.payer.chosen()) {
        data.forgetDepositRun();
        prompts().message(QStringLiteral("Selecione a fonte pagadora !! "));
        return DepositOutcome::Refused;
    }
    RunningMark running(data);
    grava_log(QStringLiteral("Gerar lista de depositos"),
              params.payer.r_social + u' ' + params.requestText + u' ' + params.place(0));

    QStringList notices;
    std::unique_ptr<DepositResult> result;
    std::optional<DbError> failure;
    QString step;
    bool madeAgain = false;
    {
        QList<ClientDataSet *> detached;
        for (DepositList which : kDepositLists)
            detached << DepositResult::list(which);
        LongRunScope scope(view, detached);
        for (int run = 0;; ++run) {
            failure.reset();
            try {
                // One unit of work: every write of the run is stored, or none. A
                // connection lost before the commit, or a deadlock, repeats the
                // whole run; the error of the last try names its own step.
                runUnit(dm->my_conexao_med, [&] { result = depositTransaction(params, scope, notices); });
                break;
            } catch (const DbError &e) {
                result.reset();
                data.closeDepositLists();
                failure = e;
                step = failedStep(e);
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
    data.depositRun = std::move(result);
    return DepositOutcome::Ran;
}

} // namespace zub
