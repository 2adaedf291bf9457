#pragma once
// Tdm: the data module. The program reaches the database only through it: it
// owns the login connection my_log, the contract connection my_conexao_med, the
// statement queries and every named dataset with its data source. Screens add
// their own datasets here as they are built.
#include <QHash>
#include <QObject>
#include <functional>

#include "core/data/connection.h"
#include "core/data/datasource.h"
#include "core/data/dataset.h"
#include "core/data/query.h"
#include "core/base/settings.h"

namespace zub {

class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(const AppSettings &settings, QObject *parent = nullptr);
    ~Tdm() override;

    // --- connections ---
    DbConnection *my_log;
    DbConnection *my_conexao_med;
    // Points the contract connection at another server, user, database and password
    // and connects. Throws DbError when the server cannot be reached.
    void switchClient(const QString &server, const QString &user, const QString &database,
                      const QString &password);

    // --- statement queries ---
    Query *sqlq_zub;    // the general one: built inserts, updates and deletes, the access log
    Query *m_sqlq_pag;  // payer flag of the company register
    Query *m_alt_proc;  // price-table changes
    Query *m_sq_pdf;    // invoice images
    Query *m_sq_mail;   // the mail log
    Query *m_sql_xml;   // the invoice import
    Query *sqlq_log;    // statements on the login database (users and passwords)

    // --- shared lists ---
    ClientDataSet *cds_login;
    ClientDataSet *cds_cad_emp;
    ClientDataSet *cds_pagador;
    ClientDataSet *cds_prest;
    ClientDataSet *cds_tomad;
    ClientDataSet *cds_q_prest;
    ClientDataSet *cds_q_tomad;
    ClientDataSet *cds_emp_prod;
    ClientDataSet *cds_loc;
    ClientDataSet *cds_loc2;
    ClientDataSet *cds_loc3;
    ClientDataSet *cds_loc4;
    ClientDataSet *cds_loc5;
    ClientDataSet *cds_loc6;
    ClientDataSet *cds_loc7;
    ClientDataSet *cds_loc_zub;
    ClientDataSet *cds_loc_zub_2;
    ClientDataSet *cds_banco;
    ClientDataSet *cds_doc;
    ClientDataSet *cds_esp;
    ClientDataSet *cds_versao;
    ClientDataSet *cds_forma_pag;
    ClientDataSet *cds_tipoimposto;
    ClientDataSet *cds_muni;
    ClientDataSet *cds_prof_not;

    // --- parameterised queries ---
    ClientDataSet *cds_dados_prof;
    ClientDataSet *cds_cria_tab;
    ClientDataSet *cds_visu_tab_c;
    ClientDataSet *cds_falta_dep;
    ClientDataSet *cds_dt_dep;
    ClientDataSet *cds_img_not;
    ClientDataSet *cds_vinc_not;
    ClientDataSet *cds_det_not;
    ClientDataSet *cds_n_not;
    ClientDataSet *cds_dt_sol;
    ClientDataSet *cds_gera_locais;
    ClientDataSet *cds_loc_mail;
    ClientDataSet *cds_notaxml;
    ClientDataSet *cds_busca_nxml;

    // --- registry ---
    // Creates a query named queryName on a connection (or returns the existing one).
    Query *addQuery(const QString &queryName, DbConnection *conn, const QString &sql = QString());
    // Creates a dataset on a query, declares its fields, and makes its data source
    // "ds_" + the name after "cds_" unless dsName is given ("-" for none).
    ClientDataSet *addDataSet(const QString &name, Query *query, const QString &fieldDeclaration,
                              const QString &dsName = QString());
    ClientDataSet *dataSet(const QString &name) const { return m_dataSets.value(name); }
    DataSource *dataSource(const QString &name) const { return m_dataSources.value(name); }
    Query *query(const QString &name) const { return m_queries.value(name); }
    QStringList dataSetNames() const { return m_dataSets.keys(); }
    // The data source bound to a dataset (the first one made for it).
    DataSource *sourceOf(ClientDataSet *ds) const;

    // Runs a listing or an action on the contract connection and reports what
    // fails: the error is shown and false returned. A lost connection is repeated
    // by the connection itself (at most twice more; notice, when given, is shown
    // once when it reconnects); any other error is reported at once.
    bool guarded(const std::function<void()> &action, const QString &notice = QString());
    // The same on any connection.
    bool guardedOn(DbConnection *conn, const std::function<void()> &action, const QString &notice = QString());
    static constexpr int kExtraTries = DbConnection::kExtraTries;

signals:
    // The data module's handlers, as signals that screens connect to.
    void cds_le_mailAfterScroll();
    void cds_notAfterScroll();
    void cds_visAfterScroll();
    void ds_cad_empDataChange(const QString &field);
    void ds_notDataChange(const QString &field);

private:
    // Each screen group declares its own datasets in its own file.
    void declareUserDataSets();         // src/core/datasets_users.cpp
    void declareCompanyDataSets();      // src/registry/datasets_companies.cpp
    void declareProfessionalDataSets(); // src/registry/datasets_professionals.cpp
    void declareProductionDataSets();   // src/production/datasets_production.cpp
    void declarePayoutDataSets();       // src/payout/datasets_payout.cpp

    QHash<QString, ClientDataSet *> m_dataSets;
    QHash<QString, DataSource *> m_dataSources;
    QHash<QString, Query *> m_queries;
};

// The program's one data module (created at start-up, after the main window).
extern Tdm *dm;

} // namespace zub
