#include "core/data/u_dm.h"

#include "core/base/session.h"
#include "core/data/master_sql.h"
#include "core/data/tablefields.h"

namespace zub {

Tdm *dm = nullptr;

namespace {

const char *kLoginFields = "id_user:i login:s10 nome:s40 senha:s8 nivel:i id_zub_contr:s2 contr_id:i "
                           "contr_emp_nome:s100 contr_db_endpoint:s100 contr_emp_db_nome:s30 "
                           "contr_emp_db_user:s255 contr_emp_db_pass:s30 tempo_alteracao:i "
                           "contr_mult_pagador:s1 modo:s1";

// The login's two typed texts travel as bound values; no typed text ever
// becomes part of the statement.
const char *kLoginSql = "select * from zub_user join zub_contrato on "
                        "zub_user.id_zub_contr=zub_contrato.contr_id where login=:login and senha=:senha";

} // namespace

Tdm::Tdm(const AppSettings &settings, QObject *parent) : QObject(parent)
{
    setObjectName("dm");
    // Both connections start on the login database's settings; the login re-points
    // the contract connection. Until then anything written through it (a "logoff"
    // row of a window closed before any login) goes to the login database.
    my_log = new DbConnection("my_log", this);
    my_log->setSettings(settings.loginDb);
    my_conexao_med = new DbConnection("my_conexao_med", this);
    my_conexao_med->setSettings(settings.loginDb);

    sqlq_zub = new Query(my_conexao_med, "sqlq_zub", this);
    sqlq_log = new Query(my_log, "sqlq_log", this);

    auto *loginQuery = new Query(my_log, "m_sq_login", this);
    loginQuery->setSql(QString::fromLatin1(kLoginSql));
    cds_login = new ClientDataSet(loginQuery, "cds_login", this);
    cds_login->declare(QString::fromLatin1(kLoginFields));
    cds_login->setReadOnly(true);
    // Login compares the typed texts exactly, blanks included.
    cds_login->setKeepTrailingBlanks(true);
    ds_login = new DataSource(cds_login, "ds_login", this);

    auto *companies = new Query(my_conexao_med, "m_sq_cad_emp", this);
    companies->setSql(QString::fromLatin1(master_sql::kCompanies));
    cds_cad_emp = new ClientDataSet(companies, "cds_cad_emp", this);
    cds_cad_emp->declare(tablefields::prestador);
    cds_cad_emp->setUpdateMode(UpdateMode::ByKey);
    ds_cad_emp = new DataSource(cds_cad_emp, "ds_cad_emp", this);
    connect(ds_cad_emp, &DataSource::dataChange, this, &Tdm::ds_cad_empDataChange);
}

Tdm::~Tdm()
{
    // The groups' datasets go before the connections they read through.
    for (auto &[type, group] : m_groups)
        delete group;
    m_groups.clear();
    if (dm == this)
        dm = nullptr;
}

void Tdm::switchClient(const QString &server, const QString &user, const QString &database, const QString &password)
{
    for (auto &[type, group] : m_groups)
        group->newLogin();
    my_conexao_med->disconnect();
    my_conexao_med->setServer(server);
    my_conexao_med->setUser(user);
    my_conexao_med->setDatabase(database);
    my_conexao_med->setPassword(password);
    my_conexao_med->connect();
}

namespace {

// The login variables that the login row's contract and user settings give.
void readRules(const ClientDataSet *row, Session &s)
{
    const bool found = row->recordCount() > 0;
    s.tempo_alteracao = found ? row->asInteger("tempo_alteracao") : 0;
    s.modo = found ? row->text("modo") : QString();
    s.contr_mult_pagador = found && row->text("contr_mult_pagador") == QLatin1String("s");
}

} // namespace

void Tdm::readLogin(const QString &login, const QString &senha)
{
    cds_login->close();
    cds_login->setParam("login", login);
    cds_login->setParam("senha", senha);
    cds_login->open();
    Session &s = session();
    const ClientDataSet *row = cds_login;
    const bool found = row->recordCount() > 0;
    const auto text = [&](const char *field) { return found ? row->text(field) : QString(); };
    s.user = text("login");
    s.cod = text("senha");
    s.Acesso = found ? row->asInteger("nivel") : 0;
    s.nome = text("nome");
    s.endpoint = text("contr_db_endpoint");
    s.db_user = text("contr_emp_db_user");
    s.dbname = text("contr_emp_db_nome");
    s.db_pass = text("contr_emp_db_pass");
    s.db_contrato = text("contr_emp_nome");
    s.contr_id = found ? row->asInteger("contr_id") : 0;
    readRules(row, s);
}

void Tdm::refreshLogin()
{
    // Who is logged in does not change; only what the row says of the contract's rules.
    cds_login->refresh();
    readRules(cds_login, session());
}

DataGroup::DataGroup(Tdm *owner) : QObject(owner), m_dm(owner) {}

Query *DataGroup::query(const QString &name, const QString &sql, DbConnection *conn)
{
    auto *q = new Query(conn ? conn : m_dm->my_conexao_med, name, this);
    q->setSql(sql);
    return q;
}

ClientDataSet *DataGroup::dataSet(const QString &name, Query *shared, const QString &fields)
{
    auto *ds = new ClientDataSet(shared, name, this);
    if (!fields.isEmpty())
        ds->declare(fields);
    return ds;
}

ClientDataSet *DataGroup::dataSet(const QString &name, const QString &sql, const QString &fields)
{
    const QString queryName = QStringLiteral("m_sq_") + (name.startsWith(QLatin1String("cds_")) ? name.mid(4) : name);
    return dataSet(name, query(queryName, sql), fields);
}

ClientDataSet *DataGroup::list(const QString &name, const QString &sql, const QString &fields)
{
    ClientDataSet *ds = dataSet(name, sql, fields);
    ds->setReadOnly(true);
    return ds;
}

DataSource *DataGroup::source(ClientDataSet *ds, const QString &name)
{
    QString sourceName = name;
    if (sourceName.isEmpty()) {
        const QString n = ds->objectName();
        sourceName = QStringLiteral("ds_") + (n.startsWith(QLatin1String("cds_")) ? n.mid(4) : n);
    }
    return new DataSource(ds, sourceName, this);
}

} // namespace zub
