// The billing places, through the main window as a user works.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "core/kit/dbgrid.h"
#include "core/data/fieldinput.h"
#include "core/base/session.h"
#include "core/data/checkedwrite.h"
#include "support/hostile.h"
#include "support/lostcommit.h"
#include "support/shellfixture.h"
#include "support/ui.h"
#include "registry/registry_data.h"

using namespace zub;
namespace ui = zubtest::ui;

namespace {

class PlacesTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        loginAsAdmin();
        openScreen("Incluirlocaldaatividadel1", "pn_local_zub");
        edit = ui::find<QLineEdit>(win.get(), "ed_nome_local");
        grid = ui::find<DbGrid>(win.get(), "dbg_locais");
    }
    void add(const QString &name, bool byPaste = false)
    {
        prompts->clear();
        if (byPaste)
            ui::paste(edit, name);
        else
            ui::type(edit, name);
        ui::click(ui::find<QPushButton>(win.get(), "bt_inclui_loc_zub"));
    }
    void save()
    {
        prompts->clear();
        ui::click(ui::find<QPushButton>(win.get(), "bt_salva_local"));
    }
    // Renames a place by typing into its grid cell and leaving it with Enter.
    void rename(const QString &from, const QString &to)
    {
        ClientDataSet *ds = registryData().cds_loc_zub;
        ASSERT_TRUE(ds->locate("loc_local", from));
        const QModelIndex cell = grid->model()->index(ds->recNo(), grid->columnOfField("loc_local"));
        grid->setCurrentIndex(cell);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = grid->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        QApplication::clipboard()->setText(to);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    static int places(const QString &name) { return count("select count(*) from local_zub where loc_local=?", {name}); }

    QLineEdit *edit = nullptr;
    DbGrid *grid = nullptr;
};

TEST_F(PlacesTest, AddedRenamedAndListed)
{
    const int before = count("select count(*) from local_zub");
    add("");
    add("   ");
    EXPECT_EQ(count("select count(*) from local_zub"), before);
    EXPECT_TRUE(prompts->shown.isEmpty());

    add("Clínica Norte");
    EXPECT_TRUE(prompts->shown.isEmpty());
    EXPECT_EQ(places("Clínica Norte"), 1);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(registryData().cds_loc_zub->recordCount(), before + 1);
    // The same name twice gives two places.
    add("X");
    add("X");
    EXPECT_EQ(places("X"), 2);

    rename("Clínica Norte", "Clínica Sul");
    save();
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(places("Clínica Norte"), 0);
    EXPECT_EQ(places("Clínica Sul"), 1);
    EXPECT_FALSE(registryData().cds_loc_zub->hasChanges());
    // The id is what invoices keep: never edited in the grid.
    const QModelIndex id = grid->model()->index(0, grid->columnOfField("id_local"));
    EXPECT_FALSE(grid->model()->flags(id) & Qt::ItemIsEditable);
}

// The answer to a new place's commit lost: found by the key it got, it is said
// included and is there once; when it cannot be looked up, the user is told
// that it is not known and where to look.
TEST_F(PlacesTest, APlaceWhoseCommitAnswerIsLostIsToldAsStored)
{
    const struct {
        const char *name;
        zubtest::LostCommit::Plan plan;
        QStringList messages, errors;
    } cases[] = {
        {"Clínica Leste",
         {"insert into local_zub", true},
         {storedAfterLossMessage("o local está incluído")},
         {}},
        {"Clínica Oeste",
         {"insert into local_zub", true, false, "select 1 from local_zub"},
         {},
         {"O local pode não ter sido incluído: a conexão com o banco de dados foi perdida ao confirmar a gravação e "
          "os dados não puderam ser lidos de novo: não se sabe se ela foi feita. Confira a lista de locais antes de "
          "incluí-lo de novo.\nLost connection to server during query"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            zubtest::LostCommit lost(c.plan);
            add(c.name);
            EXPECT_EQ(lost.lost(), 1);
        }
        EXPECT_EQ(places(c.name), 1);
        EXPECT_EQ(prompts->messages, c.messages);
        EXPECT_EQ(prompts->errors, c.errors);
    }
}

// Every hostile text, pasted into the new-place edit and into a grid cell: stored
// exactly, or refused with a message and kept for correction; never cut.
TEST_F(PlacesTest, PastedTextsAreStoredExactlyOrRefusedAndKept)
{
    for (const zubtest::HostileText &h : zubtest::hostileTexts()) {
        SCOPED_TRACE(h.what);
        const bool fits = characterCount(h.text) <= 40;
        add(h.text, true);
        if (fits) {
            EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
            EXPECT_EQ(places(h.text), 1);
        } else {
            EXPECT_EQ(prompts->errors, QStringList{"Texto longo demais em Digite aqui o local: no máximo 40 caracteres"});
            EXPECT_EQ(edit->text(), h.text);
            EXPECT_EQ(places(h.text), 0);
            ui::type(edit, "");
        }
    }
    // Renamed in the grid: a name too long is refused where it is typed, the
    // stored name stays, and nothing is cut.
    rename("Hospital Santa Helena", QString(41, u'L'));
    EXPECT_EQ(prompts->errors, QStringList{"Texto longo demais em Local: no máximo 40 caracteres"});
    EXPECT_EQ(places(QString(40, u'L')), 0);
    // While the cell holds the refused text, nothing is stored.
    QApplication::processEvents();
    save();
    EXPECT_EQ(prompts->errors,
              QStringList{"Nada foi gravado. Corrija o que está marcado:\nTexto longo demais em Local: no máximo 40 "
                          "caracteres"});
    // The cell still shows what was typed; its editor opens on that text, and
    // given up with Esc, the store goes on.
    ASSERT_TRUE(registryData().cds_loc_zub->locate("loc_local", "Hospital Santa Helena"));
    const int row = registryData().cds_loc_zub->recNo();
    EXPECT_EQ(grid->model()->index(row, grid->columnOfField("loc_local")).data().toString(), QString(41, u'L'));
    ui::clickCell(grid, row, "loc_local");
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(ui::cellEditor(grid));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString(41, u'L'));
    QTest::keyClick(editor, Qt::Key_Escape);
    save();
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
    EXPECT_EQ(places("Hospital Santa Helena"), 1);
}

} // namespace
