#include "production/production_data.h"

#include "core/data/tablefields.h"
#include "core/base/prompts.h"
#include "core/kit/attempt.h"
#include "production/anest_fees.h"
#include "production/oncall_fees.h"
#include "production/production_sql.h"

namespace zub {

namespace {

const char *kMedFields = "numero:i:key nome:s70 especialidade:s50 desco:f socio:s1 cnpj_assoc:s15 id_prest:i "
                         "r_social:s60 empresa_do_grupo:s1 tx_ate_medico:f simples:s1";

const char *kZubFields =
    "numero:i:key:auto id_nome:i nome:s80 data:d procedimento:s1140 valor:f vzub:f qzub:i v_menos_reten:f "
    "v_tot_zub:f v_prof:f loc_zub:s40 tx_zelpa:f desc_equipamento:f v_ret_p_zelpa:f tx_anest:f v_anest:f "
    "obs_zub:s100 socio_zub:s1 cnpj_zub:s15 r_social_zub:s80 data_deposito:d id_prestador_pagador:s15 "
    "tx_total_ate_medico:f opta_simples:s1 dt_solic_nota:d";

// The anesthetist lists. The professional's value before 01/06/2016 is a
// number, later a FORMAT() text: it is kept as the text the server gives.
const char *kSAnestFields = "data:d nome:s80 valor_anestesia:f valor_do_prof_bruto:s40 v_prof_liquido:f "
                            "diarias_anest:f procedimento:s1140 loc_zub:s40 obs_zub:s100 numero:i:key "
                            "r_social_zub:s80 cnpj_zub:s15";
const char *kZubAnestFields = "procedimento:s1140 anest_total:f sem_tx_zelpa:s40 liquido_anest:s40";

const char *kListaAnestFields = "numero:i:key nome:s70 desco:f cnpj_assoc:s15 id_prest:i r_social:s60 "
                                "empresa_do_grupo:s1 tx_ate_medico:f simples:s1";
const char *kMedPlFields = "numero:i:key nome:s70 cnpj_assoc:s15 id_prest:i r_social:s60 empresa_do_grupo:s1 "
                           "simples:s1";
const char *kZubPlantFields =
    "numero:i:key nome:s80 data:d zub_dif:i dt_solic_nota:d procedimento:s1140 valor:f qzub:i vzub:f v_prof:f "
    "tx_zelpa:f tx_total_ate_medico:f complzub:f reten:f v_menos_reten:f compl_menos_reten:f tx_anest:f "
    "v_anest:f v_ret_p_zelpa:f v_tot_zub:f loc_zub:s40 obs_zub:s100 v_unit_com_compl:f socio_zub:s1 "
    "cnpj_zub:s15 r_social_zub:s80";

} // namespace

ProductionData::ProductionData(Tdm *owner) : DataGroup(owner)
{
    namespace tf = tablefields;
    namespace sql = production_sql;

    cds_med = list("cds_med", sql::kMed, kMedFields);

    const QString procFields = tf::procedimentos + QStringLiteral("valor_faturado:f");
    for (int i = 0; i < kProcRows; ++i) {
        const QString n = QString::number(i + 1);
        cds_proc_cir[size_t(i)] =
            list(QStringLiteral("cds_proc_cir") + n, QString::fromLatin1(i == 0 ? sql::kProcRow1 : sql::kProcRows),
                 procFields);
        ds_proc[size_t(i)] = source(cds_proc_cir[size_t(i)], QStringLiteral("ds_proc_") + n);
    }

    cds_zub = dataSet("cds_zub", sql::kZub, kZubFields);
    cds_zub->setUpdateTable("zubernacolo");
    cds_zub->setUpdateMode(UpdateMode::ByKey);
    ds_zub = source(cds_zub);

    cds_pagador = list("cds_pagador", sql::kPagadores, tf::prestador);
    // The place lists share one query, so they share its statement.
    Query *places = query("m_sq_loc", sql::kLocais);
    cds_loc = dataSet("cds_loc", places, tf::local_zub);
    cds_loc2 = dataSet("cds_loc2", places, tf::local_zub);
    Query *zubPlaces = query("m_sq_loc_zub", sql::kLocaisZub);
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
    cds_zub_plant = list("cds_zub_plant", oncall_fees::monthList({}).sql, kZubPlantFields);
    ds_zub_plant = source(cds_zub_plant);

    cds_emp_prod = dataSet("cds_emp_prod", sql::kEmpresas, tf::prestador);
    cds_emp_prod->setUpdateMode(UpdateMode::ByKey);
    ds_emp_prod = source(cds_emp_prod);
    connect(ds_emp_prod, &DataSource::dataChange, owner, &Tdm::ds_cad_empDataChange);

    cds_med_todos = list("cds_med_todos", sql::kMedTodos, tf::medicos + " r_social:s60:noupd cnpj_prest:s14:noupd");
    cds_lista_prof_esp = dataSet("cds_lista_prof_esp", sql::kListaProfEsp, tf::medicos);
    cds_lista_prof_esp->setUpdateMode(UpdateMode::ByKey);
    cds_lista_prof_esp->setUpdateTable("medicos");
    cds_dados_prof = list("cds_dados_prof", sql::kDadosProf, tf::medicos);
}

ProductionData &productionData() { return dm->group<ProductionData>(); }

bool hasCurrentRow(const ClientDataSet *ds) { return ds && ds->isActive() && ds->recNo() >= 0; }

bool deleteProductionRow(const QVariant &numero)
{
    int deleted = 0;
    if (!attempt(fees::deleteFailedMessage(),
                 [&] { deleted = dm->sqlq_zub->run(fees::deleteSql(), {{QStringLiteral("numero"), numero}}); }))
        return false;
    if (deleted == 0)
        prompts().message(fees::rowAlreadyGoneMessage(numero));
    return true;
}

bool reopenList(ClientDataSet *ds)
{
    return attempt(QStringLiteral("A lista %1 não foi lida").arg(ds->objectName()), [ds] {
        ds->close();
        ds->open();
    });
}

} // namespace zub
