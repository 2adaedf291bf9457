// The data layer under faults and the rules that keep stored data right:
// lost connections, nested units, statement values, stores, concurrent
// changes, cancel, delete, aggregates and locate.
#include <gtest/gtest.h>

#include <QCollator>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "core/data/builtsql.h"
#include "core/data/checkedwrite.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/query.h"
#include "core/kit/attempt.h"
#include "core/kit/screen.h"
#include "support/deadlock.h"
#include "support/dmfixture.h"
#include "core/shell/accesslog.h"
#include "support/httpserver.h"
#include "support/ownserver.h"
#include "support/lostcommit.h"
#include "production/production_data.h"
#include "registry/registry_data.h"

using namespace zub;
using zubtest::DmTest;

namespace {

const QString kLost = QStringLiteral("A conexão com o banco de dados foi perdida.\n");

// Places A, B and C, in this order in cds_loc_zub.
class LayerTest : public DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        ds = registryData().cds_loc_zub;
        resetPlaces();
    }
    void resetPlaces()
    {
        ds->close();
        dbs->exec(dbs->clientDb(), "delete from local_zub");
        dbs->exec(dbs->clientDb(), "insert into local_zub (id_local, loc_local, cidade_local) values "
                                   "(1, 'A', 'a'), (2, 'B', 'b'), (3, 'C', 'c')");
        prompts->clear();
    }
    void TearDown() override
    {
        DbConnection::setFaultHookForTests(nullptr);
        DmTest::TearDown();
    }
    static QString city(const QString &place)
    {
        return dbs->scalar(dbs->clientDb(), "select cidade_local from local_zub where loc_local=?", {place})
            .toString();
    }
    static int places(const QString &name)
    {
        return count("select count(*) from local_zub where loc_local=?", {name});
    }
    // Kills the contract connection from an administration session.
    static void killProgramConnection()
    {
        QSqlQuery q = runSql(dm->my_conexao_med, "select connection_id()", {});
        ASSERT_TRUE(q.next());
        const qlonglong id = q.value(0).toLongLong();
        q.finish();
        dbs->exec(dbs->clientDb(), QString("kill %1").arg(id));
    }
    static void idleTimeOut()
    {
        runSql(dm->my_conexao_med, "set session wait_timeout=1", {});
        QThread::msleep(2500);
    }
    // Three changes that belong together: a city changed, a place added, a place deleted.
    void makeChanges()
    {
        ds->open();
        ASSERT_TRUE(ds->locate("loc_local", "A"));
        ds->setValue("cidade_local", "a2");
        ASSERT_TRUE(ds->locate("loc_local", "C"));
        ds->remove();
        ds->insert();
        ds->setValue("loc_local", "D");
        ds->post();
        ASSERT_EQ(ds->changeCount(), 3);
    }
    void expectChangesStoredOnce()
    {
        EXPECT_EQ(city("A"), "a2");
        EXPECT_EQ(places("C"), 0);
        EXPECT_EQ(places("D"), 1);
        EXPECT_EQ(ds->changeCount(), 0);
        ASSERT_TRUE(ds->locate("loc_local", "D"));
        EXPECT_FALSE(ds->isNull("id_local")) << "the new row took the key the server gave it";
    }
    void expectChangesPending()
    {
        EXPECT_EQ(city("A"), "a");
        EXPECT_EQ(places("C"), 1);
        EXPECT_EQ(places("D"), 0);
        EXPECT_EQ(ds->changeCount(), 3);
        ASSERT_TRUE(ds->locate("loc_local", "D"));
        EXPECT_TRUE(ds->isNull("id_local")) << "no server key is kept after a rollback";
    }

    ClientDataSet *ds = nullptr;
};

// ---------------------------------------------------------------- lost connections

enum class Fault { Killed, IdleTimeout };

// Every kind of work on a connection the server dropped: it reconnects by itself
// and the work is done exactly once, with nothing shown to the user.
TEST_F(LayerTest, ADroppedConnectionIsReopenedForListingsStatementsAndStores)
{
    const std::function<void()> faults[] = {killProgramConnection, idleTimeOut};
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(f == 0 ? "connection killed" : "idle time-out");
        // A listing.
        productionData().cds_loc->open();
        faults[f]();
        productionData().cds_loc->close();
        EXPECT_NO_THROW(productionData().cds_loc->open());
        EXPECT_EQ(productionData().cds_loc->recordCount(), count("select count(*) from local_zub"));
        // A statement.
        faults[f]();
        const QString name = QString("S%1").arg(f);
        EXPECT_EQ(dm->sqlq_zub->run("insert into local_zub (loc_local) values (:l)", {{"l", name}}), 1);
        EXPECT_EQ(places(name), 1);
        // A store in each mode.
        for (StoreMode mode : {StoreMode::AllOrNothing, StoreMode::RowByRow}) {
            ds->open();
            ASSERT_TRUE(ds->locate("loc_local", name));
            ds->setValue("cidade_local", mode == StoreMode::AllOrNothing ? "one" : "two");
            ds->insert();
            ds->setValue("loc_local", name + (mode == StoreMode::AllOrNothing ? "x" : "y"));
            faults[f]();
            const ApplyResult r = ds->store(mode);
            EXPECT_TRUE(r.ok());
            EXPECT_EQ(r.applied, 2);
            EXPECT_EQ(ds->changeCount(), 0);
        }
        EXPECT_EQ(city(name), "two");
        EXPECT_EQ(places(name + "x"), 1);
        EXPECT_EQ(places(name + "y"), 1);
    }
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
}

TEST_F(LayerTest, AConnectionLostInsideAUnitRepeatsTheWholeUnitOnce)
{
    makeChanges();
    // The connection dies as the second statement of the store is sent: the
    // server rolls the first back, and the unit is run again from the start.
    int sent = 0;
    DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &, bool answered) {
        if (!answered && !sql.startsWith("START") && ++sent == 2)
            throw DbError("Lost connection to server during query", 2013, DbError::Kind::ConnectionLost);
    });
    const ApplyResult r = ds->store(StoreMode::RowByRow);
    DbConnection::setFaultHookForTests(nullptr);
    EXPECT_TRUE(r.ok());
    expectChangesStoredOnce();
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
}

TEST_F(LayerTest, AConnectionLostOnEveryTryLeavesTheStoreWhollyPending)
{
    makeChanges();
    DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &, bool answered) {
        if (!answered && sql.startsWith("DELETE"))
            throw DbError("Lost connection to server during query", 2013, DbError::Kind::ConnectionLost);
    });
    const ApplyResult r = ds->store(StoreMode::RowByRow);
    DbConnection::setFaultHookForTests(nullptr);
    EXPECT_TRUE(r.failed);
    expectChangesPending();
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].contains(kLost)) << prompts->errors[0].toStdString();
    // The next store works.
    prompts->clear();
    EXPECT_TRUE(ds->store(StoreMode::RowByRow).ok());
    expectChangesStoredOnce();
}

// A commit whose answer was lost is not repeated: what is stored is read back.
TEST_F(LayerTest, ACommitWhoseAnswerWasLostIsReadBack)
{
    struct Case {
        bool committed; // whether the commit reached the server before the answer was lost
        bool stored;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.committed ? "committed" : "not committed");
        resetPlaces();
        makeChanges();
        ApplyResult r;
        {
            zubtest::LostCommit lost({"", c.committed});
            r = ds->store(StoreMode::AllOrNothing);
            EXPECT_EQ(lost.lost(), 1);
        }
        EXPECT_EQ(r.ok(), c.stored);
        if (c.stored) {
            expectChangesStoredOnce();
            ASSERT_EQ(prompts->messages.size(), 1);
            EXPECT_TRUE(prompts->messages[0].contains("estão gravadas"));
        } else {
            expectChangesPending();
            ASSERT_EQ(prompts->errors.size(), 1);
            EXPECT_TRUE(prompts->errors[0].contains("não foram gravadas e continuam pendentes"));
        }
    }
}

// Neither found nor missed: the read-back itself fails. The store says that
// the changes may not be stored and how to check, never that they were not;
// a screen's store adds no failure message that would have them stored again.
TEST_F(LayerTest, ACommitThatCannotBeReadBackIsToldAsNotKnown)
{
    makeChanges();
    zub::Screen screen;
    {
        zubtest::LostCommit lost({"", true, false, "SELECT 1 FROM"});
        EXPECT_FALSE(screen.store(ds, StoreMode::AllOrNothing, "Gravado com sucesso", "Tente novamente"));
        EXPECT_EQ(lost.lost(), 1);
    }
    EXPECT_EQ(city("A"), "a2"); // stored, in fact
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join('|').toStdString();
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].startsWith("As alterações podem não ter sido gravadas em local_zub:\nA conexão com o "
                                              "banco de dados foi perdida ao confirmar a gravação: não se sabe se ela "
                                              "foi feita."))
        << prompts->errors[0].toStdString();
    EXPECT_TRUE(prompts->errors[0].endsWith("Confira os dados antes de gravar de novo."));
}

// A one-row insert whose commit answer was lost, through the checked write:
// found by the key it got and its values, it is told as stored and never run
// again; surely not stored, it runs once more, and only a second loss tells it
// as not stored; when the look-up fails too, the user is told that it is not
// known and where to look.
TEST_F(LayerTest, AnInsertWhoseCommitAnswerWasLostIsLookedUpAndToldAsItIs)
{
    const CheckedWriteTexts texts{"O local não foi incluído", "O local pode não ter sido incluído",
                                  "o local está incluído", "Confira a lista de locais."};
    const QString lostAgain = "O local não foi incluído: a conexão com o banco de dados foi perdida.\nA conexão com o "
                              "banco de dados caiu de novo ao confirmar a gravação; os dados lidos de novo mostram que "
                              "nada foi gravado.\nLost connection to server during query";
    const QString notKnown = "O local pode não ter sido incluído: a conexão com o banco de dados foi perdida ao "
                             "confirmar a gravação e os dados não puderam ser lidos de novo: não se sabe se ela foi "
                             "feita. Confira a lista de locais.\nLost connection to server during query";
    const struct {
        const char *name;
        zubtest::LostCommit::Plan plan;
        int writes, lost, rows;
        QStringList messages, errors;
    } cases[] = {
        {"Stored", {"insert into local_zub", true}, 1, 1, 1, {storedAfterLossMessage("o local está incluído")}, {}},
        {"Not stored", {"insert into local_zub", false}, 2, 1, 1, {}, {}},
        {"Never stored", {"insert into local_zub", false, true}, 2, 2, 0, {}, {lostAgain}},
        {"Not known", {"insert into local_zub", true, false, "select 1 from local_zub"}, 1, 1, 1, {}, {notKnown}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        const QVariantMap values{{"loc_local", c.name}, {"cidade_local", QVariant()}};
        int writes = 0;
        std::optional<int> inserted;
        {
            zubtest::LostCommit lost(c.plan);
            inserted = attemptCheckedInsert(texts, dm->sqlq_zub, "local_zub", "id_local", values, [&] {
                ++writes;
                return dm->sqlq_zub->run("insert into local_zub (loc_local, cidade_local) values (:loc_local, "
                                         ":cidade_local)",
                                         values);
            });
            EXPECT_EQ(lost.lost(), c.lost);
        }
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(places(c.name), c.rows);
        EXPECT_EQ(inserted.has_value(), c.errors.isEmpty());
        EXPECT_EQ(prompts->messages, c.messages);
        EXPECT_EQ(prompts->errors, c.errors);
    }
}

// Only a lost connection is repeated: a refusal is reported at once, on the same connection.
TEST_F(LayerTest, ARefusalIsNeverRepeated)
{
    QSqlQuery q = runSql(dm->my_conexao_med, "select connection_id()", {});
    ASSERT_TRUE(q.next());
    const qlonglong before = q.value(0).toLongLong();
    int sent = 0;
    DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &, bool answered) {
        if (!answered && sql.startsWith("insert"))
            ++sent;
    });
    try {
        dm->sqlq_zub->run("insert into local_zub (loc_local) values (:l)", {{"l", QString(41, 'x')}});
        ADD_FAILURE() << "a text longer than its column must be refused";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Refused);
    }
    EXPECT_EQ(sent, 1);
    QSqlQuery again = runSql(dm->my_conexao_med, "select connection_id()", {});
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again.value(0).toLongLong(), before);
}

// A deadlock half-way through a store: the server rolled back the rows written
// before it, so the unit is run again from the start, like one whose
// connection was lost; when the deadlock comes back at every try, nothing
// counts as stored, nothing is written alone, and the user is told.
TEST_F(LayerTest, ADeadlockRepeatsTheUnitAndOnlyAPersistentOneFailsIt)
{
    for (int i = 0; i < 30; ++i)
        dbs->exec(dbs->clientDb(), "insert into local_zub (loc_local, cidade_local) values (?, 'z')",
                  {QString("Z%1").arg(i)});
    for (const bool everyTry : {false, true}) {
        SCOPED_TRACE(everyTry ? "at every try" : "once");
        dbs->exec(dbs->clientDb(), "update local_zub set loc_local='A', cidade_local='a' where id_local=1");
        dbs->exec(dbs->clientDb(), "update local_zub set loc_local='B', cidade_local='b' where id_local=2");
        prompts->clear();
        ds->close();
        ds->open();
        ASSERT_TRUE(ds->locate("loc_local", "A"));
        ds->setValue("loc_local", "A2");
        ASSERT_TRUE(ds->locate("loc_local", "B"));
        ds->setValue("loc_local", "B2");
        // Another user's transaction holds B (and many other rows, so the store
        // is the lighter one and the server picks it to roll back), then asks
        // for A once the store holds it, and the store asks for B.
        const zubtest::DeadlockingOffice::Round round{
            {"update local_zub set cidade_local='other' where id_local>=2"},
            "update local_zub set cidade_local='other' where id_local=1", !everyTry};
        zubtest::DeadlockingOffice other(dbs->clientSettings(), everyTry ? QList{round, round, round} : QList{round});
        int tries = 0;
        bool first = false;
        DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &, bool answered) {
            if (sql == "START TRANSACTION" && !answered) {
                ++tries;
                first = true;
            } else if (first && sql.startsWith("UPDATE")) {
                // The store's first update takes A.
                if (!answered)
                    other.holding();
                else {
                    first = false;
                    other.holds();
                }
            }
        });
        const ApplyResult r = ds->store(StoreMode::RowByRow);
        DbConnection::setFaultHookForTests(nullptr);
        const QStringList otherFailed = other.finish();
        EXPECT_TRUE(otherFailed.isEmpty()) << otherFailed.join('|').toStdString();
        EXPECT_EQ(tries, everyTry ? 3 : 2);
        if (!everyTry) {
            // Once: the second try stores both rows, over the other user's cities.
            EXPECT_TRUE(r.ok());
            EXPECT_EQ(city("A2"), "other");
            EXPECT_EQ(city("B2"), "other");
            EXPECT_EQ(ds->changeCount(), 0);
            EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
            continue;
        }
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(r.applied, 0);
        EXPECT_EQ(ds->changeCount(), 2);
        EXPECT_EQ(places("A2") + places("B2"), 0);
        ASSERT_EQ(prompts->errors.size(), 1);
        EXPECT_TRUE(prompts->errors[0].contains("nada foi gravado")) << prompts->errors[0].toStdString();
        // The next store works.
        EXPECT_TRUE(ds->store(StoreMode::RowByRow).ok());
        EXPECT_EQ(places("A2") + places("B2"), 2);
    }
}

// ---------------------------------------------------------------- units

TEST_F(LayerTest, UnitsNestAndAnyFailureUndoesTheWholeUnit)
{
    enum Ending { Commits, ThrowsAfter, InnerRefused };
    for (Ending ending : {ThrowsAfter, InnerRefused, Commits}) {
        SCOPED_TRACE(int(ending));
        ds->open();
        ASSERT_TRUE(ds->locate("loc_local", "A"));
        ds->setValue("cidade_local", "inner");
        if (ending == InnerRefused) {
            ASSERT_TRUE(ds->locate("loc_local", "B"));
            ds->setValue("id_local", 1); // the server refuses a key already taken
        }
        bool pendingInside = false;
        try {
            runUnit(dm->my_conexao_med, [&] {
                dm->sqlq_zub->run("insert into local_zub (loc_local) values ('outer')");
                ds->store(StoreMode::AllOrNothing, false); // joins the unit
                pendingInside = ds->changeCount() > 0;
                if (ending == ThrowsAfter)
                    throw DbError("later step failed");
            });
            EXPECT_EQ(ending, Commits);
        } catch (const DbError &) {
            EXPECT_NE(ending, Commits);
        }
        EXPECT_TRUE(pendingInside) << "rows count as stored only when the unit commits";
        EXPECT_FALSE(dm->my_conexao_med->inUnit());
        if (ending == Commits) {
            EXPECT_EQ(places("outer"), 1);
            EXPECT_EQ(city("A"), "inner");
            EXPECT_EQ(ds->changeCount(), 0);
        } else {
            EXPECT_EQ(places("outer"), 0);
            EXPECT_EQ(city("A"), "a");
            EXPECT_GT(ds->changeCount(), 0);
        }
    }
}

// ---------------------------------------------------------------- statements

TEST_F(LayerTest, AStatementBindsExactlyTheValuesItIsGiven)
{
    Query *q = dm->sqlq_zub;
    q->run("insert into local_zub (loc_local, cidade_local) values (:l, :c)", {{"l", "E"}, {"c", "Campinas"}});
    try {
        q->run("insert into local_zub (loc_local, cidade_local) values (:l, :c)", {{"l", "F"}});
        ADD_FAILURE() << "a placeholder without a value must be refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains(":c")) << e.text().toStdString();
    }
    EXPECT_EQ(places("F"), 0);
    // A value given as null is stored as NULL, not as an earlier statement's value.
    q->run("insert into local_zub (loc_local, cidade_local) values (:l, :c)", {{"l", "G"}, {"c", QVariant()}});
    EXPECT_TRUE(dbs->scalar(dbs->clientDb(), "select cidade_local from local_zub where loc_local='G'").isNull());
    // Persistent parameters belong to datasets: statements neither use nor change them.
    q->setParam("c", "persistent");
    EXPECT_THROW(q->run("update local_zub set cidade_local=:c where loc_local='A'"), DbError);
    EXPECT_EQ(q->param("c").toString(), "persistent");
}

// Rows written many to a statement: a thousand to each, in the order they were
// added, each value in its own row and column however the rows give them.
TEST_F(LayerTest, ManyRowsGoAThousandToAStatementInTheirOrder)
{
    dbs->exec(dbs->clientDb(), "delete from local_zub");
    int statements = 0;
    DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &, bool answered) {
        if (!answered && sql.startsWith("insert into local_zub"))
            ++statements;
    });
    RowInserter rows(dm->sqlq_zub, "local_zub", {"loc_local", "cidade_local"});
    QStringList added;
    for (int i = 0; i < 2500; ++i) {
        added << QString("L%1").arg(i);
        rows.add({{"cidade_local", QString("c%1").arg(i)}, {"loc_local", added.last()}});
    }
    rows.flush();
    rows.flush(); // nothing left: no statement
    DbConnection::setFaultHookForTests(nullptr);
    EXPECT_EQ(statements, 3);
    QStringList stored;
    for (const QVariantList &r : dbs->rows(dbs->clientDb(), "select loc_local from local_zub order by id_local"))
        stored << r[0].toString();
    EXPECT_EQ(stored, added);
    EXPECT_EQ(count("select count(*) from local_zub where cidade_local <> concat('c', substring(loc_local, 2))"), 0);
}

// ---------------------------------------------------------------- stores

TEST_F(LayerTest, NewRowsNobodyTypedIntoAreNeverStored)
{
    ds->open();
    ds->insert();
    ds->post(); // posted empty
    ds->insert();
    ds->setValue("loc_local", "Filled");
    ds->post();
    ds->insert(); // left in insert state, untouched
    const ApplyResult r = ds->store(StoreMode::AllOrNothing);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.applied, 1);
    EXPECT_EQ(count("select count(*) from local_zub"), 4);
    EXPECT_EQ(ds->recordCount(), 4);
}

TEST_F(LayerTest, AChangeToAColumnAnotherUserChangedIsReportedAndKeptPending)
{
    ds->open();
    ASSERT_TRUE(ds->locate("loc_local", "A"));
    ds->setValue("cidade_local", "mine");
    ASSERT_TRUE(ds->locate("loc_local", "B"));
    ds->setValue("loc_local", "B-mine");
    // Meanwhile another user changes A's city and B's city.
    dbs->exec(dbs->clientDb(), "update local_zub set cidade_local='theirs' where loc_local in ('A','B')");
    const ApplyResult r = ds->store(StoreMode::RowByRow);
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.applied, 1);
    EXPECT_EQ(city("A"), "theirs") << "the other user's change is not overwritten";
    EXPECT_EQ(city("B-mine"), "theirs") << "changes to different columns both stay";
    EXPECT_EQ(ds->changeCount(), 1);
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].contains("alterado por outro usuário"));
}

TEST_F(LayerTest, DeletesAreWrittenInBothModes)
{
    for (StoreMode mode : {StoreMode::AllOrNothing, StoreMode::RowByRow}) {
        ds->open();
        ASSERT_TRUE(ds->locate("loc_local", mode == StoreMode::AllOrNothing ? "A" : "B"));
        ds->remove();
        EXPECT_TRUE(ds->store(mode).ok());
        EXPECT_EQ(ds->changeCount(), 0);
    }
    EXPECT_EQ(places("A") + places("B"), 0);
    // A row already gone is reported; in row-by-row the others are stored.
    ds->open();
    ASSERT_TRUE(ds->locate("loc_local", "C"));
    ds->remove();
    ds->insert();
    ds->setValue("loc_local", "H");
    dbs->exec(dbs->clientDb(), "delete from local_zub where loc_local='C'");
    const ApplyResult r = ds->store(StoreMode::RowByRow);
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(places("H"), 1);
}

TEST_F(LayerTest, CancelUpdatesRestoresRowsValuesAndOrder)
{
    ds->open();
    ds->addIndex("cidade_DESC", "cidade_local", true);
    ds->setIndexName("cidade_DESC");
    auto keys = [&] {
        QStringList out;
        for (int i = 0; i < ds->recordCount(); ++i)
            out << ds->textAt(i, "loc_local") + "/" + ds->textAt(i, "cidade_local");
        return out;
    };
    const QStringList before = keys();
    ASSERT_EQ(before, (QStringList{"C/c", "B/b", "A/a"}));
    ASSERT_TRUE(ds->locate("loc_local", "A"));
    ds->setValue("cidade_local", "zzz");
    ds->post();
    ASSERT_TRUE(ds->locate("loc_local", "B"));
    ds->remove();
    ds->insert();
    ds->setValue("loc_local", "New");
    ds->cancelUpdates();
    EXPECT_EQ(keys(), before);
    EXPECT_EQ(ds->changeCount(), 0);
    EXPECT_TRUE(ds->store(StoreMode::RowByRow).ok());
    EXPECT_EQ(count("select count(*) from local_zub"), 3);
}

// A sorted and filtered view kept up to date one row at a time equals a fresh
// sort, and the grid's model is never reset for it.
TEST_F(LayerTest, ASortedViewAfterEditsInsertsAndDeletesEqualsAFreshSort)
{
    for (int i = 0; i < 40; ++i)
        dbs->exec(dbs->clientDb(), "insert into local_zub (loc_local, cidade_local) values (?, ?)",
                  {QString("P%1").arg(i), QString("Cidade %1").arg((i * 7) % 13)});
    ds->open();
    ds->addIndex("cidade_local_DESC", "cidade_local", true);
    ds->setFilter([](const ClientDataSet::RowRef &r) { return !r.text("loc_local").startsWith("X"); });
    ds->setIndexName("cidade_local_DESC");
    QSignalSpy resets(registryData().ds_loc_zub, &QAbstractItemModel::modelReset);
    QSignalSpy moves(ds, &ClientDataSet::rowMoved);
    auto order = [&] {
        QStringList out;
        for (int i = 0; i < ds->recordCount(); ++i)
            out << ds->textAt(i, "loc_local");
        return out;
    };
    for (int k = 0; k < 15; ++k) {
        ds->moveTo((k * 11) % ds->recordCount());
        const QString name = ds->text("loc_local");
        ds->setValue("cidade_local", QString("Cidade %1").arg((k * 5) % 17));
        ds->post();
        EXPECT_EQ(ds->text("loc_local"), name) << "the cursor stays on the posted row";
    }
    ds->moveTo(3);
    ds->setValue("loc_local", "X leaves the filter");
    ds->post();
    ds->insert();
    ds->setValue("loc_local", "New");
    ds->setValue("cidade_local", "Cidade 5");
    ds->post();
    ds->moveTo(0);
    ds->remove();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GT(moves.count(), 0);
    const QStringList kept = order();
    ds->setIndexName("cidade_local_DESC"); // a fresh sort of the same rows
    EXPECT_EQ(kept, order());
    EXPECT_FALSE(kept.contains("X leaves the filter"));
    EXPECT_TRUE(kept.contains("New"));
}

// Texts sort as a Brazilian reader orders them (accents after the plain letter,
// case ignored, a shorter text first), whether the rows were sorted at once or
// moved one by one after edits; the reader's order here comes from Qt's own
// collator, independent of the layer.
TEST_F(LayerTest, TextsSortAsAReaderOrdersThemAfterASortAndAfterEdits)
{
    const QStringList cities = {"MARIA DA SILVA", "maria da silva", "MARIA DAS DORES", "MARIA DA SILVA NETO",
                                "Álvaro", "Alvaro", "Alvarez", "ALVORADA", "São Paulo", "Sao Paulo", "SAO PAULO",
                                "Ana", "ANA MARIA", "ana", "", "Çarapicuíba", "Caçapava", "Zé", "Ze", "😀 Feliz",
                                "10 de Maio", "9 de Julho", "o'brien", "O BRIEN", "MARIA DA SILVA 2"};
    for (int i = 0; i < cities.size(); ++i)
        dbs->exec(dbs->clientDb(), "insert into local_zub (loc_local, cidade_local) values (?, ?)",
                  {QString("T%1").arg(i), cities[i]});
    dbs->exec(dbs->clientDb(), "insert into local_zub (loc_local, cidade_local) values ('TNULL', NULL)");
    ds->open();
    ds->addIndex("cidade_local_ASC", "cidade_local", false);
    ds->setIndexName("cidade_local_ASC");
    QCollator reader(QLocale(QLocale::Portuguese, QLocale::Brazil));
    reader.setCaseSensitivity(Qt::CaseInsensitive);
    const auto check = [&](const char *when) {
        // Nulls first, then each text after any it should follow.
        ASSERT_TRUE(ds->valueAt(0, "cidade_local").isNull()) << when;
        for (int i = 2; i < ds->recordCount(); ++i) {
            const QString a = ds->textAt(i - 1, "cidade_local"), b = ds->textAt(i, "cidade_local");
            EXPECT_LE(reader.compare(a, b), 0) << when << ": " << a.toStdString() << " before " << b.toStdString();
        }
    };
    check("sorted at once");
    const QStringList edits = {"MARIA DA SILVA 1", "álvaro", "Sao", "ANA MARIA B", "Zz", "", "MARIA DAS DORES"};
    for (int k = 0; k < edits.size(); ++k) {
        ds->moveTo((k * 5 + 3) % ds->recordCount());
        ds->setValue("cidade_local", edits[k]);
        ds->post();
    }
    check("after edits");
}

// ---------------------------------------------------------------- reading

TEST_F(LayerTest, AggregatesSkipNullsAndFollowTheFilter)
{
    ClientDataSet *agg = scratchDataSet("cds_teste_agg", "select 1 as k, 2.5 as v union all select 2, null union all select 3, 4.5 "
                     "union all select 4, -1", "k:i v:f");
    agg->open();
    EXPECT_DOUBLE_EQ(agg->sum("v"), 6.0);
    EXPECT_DOUBLE_EQ(agg->aggregate(AggregateKind::Avg, "v").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(agg->aggregate(AggregateKind::Min, "v").toDouble(), -1.0);
    EXPECT_DOUBLE_EQ(agg->aggregate(AggregateKind::Max, "v").toDouble(), 4.5);
    EXPECT_EQ(agg->aggregate(AggregateKind::Count, "v").toInt(), 4);
    // Asked together, in one pass, each gives what it gives alone; a field the
    // list lacks gives nothing.
    const QVariantList together = agg->aggregates({{AggregateKind::Min, "v"},
                                                   {AggregateKind::Max, "k"},
                                                   {AggregateKind::Avg, "v"},
                                                   {AggregateKind::Count, "v"},
                                                   {AggregateKind::Sum, "none"}});
    ASSERT_EQ(together.size(), 5);
    EXPECT_DOUBLE_EQ(together[0].toDouble(), -1.0);
    EXPECT_EQ(together[1].toInt(), 4);
    EXPECT_DOUBLE_EQ(together[2].toDouble(), 2.0);
    EXPECT_EQ(together[3].toInt(), 4);
    EXPECT_TRUE(together[4].isNull());
    EXPECT_EQ(agg->sums({"v", "k", "none"}), (std::vector<double>{6.0, 10.0, 0.0}));
    agg->setFilter([](const ClientDataSet::RowRef &r) { return r.value("k").toInt() != 3; });
    EXPECT_DOUBLE_EQ(agg->sum("v"), 1.5);
    agg->setFilter([](const ClientDataSet::RowRef &r) { return r.value("k").toInt() == 2; });
    EXPECT_TRUE(agg->aggregate(AggregateKind::Avg, "v").isNull());
}

TEST(ContainsFilter, UpperCaseHoldsWhatToUpperThenContainsFinds)
{
    // Every Latin-1 character between two letters, and texts whose upper case
    // is longer than they are or lies outside Latin-1, each against every
    // Latin-1 character upper-cased and such needles.
    QStringList texts, needles;
    for (char16_t c = 1; c <= 0xFF; ++c) {
        texts << QStringLiteral("a") + QChar(c) + QStringLiteral("z");
        needles << QString(QChar(c)).toUpper();
    }
    texts << QStringLiteral("Straße") << QStringLiteral("STRASSE") << QStringLiteral("ŉa") << QStringLiteral("ǆb")
          << QStringLiteral("µm") << QStringLiteral("ações médicas") << QString();
    needles << QStringLiteral("SS") << QStringLiteral("ÇÕ") << QStringLiteral("ʼN") << QStringLiteral("Ǆ")
            << QStringLiteral("ΜM") << QStringLiteral("AÇÕES MÉ");
    QStringList differ;
    for (const QString &t : texts)
        for (const QString &n : needles)
            if (upperCaseHolds(t, n) != t.toUpper().contains(n))
                differ << t + QStringLiteral(" / ") + n;
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QStringLiteral(", ")).toStdString();
}

TEST_F(LayerTest, LocateMatchesByTypeAndCaseAndStaysPutWhenNothingMatches)
{
    ds->open();
    ASSERT_TRUE(ds->locate("loc_local", "C"));
    EXPECT_FALSE(ds->locate("loc_local", "b"));
    EXPECT_EQ(ds->text("loc_local"), "C") << "a failed locate does not move";
    EXPECT_TRUE(ds->locate("loc_local", "b", true));
    EXPECT_EQ(ds->text("loc_local"), "B");
    EXPECT_TRUE(ds->locate("id_local", "3")) << "a number given as text";
    EXPECT_EQ(ds->text("loc_local"), "C");
    EXPECT_TRUE(ds->locate("id_local", 1.0));
    EXPECT_EQ(ds->text("loc_local"), "A");
    dbs->exec(dbs->clientDb(), "update local_zub set cidade_local=null where loc_local='B'");
    ds->refresh();
    EXPECT_FALSE(ds->locate("cidade_local", "x"));
    EXPECT_TRUE(ds->locate("cidade_local", QVariant()));
    EXPECT_EQ(ds->text("loc_local"), "B");
}

// ---------------------------------------------------------------- servers of the test's own

// Faults that stop or pause a server run on a server of the test's own.
class OwnServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<zubtest::OwnServer>();
        prompts = std::make_unique<zubtest::ScriptedPrompts>();
        AppSettings s;
        s.loginDb = server->loginSettings();
        settings() = s;
        dm = new Tdm(settings());
        const DbSettings c = server->clientSettings();
        dm->switchClient(c.host + ":" + QString::number(c.port), c.user, c.database, c.password);
        ds = registryData().cds_loc_zub;
    }
    void TearDown() override
    {
        DbConnection::setTimeouts(5, 10);
        delete dm;
        dm = nullptr;
        prompts.reset();
        server.reset();
    }
    int rows(const QString &sql)
    {
        QSqlQuery q = runSql(dm->my_conexao_med, sql, {});
        return q.next() ? q.value(0).toInt() : -1;
    }

    std::unique_ptr<zubtest::OwnServer> server;
    std::unique_ptr<zubtest::ScriptedPrompts> prompts;
    ClientDataSet *ds = nullptr;
};

TEST_F(OwnServerTest, AServerRestartedUnderAnOpenProgramLosesNothingTyped)
{
    ds->open();
    const int before = ds->recordCount();
    ds->insert();
    ds->setValue("loc_local", "Typed before the restart");
    server->stop();
    server->start();
    EXPECT_TRUE(ds->store(StoreMode::AllOrNothing).ok());
    EXPECT_EQ(rows("select count(*) from local_zub where loc_local='Typed before the restart'"), 1);
    server->stop();
    server->start();
    EXPECT_EQ(dm->sqlq_zub->run("update local_zub set cidade_local='x' where loc_local='Typed before the restart'"),
              1);
    server->stop();
    server->start();
    ds->close();
    EXPECT_NO_THROW(ds->open());
    EXPECT_EQ(ds->recordCount(), before + 1);
    // The login connection recovers the same way.
    server->stop();
    server->start();
    dm->cds_login->setParam("login", "admin");
    EXPECT_NO_THROW(dm->cds_login->open());
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
}

// A click against a hung server, with the program's own timeouts: its
// access-log row, its store and its list give up within one deadline of 30
// seconds in all, each says why, nothing typed is lost, and once the server is
// back the next click works.
TEST_F(OwnServerTest, AHungServerHoldsAClickAtMostThirtySecondsAndTheNextClickWorks)
{
    zubtest::HttpServer site;
    site.put("/ip.php", "IP publico atual:200.1.2.3");
    settings().webAddress = site.url();
    ds->open();
    ds->insert();
    ds->setValue("loc_local", "Typed while hung");
    server->pause();
    QElapsedTimer t;
    t.start();
    grava_log("Validar", "Typed while hung");
    const ApplyResult r = ds->store(StoreMode::AllOrNothing);
    const bool listed = attempt(QStringLiteral("A lista não foi lida"), [&] { productionData().cds_loc->open(); });
    const qint64 clickMs = t.elapsed();
    server->resume();
    QCoreApplication::processEvents(); // the click is over: the program is back in its event loop
    EXPECT_LE(clickMs, 30000);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(ds->changeCount(), 1) << "what was typed stays pending";
    EXPECT_FALSE(listed);
    ASSERT_EQ(prompts->errors.size(), 3) << prompts->errors.join('|').toStdString();
    EXPECT_TRUE(prompts->errors[0].startsWith(
        "O registro de acesso \"Validar\" não foi gravado: a conexão com o banco de dados foi perdida.\n"))
        << prompts->errors[0].toStdString();
    EXPECT_TRUE(prompts->errors[1].contains(kLost)) << prompts->errors[1].toStdString();
    EXPECT_TRUE(prompts->errors[2].startsWith("A lista não foi lida: a conexão com o banco de dados foi perdida.\n"))
        << prompts->errors[2].toStdString();

    t.restart();
    grava_log("Validar", "Typed while hung");
    EXPECT_TRUE(ds->store(StoreMode::AllOrNothing).ok());
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(rows("select count(*) from local_zub where loc_local='Typed while hung'"), 1);
    EXPECT_EQ(rows("select count(*) from acesso_zub where extr='Typed while hung'"), 1);
}

} // namespace
