#include "invoices/invoices_data.h"

#include "core/data/tablefields.h"
#include "invoices/invoices_sql.h"

namespace zub {

InvoicesData::InvoicesData(Tdm *owner) : DataGroup(owner)
{
    namespace tf = tablefields;
    namespace sql = invoices_sql;

    cds_prest = list("cds_prest", sql::kEmpresas, tf::prestador);
    cds_tomad = list("cds_tomad", sql::kEmpresas, tf::prestador);
    cds_q_prest = list("cds_q_prest", sql::kEmpresas, tf::prestador);
    cds_q_tomad = list("cds_q_tomad", sql::kEmpresas, tf::prestador);
    cds_muni = list("cds_muni", sql::kMunicipios, "mun_prest:s60");
    cds_prof_not = list("cds_prof_not", sql::kProfissionais, "nome:s70 numero:i");
    cds_forma_pag = dataSet("cds_forma_pag", sql::kFormasPag, tf::forma_pag);
    cds_forma_pag->setUpdateMode(UpdateMode::ByKey);
    cds_tipoimposto = list("cds_tipoimposto", sql::kTiposImposto, tf::codrec_imp);

    cds_img_not = dataSet("cds_img_not", sql::kImgNot,
                          "id_cont:i:key:auto num_nota:s15 compet_cont:d img_nota:b prestador_nom_cont:s60");
    cds_img_not->setUpdateMode(UpdateMode::ByKey);
    cds_vinc_not = list("cds_vinc_not", sql::kVincNot, "num_nota:s15 todos:s80");
    cds_det_not = list("cds_det_not", sql::kDetNot, "num_nota:s15 todos:s80");
    cds_notaxml = list("cds_notaxml", sql::kNotaXml, "id_prest:i");
    cds_busca_nxml = list("cds_busca_nxml", sql::kBuscaNotaXml, "id_cont:i");

    // --- Settlement, inspection, quarterly tax (invoices part B) ---
    ds_q_prest = source(cds_q_prest);
    ds_q_tomad = source(cds_q_tomad);
    ds_forma_pag = source(cds_forma_pag);
    cds_quit_loc = list("cds_quit_loc", sql::kQuitLocais, tf::local_zub);
    cds_quit = dataSet("cds_quit", QString(), QString::fromLatin1(sql::kQuitFields));
    cds_quit->setUpdateTable(QStringLiteral("contnotas"));
    cds_quit->setUpdateMode(UpdateMode::ByKey);
    cds_quit->setDisplayFormat("vlr_bruto_cont", "0.00");
    cds_quit->setDisplayFormat("vlr_liq_cont", "0.00");
    cds_quit->addLookup("lk_prest", "prestador_id_cont", cds_q_prest, "id_prest", "r_social", 60);
    cds_quit->addLookup("lk_tomad", "tomador_id_cont", cds_q_tomad, "id_prest", "r_social", 60);
    cds_quit->addLookup("lk_loc", "loc_trabalhos", cds_quit_loc, "id_local", "loc_local", 40);
    cds_quit->addLookup("lk_forma_pa", "forma_pag", cds_forma_pag, "Id_forma_pag", "forma", 50);
    ds_quit = source(cds_quit);

    cds_fisco = dataSet("cds_fisco", QString(), QString::fromLatin1(sql::kFiscoFields));
    cds_fisco->setUpdateTable(QStringLiteral("contnotas"));
    cds_fisco->setUpdateMode(UpdateMode::ByKey);
    cds_fisco->setDisplayFormat("vlr_bruto_cont", "#,##0.00");
    ds_fisco = source(cds_fisco);

    cds_trim = list("cds_trim", QString(), QString());
    ds_trim = source(cds_trim);
    cds_imp_notas = list("cds_imp_notas", sql::kImpNotas, tf::imp_pg_empresa);
}

InvoicesData &invoicesData() { return dm->group<InvoicesData>(); }

} // namespace zub
