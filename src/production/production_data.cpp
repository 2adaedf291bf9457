/*
 * Builds the production screens' data group and the helpers that read and write its production
 * table. The constructor creates every list, data set, shared query and data source the group
 * holds, each with the statement and field description it reads. Lists whose statement depends on
 * a search start with the statement of an empty search, so they exist before a screen sets its
 * own. The free functions reach the group and the connection through the global dm. They reopen a
 * list, test its current row, and store or delete one zubernacolo row through checked writes,
 * which look the row up again when the answer to a commit is lost.
 */
#include "production/production_data.h"

#include "core/data/master_sql.h"
#include "core/data/tablefields.h"
#include "core/base/prompts.h"
#include "core/kit/attempt.h"
#include "production/anest_fees.h"
#include "production/oncall_fees.h"
#include "production/production_queries.h"
#include "production/production_sql.h"

namespace zub {

namespace {

// Both checked writes look the row up again in this table, by numero.
const QString kProductionTable = QStringLiteral("zubernacolo");

// Field descriptions for list() and dataSet(): space-separated entries, each a column name
// followed by colon-separated markers.
const char *kMedFields = "numero:i:key nome:s70 especialidade:s50 desco:f socio:s1 cnpj_assoc:s15 id_prest:i "
                         "r_social:s60 empresa_do_grupo:s1 tx_ate_medico:f simples:s1";

// The columns of cds_zub, the only set given an update table here.
const char *kZubFields =
    "numero:i:key:auto id_nome:i nome:s80 data:d procedimento:s1140 valor:f:money vzub:f:money qzub:i "
    "v_menos_reten:f:money v_tot_zub:f:money v_prof:f:money loc_zub:s40 tx_zelpa:f desc_equipamento:f:money "
    "v_ret_p_zelpa:f:money tx_anest:f v_anest:f:money "
    "obs_zub:s100 socio_zub:s1 cnpj_zub:s15 r_social_zub:s80 data_deposito:d id_prestador_pagador:s15 "
    "tx_total_ate_medico:f opta_simples:s1 dt_solic_nota:d";

// The anesthetist lists. The professional's value before 01/06/2016 is a
// number, later a FORMAT() text: it is kept as the text the server gives.
const char *kSAnestFields = "data:d nome:s80 valor_anestesia:f:money valor_do_prof_bruto:s40:money "
                            "v_prof_liquido:f:money diarias_anest:f procedimento:s1140 loc_zub:s40 obs_zub:s100 "
                            "numero:i:key r_social_zub:s80 cnpj_zub:s15";
// Two of its sums carry the same text-with-money markers as valor_do_prof_bruto above.
const char *kZubAnestFields =
    "procedimento:s1140 anest_total:f:money sem_tx_zelpa:s40:money liquido_anest:s40:money";

const char *kListaAnestFields = "numero:i:key nome:s70 desco:f cnpj_assoc:s15 id_prest:i r_social:s60 "
                                "empresa_do_grupo:s1 tx_ate_medico:f simples:s1";
const char *kMedPlFields = "numero:i:key nome:s70 cnpj_assoc:s15 id_prest:i r_social:s60 empresa_do_grupo:s1 "
                           "simples:s1";
const char *kZubPlantFields =
    "numero:i:key nome:s80 data:d zub_dif:i dt_solic_nota:d procedimento:s1140 valor:f:money qzub:i vzub:f:money "
    "v_prof:f:money tx_zelpa:f tx_total_ate_medico:f complzub:f:money reten:f v_menos_reten:f:money "
    "compl_menos_reten:f:money tx_anest:f v_anest:f:money v_ret_p_zelpa:f:money v_tot_zub:f:money loc_zub:s40 "
    "obs_zub:s100 v_unit_com_compl:f:money socio_zub:s1 cnpj_zub:s15 r_social_zub:s80";

// The production query's sums and rows.
const char *kS2Fields = "tomc:f:money v_s_ret:f:money v_men_ret:f:money compl:f:money compl_men_ret:f:money "
                        "total_zub:f:money prof_total:f:money anest_total:f:money valor_p_zelpa:f:money "
                        "valor_p_zelpa_liq:f:money soma_desc_n_socio:f:money liq_soma_desc_n_soc:f:money";
const char *kConsFields = "data:d nome:s70 procedimento:s1140 vzub:f:money qzub:i v_prof:f:money v_anest:f:money "
                          "v_ret_p_zelpa:f:money v_tot_zub:f:money loc_zub:s40 numero:i:key";
// Earnings: the sums that the server formats are its texts.
const char *kConsZubEmpFields = "data:d r_social_zub:s80 imposto_total:f s_dep_mais_impostos:s40:money";
const char *kConsZubProfFields = "data:d data_deposito:d nome:s80 imposto_total:f v_prof:f:money v_anest:f:money "
                                 "loc_zub:s40 r_social_zub:s80 obs_zub:s100 s_dep_mais_impostos:f:money "
                                 "s_deposito:s40:money s_anest:f:money";
const char *kProfEmpFields =
    "data:d r_social_zub:s80 cnpj_zub:s15 nome:s80 cpf:s14 tx_zelpa:f v_prof:f:money s_dep:s40:money";
const char *kListaProfFields = "nome:s70 crm:i tel1:s12 tel2:s12 cpf:s14 agencia:s10 conta:s20 nom_banco:s50 "
                               "registrado:s1 r_social:s60 cnpj_prest:s14";
const char *kListaProfEspFields =
    "numero:i:key login:s10 nome:s70 crm:i nivel:i email:s50 especialidade:s50 especialidade2:s50 "
    "especialidade3:s50 endereco:s50 cidade:s50 estado:s2 cep:i cpf:s14 prop_cir:s1 prop_amb:s1 socio:s1 desco:f "
    "desc_almoco:f em_atividade_med:s1 reqexames:s1 cnpj_assoc:s15 nome_mae:s100 nasc_data:d rg:s20 rg_data:d "
    "nat_med:s50 uf_nat_med:s2 conta:s20 agencia:s10 banco:s30 tel1:s12 tel2:s12 cns_prof:s30 registrado:s1 "
    "agenda_sms:s1";

} // namespace

// Every member is assigned here, in declaration order, so no pointer of the group is left unset
// after construction.
ProductionData::ProductionData(Tdm *owner) : DataGroup(owner)
{
    namespace tf = tablefields;
    namespace sql = production_sql;

    cds_med = list("cds_med", sql::kMed, kMedFields);

    // All eleven procedure lists share the procedimentos description with valor_faturado appended.
    const QString procFields = tf::procedimentos + QStringLiteral("valor_faturado:f");
    for (int i = 0; i < kProcRows; ++i) {
        const QString n = QString::number(i + 1);
        // Only list 1 reads kProcRow1; lists 2 to 11 share kProcRows. Index i holds procedure row
        // i+1, named cds_proc_cir<i+1> with source ds_proc_<i+1>.
        cds_proc_cir[size_t(i)] =
            list(QStringLiteral("cds_proc_cir") + n, QString::fromLatin1(i == 0 ? sql::kProcRow1 : sql::kProcRows),
                 procFields);
        ds_proc[size_t(i)] = source(cds_proc_cir[size_t(i)], QStringLiteral("ds_proc_") + n);
    }

    cds_zub = dataSet("cds_zub", sql::kZub, kZubFields);
    // Updates go to zubernacolo by key, which is why numero is marked key and auto in kZubFields.
    cds_zub->setUpdateTable("zubernacolo");
    cds_zub->setUpdateMode(UpdateMode::ByKey);
    ds_zub = source(cds_zub);

    cds_pagador = list("cds_pagador", sql::kPagadores, tf::prestador);
    // The place lists share one query, so they share its statement.
    Query *places = query("m_sq_loc", master_sql::kPlaces);
    cds_loc = dataSet("cds_loc", places, tf::local_zub);
    cds_loc2 = dataSet("cds_loc2", places, tf::local_zub);
    // This is a second query with the same statement, so the anesthetist and on-call place lists
    // move independently of cds_loc and cds_loc2.
    Query *zubPlaces = query("m_sq_loc_zub", master_sql::kPlaces);
    cds_loc_zub = dataSet("cds_loc_zub", zubPlaces, tf::local_zub);
    cds_loc_zub_2 = dataSet("cds_loc_zub_2", zubPlaces, tf::local_zub);

    cds_lista_anest = list("cds_lista_anest", sql::kListaAnest, kListaAnestFields);
    // Each search gives the lists the statement of its era.
    cds_s_anest = list("cds_s_anest", anest_fees::eraOf(anest_fees::Listing::ProfessionalRows, {}).sql,
                       kSAnestFields);
    ds_s_anest = source(cds_s_anest);
    cds_zub_anest = list("cds_zub_anest", anest_fees::eraOf(anest_fees::Listing::ProfessionalTotals, {}).sql,
                         kZubAnestFields);
    ds_zub_anest = source(cds_zub_anest);

    cds_med_pl = list("cds_med_pl", sql::kMedPl, kMedPlFields);
    // Built from an empty ListInput. The month searches set the real statement.
    cds_zub_plant = list("cds_zub_plant", oncall_fees::monthList({}).sql, kZubPlantFields);
    ds_zub_plant = source(cds_zub_plant);

    cds_emp_prod = dataSet("cds_emp_prod", master_sql::kCompanies, tf::prestador);
    cds_emp_prod->setUpdateMode(UpdateMode::ByKey);
    ds_emp_prod = source(cds_emp_prod);
    // Data changes of this list reach the owner's company handler, the same slot the company
    // master uses.
    connect(ds_emp_prod, &DataSource::dataChange, owner, &Tdm::ds_cad_empDataChange);

    cds_med_todos = list("cds_med_todos", sql::kMedTodos, "numero:i:key nome:s70 cnpj_assoc:s15 r_social:s60 "
                                                          "cnpj_prest:s14");
    cds_esp = list("cds_esp", master_sql::kSpecialties, "especialidade:s50");
    cds_proced = list("cds_proced", sql::kProcedimentos, "nomeprocedimento:s100");

    // The searches set their statements.
    namespace pq = production_queries;
    // Each production query starts with the statement of an empty search, and the searches replace
    // it.
    cds_s2 = list("cds_s2", pq::productionSums({}).sql, kS2Fields);
    ds_s2 = source(cds_s2);
    cds_cons = list("cds_cons", pq::productionRows({}).sql, kConsFields);
    ds_cons = source(cds_cons);
    cds_cons_zub_emp = list("cds_cons_zub_emp", pq::earningsByCompany({}).sql, kConsZubEmpFields);
    ds_cons_zub_emp = source(cds_cons_zub_emp);
    cds_cons_zub_prof = list("cds_cons_zub_prof", pq::earningsOfProfessional({}).sql, kConsZubProfFields);
    ds_cons_zub_prof = source(cds_cons_zub_prof);
    cds_prof_emp = list("cds_prof_emp", pq::earningsOfCompanyProfessionals({}).sql, kProfEmpFields);
    ds_prof_emp = source(cds_prof_emp);

    cds_lista_prof = list("cds_lista_prof", sql::kListaProf, kListaProfFields);
    ds_lista_prof = source(cds_lista_prof);
    cds_lista_prof_esp = list("cds_lista_prof_esp", sql::kListaProfEsp, kListaProfEspFields);
    ds_lista_prof_esp = source(cds_lista_prof_esp);
    cds_c_clin = list("cds_c_clin", sql::kCorpoClinico, "nome:s80 crm:i especialidade:s50");
    ds_c_clin = source(cds_c_clin);
    cds_emp_alt_clin = list("cds_emp_alt_clin", sql::kEmpresasAltClin, "id_prest:i:key r_social:s60");
    // The columns of whichever search ran last.
    cds_alt_clin = list("cds_alt_clin", sql::kEntraram, QString());
    ds_alt_clin = source(cds_alt_clin);
    cds_dados_prof = list("cds_dados_prof", sql::kDadosProf, tf::medicos);
}

// Every caller shares the single group held by dm.
ProductionData &productionData() { return dm->group<ProductionData>(); }

// Null-safe: a null or closed list counts as having no current row.
bool hasCurrentRow(const ClientDataSet *ds) { return ds && ds->isActive() && ds->recNo() >= 0; }

// The common case deletes by numero alone, with the shared delete statement and failure text.
bool deleteProductionRow(const QVariant &numero)
{
    return deleteProductionRow(numero, fees::deleteSql(), {{QStringLiteral("numero"), numero}},
                               fees::deleteFailedMessage());
}

bool deleteProductionRow(const QVariant &numero, const QString &sql, const QVariantMap &values,
                         const QString &failed)
{
    // The write lambda sets this count, and its address also goes to attemptCheckedWrite.
    int deleted = 0;
    // In order: the failure text, what is said when the outcome is unknown, what is said when the
    // row is found gone, and the advice to check the list again.
    const CheckedWriteTexts texts{
        failed, QStringLiteral("O registro %1 pode não ter sido deletado").arg(numero.toString()),
        QStringLiteral("o registro %1 está deletado").arg(numero.toString()),
        QStringLiteral("Busque a lista de novo e confira se ele ainda aparece.")};
    // The first lambda runs the delete; the second tells whether numero is gone from zubernacolo,
    // and is used when the commit's answer is lost.
    const std::optional<WriteOutcome> o = attemptCheckedWrite(
        dm->my_conexao_med, texts, [&] { deleted = dm->sqlq_zub->run(sql, values); },
        [&] { return rowGone(dm->sqlq_zub, kProductionTable, QStringLiteral("numero"), numero); }, &deleted);
    // nullopt means the delete failed or its result is unknown; the user has already been told.
    if (!o)
        return false;
    // There was an outcome, but no row matched the numero, so the row was already gone.
    if (deleted == 0)
        prompts().message(fees::rowAlreadyGoneMessage(numero));
    return true;
}

std::optional<int> storeProductionRow(const CheckedWriteTexts &texts, const QVariantMap &values,
                                      const std::function<int()> &insert)
{
    // Wraps the checked insert, fixing the table and the numero key that the lost-answer lookup
    // searches by.
    return attemptCheckedInsert(texts, dm->sqlq_zub, kProductionTable, QStringLiteral("numero"), values, insert);
}

bool reopenList(ClientDataSet *ds)
{
    // A list another screen edits (the company master) keeps the work typed there.
    return attempt(QStringLiteral("A lista %1 não foi lida").arg(ds->objectName()),
                   [ds] { ds->reopenUnlessPending(); });
}

} // namespace zub
