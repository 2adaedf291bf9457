/*
 * Builds the invoice and fiscal screens' datasets once, in the group's constructor. Each list or
 * editable set gets a name, a statement (or none, when a later search supplies it) and its
 * declared columns, and most are paired with a data source for the screens. The sets that write
 * contnotas store by key. The settlement set looks up names in the issuer, taker, place and
 * payment-form lists, which are created before it. Two free helpers run built statements: one
 * reopens a dataset with new SQL and parameters, the other reads a single count.
 */
#include "invoices/invoices_data.h"

#include <QSqlQuery>

#include "core/data/master_sql.h"
#include "core/data/query.h"
#include "core/data/tablefields.h"
#include "invoices/invoices_sql.h"

namespace zub {

InvoicesData::InvoicesData(Tdm *owner) : DataGroup(owner)
{
    namespace tf = tablefields;
    namespace sql = invoices_sql;

    // The four company lists share one statement and one column set; as separate datasets, the
    // register's issuer and taker and the settlement's two lookups each keep their own current
    // row.
    cds_prest = list("cds_prest", master_sql::kCompanies, tf::prestador);
    cds_tomad = list("cds_tomad", master_sql::kCompanies, tf::prestador);
    cds_q_prest = list("cds_q_prest", master_sql::kCompanies, tf::prestador);
    cds_q_tomad = list("cds_q_tomad", master_sql::kCompanies, tf::prestador);
    cds_muni = list("cds_muni", sql::kMunicipios, "mun_prest:s60");
    cds_prof_not = list("cds_prof_not", sql::kProfissionais, "nome:s70 numero:i");
    cds_forma_pag = dataSet("cds_forma_pag", sql::kFormasPag, tf::forma_pag);
    cds_forma_pag->setUpdateMode(UpdateMode::ByKey);
    cds_tipoimposto = list("cds_tipoimposto", sql::kTiposImposto, tf::codrec_imp);

    // Only id_cont is marked as key (and auto), so storing a PDF writes by the id alone, as the
    // header's "read by id alone" requires.
    cds_img_not = dataSet("cds_img_not", sql::kImgNot,
                          "id_cont:i:key:auto num_nota:s15 compet_cont:d img_nota:b prestador_nom_cont:s80");
    cds_img_not->setUpdateMode(UpdateMode::ByKey);
    cds_vinc_not = list("cds_vinc_not", sql::kVincNot, "num_nota:s15 todos:s80");
    cds_det_not = list("cds_det_not", sql::kDetNot, "num_nota:s15 todos:s80");
    cds_notaxml = list("cds_notaxml", sql::kNotaXml, "id_prest:i");
    cds_busca_nxml = list("cds_busca_nxml", sql::kBuscaNotaXml, "id_cont:i");

    // ---- invoice register and XML import ----
    cds_not = dataSet("cds_not", QString(), sql::kNotFields);
    // Created without a statement: each search hands cds_not its SQL through abreComando, while
    // the update table and by-key mode say where edited rows are written.
    cds_not->setUpdateTable(QStringLiteral("contnotas"));
    cds_not->setUpdateMode(UpdateMode::ByKey);
    // Readable names for the three dates of the record.
    cds_not->setLabel(QStringLiteral("emissao_cont"), QStringLiteral("Data de emissão"));
    cds_not->setLabel(QStringLiteral("compet_cont"), QStringLiteral("Competência da nota"));
    cds_not->setLabel(QStringLiteral("data_dep"), QStringLiteral("Data de quitação"));
    // The six amounts as money, the withholdings as their gross and net are.
    for (const char *amount : {"vlr_bruto_cont", "vlr_liq_cont", "vlr_ir_ret_cont", "vlr_pis_ret_cont",
                               "vlr_confis_ret_cont", "vlr_csl_ret_cont"})
        cds_not->setDisplayFormat(QLatin1String(amount), QStringLiteral("########0.00"));
    // An invoice changes only after "Nova nota", "Editar nota acima" or an
    // import: a browsed one is only shown.
    cds_not->setAutoEdit(false, QStringLiteral("Clique em editar nota acima ... "));
    ds_not = source(cds_not);
    ds_prest = source(cds_prest);
    ds_tomad = source(cds_tomad);
    ds_prof_not = source(cds_prof_not);
    ds_muni = source(cds_muni);
    ds_vinc_not = source(cds_vinc_not);
    cds_banco = list("cds_banco", master_sql::kBanks, tf::cod_banco);
    ds_banco = source(cds_banco);
    cds_loc_zub = list("cds_loc_zub", master_sql::kPlaces, tf::local_zub);
    ds_loc_zub = source(cds_loc_zub);

    // ---- fiscal analysis and tax positions ----
    // Undeclared: each list brings its own columns.
    cds_anafis = dataSet("cds_anafis", QString(), QString());
    // Its statement and columns change with each analysis button, so it is only read and never
    // written back.
    cds_anafis->setReadOnly(true);
    ds_anafis = source(cds_anafis);
    // A one-row count; qt_notas is its only declared column.
    cds_contador = list("cds_contador", QString(), "qt_notas:l");
    ds_contador = source(cds_contador);
    cds_som_nota = list("cds_som_nota", QString(),
                        "bruto:f:money ir_ret_total:f:money pis_ret_total:f:money confis_ret_total:f:money "
                        "csl_ret_total:f:money IMP5952_total:f:money");
    ds_som_nota = source(cds_som_nota);
    cds_zub_zelpa = list("cds_zub_zelpa", QString(), "bruto_zub_zelpa:f:money pis_provisao:f:money cofins_provisao:f:money");
    ds_zub_zelpa = source(cds_zub_zelpa);
    cds_pis_cof = list("cds_pis_cof", QString(), "pis_credito:f:money cofins_credito:f:money");
    // ---- settlement, inspection, quarterly tax ----
    ds_q_prest = source(cds_q_prest);
    ds_q_tomad = source(cds_q_tomad);
    ds_forma_pag = source(cds_forma_pag);
    cds_quit_loc = list("cds_quit_loc", sql::kQuitLocais, tf::local_zub);
    cds_quit = dataSet("cds_quit", QString(), QString::fromLatin1(sql::kQuitFields));
    cds_quit->setUpdateTable(QStringLiteral("contnotas"));
    cds_quit->setUpdateMode(UpdateMode::ByKey);
    // The settlement list shows plain 0.00, while the inspection list below uses a thousands
    // separator (#,##0.00).
    cds_quit->setDisplayFormat("vlr_bruto_cont", "0.00");
    cds_quit->setDisplayFormat("vlr_liq_cont", "0.00");
    // Each lookup pairs a key column of cds_quit with the matching key of another list and shows
    // that list's name column at the given width. The four lists are built above, before these
    // calls.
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

    // Declared with neither statement nor columns: the quarterly-tax and year-distribution
    // searches each supply both, so the grid shows whichever ran last.
    cds_trim = list("cds_trim", QString(), QString());
    ds_trim = source(cds_trim);
    cds_imp_notas = list("cds_imp_notas", sql::kImpNotas, tf::imp_pg_empresa);
}

// Returns the InvoicesData group held by the global data module dm.
InvoicesData &invoicesData() { return dm->group<InvoicesData>(); }

void abreComando(ClientDataSet *ds, const invoice_statements::Statement &s)
{
    // Closing first lets an already open dataset take the new statement. Each entry of the
    // statement's value map is then set as a parameter under its key, and open runs the query.
    ds->close();
    ds->setSql(s.sql);
    for (auto it = s.values.cbegin(); it != s.values.cend(); ++it)
        ds->setParam(it.key(), it.value());
    ds->open();
}

int contaNotas(const char *sql, const QVariantMap &values)
{
    // Reads the first column of the first row. A query with no row gives 0, and so does a value
    // that is not a number, through QVariant::toInt.
    QSqlQuery q = dm->sqlq_zub->read(QString::fromLatin1(sql), values);
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace zub
