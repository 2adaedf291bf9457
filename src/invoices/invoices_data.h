#pragma once
// The data of the invoice and fiscal screens.
#include "core/data/u_dm.h"

namespace zub {

class InvoicesData : public DataGroup {
    Q_OBJECT
public:
    explicit InvoicesData(Tdm *owner);

    // Issuers and takers of the register, and of the settlement search.
    ClientDataSet *cds_prest;
    ClientDataSet *cds_tomad;
    ClientDataSet *cds_q_prest;
    ClientDataSet *cds_q_tomad;
    ClientDataSet *cds_muni;
    ClientDataSet *cds_prof_not;
    ClientDataSet *cds_forma_pag;
    ClientDataSet *cds_tipoimposto;
    // One invoice's PDF, read by id alone.
    ClientDataSet *cds_img_not;
    // The register's link list.
    ClientDataSet *cds_vinc_not;
    ClientDataSet *cds_det_not;
    // The XML import's look-ups.
    ClientDataSet *cds_notaxml;
    ClientDataSet *cds_busca_nxml;
};

InvoicesData &invoicesData();

} // namespace zub
