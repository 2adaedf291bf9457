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
}

InvoicesData &invoicesData() { return dm->group<InvoicesData>(); }

} // namespace zub
