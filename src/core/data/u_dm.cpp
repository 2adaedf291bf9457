#include "core/data/u_dm.h"

#include "core/data/dberror.h"
#include "core/data/dbmessages.h"
#include "core/base/prompts.h"
#include "core/data/tablefields.h"

namespace zub {

Tdm *dm = nullptr;

namespace tf = tablefields;

namespace {

const char *kLoginFields = "id_user:i login:s10 nome:s40 senha:s8 nivel:i id_zub_contr:s2 contr_id:i "
                           "contr_emp_nome:s100 contr_db_endpoint:s100 contr_emp_db_nome:s30 "
                           "contr_emp_db_user:s255 contr_emp_db_pass:s30 tempo_alteracao:i "
                           "contr_mult_pagador:s1 modo:s1";

// Stored SQL of the parameterised queries, line by line as the screens rely on it.
const char *kFaltaDep = "select loc_zub,data,r_social as pagador,zubernacolo.nome as profisional,dt_solic_nota,"
                        "procedimento from zubernacolo \n"
                        "join prestador on prestador.id_prest=zubernacolo.id_prestador_pagador \n"
                        "where data_deposito is null or data_deposito = '' and data >= :ano_dep_inicio and data < :ano_dep_fim\n"
                        "group by loc_zub,data order by loc_zub";

const char *kDtDep =
    "select zubernacolo.numero ,zubernacolo.nome,qzub,loc_zub,r_social_zub,cnpj_zub,\n"
    "\n"
    "format (    \n"
    "    if  (zubernacolo.socio_zub='s', \n"
    "    ((sum(v_prof/((100-zubernacolo.tx_zelpa)/100) *((100-tx_total_ate_medico)/100))) ), \n"
    "    (( (sum(v_prof)-(sum(v_prof)*6.15/100))))      ),2)  \n"
    "    as Valor_liquido, \n"
    "data_deposito as deposito,obs_zub, procedimento \n"
    "\n"
    "from zubernacolo\n"
    "   join medicos on medicos.numero = zubernacolo.id_nome \n"
    "\n"
    "where data >= :mes_inicio and data < :mes_fim\n"
    " and (id_prestador_pagador=:id_prest) \n"
    " and (zubernacolo.id_nome=:id_nome) \n"
    "and (loc_zub=:loc_dep1 )             #or loc_zub=:loc_dep2 or loc_zub=:loc_dep3 or loc_zub=:loc_dep4 "
    "or loc_zub=:loc_dep5 or loc_zub=:loc_dep6 or loc_zub=:loc_dep7) \n"
    "and (dt_solic_nota=:dt_solic)\n"
    "#and (zub_dif=:dif)\n"
    "\n"
    "group by procedimento \n"
    "order by procedimento";

const char *kImgNot = "select id_cont,num_nota,compet_cont,img_nota,prestador_nom_cont \n"
                      "\n"
                      "from contnotas \n"
                      "\n"
                      "where id_cont=:idnota";

const char *kVincNot =
    "select num_nota,concat(num_nota,' - ',loc_local,' - ',date_format(dt_trabalhos,'%d/%m/%Y')) as todos \n"
    "from contnotas use index(dt_trabalhos) \n"
    "join local_zub on local_zub.id_local = contnotas.loc_trabalhos \n"
    "where prestador_id_cont=:prestadorid and dt_trabalhos >= :dttrab_inicio and dt_trabalhos < :dttrab_fim and "
    "dt_trabalhos > "
    "date_sub(curdate(),interval 36 month)";

const char *kDetNot = "select num_nota,concat(num_nota,' - ',loc_local,' - ',date_format(dt_trabalhos,'%d/%m/%Y')) "
                      "as todos from contnotas use index(prestador_id_cont) \n"
                      "join local_zub on local_zub.id_local = contnotas.loc_trabalhos \n"
                      "where prestador_id_cont=:prestadorid and num_nota=:n_not";

const char *kNNot = "select num_nota,status_nota  \n"
                    "from contnotas \n"
                    "where \n"
                    "id_cont=:ref_nota\n"
                    "limit 1";

const char *kDtSol = "select dt_solic_nota,id_prestador_pagador,r_social,concat(dt_solic_nota,'  -  ',loc_zub,'  -  ',"
                     "r_social) as dt_sol_r\n"
                     "from zubernacolo use index(pagador_data_loc) \n"
                     "join prestador on prestador.id_prest=zubernacolo.id_prestador_pagador \n"
                     "where dt_solic_nota is not null \n"
                     "and data >= :trab_inicio and data < :trab_fim\n"
                     "and id_prestador_pagador=:pag  \n"
                     "group by dt_solic_nota,loc_zub\n"
                     "order by loc_zub,dt_solic_nota";

const char *kGeraLocais = "select distinct(loc_zub) \n"
                          "from zubernacolo use index(pagador_data_loc) \n"
                          "join prestador on prestador.id_prest=zubernacolo.id_prestador_pagador \n"
                          "\n"
                          "where data >= :trab_inicio and data < :trab_fim\n"
                          "and id_prestador_pagador=:pag  \n"
                          "order by loc_zub";

const char *kLocMail = "select * from local_zub \n"
                       "\n"
                       "where\n"
                       "loc_local=:loc\n"
                       "\n"
                       "order by loc_local";

const char *kCriaTab = "select * from procedimentos where comp >= :inicio and comp < :fim order by especialidade, "
                       "nomeprocedimento";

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

    sqlq_zub = addQuery("sqlq_zub", my_conexao_med);
    m_sqlq_pag = addQuery("m_sqlq_pag", my_conexao_med);
    m_alt_proc = addQuery("m_alt_proc", my_conexao_med);
    m_sq_pdf = addQuery("m_sq_pdf", my_conexao_med);
    m_sq_mail = addQuery("m_sq_mail", my_conexao_med);
    m_sql_xml = addQuery("m_sql_xml", my_conexao_med);
    sqlq_log = addQuery("sqlq_log", my_log);

    // The logged-in user's row. Login sets the two parameters; no typed text ever
    // becomes part of the statement.
    cds_login = addDataSet("cds_login",
                           addQuery("m_sq_login", my_log,
                                    "select * from zub_user join zub_contrato on "
                                    "zub_user.id_zub_contr=zub_contrato.contr_id where login=:login and senha=:senha"),
                           kLoginFields, "ds_login");
    cds_login->setReadOnly(true);
    // Login compares the typed texts exactly, blanks included.
    cds_login->setKeepTrailingBlanks(true);

    const QString prestAll = "select * from prestador order by r_social";
    cds_cad_emp = addDataSet("cds_cad_emp", addQuery("m_sq_cad_emp", my_conexao_med, prestAll), tf::prestador);
    cds_cad_emp->setUpdateMode(UpdateMode::ByKey);
    cds_pagador = addDataSet("cds_pagador",
                             addQuery("m_sq_pagador", my_conexao_med,
                                      "select * from prestador where pagador ='s' order by r_social"),
                             tf::prestador);
    cds_prest = addDataSet("cds_prest", addQuery("m_prest", my_conexao_med, prestAll), tf::prestador);
    cds_tomad = addDataSet("cds_tomad", addQuery("m_tomad", my_conexao_med, prestAll), tf::prestador);
    cds_q_prest = addDataSet("cds_q_prest", addQuery("m_sq_q_prest", my_conexao_med, prestAll), tf::prestador);
    cds_q_tomad = addDataSet("cds_q_tomad", addQuery("m_sq_q_tomad", my_conexao_med, prestAll), tf::prestador);
    cds_emp_prod = addDataSet("cds_emp_prod", addQuery("sq_emp_prod", my_conexao_med, prestAll), tf::prestador);
    cds_emp_prod->setUpdateMode(UpdateMode::ByKey);

    // The place lists 1 to 7 share one query, so they share its SQL text.
    Query *loc = addQuery("m_sq_loc", my_conexao_med, "select * from local_zub \norder by loc_local");
    cds_loc = addDataSet("cds_loc", loc, tf::local_zub);
    cds_loc2 = addDataSet("cds_loc2", loc, tf::local_zub);
    cds_loc3 = addDataSet("cds_loc3", loc, tf::local_zub);
    cds_loc4 = addDataSet("cds_loc4", loc, tf::local_zub);
    cds_loc5 = addDataSet("cds_loc5", loc, tf::local_zub);
    cds_loc6 = addDataSet("cds_loc6", loc, tf::local_zub);
    cds_loc7 = addDataSet("cds_loc7", loc, tf::local_zub);
    Query *locZub = addQuery("m_sq_loc_zub", my_conexao_med, "select * from local_zub order by loc_local");
    cds_loc_zub = addDataSet("cds_loc_zub", locZub, tf::local_zub);
    cds_loc_zub_2 = addDataSet("cds_loc_zub_2", locZub, tf::local_zub);
    cds_loc_zub->setUpdateMode(UpdateMode::ByKey);
    cds_loc_zub_2->setUpdateMode(UpdateMode::ByKey);

    cds_banco = addDataSet("cds_banco",
                           addQuery("m_sq_banco", my_conexao_med, "select * from cod_banco order by nom_banco"),
                           tf::cod_banco);
    cds_doc = addDataSet("cds_doc",
                         addQuery("m_doc", my_conexao_med, "select * from cod_banco where num_banco = '1'"),
                         tf::cod_banco);
    cds_doc->setUpdateMode(UpdateMode::ByKey);
    cds_doc->fieldDef("valor_doc")->displayFormat = "#.##";
    cds_doc->fieldDef("valor_doc")->editFormat = "##.##";

    cds_esp = addDataSet("cds_esp",
                         addQuery("m_sq_esp", my_conexao_med,
                                  "select distinct(especialidade) from medicos   order by especialidade"),
                         "especialidade:s50");
    cds_versao = addDataSet("cds_versao",
                            addQuery("m_sq_versao", my_conexao_med,
                                     "select * from acesso_prog_hist where nome_prog='zubernacolo'"),
                            tf::acesso_prog_hist);
    cds_forma_pag = addDataSet("cds_forma_pag",
                               addQuery("sq_forma_pag", my_conexao_med, "select * from forma_pag order by forma"),
                               tf::forma_pag);
    cds_forma_pag->setUpdateMode(UpdateMode::ByKey);
    cds_tipoimposto = addDataSet("cds_tipoimposto",
                                 addQuery("m_sq_tipoimposto", my_conexao_med,
                                          "select * from codrec_imp order by codrec"),
                                 tf::codrec_imp);
    cds_muni = addDataSet("cds_muni",
                          addQuery("m_sq_muni", my_conexao_med, "select distinct(mun_prest) from prestador"),
                          "mun_prest:s60");
    cds_prof_not = addDataSet("cds_prof_not",
                              addQuery("sq_prof_not", my_conexao_med,
                                       "select nome,numero from medicos where especialidade is not null order by nome"),
                              "nome:s70 numero:i");

    // Parameterised queries.
    cds_dados_prof = addDataSet("cds_dados_prof",
                                addQuery("m_sq_dados_prof", my_conexao_med,
                                         "select * from medicos where numero=:numero  order by nome"),
                                tf::medicos);
    cds_cria_tab = addDataSet("cds_cria_tab", addQuery("m_sq_cria_tab", my_conexao_med, kCriaTab), tf::procedimentos);
    cds_visu_tab_c =
        addDataSet("cds_visu_tab_c", addQuery("m_sq_visu_tab_c", my_conexao_med, kCriaTab), tf::procedimentos);
    cds_visu_tab_c->setUpdateMode(UpdateMode::ByKey);
    cds_falta_dep = addDataSet("cds_falta_dep", addQuery("m_sq_falta_dep", my_conexao_med, kFaltaDep),
                               "loc_zub:s40 data:d pagador:s60 profisional:s80 dt_solic_nota:d procedimento:s300");
    cds_dt_dep = addDataSet("cds_dt_dep", addQuery("m_sq_dt_dep", my_conexao_med, kDtDep),
                            "numero:i nome:s80 qzub:i loc_zub:s40 r_social_zub:s80 cnpj_zub:s15 Valor_liquido:s30 "
                            "deposito:d obs_zub:s100 procedimento:s300");
    cds_img_not = addDataSet("cds_img_not", addQuery("m_sq_img_not", my_conexao_med, kImgNot),
                             "id_cont:i:key:auto num_nota:s15 compet_cont:d img_nota:b prestador_nom_cont:s60");
    cds_img_not->setUpdateMode(UpdateMode::ByKey);
    cds_vinc_not = addDataSet("cds_vinc_not", addQuery("sq_vinc_not", my_conexao_med, kVincNot),
                              "num_nota:s15 todos:s80");
    cds_det_not = addDataSet("cds_det_not", addQuery("sq_det_not", my_conexao_med, kDetNot),
                             "num_nota:s15 todos:s80");
    cds_n_not = addDataSet("cds_n_not", addQuery("sq_n_not", my_conexao_med, kNNot), "num_nota:s15 status_nota:s30");
    cds_dt_sol = addDataSet("cds_dt_sol", addQuery("m_dt_sol", my_conexao_med, kDtSol),
                            "dt_solic_nota:d id_prestador_pagador:s15 r_social:s60 dt_sol_r:s120");
    cds_gera_locais = addDataSet("cds_gera_locais", addQuery("m_gera_locais", my_conexao_med, kGeraLocais),
                                 "loc_zub:s40");
    cds_loc_mail = addDataSet("cds_loc_mail", addQuery("sq_loc_mail", my_conexao_med, kLocMail), tf::local_zub);
    cds_notaxml = addDataSet("cds_notaxml",
                             addQuery("m_sq_notaxml", my_conexao_med,
                                      "select id_prest from prestador\n where cnpj_prest=:cxml"),
                             "id_prest:i");
    cds_busca_nxml = addDataSet("cds_busca_nxml",
                                addQuery("sq_busca_nxml", my_conexao_med,
                                         "select id_cont from contnotas\n where (num_nota=:nxml or cod_nota=:cxml) "
                                         "and prest_cnpj_cont=:cnpjxml and emissao_cont=:exml"),
                                "id_cont:i");

    declareUserDataSets();
    declareCompanyDataSets();
    declareProfessionalDataSets();
    declareProductionDataSets();
    declarePayoutDataSets();

    // The company cursor's data change runs the deposit screen's handler, whichever
    // screen moves it; the production query's company list runs it too.
    connect(dataSource("ds_cad_emp"), &DataSource::dataChange, this, &Tdm::ds_cad_empDataChange);
    connect(dataSource("ds_emp_prod"), &DataSource::dataChange, this, &Tdm::ds_cad_empDataChange);
}

Tdm::~Tdm()
{
    if (dm == this)
        dm = nullptr;
}

void Tdm::switchClient(const QString &server, const QString &user, const QString &database, const QString &password)
{
    my_conexao_med->disconnect();
    my_conexao_med->setServer(server);
    my_conexao_med->setUser(user);
    my_conexao_med->setDatabase(database);
    my_conexao_med->setPassword(password);
    my_conexao_med->connect();
}

Query *Tdm::addQuery(const QString &queryName, DbConnection *conn, const QString &sql)
{
    if (Query *q = m_queries.value(queryName))
        return q;
    auto *q = new Query(conn, queryName, this);
    q->setSql(sql);
    m_queries.insert(queryName, q);
    return q;
}

ClientDataSet *Tdm::addDataSet(const QString &name, Query *query, const QString &fieldDeclaration, const QString &dsName)
{
    auto *ds = new ClientDataSet(query, name, this);
    if (!fieldDeclaration.isEmpty())
        ds->declare(fieldDeclaration);
    m_dataSets.insert(name, ds);
    QString sourceName = dsName;
    if (sourceName.isEmpty())
        sourceName = "ds_" + (name.startsWith("cds_") ? name.mid(4) : name);
    if (sourceName != "-")
        m_dataSources.insert(sourceName, new DataSource(ds, sourceName, this));
    return ds;
}

DataSource *Tdm::sourceOf(ClientDataSet *ds) const
{
    for (DataSource *s : m_dataSources)
        if (s->dataSet() == ds)
            return s;
    return nullptr;
}

bool Tdm::guarded(const std::function<void()> &action, const QString &notice)
{
    return guardedOn(my_conexao_med, action, notice);
}

bool Tdm::guardedOn(DbConnection *conn, const std::function<void()> &action, const QString &notice)
{
    // The connection itself repeats a read or a unit whose connection was lost
    // (at most twice more); what still fails is reported here, once.
    bool told = false;
    QMetaObject::Connection c;
    if (!notice.isEmpty())
        c = connect(conn, &DbConnection::reconnecting, this, [&] {
            if (!told) {
                told = true;
                prompts().message(notice);
            }
        });
    try {
        action();
    } catch (const DbError &e) {
        disconnect(c);
        prompts().error(friendlyDbMessage(e));
        return false;
    }
    disconnect(c);
    return true;
}

} // namespace zub
