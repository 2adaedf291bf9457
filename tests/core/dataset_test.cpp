// The data module and the dataset layer against the real test server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QAbstractItemView>
#include <QScreen>
#include <QStyleFactory>
#include <memory>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <QSqlQuery>

#include "core/data/query.h"

#include "core/kit/binders.h"
#include "core/kit/listchooser.h"
#include "core/kit/dbgrid.h"
#include "core/base/prompts.h"
#include "core/data/dberror.h"
#include "core/data/sqlparams.h"
#include "core/kit/attempt.h"
#include "admin/admin_data.h"
#include "invoices/invoices_data.h"
#include "support/dmfixture.h"
#include "payout/payout_data.h"
#include "production/production_data.h"
#include "registry/registry_data.h"

using namespace zub;
using zubtest::DmTest;

namespace {

TEST(SqlParams, CommentsAndQuotedTextHoldNoParameters)
{
    // The statement hides names in every place a scanner must skip: a single-quoted ':no', a
    // double-quoted "#x", a '#' comment holding :b, a '--' comment holding :d, a block comment
    // holding :e, and a literal whose backslash-escaped quote must not end it before ':y'. Only
    // :a, :c and the second :a stand in plain SQL.
    const ParsedSql p = parseNamedParams("select ':no', \"#x\" from t where a=:a # and b=:b\n"
                                         "and c=:c -- and d=:d\n/* :e */ and f = :a and g like 'x\\':y'");
    // Names come back in order of appearance with duplicates kept, so the repeated :a is listed
    // twice and is bound once for each placeholder.
    EXPECT_EQ(p.names, (QStringList{"a", "c", "a"}));
    // The rewritten text must not carry ':b' at all, so the '#' comment is not passed on as
    // written.
    EXPECT_FALSE(p.sql.contains(":b"));
    EXPECT_TRUE(p.sql.contains("':no'"));
    // The escaped quote keeps ':y' inside the literal; ending the literal at the backslash would
    // expose :y as a fourth name.
    EXPECT_TRUE(p.sql.contains("'x\\':y'"));
    // One '?' per entry in names; any other count means a quoted or commented name was replaced,
    // or a real one was missed.
    EXPECT_EQ(p.sql.count(u'?'), 3);
}

// Tests of the shared data module; DmTest provides dm, dbs, prompts, count() and scratchDataSet().
class DataModuleTest : public DmTest {};

TEST_F(DataModuleTest, EveryCataloguedDataSetOpensWithItsDeclaredFields)
{
    const RegistryData &r = registryData();
    const ProductionData &p = productionData();
    const PayoutData &o = payoutData();
    const InvoicesData &i = invoicesData();
    // Datasets are gathered from several data modules; the loop below checks each one the same
    // way.
    const QList<ClientDataSet *> stored = {
        dm->cds_login,     dm->cds_cad_emp,   p.cds_pagador,     i.cds_prest,      i.cds_tomad,
        i.cds_q_prest,     i.cds_q_tomad,     p.cds_emp_prod,    p.cds_loc,        p.cds_loc2,
        p.cds_loc_zub,     p.cds_loc_zub_2,   r.cds_loc_zub,     r.cds_banco,      o.cds_doc,
        r.cds_esp,         adminData().cds_versao, i.cds_forma_pag, i.cds_tipoimposto, i.cds_muni,
        i.cds_prof_not,    p.cds_dados_prof,  o.cds_falta_dep,   o.cds_dt_dep,     i.cds_img_not,
        i.cds_vinc_not,    i.cds_det_not,     o.cds_n_not,       o.cds_dt_sol,     o.cds_gera_locais,
        o.cds_loc_mail,    i.cds_notaxml,     i.cds_busca_nxml,  p.cds_med,        p.cds_zub,
        p.cds_med_todos,   p.cds_lista_prof_esp, r.cds_cad_prof, r.cds, r.cds_vis, r.cds_lista_comp,
    };
    for (ClientDataSet *ds : stored) {
        // A null entry stops the loop here, before open() would be called through it.
        ASSERT_NE(ds, nullptr);
        const QString n = ds->objectName();
        // Each check streams the dataset's object name, so a failure names the dataset that broke.
        EXPECT_NO_THROW(ds->open()) << n.toStdString();
        EXPECT_TRUE(ds->isActive()) << n.toStdString();
        EXPECT_GT(ds->fieldCount(), 0) << n.toStdString();
    }
    // The count must equal a direct count of prestador, so cds_cad_emp reads that whole table with
    // no rows left out.
    EXPECT_EQ(dm->cds_cad_emp->recordCount(), count("select count(*) from prestador"));
    EXPECT_EQ(payoutData().cds_doc->recordCount(), 1);
    // The fixture's document row shows its value as "13"; the binder tests below start from the
    // same value.
    EXPECT_EQ(payoutData().cds_doc->displayText("valor_doc"), "13");
}

TEST_F(DataModuleTest, AStatementLackingADeclaredFieldFailsWithItsName)
{
    // The field list is space-separated "name:type[:size]" entries; loc_local is declared but the
    // statement selects only id_local.
    ClientDataSet *ds = scratchDataSet("cds_teste", "select id_local from local_zub", "id_local:i loc_local:s40");
    try {
        ds->open();
        // Reaching this line means open() accepted a statement that lacks a declared field.
        FAIL() << "opened without loc_local";
    } catch (const DbError &e) {
        // The error text must name both the missing field and the dataset's object name, so a
        // maintainer can tell which declaration is out of step.
        EXPECT_TRUE(e.text().contains("loc_local")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("cds_teste")) << e.text().toStdString();
    }
    // A failed open leaves the dataset inactive rather than open with a partial field set.
    EXPECT_FALSE(ds->isActive());
}

TEST_F(DataModuleTest, ParametersStartNullAndKeepTheLastValue)
{
    // Never set: the condition compares with NULL and matches nothing.
    payoutData().cds_loc_mail->open();
    EXPECT_EQ(payoutData().cds_loc_mail->recordCount(), 0);
    // One existing place name is read straight from the client connection, so the parameter below
    // matches exactly one real row.
    const QString place = dbs->scalar(dbs->clientDb(), "select loc_local from local_zub limit 1").toString();
    payoutData().cds_loc_mail->setParam("loc", place);
    payoutData().cds_loc_mail->open();
    EXPECT_EQ(payoutData().cds_loc_mail->recordCount(), 1);
    // Reopened later without setting it again: the value stays.
    payoutData().cds_loc_mail->close();
    payoutData().cds_loc_mail->open();
    EXPECT_EQ(payoutData().cds_loc_mail->recordCount(), 1);
    // The row found is the one asked for, not just any single row.
    EXPECT_EQ(payoutData().cds_loc_mail->text("loc_local"), place);
}

TEST_F(DataModuleTest, EmptyTextsAreStoredAsEmptyAndUnsetParametersAsNull)
{
    // A null QString and an invalid QVariant are bound differently: the first is written as an
    // empty text, the second as SQL NULL, which is what the count below checks.
    dm->sqlq_zub->run("insert into local_zub (loc_local, cidade_local) values (:a, :b)",
                      {{"a", QString()}, {"b", QVariant()}});
    EXPECT_EQ(count("select count(*) from local_zub where loc_local='' and cidade_local is null"), 1);
}

TEST_F(DataModuleTest, ListsSharingAQueryShareItsSql)
{
    // Only cds_loc's statement is changed; cds_loc2 then opens with no rows and reports the same
    // text, so the two lists read through one statement.
    productionData().cds_loc->setSql("select * from local_zub where id_local < 0");
    productionData().cds_loc2->open();
    EXPECT_EQ(productionData().cds_loc2->recordCount(), 0);
    EXPECT_EQ(productionData().cds_loc2->sql(), productionData().cds_loc->sql());
    // The registry module's list of the same table keeps its own statement and is untouched by the
    // change.
    EXPECT_NE(registryData().cds_loc_zub->sql(), productionData().cds_loc->sql());
}

TEST_F(DataModuleTest, NamesWithQuotesAndBackslashesRoundTripEverywhere)
{
    // The name holds an apostrophe, a non-ASCII letter and a backslash, each of which breaks SQL
    // built by pasting text together.
    const QString name = QString::fromUtf8("D'Ávila \\ Sul");
    ClientDataSet *ds = registryData().cds_loc_zub;
    ds->open();
    ds->insert();
    ds->setValue("loc_local", name);
    ds->setValue("cidade_local", "Cidade");
    ds->post();
    // Zero errors means the insert reached the server.
    EXPECT_EQ(ds->applyUpdates(0).errors, 0);
    // The check binds the name as a value, so it does not depend on the escaping under test.
    EXPECT_EQ(count("select count(*) from local_zub where loc_local=?", {name}), 1);
    EXPECT_GT(ds->value("id_local").toInt(), 0) << "the new key comes back from the server";

    // A statement with the name as a bound value.
    EXPECT_EQ(dm->sqlq_zub->run("update local_zub set cidade_local=:c where loc_local=:l",
                                {{"c", "O'Brien"}, {"l", name}}),
              1);
    // A listing finds it as typed.
    payoutData().cds_loc_mail->setParam("loc", name);
    payoutData().cds_loc_mail->open();
    // ASSERT so the field reads below never run on an empty listing.
    ASSERT_EQ(payoutData().cds_loc_mail->recordCount(), 1);
    EXPECT_EQ(payoutData().cds_loc_mail->text("loc_local"), name);
    EXPECT_EQ(payoutData().cds_loc_mail->text("cidade_local"), "O'Brien");
}

// Leaves local_zub with exactly two rows and the dataset with three pending changes, the middle
// one sure to be refused by the server.
class ApplyTest : public DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        // Emptying the table first makes the row count exactly 2 and leaves the two inserted keys
        // as the only ones.
        dbs->exec(dbs->clientDb(), "delete from local_zub");
        dbs->exec(dbs->clientDb(), "insert into local_zub (loc_local, cidade_local) values "
                                   "('AAA', 'x'), ('BBB', 'y')");
        ds = registryData().cds_loc_zub;
        ds->open();
        ASSERT_EQ(ds->recordCount(), 2);
        // Three changes in this order: a good one, one the server refuses (a key
        // already taken), a good insert.
        ds->first();
        ds->setValue("cidade_local", "changed");
        // The first row's key is copied onto the second row below, giving a duplicate key the
        // server refuses when the changes are sent.
        const int taken = ds->asInteger("id_local");
        ds->next();
        ds->setValue("id_local", taken);
        // insert() is called with the second row's edit not posted; the count of 3 below shows
        // that edit is still kept as a change of its own.
        ds->insert();
        ds->setValue("loc_local", "CCC");
        ds->post();
        // ASSERT so no test runs unless the setup produced all three changes.
        ASSERT_EQ(ds->changeCount(), 3);
    }
    // Points at the registry module's dataset; the fixture does not own it.
    ClientDataSet *ds = nullptr;
};

TEST_F(ApplyTest, MaximumZeroStopsAtTheFirstRefusalAndWritesNothing)
{
    // With a maximum of 0, applying stops at the first refusal and nothing is written, not even
    // the good change sent before it, so the changes go to the server as one unit.
    const ApplyResult r = ds->applyUpdates(0);
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.applied, 0);
    EXPECT_EQ(count("select count(*) from local_zub where cidade_local='changed'"), 0);
    EXPECT_EQ(count("select count(*) from local_zub where loc_local='CCC'"), 0);
    EXPECT_EQ(ds->changeCount(), 3) << "every change stays pending";
    ASSERT_EQ(prompts->errors.size(), 1);
    // The single error prompt carries the server's duplicate-key text.
    EXPECT_TRUE(prompts->errors[0].contains("Já existe")) << prompts->errors[0].toStdString();
    // Once the refused value is corrected, the same changes go through.
    ds->first();
    // first() then next() brings the cursor back to the second row, the one holding the taken key.
    ds->next();
    // Adding 100 moves the key off the first row's value, which removes the cause of the refusal.
    ds->setValue("id_local", ds->value("id_local").toInt() + 100);
    ds->setValue("loc_local", "BBB2");
    EXPECT_EQ(ds->applyUpdates(0).errors, 0);
    EXPECT_EQ(ds->changeCount(), 0);
    // Three rows match: the renamed BBB2, the inserted CCC and the first row with its changed
    // city.
    EXPECT_EQ(count("select count(*) from local_zub where loc_local in ('BBB2','CCC') or cidade_local='changed'"), 3);
}

TEST_F(ApplyTest, NoMaximumTriesEveryChangeAndKeepsTheRefusedOne)
{
    // With -1 every change is tried: the two good ones are written and only the refusal is counted
    // as an error.
    const ApplyResult r = ds->applyUpdates(-1);
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.applied, 2);
    EXPECT_EQ(count("select count(*) from local_zub where cidade_local='changed'"), 1);
    EXPECT_EQ(count("select count(*) from local_zub where loc_local='CCC'"), 1);
    // Only the refused change stays pending; the two written ones are dropped from the change
    // list.
    EXPECT_EQ(ds->changeCount(), 1);
    EXPECT_EQ(prompts->errors.size(), 1);
    // Applying again retries only what is pending.
    prompts->clear();
    EXPECT_EQ(ds->applyUpdates(-1).errors, 1);
    // CCC is still there exactly once, so the second pass did not send the insert that was already
    // written.
    EXPECT_EQ(count("select count(*) from local_zub where loc_local='CCC'"), 1);
}

TEST_F(DataModuleTest, LookupFieldsResolveInTheOtherDataSetAndFollowItsChanges)
{
    // id_prest is marked as the key with ":key"; n_banco is declared as an integer although
    // cod_banco's codes are texts.
    ClientDataSet *ds = scratchDataSet("cds_teste_lk", "select id_prest, n_banco from prestador order by id_prest", "id_prest:i:key n_banco:i");
    // The lookup field lk_banco takes n_banco, looks it up as num_banco in cds_banco and shows
    // nom_banco, 50 characters wide.
    ds->addLookup("lk_banco", "n_banco", registryData().cds_banco, "num_banco", "nom_banco", 50);
    // Three cases: code 1 matches an existing text code, 999 matches none, and 77 can only match
    // the '077' inserted below if leading zeros are ignored.
    dbs->exec(dbs->clientDb(), "update prestador set n_banco=1 where id_prest=19");
    dbs->exec(dbs->clientDb(), "update prestador set n_banco=999 where id_prest=114");
    dbs->exec(dbs->clientDb(), "update prestador set n_banco=77 where id_prest=197");
    dbs->exec(dbs->clientDb(), "insert into cod_banco (num_banco, nom_banco) values ('077', 'Banco Inter')");
    // cds_banco is opened before ds, so the lookup has rows to search when ds is read.
    registryData().cds_banco->open();
    ds->open();
    ASSERT_TRUE(ds->locate("id_prest", 19));
    EXPECT_EQ(ds->text("lk_banco"), "Banco do Brasil"); // an integer key found among text keys
    ASSERT_TRUE(ds->locate("id_prest", 114));
    // An unmatched code gives a null field, not an empty text.
    EXPECT_TRUE(ds->isNull("lk_banco"));
    ASSERT_TRUE(ds->locate("id_prest", 197));
    EXPECT_EQ(ds->text("lk_banco"), "Banco Inter") << "a number finds its code written with leading zeros";
    ASSERT_TRUE(registryData().cds_banco->locate("num_banco", "1"));
    // nom_banco is changed in cds_banco without a post; the lookup below already shows the new
    // name, so it is resolved when read rather than kept from open.
    registryData().cds_banco->setValue("nom_banco", "Banco Renomeado");
    ASSERT_TRUE(ds->locate("id_prest", 19));
    EXPECT_EQ(ds->text("lk_banco"), "Banco Renomeado");
}

TEST_F(DataModuleTest, AnUnchangedDataSetAppliesNothing)
{
    registryData().cds_banco->open();
    registryData().cds_banco->first();
    // Writing a field back with its own value must not count as a change.
    registryData().cds_banco->setValue("nom_banco", registryData().cds_banco->text("nom_banco"));
    // An apply with nothing pending writes nothing and reports no errors or prompts.
    const ApplyResult r = registryData().cds_banco->applyUpdates(0);
    EXPECT_EQ(r.applied, 0);
    EXPECT_EQ(r.errors, 0);
    EXPECT_TRUE(prompts->errors.isEmpty());
}

TEST_F(DataModuleTest, ChangesKeepTheValuesAsReadUntilStoredOrCancelled)
{
    // Two rows with known names and values; 'Um'/1 and 'Dois'/2 are the values as read that the
    // checks below return to.
    dbs->exec(dbs->clientDb(), "insert into cod_banco (num_banco, nom_banco, valor_doc) values "
                               "('771', 'Um', 1), ('772', 'Dois', 2)");
    ClientDataSet *ds = registryData().cds_banco;
    ds->open();
    // Set to another value and back again, over two posts: no change.
    ASSERT_TRUE(ds->locate("num_banco", "771"));
    ds->setValue("nom_banco", "Outro");
    ds->post();
    ds->setValue("nom_banco", "Um");
    ds->post();
    // Outro and back to Um over two posts leaves no change, so a change is measured against the
    // value as read, not against the last post.
    EXPECT_EQ(ds->changeCount(), 0);
    // A cancelled edit takes back only its own change, not an earlier post's.
    ds->setValue("nom_banco", "Um mudado");
    ds->post();
    ds->setValue("valor_doc", 9);
    ds->setValue("nom_banco", "Cancelado");
    // cancel() undoes only the unposted edit: valor_doc returns to 1 and the name stays as the
    // earlier post left it.
    ds->cancel();
    EXPECT_EQ(ds->text("nom_banco"), "Um mudado");
    EXPECT_EQ(ds->value("valor_doc").toDouble(), 1.0);
    // Cancelling the current row takes back its earlier posts too and keeps
    // another row's changes; a new row posted and never stored goes.
    ASSERT_TRUE(ds->locate("num_banco", "772"));
    ds->setValue("nom_banco", "Dois outro");
    ds->post();
    ASSERT_TRUE(ds->locate("num_banco", "771"));
    ds->setValue("valor_doc", 9);
    // cancelCurrentRow() undoes the unposted edit and every earlier post on row 771, bringing it
    // back to Um and 1, while row 772's post is kept.
    ds->cancelCurrentRow();
    EXPECT_EQ(ds->text("nom_banco"), "Um");
    EXPECT_EQ(ds->value("valor_doc").toDouble(), 1.0);
    EXPECT_FALSE(ds->isCurrentRowPending());
    ds->insert();
    // A new row that was never posted is not pending.
    EXPECT_FALSE(ds->isCurrentRowPending());
    ds->setValue("num_banco", "773");
    ds->post();
    EXPECT_TRUE(ds->isCurrentRowPending());
    ds->cancelCurrentRow();
    // A posted new row that was never stored disappears entirely when its row is cancelled.
    EXPECT_FALSE(ds->locate("num_banco", "773"));
    ASSERT_TRUE(ds->locate("num_banco", "772"));
    EXPECT_EQ(ds->text("nom_banco"), "Dois outro");
    // Only row 772's post remains as a change.
    EXPECT_EQ(ds->changeCount(), 1);
    // Changed in two posts, then deleted: cancelling every change brings it back as read.
    ASSERT_TRUE(ds->locate("num_banco", "772"));
    ds->setValue("nom_banco", "Dois mudado");
    ds->post();
    ds->setValue("valor_doc", 22);
    ds->post();
    ds->remove();
    // cancelUpdates() takes back the two posts and the delete at once, restoring the row as read.
    ds->cancelUpdates();
    ASSERT_TRUE(ds->locate("num_banco", "772"));
    EXPECT_EQ(ds->text("nom_banco"), "Dois");
    EXPECT_EQ(ds->value("valor_doc").toDouble(), 2.0);
    EXPECT_EQ(ds->changeCount(), 0);
    // Both columns of two posts are written, each checked against its value as read.
    ds->setValue("nom_banco", "Dois gravado");
    ds->post();
    ds->setValue("valor_doc", 23);
    ds->post();
    // One store writes both columns changed over two posts, each checked against its value as
    // read.
    EXPECT_EQ(ds->store(StoreMode::AllOrNothing).errors, 0);
    EXPECT_EQ(count("select count(*) from cod_banco where num_banco='772' and nom_banco='Dois gravado' and "
                    "valor_doc=23"),
              1);
    EXPECT_EQ(ds->changeCount(), 0);
}

TEST_F(DataModuleTest, AnIntegerTooLargeForItsFieldIsRefused)
{
    registryData().cds_loc_zub->open();
    // Both a numeric text and a double too large for the integer field are refused with DbError at
    // setValue time.
    EXPECT_THROW(registryData().cds_loc_zub->setValue("id_local", "99999999999"), DbError);
    EXPECT_THROW(registryData().cds_loc_zub->setValue("id_local", 1e12), DbError);
    // The refused values leave no pending change.
    EXPECT_EQ(registryData().cds_loc_zub->changeCount(), 0);
}

TEST_F(DataModuleTest, AStoreWithoutAServerKeepsEveryChangePendingAndNeverSucceeds)
{
    ClientDataSet *ds = registryData().cds_loc_zub;
    ds->open();
    ds->insert();
    ds->setValue("loc_local", "Sem servidor");
    ds->post();
    // The connection is dropped and pointed at port 1 of the local host, so the reconnect attempts
    // made during the store cannot succeed.
    dm->my_conexao_med->disconnect();
    dm->my_conexao_med->setServer("127.0.0.1:1");
    const ApplyResult r = ds->store(StoreMode::AllOrNothing);
    // failed is set and ok() is false, so the caller can never mistake this result for a success.
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.applied, 0);
    EXPECT_EQ(ds->changeCount(), 1);
    // The new row gets no key, because only the server assigns one.
    EXPECT_TRUE(ds->isNull("id_local"));
    ASSERT_EQ(prompts->errors.size(), 1);
    // The prompt starts with the lost-connection text followed by a line break.
    EXPECT_TRUE(prompts->errors[0].contains("A conexão com o banco de dados foi perdida.\n"))
        << prompts->errors[0].toStdString();
    // A dataset that could not be opened stores nothing and says so.
    prompts->clear();
    ds->close();
    // A closed dataset cannot store; RowByRow fails the same way as AllOrNothing and reports it.
    const ApplyResult closed = ds->store(StoreMode::RowByRow);
    EXPECT_TRUE(closed.failed);
    EXPECT_EQ(prompts->errors.size(), 1);
}

TEST_F(DataModuleTest, LeavingAnUntouchedNewRowDropsItAndAFilledOneIsKept)
{
    ClientDataSet *ds = registryData().cds_loc_zub;
    ds->open();
    const int rows = ds->recordCount();
    // A new row left with nothing typed is dropped when the cursor moves away, so neither the row
    // count nor the change count grows.
    ds->insert();
    ds->first();
    EXPECT_EQ(ds->recordCount(), rows);
    EXPECT_EQ(ds->changeCount(), 0);
    ds->insert();
    ds->setValue("loc_local", "Novo");
    // A new row with a value typed is kept and counted as one change when the cursor leaves it.
    ds->first();
    EXPECT_EQ(ds->recordCount(), rows + 1);
    EXPECT_EQ(ds->changeCount(), 1);
}

TEST_F(DataModuleTest, ADataSetWithAKeyWritesByItAndKeepsAnotherUsersChange)
{
    // cod_banco through cds_banco: written by its key; a changed column must still
    // hold what was read (floats included).
    dbs->exec(dbs->clientDb(), "insert into cod_banco (num_banco, nom_banco, valor_doc) values ('777', 'Teste', ?)",
              {0.1 + 0.2});
    registryData().cds_banco->open();
    ASSERT_TRUE(registryData().cds_banco->locate("num_banco", "777"));
    registryData().cds_banco->setValue("nom_banco", "Teste 2");
    EXPECT_EQ(registryData().cds_banco->applyUpdates(0).errors, 0);
    EXPECT_EQ(count("select count(*) from cod_banco where nom_banco='Teste 2'"), 1);
    // The same column changed by someone else meanwhile: refused, not overwritten;
    // another column changed meanwhile stays as the other user left it.
    dbs->exec(dbs->clientDb(), "update cod_banco set valor_doc=5, nom_banco='Outro' where num_banco='777'");
    registryData().cds_banco->setValue("nom_banco", "Teste 3");
    // The name no longer holds 'Teste 2' as read, so the write is refused instead of overwriting
    // 'Outro'.
    EXPECT_EQ(registryData().cds_banco->applyUpdates(0).errors, 1);
    EXPECT_EQ(count("select count(*) from cod_banco where nom_banco='Teste 3'"), 0);
    registryData().cds_banco->cancelUpdates();
    // After cancelling, refresh() reads the other user's values; locate() puts the cursor back on
    // row 777.
    registryData().cds_banco->refresh();
    ASSERT_TRUE(registryData().cds_banco->locate("num_banco", "777"));
    // This time another user changes only valor_doc, a column this dataset does not touch.
    dbs->exec(dbs->clientDb(), "update cod_banco set valor_doc=6 where num_banco='777'");
    registryData().cds_banco->setValue("nom_banco", "Teste 4");
    EXPECT_EQ(registryData().cds_banco->applyUpdates(0).errors, 0);
    // The new name is written and valor_doc 6 is kept, so only changed columns are written.
    EXPECT_EQ(count("select count(*) from cod_banco where nom_banco='Teste 4' and valor_doc=6"), 1);
}

TEST_F(DataModuleTest, AServerThatStaysDownGivesTheErrorAfterBoundedTries)
{
    dm->my_conexao_med->disconnect();
    dm->my_conexao_med->setServer("127.0.0.1:1");
    int reconnects = 0;
    // Counts the connection's reconnecting signals while the read fails.
    QObject::connect(dm->my_conexao_med, &DbConnection::reconnecting, [&] { ++reconnects; });
    QElapsedTimer t;
    t.start();
    int tries = 0;
    // attempt() runs the read, catches its failure, shows one prompt starting with the caption and
    // returns false.
    const bool ok = attempt(QStringLiteral("A lista não foi lida"), [&] {
        ++tries;
        productionData().cds_loc->open();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(tries, 1) << "the connection repeats the read, not the caller";
    // The connection itself reconnects kExtraTries times before giving up; the caller's lambda
    // runs only once.
    EXPECT_EQ(reconnects, DbConnection::kExtraTries);
    ASSERT_EQ(prompts->errors.size(), 1);
    // What failed, its cause, and the server's own text on a line of its own.
    EXPECT_TRUE(prompts->errors[0].startsWith("A lista não foi lida: a conexão com o banco de dados foi perdida.\n"))
        << prompts->errors[0].toStdString();
    // Exactly one line break: caption and cause on the first line, the server's text on the
    // second.
    EXPECT_EQ(prompts->errors[0].count(u'\n'), 1);
    // The retries must end within 20 seconds, so a server that stays down cannot hang the program.
    EXPECT_LT(t.elapsed(), 20000);
}

// ---------------------------------------------------------------- grids

class GridTest : public DmTest {
protected:
    // Leaves three rows inserted out of alphabetical order, so any sort visibly changes the order,
    // and shows them in a grid whose titles sort.
    void SetUp() override
    {
        DmTest::SetUp();
        dbs->exec(dbs->clientDb(), "delete from local_zub");
        dbs->exec(dbs->clientDb(), "insert into local_zub (loc_local, cidade_local) values "
                                   "('Beta', 'Itabira'), ('Alfa', 'Recife'), ('Gama', 'Itajaí')");
        registryData().cds_loc_zub->open();
        // The grid reads the dataset through the registry module's data source.
        grid.setDataSource(registryData().ds_loc_zub);
        // Each column gives a field, its title, a width and a flag.
        grid.setColumns({{"loc_local", "Local", 100, false}, {"cidade_local", "Cidade", 100, false},
                         {"id_local", "Id", 40, false}});
        grid.setTitleSort(true);
    }
    DbGrid grid;
};

TEST_F(GridTest, CopyGivesTitlesThenRecordsWithoutMovingTheCursor)
{
    // Sorting by name gives Alfa, Beta, Gama, the row order the copied text is checked against.
    registryData().cds_loc_zub->setIndexFieldNames("loc_local");
    registryData().cds_loc_zub->moveTo(1);
    // Copying must not scroll the dataset; any afterScroll signal would show the cursor was moved
    // through the rows.
    QSignalSpy scrolls(registryData().cds_loc_zub, &ClientDataSet::afterScroll);
    // With true the copy starts with a line of column titles.
    FullDBGridToClipBoard(&grid, true);
    EXPECT_EQ(scrolls.count(), 0);
    EXPECT_EQ(registryData().cds_loc_zub->recNo(), 1);
    // textAt() reads by row index without moving the cursor, so the expected keys are gathered
    // without a scroll.
    const QStringList ids = {registryData().cds_loc_zub->textAt(0, "id_local"), registryData().cds_loc_zub->textAt(1, "id_local"),
                             registryData().cds_loc_zub->textAt(2, "id_local")};
    // Fields are separated by tabs and every line, the last one included, ends in CR LF.
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Local\tCidade\tId\r\nAlfa\tRecife\t" + ids[0] + "\r\nBeta\tItabira\t" + ids[1] +
                  "\r\nGama\tItajaí\t" + ids[2] + "\r\n");
}

TEST_F(GridTest, TitleClicksSortAscendingDescendingAscendingWithOneBoldTitle)
{
    // Moves the cursor to the first row and returns its name.
    auto firstName = [&] {
        registryData().cds_loc_zub->first();
        return registryData().cds_loc_zub->text("loc_local");
    };
    grid.sortByColumn(0);
    // The first click on a title sorts ascending, through an index named field plus "_ASC".
    EXPECT_EQ(registryData().cds_loc_zub->indexName(), "loc_local_ASC");
    EXPECT_EQ(firstName(), "Alfa");
    grid.sortByColumn(0);
    EXPECT_EQ(registryData().cds_loc_zub->indexName(), "loc_local_DESC");
    EXPECT_EQ(firstName(), "Gama");
    // A third click returns to ascending, so clicks on one title alternate.
    grid.sortByColumn(0);
    EXPECT_EQ(firstName(), "Alfa");
    EXPECT_TRUE(grid.isTitleBold(0));
    EXPECT_FALSE(grid.isTitleBold(1));
    // Sorting by city gives Itabira, Itajaí, Recife, so the first row is Beta's.
    grid.sortByColumn(1);
    EXPECT_EQ(registryData().cds_loc_zub->indexName(), "cidade_local_ASC") << "another column starts ascending";
    EXPECT_FALSE(grid.isTitleBold(0));
    EXPECT_TRUE(grid.isTitleBold(1));
    EXPECT_EQ(firstName(), "Beta");
}

TEST_F(GridTest, TextsAlikeInTheirFirstLettersSortByTheRestEverySortAgain)
{
    // Keys that agree in their first bytes are told apart by the rest, and a
    // row's key made again (another sort, an edit) replaces the one it had:
    // every order is the collator's, rows alike keeping the order read.
    dbs->exec(dbs->clientDb(), "delete from local_zub");
    // The names are prefixes of one another, from 'Hos' to the full 'Santa Casa Alfa Nova', so
    // only the characters after any shared start tell them apart.
    dbs->exec(dbs->clientDb(), "insert into local_zub (loc_local, cidade_local) values "
                               "('Hospital Municipal Santa Casa Beta', 'c1'), ('Hospital Municipal Santa Casa Alfa', 'c2'), "
                               "('Hos', 'c3'), ('Hospital', 'c4'), ('Hospital Municipal', 'c5'), "
                               "('Hospital Municipal Santa', 'c6'), ('Hospital Municipal Santa Casa Alfa Nova', 'c7')");
    ClientDataSet *ds = registryData().cds_loc_zub;
    ds->open();
    // Cities are unique (c1 to c7) and are recorded before any sort, to serve as row identities
    // and as the tie order.
    QStringList readOrder; // cities, as read
    for (int r = 0; r < ds->recordCount(); ++r)
        readOrder << ds->textAt(r, "cidade_local");
    // The cities in the order the dataset shows now.
    const auto shown = [&] {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->textAt(r, "cidade_local");
        return out;
    };
    // Builds the expected order: name/city pairs in read order, stably sorted by a
    // case-insensitive Brazilian Portuguese collator, so equal names keep their read order.
    const auto expected = [&] {
        QList<QPair<QString, QString>> rows; // name, city
        for (const QString &c : readOrder) {
            // locate() moves the cursor; this is harmless here because shown() reads by row index.
            ds->locate("cidade_local", c);
            rows << qMakePair(ds->text("loc_local"), c);
        }
        QCollator col(QLocale(QLocale::Portuguese, QLocale::Brazil));
        col.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const auto &x, const auto &y) { return col.compare(x.first, y.first) < 0; });
        QStringList out;
        for (const auto &r : rows)
            out << r.second;
        return out;
    };
    ds->setIndexFieldNames("loc_local");
    EXPECT_EQ(shown(), expected());
    ds->setIndexFieldNames("cidade_local");
    // Sorting by another field and back rebuilds every key; the order must come out the same.
    ds->setIndexFieldNames("loc_local");
    EXPECT_EQ(shown(), expected());
    // Long names made short and alike, a short one made long.
    for (const auto &[city, name] : {std::pair{"c7", "Hospital Municipal Santa Casa Zzz"}, std::pair{"c1", "Ho"},
                                     std::pair{"c7", "Ho"}, std::pair{"c2", "Hospital"},
                                     std::pair{"c3", "Hospital Municipal Santa Casa Aaa"}}) {
        ASSERT_TRUE(ds->locate("cidade_local", QString::fromLatin1(city)));
        ds->setValue("loc_local", QString::fromLatin1(name));
        // Each post rebuilds the edited row's key, which must replace the old one rather than sit
        // beside it.
        ds->post();
    }
    EXPECT_EQ(shown(), expected());
    ds->setIndexFieldNames("cidade_local");
    ds->setIndexFieldNames("loc_local");
    EXPECT_EQ(shown(), expected());
    // The renames are discarded, leaving no pending changes.
    ds->cancelUpdates();
}

TEST_F(GridTest, FilterEditMatchesUpperCaseTextAndEmptyShowsAll)
{
    QLineEdit edit;
    // The edit filters on both the name and the city fields.
    bindFilterEdit(&edit, registryData().cds_loc_zub, {"loc_local", "cidade_local"});
    edit.setText("ita");
    // Lower-case "ita" matches the cities Itabira and Itajaí; no name matches.
    EXPECT_EQ(registryData().cds_loc_zub->recordCount(), 2); // Itabira, Itajaí
    // The grid's model shows the filtered rows, not the whole table.
    EXPECT_EQ(grid.model()->rowCount(), 2);
    // A lone apostrophe matches nothing and raises no error prompt, as checked at the end.
    edit.setText("'");
    EXPECT_EQ(registryData().cds_loc_zub->recordCount(), 0);
    edit.setText("");
    EXPECT_EQ(registryData().cds_loc_zub->recordCount(), 3);
    EXPECT_TRUE(prompts->errors.isEmpty());
}

TEST_F(GridTest, AFilterEditKeepsTestingItsFieldsWhenAnotherStatementMovesThem)
{
    // A list whose statement is set anew: its fields come from each statement.
    Query query(dm->my_conexao_med, QStringLiteral("m_sq_moved"));
    // A stand-alone query and list on the same connection, owned by this test, so changing its
    // statement touches no shared module.
    ClientDataSet list(&query, QStringLiteral("cds_moved"));
    list.setSql(QStringLiteral("select loc_local, cidade_local from local_zub"));
    list.open();
    QLineEdit edit;
    // The filter is bound to the city field by name only.
    bindFilterEdit(&edit, &list, {"cidade_local"});
    edit.setText("ita");
    EXPECT_EQ(list.recordCount(), 2); // Itabira, Itajaí
    // The new statement moves cidade_local to the first position and adds id_local.
    list.setSql(QStringLiteral("select cidade_local, id_local, loc_local from local_zub"));
    list.open();
    // Reopening keeps the filter, and it must find the city by name in the new field set.
    ASSERT_EQ(list.recordCount(), 2) << "the filter still tests the city, now the first field";
    QStringList cities = {list.textAt(0, "cidade_local"), list.textAt(1, "cidade_local")};
    // Sorted because the statement gives no row order.
    cities.sort();
    EXPECT_EQ(cities, QStringList({"Itabira", "Itajaí"}));
}

TEST_F(GridTest, GridAndDataSetFollowEachOther)
{
    registryData().cds_loc_zub->moveTo(2);
    QApplication::processEvents(); // the grid follows once the program is idle
    // The grid's current row follows the dataset's cursor after the event loop has run.
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(grid.model()->index(0, 0));
    // The other way round, setting the grid's current index moves the cursor at once, with no
    // event loop needed.
    EXPECT_EQ(registryData().cds_loc_zub->recNo(), 0);
    // Editing a cell writes to the dataset; a read-only key column refuses edits.
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(1, 1), "Nova", Qt::EditRole));
    EXPECT_EQ(registryData().cds_loc_zub->textAt(1, "cidade_local"), "Nova");
    grid.setReadOnlyFields({"id_local"});
    // Column 2 shows id_local; once that field is read-only its cells lose the editable flag.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 2)) & Qt::ItemIsEditable);
}

// A source hears the moves and changes of the dataset it shows now, and of no
// other; a source or a dataset gone first leaves the other whole.
TEST_F(GridTest, ASourceHearsOnlyItsDataSetAndEitherMayGoFirst)
{
    ClientDataSet *loc = registryData().cds_loc_zub;
    ClientDataSet *doc = payoutData().cds_doc;
    // cds_doc is opened so it has a row to edit below.
    doc->open();
    {
        // A source made and destroyed within this scope must be removed from the dataset's
        // listeners.
        DataSource gone(loc, "ds_gone");
    }
    loc->moveTo(1); // the dataset no longer tells the source gone

    DataSource src(loc, "ds_moving");
    QList<int> rows;
    QStringList changes;
    QObject::connect(&src, &DataSource::currentRowChanged, [&](int r) { rows << r; });
    QObject::connect(&src, &DataSource::dataChange, [&](const QString &f) { changes << f; });
    // One move gives one currentRowChanged with the new row and one dataChange with a null field
    // name.
    loc->moveTo(2);
    EXPECT_EQ(rows, QList<int>({2}));
    EXPECT_EQ(changes, QStringList({QString()}));

    // After switching datasets, the source hears only the new one.
    src.setDataSet(doc);
    loc->moveTo(0);
    doc->edit();
    doc->setValue("valor_doc", 21);
    // The edit gives a dataChange naming valor_doc and the cancel a dataChange with a null field
    // name.
    doc->cancel();
    EXPECT_EQ(rows, QList<int>({2})) << "a move of the dataset left is not heard";
    EXPECT_EQ(changes, QStringList({QString(), "valor_doc", QString()}));

    // A query with no connection; the dataset is never opened and lives only long enough to be
    // destroyed first.
    Query q(nullptr, "q_short");
    auto shortLived = std::make_unique<ClientDataSet>(&q, "cds_short");
    DataSource orphan(shortLived.get(), "ds_orphan");
    shortLived.reset();
    // With its dataset destroyed, the source reports no dataset and no rows.
    EXPECT_EQ(orphan.dataSet(), nullptr);
    EXPECT_EQ(orphan.rowCount(), 0);
}

} // namespace

namespace {

// ---------------------------------------------------------------- data-aware controls

class BinderTest : public DmTest {};

TEST_F(BinderTest, TypedTextReachesTheTableEvenWhenTheEditIsNotLeft)
{
    payoutData().cds_doc->open();
    DataSource docSource(payoutData().cds_doc, "ds_doc");
    QLineEdit fee;
    // The edit shows the fixture's document value as soon as it is bound.
    bindLineEdit(&fee, &docSource, "valor_doc");
    EXPECT_EQ(fee.text(), "13");
    // No editingFinished is emitted, yet the apply below must already see 14.5.
    fee.setText("14.5"); // as if typed; the store button is clicked without leaving the edit
    EXPECT_EQ(payoutData().cds_doc->applyUpdates(0).errors, 0);
    // The stored value is read back from cod_banco's row '1'.
    EXPECT_DOUBLE_EQ(dbs->scalar(dbs->clientDb(), "select valor_doc from cod_banco where num_banco='1'").toDouble(),
                     14.5);
}

TEST_F(BinderTest, ARefusedValueStaysAsTypedMarkedAndStopsEveryStore)
{
    payoutData().cds_doc->open();
    DataSource docSource(payoutData().cds_doc, "ds_doc");
    QWidget form;
    auto *caption = new QLabel("Valor do DOC:", &form);
    auto *edit = new QLineEdit(&form);
    // The label is the edit's buddy; its text, without the colon, names the field in the error
    // prompt.
    caption->setBuddy(edit);
    QLineEdit &fee = *edit;
    FieldBinder *b = bindLineEdit(&fee, &docSource, "valor_doc");
    fee.setText("13,x");
    // editingFinished makes the binder check the text; "13,x" is not a number.
    emit fee.editingFinished();
    ASSERT_EQ(prompts->errors, QStringList{"Valor inválido em Valor do DOC: 13,x"});
    EXPECT_EQ(fee.text(), "13,x") << "the edit keeps what was typed";
    // The edit is marked as refused and the binder reports it, while the typed text is kept for
    // the user to correct.
    EXPECT_TRUE(isMarkedRefused(&fee));
    EXPECT_TRUE(b->isRefused());
    // No store runs while it is there, and none reports success.
    prompts->clear();
    // The store is refused outright while a bound edit holds a refused value, and its prompt
    // repeats the refusal text.
    const ApplyResult r = payoutData().cds_doc->store(StoreMode::AllOrNothing);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].contains("Valor inválido em Valor do DOC: 13,x"));
    // Corrected with a decimal comma, it is stored with the point.
    fee.setText("13,75");
    emit fee.editingFinished();
    EXPECT_FALSE(isMarkedRefused(&fee));
    EXPECT_TRUE(payoutData().cds_doc->store(StoreMode::AllOrNothing).ok());
    EXPECT_EQ(fee.text(), "13.75");
    EXPECT_DOUBLE_EQ(dbs->scalar(dbs->clientDb(), "select valor_doc from cod_banco where num_banco='1'").toDouble(),
                     13.75);
}

TEST_F(BinderTest, CheckBoxFollowsTheCursorAndAChooserKeepsItsChoice)
{
    ClientDataSet *companies = dm->cds_cad_emp;
    companies->open();
    QCheckBox group;
    // The check box follows the cursor of cds_cad_emp through its data source.
    bindCheckBox(&group, dm->ds_cad_emp, "empresa_do_grupo");
    QComboBox box;
    // With no source or field, the combo box only chooses a row of companies by id_prest and shows
    // r_social; the returned binder is a ListChooser.
    auto *chooser = qobject_cast<ListChooser *>(
        bindLookupCombo(&box, nullptr, QString(), companies, "id_prest", "r_social"));
    ASSERT_NE(chooser, nullptr);
    // The box's entries follow the list's row order, so an id's row index is also its entry index;
    // -1 when absent.
    const auto rowOf = [&](int id) {
        for (int r = 0; r < companies->recordCount(); ++r)
            if (companies->valueAt(r, "id_prest").toInt() == id)
                return r;
        return -1;
    };
    // Nothing is chosen until the user picks, wherever the cursor stands.
    ASSERT_TRUE(companies->locate("id_prest", 114));
    EXPECT_TRUE(group.isChecked());
    EXPECT_EQ(box.currentIndex(), -1);
    // sync() returns false when no choice has been made.
    EXPECT_FALSE(chooser->sync());

    // Picking an entry moves the shared cursor.
    const int row197 = rowOf(197);
    box.setCurrentIndex(row197);
    // setCurrentIndex() alone does not emit activated; emitting it stands for a pick by the user.
    emit box.activated(row197);
    EXPECT_EQ(companies->value("id_prest").toInt(), 197);
    // The check box follows the cursor to 197, whose empresa_do_grupo is not set.
    EXPECT_FALSE(group.isChecked());
    EXPECT_EQ(chooser->text(), companies->text("r_social"));

    // Other code moves the cursor: the box keeps the choice, and sync() puts the
    // cursor back on it for whoever reads the row.
    ASSERT_TRUE(companies->locate("id_prest", 114));
    EXPECT_EQ(box.currentText(), chooser->text());
    // sync() returns true and moves the cursor back from 114 to the chosen 197.
    EXPECT_TRUE(chooser->sync());
    EXPECT_EQ(companies->value("id_prest").toInt(), 197);

    // Read again (the cursor goes to the first row): the cursor returns to the choice.
    companies->close();
    EXPECT_TRUE(chooser->hasChoice()) << "a closed list keeps the choice";
    companies->open();
    // Reopening puts the cursor back on the choice instead of the first row, and the box shows the
    // same entry.
    EXPECT_EQ(companies->value("id_prest").toInt(), 197);
    EXPECT_EQ(box.currentIndex(), row197);
    companies->refresh();
    EXPECT_EQ(companies->value("id_prest").toInt(), 197);
    group.setChecked(true);
    // Checking the box writes "s" into the current row.
    EXPECT_EQ(companies->text("empresa_do_grupo"), "s");
    // Given up: a filter never hides the row being edited.
    companies->cancel();

    // Rows that no longer hold the choice drop it: the box shows nothing.
    companies->setFilter([](const ClientDataSet::RowRef &r) { return r.value("id_prest").toInt() != 197; });
    EXPECT_FALSE(chooser->hasChoice());
    EXPECT_EQ(box.currentIndex(), -1);
    companies->clearFilter();
    // Clearing the filter does not bring the dropped choice back.
    EXPECT_FALSE(chooser->hasChoice());
}

// A narrow chooser's drop-down list opens as wide as its longest entry, also
// after the list was read again with a longer one, and stays on the screen;
// also in a style whose drop-down list is only as wide as its box.
TEST_F(BinderTest, ANarrowChoosersListOpensAsWideAsItsLongestEntry)
{
    ClientDataSet *companies = dm->cds_cad_emp;
    companies->open();
    QWidget window;
    window.resize(300, 80);
    // A style whose drop-down list is only as wide as its box; ASSERT so the test stops if the
    // style is not available.
    std::unique_ptr<QStyle> narrowLists(QStyleFactory::create("Windows"));
    ASSERT_TRUE(narrowLists);
    auto *box = new QComboBox(&window);
    box->setStyle(narrowLists.get());
    bindLookupCombo(box, nullptr, QString(), companies, "id_prest", "r_social");
    box->setMinimumWidth(0);
    // The box is 90 pixels wide, narrower than the entries, as checked below.
    box->setGeometry(10, 10, 90, 24);
    window.show();
    // The popup can only be measured once the window is shown on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The widest entry text, measured in the list view's font.
    const auto longest = [box] {
        int w = 0;
        for (int i = 0; i < box->count(); ++i)
            w = std::max(w, box->view()->fontMetrics().horizontalAdvance(box->itemText(i)));
        return w;
    };
    // The popup is the list view's parent widget, the one shown and placed on the screen.
    QWidget *popup = box->view()->parentWidget();
    // Opens the list by a click, checks its viewport is wider than the longest entry and that the
    // popup lies inside the screen's available area, then closes it.
    const auto opensWholeEntries = [&] {
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_GT(box->view()->viewport()->width(), longest());
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(popup->geometry())) << "the list leaves the screen";
        box->hidePopup();
    };
    // Without entries wider than the box the test would prove nothing.
    ASSERT_GT(longest(), box->width());
    opensWholeEntries();

    // A name longer than any other, read again: the list grows to show it.
    dbs->exec(dbs->clientDb(), "update prestador set r_social = 'MWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMW' "
                               "where id_prest = 197");
    const int before = longest();
    companies->refresh();
    // refresh() reloads the entries, and the next opening must widen the list to the new longest
    // one.
    ASSERT_GT(longest(), before);
    opensWholeEntries();
}

// ---------------------------------------------------------------- confirmation dialogs

// Answers the next modal dialog by pressing a key or clicking the button with a caption.
void answerNextDialog(const std::function<void(QWidget *)> &act)
{
    // A zero-delay timer fires once the modal dialog's own event loop is running, so the dialog is
    // then the active modal widget; with none, nothing is done.
    QTimer::singleShot(0, [act] {
        QWidget *w = QApplication::activeModalWidget();
        if (w)
            act(w);
    });
}

// An object whose event handling fails the way an unguarded handler would.
class FailingHandler : public QObject {
public:
    // Every event sent to this object throws a DbError with code 2013.
    bool event(QEvent *) override { throw DbError("Lost connection to server during query", 2013); }
};

TEST(ApplicationNet, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    // Collects the prompts shown while the test runs, read through scripted.errors.
    zubtest::ScriptedPrompts scripted;
    FailingHandler h;
    QEvent e(QEvent::User);
    // The exception must not leave sendEvent; it is caught and shown as one error prompt.
    EXPECT_NO_THROW(QApplication::sendEvent(&h, &e));
    ASSERT_EQ(scripted.errors.size(), 1);
    EXPECT_TRUE(scripted.errors[0].contains("Lost connection"));
}

TEST(ConfirmDialogs, ReturnYesNoOrCancelCodes)
{
    // With no prompts object set, the dialog functions show real modal dialogs for
    // answerNextDialog to find.
    zub::setPrompts(nullptr);
    answerNextDialog([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    // Escape on the two-button dialog gives mrCancel.
    EXPECT_EQ(dlg2bt("Apagar?", "Título", "Sim", "Cancelar"), mrCancel);
    answerNextDialog([](QWidget *w) {
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == "Sim")
                b->click();
    });
    // Clicking the button captioned "Sim", the first given, gives mrYes.
    EXPECT_EQ(dlg2bt("Apagar?", "Título", "Sim", "Cancelar"), mrYes);
    answerNextDialog([](QWidget *w) {
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == "Incluir")
                b->click();
    });
    // Clicking the third button, "Incluir", gives mrNo.
    EXPECT_EQ(dlg3bt("Tabela existe", "Atenção", "Substituir", "Cancelar", "Incluir"), mrNo);
    answerNextDialog([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    // Escape on the three-button dialog also gives mrCancel.
    EXPECT_EQ(dlg3bt("Tabela existe", "Atenção", "Substituir", "Cancelar", "Incluir"), mrCancel);
}

} // namespace
