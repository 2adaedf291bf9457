/*
 * Builds the data sets of the payout screens, each with a name, an SQL statement and its fields as
 * name and type code, and pairs the lists that grids show with a data source. The result lists get
 * no statement here, since the deposit run sets it later, and the company lists get no fields
 * either. The file also forgets the last deposit run, maps each DepositList to its data set, and
 * writes the mail-log row of a message the server accepted.
 */
#include "payout/payout_data.h"

#include "core/base/clock.h"
#include "core/data/query.h"
#include "core/data/tablefields.h"
#include "payout/payout_sql.h"

namespace zub {

PayoutData::PayoutData(Tdm *owner) : DataGroup(owner)
{
    namespace tf = tablefields;
    namespace sql = payout_sql;

    cds_dt_sol = list("cds_dt_sol", sql::kDtSol, "dt_solic_nota:d id_prestador_pagador:s15 r_social:s60 dt_sol_r:s120");
    cds_gera_locais = list("cds_gera_locais", sql::kGeraLocais, "loc_zub:s40");
    cds_loc_mail = list("cds_loc_mail", sql::kLocMail, tf::local_zub);
    // cds_doc is the only set built with dataSet rather than list; it writes back by key, and
    // valor_doc gets its own display and edit formats.
    cds_doc = dataSet("cds_doc", sql::kDoc, tf::cod_banco);
    cds_doc->setUpdateMode(UpdateMode::ByKey);
    cds_doc->fieldDef("valor_doc")->displayFormat = "#.##";
    cds_doc->fieldDef("valor_doc")->editFormat = "##.##";

    // Working selections with neither statement nor fields; the run supplies both.
    cds_almdoc = list("cds_almdoc", {}, {});
    cds_doc_pag = list("cds_doc_pag", {}, {});
    cds_pre_gera = list("cds_pre_gera", {}, {});

    cds_gera_ret = list("cds_gera_ret", {},
                        "nome:s80 conta:s20 agencia:s10 banco:s30 nom_banco:s50 deposito:s28:money cpf:s14 "
                        "desc_almoco:f:money v_imp_prof:f:money p_prest_ret:f r_social_zub:s80 valor_bruto:f:money "
                        "r_social:s60 cnpj_prest:s14 n_banco_emp:i ag_emp:s6 cc_emp:s12 nota:s24:money "
                        "empresa_do_grupo:s1 procedimento:s1140 "
                        "liq_estimado:s58 informa_liq:s1 administrador:s60 email_copia:s70 id_nome:i socio_zub:s1 "
                        "email:s50 loc_zub:s40 id_prestador_pagador:s15 zub_dif:i dt_solic_nota:d nota_liquida:s61 "
                        "data_deposito:d registrado:s1");
    ds_gera_ret = source(cds_gera_ret);
    cds_soma_dep_plant = list("cds_soma_dep_plant", {},
                              "nome:s80 conta:s20 agencia:s10 banco:s30 nom_banco:s50 deposito:s28:money cpf:s14 "
                              "desc_almoco:f:money v_imp_prof:f:money p_prest_ret:f total_bruto:f:money "
                              "v_menos_ret:f:money r_social_zub:s80");
    ds_soma_dep_plant = source(cds_soma_dep_plant);
    cds_gera_ret2 = list("cds_gera_ret2", {}, {});
    cds_gera_ret3 = list("cds_gera_ret3", {}, {});

    cds_falta_dep = list("cds_falta_dep", sql::kFaltaDep,
                         "loc_zub:s40 data:d pagador:s60 profisional:s80 dt_solic_nota:d procedimento:s1140");
    ds_falta_dep = source(cds_falta_dep);
    // The statement is the two halves of the deposit-date query joined end to end.
    cds_dt_dep = list("cds_dt_dep", QString::fromLatin1(sql::kDtDepHead) + QString::fromLatin1(sql::kDtDepTail),
                      "numero:i nome:s80 qzub:i loc_zub:s40 r_social_zub:s80 cnpj_zub:s15 Valor_liquido:s30:money "
                      "deposito:d obs_zub:s100 procedimento:s1140");
    ds_dt_dep = source(cds_dt_dep);
    cds_n_not = list("cds_n_not", sql::kNNot, "num_nota:s15 status_nota:s30");

    cds_le_mail = list("cds_le_mail", sql::kLeMail,
                       "Id_mail:i sender:s100 remetente:s100 destino:s100 to_cc:s100 to_bcc:s100 assunto:s300 "
                       "mensagem:m data_envio:t usuario:s50 loc_zub:s40 data_trab:d empresa:s100 id_prest:i");
    ds_le_mail = source(cds_le_mail);
}

PayoutData &payoutData() { return dm->group<PayoutData>(); }

void PayoutData::forgetDepositRun()
{
    // While a run works, nothing is forgotten, so a new login during a run keeps the running run's
    // result and lists.
    if (depositRunning)
        return;
    depositRun.reset();
    closeDepositLists();
}

void PayoutData::closeDepositLists()
{
    // Only the four result lists close; the working selections and the other lists stay as they
    // are.
    for (ClientDataSet *ds : {cds_gera_ret, cds_soma_dep_plant, cds_gera_ret2, cds_gera_ret3})
        ds->close();
}

ClientDataSet *DepositResult::list(DepositList which)
{
    // Without a data module there is no list to hand out, so the answer is nullptr, as it also is
    // for a value outside the enum.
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

CheckedWriteTexts sentMailLogTexts(const QString &to)
{
    // An empty `to` adds no " para " part; a `to` of X makes every text name it, as in "Não gerado
    // o log de envio de e-mail para X".
    const QString of = to.isEmpty() ? QString() : QStringLiteral(" para ") + to;
    return {QStringLiteral("Não gerado o log de envio de e-mail") + of,
            QStringLiteral("O log de envio de e-mail%1 pode não ter sido gravado").arg(of),
            QStringLiteral("o log de envio de e-mail%1 está gravado").arg(of),
            QStringLiteral("Busque o mês de hoje em \"Notas solicitadas por e-mail\" e confira se o envio aparece.")};
}

WriteOutcome logSentMail(QVariantMap row, const QString &howToCheck)
{
    // The column keeps whole seconds: the row is looked up by what it holds.
    const QDateTime now = clock().now();
    const QTime t = now.time();
    // Dropping the milliseconds turns 10:15:30.750 into 10:15:30, so the value written equals the
    // one the column gives back when the row is looked up.
    row.insert(QStringLiteral("data_envio"), QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second())));
    // The lambda does the insert into cont_mail_notas with data_envio now in the row, while
    // runCheckedInsert uses the Id_mail key and the row's values to find the row after a lost
    // commit answer.
    return runCheckedInsert(
        dm->sqlq_zub, QStringLiteral("cont_mail_notas"), QStringLiteral("Id_mail"), row,
        [&] { return dm->sqlq_zub->run(QString::fromLatin1(payout_sql::kInsertMailLog), row); }, howToCheck);
}

} // namespace zub
