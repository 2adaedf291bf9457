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

    // --- Settlement, inspection, quarterly tax (invoices part B) ---
    // The settlement list: the invoices issued in a period, without their PDFs,
    // with the names of issuer, taker, place and payment form looked up in the
    // lists below; stored by key (the date and the payment form).
    ClientDataSet *cds_quit;
    DataSource *ds_quit;
    DataSource *ds_q_prest;
    DataSource *ds_q_tomad;
    DataSource *ds_forma_pag;
    // The places the settlement list names.
    ClientDataSet *cds_quit_loc;
    // The inspection list: invoices of a period with their three marks, stored by key.
    ClientDataSet *cds_fisco;
    DataSource *ds_fisco;
    // The one result behind the quarterly-tax grid and the year-distribution
    // grid: its columns are those of the last search, on either screen.
    ClientDataSet *cds_trim;
    DataSource *ds_trim;
    // The taxes paid, which the "Lançar impostos pagos" screen reopens.
    ClientDataSet *cds_imp_notas;
};

InvoicesData &invoicesData();

} // namespace zub
