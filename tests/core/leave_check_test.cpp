// A dataset whose form has a say when the cursor is about to leave a row that
// holds changes (setLeaveCheck): the row is kept as every dataset keeps it,
// given up, or not left at all; a row without changes is left unasked.
#include <gtest/gtest.h>

#include "core/data/dataset.h"
#include "support/dmfixture.h"

using namespace zub;
using Answer = ClientDataSet::LeaveAnswer;

namespace {

class LeaveCheckTest : public zubtest::DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        dbs->exec(dbs->clientDb(), "insert into cod_banco (num_banco, nom_banco) values ('771', 'Um'), "
                                   "('772', 'Dois'), ('773', 'Tres')");
        ds = scratchDataSet("cds_bancos", "select ID_BANCO, num_banco, nom_banco from cod_banco "
                                          "where num_banco like '77%' order by num_banco",
                            "ID_BANCO:i:key:auto num_banco:s3 nom_banco:s50");
        ds->open();
        ds->setLeaveCheck([this] {
            ++asked;
            return answer;
        });
    }
    ClientDataSet *ds = nullptr;
    Answer answer = Answer::Keep;
    int asked = 0;
};

TEST_F(LeaveCheckTest, TheFormKeepsGivesUpOrStaysOnARowWithChanges)
{
    // Nothing changed: nothing asked.
    ds->moveTo(1);
    ds->moveTo(0);
    EXPECT_EQ(asked, 0);

    // Stay: neither a move nor a locate leaves the row, and its change waits.
    ds->setValue("nom_banco", "Um mudado");
    answer = Answer::Stay;
    ds->moveTo(2);
    EXPECT_FALSE(ds->locate("num_banco", "773"));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(ds->text("nom_banco"), "Um mudado");

    // Discard: the change goes, the cursor goes where it was sent.
    answer = Answer::Discard;
    ASSERT_TRUE(ds->locate("num_banco", "773"));
    EXPECT_EQ(ds->changeCount(), 0);
    ds->moveTo(0);
    EXPECT_EQ(ds->text("nom_banco"), "Um");

    // Keep: the change is posted and waits to be stored, as without a check.
    answer = Answer::Keep;
    ds->setValue("nom_banco", "Um guardado");
    ds->moveTo(1);
    EXPECT_EQ(ds->text("num_banco"), "772");
    EXPECT_EQ(ds->changeCount(), 1);
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    EXPECT_EQ(asked, 4);
}

// A filter never leaves the row being edited: it stays on screen with its
// change, unasked, until it is posted, when the filter places it like any row.
TEST_F(LeaveCheckTest, AFilterKeepsTheRowBeingEditedInView)
{
    ds->moveTo(1);
    ds->setValue("nom_banco", "Dois mudado");
    ds->setFilter([](const ClientDataSet::RowRef &r) { return r.text("num_banco") != "772"; });
    EXPECT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(ds->text("num_banco"), "772");
    EXPECT_EQ(ds->text("nom_banco"), "Dois mudado");
    EXPECT_EQ(asked, 0);
    ds->post();
    EXPECT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(ds->changeCount(), 1);
    ds->clearFilter();
    ASSERT_TRUE(ds->locate("num_banco", "772"));
    EXPECT_EQ(ds->text("nom_banco"), "Dois mudado");
}

// A new row given up leaves the list, and in a sorted list the rows after it
// move up: the cursor still lands on the row it was sent to.
TEST_F(LeaveCheckTest, AGivenUpNewRowSendsTheCursorToTheRowChosen)
{
    ds->setIndexFieldNames("num_banco");
    answer = Answer::Discard;
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "posted, then edited again" : "being inserted");
        ds->insert();
        ds->setValue("num_banco", "770");
        if (posted) {
            // Sorted first: every other row moves one down.
            ds->post();
            ASSERT_EQ(ds->recNo(), 0);
            ds->edit();
        }
        ASSERT_TRUE(ds->locate("num_banco", "772"));
        EXPECT_EQ(ds->text("num_banco"), "772");
        EXPECT_EQ(ds->recordCount(), 3);
        EXPECT_EQ(ds->changeCount(), 0);
    }
}

} // namespace
