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
    // ---- settlement, inspection, quarterly tax ----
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

    // The largest packet the server accepts (max_allowed_packet), read once by
    // the first PDF stored; 0 until then.
    qint64 maiorPacote = 0;
};

InvoicesData &invoicesData();

// Gives a dataset a built statement and its parameters, and opens it. Throws DbError.
void abreComando(ClientDataSet *ds, const invoice_statements::Statement &s);
// The count that a look-up of contnotas ("select count(*) …") gives. Throws DbError.
int contaNotas(const char *sql, const QVariantMap &values);

} // namespace zub
