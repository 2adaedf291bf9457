// Datasets of the deposit list: the selections of the fee lines, the month's
// companies of the withholding step and the four result lists. Their
// statements are set by the run.
#include "core/data/u_dm.h"

namespace zub {

void Tdm::declarePayoutDataSets()
{
    const auto list = [this](const char *name, const char *queryName, const char *fields) {
        ClientDataSet *ds = addDataSet(QString::fromLatin1(name), addQuery(QString::fromLatin1(queryName), my_conexao_med),
                                       QString::fromLatin1(fields));
        ds->setReadOnly(true);
        return ds;
    };
    // Fee lines: the rows charged ('doc' and 'docd'/'doc2' lines).
    list("cds_almdoc", "m_sq_almdoc", "");
    list("cds_doc_pag", "m_sq_doc_pag", "");
    // The month's companies, one row each, for their withholding percentage.
    list("cds_pre_gera", "m_sq_pre_gera", "");

    // The result lists. Only the per-professional and per-place lists declare
    // their fields; the company lists show every column they select.
    list("cds_gera_ret", "m_sq_gera_ret",
         "nome:s80 conta:s20 agencia:s10 banco:s30 nom_banco:s50 deposito:s28 cpf:s14 desc_almoco:f v_imp_prof:f "
         "p_prest_ret:f r_social_zub:s80 valor_bruto:f r_social:s60 cnpj_prest:s14 n_banco_emp:i ag_emp:s6 "
         "cc_emp:s12 nota:s24 empresa_do_grupo:s1 procedimento:s300 liq_estimado:s58 informa_liq:s1 "
         "administrador:s60 email_copia:s70 id_nome:i socio_zub:s1 email:s50 loc_zub:s40 id_prestador_pagador:s15 "
         "zub_dif:i dt_solic_nota:d nota_liquida:s61 data_deposito:d registrado:s1");
    list("cds_soma_dep_plant", "m_sq_soma_dep_plant",
         "nome:s80 conta:s20 agencia:s10 banco:s30 nom_banco:s50 deposito:s28 cpf:s14 desc_almoco:f v_imp_prof:f "
         "p_prest_ret:f total_bruto:f v_menos_ret:f r_social_zub:s80");
    list("cds_gera_ret2", "m_sq_gera_ret2", "");
    list("cds_gera_ret3", "m_sq_gera_ret3", "");
}

} // namespace zub
