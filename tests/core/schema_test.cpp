// The schema of both databases loads on a real server and behaves as the
// program needs: named indexes, full-width texts, refusals instead of cuts.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "support/testdb.h"

using zubtest::TestDatabases;

namespace {

// The suite's databases are built once, by SetUpTestSuite before its first test, and deleted by
// TearDownTestSuite after its last. Every test here reaches them through the static dbs pointer,
// because both hooks are static.
class SchemaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dbs = new TestDatabases(true); }
    static void TearDownTestSuite() { delete dbs; dbs = nullptr; }
    static TestDatabases *dbs;
};
TestDatabases *SchemaTest::dbs = nullptr;

TEST_F(SchemaTest, NamedIndexesExist)
{
    struct Case { const char *table; const char *index; };
    // Each pair is a table and the index name the client schema must hold for it. The check is by
    // name alone, so an index rebuilt under another name fails here even if it covers the same
    // columns.
    const Case cases[] = {
        {"zubernacolo", "data"},      {"zubernacolo", "solic"},       {"contnotas", "compet_cont"},
        {"contnotas", "emit_cont"},   {"contnotas", "dt_trabalhos"},  {"contnotas", "prof_id_cont"},
        {"procedimentos", "especialidade"}, {"procedimentos", "especialidade_comp"},
        {"zubernacolo", "id_nome_data"},      {"zubernacolo", "pagador_data_loc"},
        {"prestador_ret", "compet_ret"},      {"contnotas", "prestador_id_cont"},
    };
    for (const Case &c : cases) {
        // information_schema.statistics holds one row per indexed column, so a composite index
        // counts more than one. That is why the check is greater than zero, not equal to one.
        const auto n = dbs->scalar(dbs->clientDb(),
                                   "select count(*) from information_schema.statistics where table_schema=? "
                                   "and table_name=? and index_name=?",
                                   {dbs->clientDb(), c.table, c.index});
        EXPECT_GT(n.toInt(), 0) << c.table << "." << c.index;
    }
}

// A database made before any of its indexes existed gets every one of them as
// db/client.sql defines it, and running the upgrade again changes nothing.
TEST_F(SchemaTest, UpgradeGivesAnEarlierDatabaseTheIndexesOfANewOne)
{
    // Builds one line per index column, as "table index position column non_unique", in a fixed
    // order. Two equal lists therefore mean the same index names, the same columns in the same
    // order and the same uniqueness, not just the same count.
    const auto indexes = [](const QString &db) {
        QStringList out;
        for (const QVariantList &r : dbs->rows(db,
                                               "select table_name, index_name, seq_in_index, column_name, non_unique "
                                               "from information_schema.statistics where table_schema=? "
                                               "order by 1, 2, 3",
                                               {db}))
            out << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString()}
                       .join(u' ');
        return out;
    };
    // A second, separate set of databases, built fresh, plays the earlier database whose indexes
    // are then removed.
    TestDatabases earlier;
    int dropped = 0;
    // The query uses distinct because statistics repeats an index once per column, and one drop
    // removes the whole index. The primary key is kept because the upgrade is expected to add
    // indexes, not keys.
    for (const QVariantList &r : dbs->rows(earlier.clientDb(),
                                           "select distinct table_name, index_name from information_schema.statistics "
                                           "where table_schema=? and index_name<>'PRIMARY'",
                                           {earlier.clientDb()})) {
        // The index and table names are quoted with backticks so that any name is taken as an
        // identifier in the built statement.
        dbs->exec(earlier.clientDb(), QString("drop index `%1` on `%2`").arg(r[1].toString(), r[0].toString()));
        ++dropped;
    }
    ASSERT_GT(dropped, 0);
    // Proves the drops made the two schemas differ, so the equality after the upgrade cannot pass
    // trivially.
    ASSERT_NE(indexes(earlier.clientDb()), indexes(dbs->clientDb()));
    // The upgrade script runs twice against the same database. The second run must leave the index
    // list equal to the new one's, so the script may not fail or duplicate on indexes that already
    // exist.
    for (int run = 0; run < 2; ++run) {
        QSqlDatabase db = dbs->admin(earlier.clientDb());
        zubtest::loadSqlFile(db, QStringLiteral(ZUB_SOURCE_DIR "/db/client-upgrade.sql"));
        EXPECT_EQ(indexes(earlier.clientDb()), indexes(dbs->clientDb())) << "run " << run + 1;
    }
}

TEST_F(SchemaTest, EveryTableIsInnoDbUtf8mb4)
{
    // For each database, bad lists any table whose engine is not InnoDB or whose collation does
    // not start with utf8mb4.
    for (const QString &db : {dbs->loginDb(), dbs->clientDb()}) {
        const auto bad = dbs->rows(db,
                                   "select table_name, engine, table_collation from information_schema.tables "
                                   "where table_schema=? and (engine<>'InnoDB' or table_collation not like 'utf8mb4%')",
                                   {db});
        // The streamed message is only evaluated when the expectation fails, that is when bad has
        // at least one row, so first() is never called on an empty list.
        EXPECT_TRUE(bad.isEmpty()) << bad.first().first().toString().toStdString();
    }
    // The client schema must declare no foreign keys at all.
    const auto fks = dbs->scalar(dbs->clientDb(),
                                 "select count(*) from information_schema.referential_constraints "
                                 "where constraint_schema=?",
                                 {dbs->clientDb()});
    EXPECT_EQ(fks.toInt(), 0);
}

TEST_F(SchemaTest, LongestTextsRoundTripAndLongerOnesAreRefused)
{
    struct Case { const char *table; const char *column; int width; const char *extra; };
    const Case cases[] = {
        {"medicos", "nome", 70, ""},
        {"procedimentos", "descricao", 500, ""},
        {"prestador", "r_social", 60, ""},
        {"local_zub", "loc_local", 40, ""},
        {"cod_banco", "nom_banco", 50, ""},
        {"contnotas", "num_nota", 15, ""},
        {"contnotas", "cod_nota", 44, ""},
        {"zubernacolo", "procedimento", 1140, ""},
        {"zubernacolo", "nom_prestador_pagador_zub", 60, ""},
    };
    const QString db = dbs->clientDb();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        QString text;
        for (int i = 0; i < c.width; ++i)
            text += QChar(i % 3 == 0 ? u'ç' : (i % 3 == 1 ? u'\'' : u'\\'));
        dbs->exec(db, QString("insert into %1 (%2) values (?)").arg(c.table, c.column), {text});
        // Reading back with a where clause on the same text confirms the stored value compares
        // equal, not only that something was stored.
        const auto back = dbs->scalar(db, QString("select %2 from %1 where %2=?").arg(c.table, c.column), {text});
        EXPECT_EQ(back.toString(), text);
        // One character past the width must make the helper throw std::runtime_error, meaning the
        // server refuses the row instead of cutting it to fit.
        EXPECT_THROW(dbs->exec(db, QString("insert into %1 (%2) values (?)").arg(c.table, c.column), {text + "x"}),
                     std::runtime_error);
    }
}

TEST_F(SchemaTest, InvoiceNumbersKeepLeadingZerosAndLength)
{
    const QString db = dbs->clientDb();
    // Fifteen characters, the full width of num_nota, with leading zeros. A numeric column would
    // lose the zeros and fail the comparison.
    dbs->exec(db, "insert into contnotas (num_nota) values (?)", {"000123456789012"});
    EXPECT_EQ(dbs->scalar(db, "select num_nota from contnotas where num_nota like '000%'").toString(),
              "000123456789012");
}

TEST_F(SchemaTest, DefaultsThatListsAndSumsRelyOn)
{
    const QString db = dbs->clientDb();
    // Each insert leaves the column under test unset, so the value read back is the column's
    // default.
    dbs->exec(db, "insert into prestador (r_social) values ('Sem flags')");
    EXPECT_EQ(dbs->scalar(db, "select empresa_do_grupo from prestador where r_social='Sem flags'").toString(), "n");
    dbs->exec(db, "insert into contnotas (num_nota) values ('77')");
    EXPECT_EQ(dbs->scalar(db, "select nota_do_sistema from contnotas where num_nota='77'").toString(), "n");
    dbs->exec(db, "insert into zubernacolo (nome) values ('Sem iss')");
    EXPECT_EQ(dbs->scalar(db, "select iss_retido from zubernacolo where nome='Sem iss'").toDouble(), 0.0);
}

TEST_F(SchemaTest, PayerIdStoredAsTextJoinsTheCompany)
{
    const QString db = dbs->clientDb();
    // The payer id is inserted as the text '197'. The join compares it with prestador.id_prest, so
    // the suite's data must hold a company with that id for the name to be non-empty.
    dbs->exec(db, "insert into zubernacolo (nome, id_prestador_pagador) values ('Join', '197')");
    const auto name = dbs->scalar(db,
                                  "select r_social from zubernacolo join prestador on "
                                  "prestador.id_prest=zubernacolo.id_prestador_pagador where zubernacolo.nome='Join'");
    EXPECT_FALSE(name.toString().isEmpty());
}

TEST_F(SchemaTest, LogoffRowCanBeWrittenToTheLoginDatabase)
{
    dbs->exec(dbs->loginDb(),
              "insert into acesso_zub (login_zub,nome_zub,maq_user,maq_name,maq_ip,ip_publico,localidade,"
              "software,evento,extr,data) values ('','','u','m','127.0.0.1','','localidade','Zub - 20.12.17.1',?,"
              "'logoff','2026-12-14 10:05')",
              {QString(173, 'E')});
    EXPECT_EQ(dbs->scalar(dbs->loginDb(), "select count(*) from acesso_zub where extr='logoff'").toInt(), 1);
}

TEST_F(SchemaTest, DemoContractPointsAtAnOpenableDatabase)
{
    const auto rows = dbs->rows(dbs->loginDb(),
                                "select contr_db_endpoint, contr_emp_db_nome, contr_emp_db_user, contr_emp_db_pass "
                                "from zub_contrato join zub_user on zub_user.id_zub_contr=zub_contrato.contr_id "
                                "where login='admin' and nivel=2");
    ASSERT_EQ(rows.size(), 1);
    const QString endpoint = rows[0][0].toString();
    // The endpoint splits at its last colon into host and port. For "h:3307" the host is h and the
    // port 3307. With no colon, or one at the very start, the whole text is the host and the port
    // is 3306, MySQL's default.
    const int colon = endpoint.lastIndexOf(':');
    // A named connection keeps the default connection untouched. The inner braces end the
    // QSqlQuery's life before the connection is removed.
    QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "demo_check");
    {
        db.setHostName(colon > 0 ? endpoint.left(colon) : endpoint);
        db.setPort(colon > 0 ? endpoint.mid(colon + 1).toInt() : 3306);
        db.setDatabaseName(rows[0][1].toString());
        db.setUserName(rows[0][2].toString());
        db.setPassword(rows[0][3].toString());
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        // The contract's database must already contain these two companies and this bank row, so
        // the demo data is usable as loaded.
        ASSERT_TRUE(q.exec("select count(*) from prestador where id_prest in (19,114)"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 2);
        ASSERT_TRUE(q.exec("select valor_doc from cod_banco where num_banco='1'"));
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 13.0);
        db.close();
    }
    // Dropping this last handle before removeDatabase leaves no QSqlDatabase referring to the
    // connection; otherwise Qt reports it as still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("demo_check");
}

// The demo data reads like an office's own: nothing dated after the day it was
// loaded, and every company's administrator reachable on two mobile numbers of
// eleven digits (area code and number) for the text-message notices.
TEST_F(SchemaTest, DemoDataHasNoDateAfterTodayAndPlausibleMobileNumbers)
{
    const struct {
        const char *table, *column;
    } dates[] = {
        {"contnotas", "emissao_cont"}, {"contnotas", "compet_cont"}, {"contnotas", "dt_trabalhos"},
        {"contnotas", "data_dep"},     {"zubernacolo", "data"},      {"zubernacolo", "data_deposito"},
        {"zubernacolo", "dt_solic_nota"}, {"cont_mail_notas", "data_envio"},
    };
    // Each listed date column must have no value later than the server's current time.
    for (const auto &d : dates)
        EXPECT_EQ(dbs->scalar(dbs->clientDb(), QStringLiteral("select count(*) from %1 where %2 > now()")
                                                   .arg(d.table, d.column))
                      .toInt(),
                  0)
            << d.table << "." << d.column;
    // The register stores no invoice whose works date is today: every demo
    // invoice can be edited and stored again on the day it was loaded.
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select count(*) from contnotas where dt_trabalhos >= curdate()").toInt(), 0);
    // At least one company has an administrator, so the number check below cannot pass on an empty
    // set.
    EXPECT_GT(dbs->scalar(dbs->clientDb(), "select count(*) from prestador where administrador <> ''").toInt(), 0);
    // Counts administrators whose first or second number lies outside the given eleven-digit
    // range. Any such row fails the test.
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select count(*) from prestador where administrador <> '' and "
                                           "(cel_adm_1 not between 11900000000 and 99999999999 or "
                                           "cel_adm_2 not between 11900000000 and 99999999999)")
                  .toInt(),
              0);
}

} // namespace

namespace {

// The set-up script's own databases: the settings file it wrote leads, with the
// program's account, to the login database, and the demo contract found there to
// a client database that the same account can read and write.
TEST(LocalDatabaseSetup, SettingsLeadToTheDemoContractDatabase)
{
    // The test runs only when ZUB_TEST_CONFIG names the settings file the set-up script wrote;
    // otherwise it is skipped, not failed.
    const QByteArray path = qgetenv("ZUB_TEST_CONFIG");
    if (path.isEmpty())
        GTEST_SKIP() << "ZUB_TEST_CONFIG not set";
    const zub::AppSettings s = zub::AppSettings::load(QString::fromLocal8Bit(path));
    ASSERT_FALSE(s.loginDb.password.isEmpty());
    {
        QSqlDatabase login = QSqlDatabase::addDatabase("QMYSQL", "setup_login");
        login.setHostName(s.loginDb.host);
        login.setPort(s.loginDb.port);
        login.setDatabaseName(s.loginDb.database);
        login.setUserName(s.loginDb.user);
        login.setPassword(s.loginDb.password);
        ASSERT_TRUE(login.open()) << login.lastError().text().toStdString();
        QSqlQuery q(login);
        ASSERT_TRUE(q.exec("select contr_emp_nome, contr_db_endpoint, contr_emp_db_nome, contr_emp_db_user, "
                           "contr_emp_db_pass from zub_contrato"));
        ASSERT_TRUE(q.next());
        // The first contract row must be the demo one; its endpoint, database name, user and
        // password open the client database below.
        EXPECT_EQ(q.value(0).toString(), QString::fromUtf8("Demonstração"));
        const QString endpoint = q.value(1).toString();
        QSqlDatabase client = QSqlDatabase::addDatabase("QMYSQL", "setup_client");
        // The endpoint's text before the first colon is the host and the text after it the port.
        client.setHostName(endpoint.section(':', 0, 0));
        client.setPort(endpoint.section(':', 1, 1).toInt());
        client.setDatabaseName(q.value(2).toString());
        client.setUserName(q.value(3).toString());
        client.setPassword(q.value(4).toString());
        ASSERT_TRUE(client.open()) << client.lastError().text().toStdString();
        QSqlQuery c(client);
        EXPECT_TRUE(c.exec("select count(*) from medicos"));
        ASSERT_TRUE(c.next());
        // The demo client database holds exactly five rows in medicos.
        EXPECT_EQ(c.value(0).toInt(), 5);
        // The insert and then the delete show that the account can write as well as read, and they
        // leave the table as it was.
        EXPECT_TRUE(c.exec("insert into local_zub (loc_local, cidade_local) values ('Teste', 'Teste')"));
        EXPECT_TRUE(c.exec("delete from local_zub where loc_local='Teste'"));
        client.close();
        login.close();
    }
    QSqlDatabase::removeDatabase("setup_client");
    QSqlDatabase::removeDatabase("setup_login");
}

} // namespace
