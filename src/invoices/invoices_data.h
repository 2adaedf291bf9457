#pragma once
// The data of the invoice and fiscal screens.
#include "core/data/u_dm.h"
#include "invoices/invoice_statements.h"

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

    // ---- invoice register and XML import ----
    // The month's invoices of the register (table contnotas, stored by key);
    // every search gives it its statement.
    ClientDataSet *cds_not;
    DataSource *ds_not;
    // The lists behind the register's lookups.
    DataSource *ds_prest;
    DataSource *ds_tomad;
    DataSource *ds_prof_not;
    DataSource *ds_muni;
    DataSource *ds_vinc_not;
    ClientDataSet *cds_banco;
    DataSource *ds_banco;
    ClientDataSet *cds_loc_zub;
    DataSource *ds_loc_zub;

    // ---- fiscal analysis and tax positions ----
    // The list of the last button (its statement and columns change with it).
    ClientDataSet *cds_anafis;
    DataSource *ds_anafis;
    // One-row figures: the number of invoices, the sums of the received ones,
    // the firm's own issued sums and its PIS/COFINS credits.
    ClientDataSet *cds_contador;
    DataSource *ds_contador;
    ClientDataSet *cds_som_nota;
    DataSource *ds_som_nota;
    ClientDataSet *cds_zub_zelpa;
    DataSource *ds_zub_zelpa;
    ClientDataSet *cds_pis_cof;
};

InvoicesData &invoicesData();

// Gives a dataset a built statement and its parameters, and opens it. Throws DbError.
void abreComando(ClientDataSet *ds, const invoice_statements::Statement &s);

} // namespace zub
