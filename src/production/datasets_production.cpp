// Datasets of the surgeon and ambulatory production form: the professionals
// with their companies, the eleven procedure lists of a competence month and
// the month's production list.
#include "core/data/tablefields.h"
#include "core/data/u_dm.h"

namespace zub {

namespace {

// Professionals with a specialty, each with the company it works through.
const char *kMedSql =
    "select medicos.numero, medicos.nome, medicos.especialidade, medicos.desco, medicos.socio, "
    "medicos.cnpj_assoc, prestador.id_prest, prestador.r_social, prestador.empresa_do_grupo, "
    "prestador.tx_ate_medico, prestador.simples \n"
    "from medicos join prestador on medicos.id_emp_med_assoc = prestador.id_prest \n"
    "where medicos.especialidade is not null order by medicos.nome";
const char *kMedFields = "numero:i:key nome:s70 especialidade:s50 desco:f socio:s1 cnpj_assoc:s15 id_prest:i "
                         "r_social:s60 empresa_do_grupo:s1 tx_ate_medico:f simples:s1";

// The competence month is the range [:comp_de, :comp_ate).
// Row 1 lists the procedures of the professional's own specialty.
const char *kProcRow1Sql =
    "select *,(valorbruto*((100-ret_tavolu)/100)) as valor_faturado from procedimentos use index(especialidade_comp) \n"
    "where ((especialidade = :especialidade) and (comp >= :comp_de and comp < :comp_ate)) \n"
    "order by nomeprocedimento";
// Rows 2 to 11 list every surgical, ambulatory and other procedure of the month.
const char *kProcRowsSql =
    "select *,(valorbruto*((100-ret_tavolu)/100)) as valor_faturado  from procedimentos \n"
    "where ((tipo='ch' or tipo='a' or tipo='o' or tipo='cha') and (especialidade<>'') and "
    "(comp >= :comp_de and comp < :comp_ate) ) \n"
    "order by nomeprocedimento";

// One professional's rows of a month (or of a day: the range [:de, :ate)) at a
// place for a payer.
const char *kZubSql =
    "select numero, id_nome, nome, data, procedimento, valor, vzub, qzub, v_menos_reten, v_tot_zub, v_prof, "
    "loc_zub, tx_zelpa, desc_equipamento, v_ret_p_zelpa, tx_anest, v_anest, obs_zub, socio_zub, cnpj_zub, "
    "r_social_zub, data_deposito, id_prestador_pagador, tx_total_ate_medico, opta_simples, dt_solic_nota \n"
    "from zubernacolo use index(id_nome_data) \n"
    "where (id_nome = :id_nome) and (data >= :de and data < :ate) and (loc_zub = :loc_zub) \n"
    "and (id_prestador_pagador = :id_prestador_pagador) \n"
    "order by procedimento, numero";
const char *kZubFields =
    "numero:i:key:auto id_nome:i nome:s80 data:d procedimento:s1140 valor:f vzub:f qzub:i v_menos_reten:f "
    "v_tot_zub:f v_prof:f loc_zub:s40 tx_zelpa:f desc_equipamento:f v_ret_p_zelpa:f tx_anest:f v_anest:f "
    "obs_zub:s100 socio_zub:s1 cnpj_zub:s15 r_social_zub:s80 data_deposito:d id_prestador_pagador:s15 "
    "tx_total_ate_medico:f opta_simples:s1 dt_solic_nota:d";

} // namespace

void Tdm::declareProductionDataSets()
{
    ClientDataSet *med = addDataSet("cds_med", addQuery("m_sq_med", my_conexao_med, kMedSql), kMedFields);
    med->setReadOnly(true);

    const QString procFields = tablefields::procedimentos + QStringLiteral("valor_faturado:f");
    for (int n = 1; n <= 11; ++n) {
        Query *q = addQuery(QStringLiteral("m_sq_proc_cir%1").arg(n), my_conexao_med,
                            n == 1 ? kProcRow1Sql : kProcRowsSql);
        ClientDataSet *list = addDataSet(QStringLiteral("cds_proc_cir%1").arg(n), q, procFields,
                                         QStringLiteral("ds_proc_%1").arg(n));
        list->setReadOnly(true);
    }

    ClientDataSet *zub = addDataSet("cds_zub", addQuery("m_sq_zub", my_conexao_med, kZubSql), kZubFields);
    zub->setUpdateTable("zubernacolo");
    zub->setUpdateMode(UpdateMode::ByKey);
}

} // namespace zub
