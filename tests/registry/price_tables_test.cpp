// Price tables by competence month, through the main window as a user works:
// listing and editing a month, and copying a month's table into a new month
// (first creation, add, replace, refusals, and a replacement that fails
// half-way), and what the month's screen does with what is typed or pasted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/kit/binders.h"
#include "core/kit/dbgrid.h"
#include "core/kit/screen.h"
#include "registry/nova_tab.h"
#include "registry/price_table.h"
#include "registry/visu_tabela.h"
#include "core/data/checkedwrite.h"
#include "support/hostile.h"
#include "support/lockingoffice.h"
#include "support/lostcommit.h"
#include "support/pastefields.h"
#include "support/shellfixture.h"
#include "support/ui.h"
#include "registry/registry_data.h"

using namespace zub;
namespace ui = zubtest::ui;

namespace {

const QString kStoreQuestion = QStringLiteral("question: Deseja VALIDAR/ALTERAR o procedimento ou CANCELAR ?");
const QString kNeedsSpecialty = QStringLiteral("Informe a especialidade do procedimento antes de gravar.");

class PriceTablesTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        loginAsAdmin();
    }

    // One row of a month's table; conteudo and valor_sus tell a replacement's
    // copy from a first creation's.
    static void addRow(const QString &comp, const QVariant &nome, const QVariant &especialidade,
                       double valor = 100, const QString &conteudo = "conteudo")
    {
        dbs->exec(dbs->clientDb(),
                  "insert into procedimentos (comp, nomeprocedimento, especialidade, codigo, valorbruto, conteudo, "
                  "valor_sus, v_faturado, `class`, criador) values (?, ?, ?, 'C1', ?, ?, 45.5, 99, 'X', 'origem')",
                  {comp, nome, especialidade, valor, conteudo});
    }
    static int monthRows(const QString &month)
    {
        return count("select count(*) from procedimentos where comp like ?", {month + "-%"});
    }
    template <typename T = QLineEdit> T *w(const char *name) { return ui::find<T>(win.get(), name); }
    // Types a date into a picker from its day on, as a user does.
    void typeDate(const char *name, const QDate &d)
    {
        auto *dtp = w<QDateEdit>(name);
        ui::focus(dtp);
        dtp->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(dtp, d.toString("ddMMyyyy"));
        ui::tab(dtp);
        ASSERT_EQ(dtp->date(), d) << name;
    }
};

// A source month with one row of each kind that a copy must leave out.
class CopyTest : public PriceTablesTest {
protected:
    void SetUp() override
    {
        PriceTablesTest::SetUp();
        addRow("2031-03-01", "CONSULTA ELETIVA", "CARDIOLOGIA", 150);
        addRow("2031-03-20", "ECOCARDIOGRAMA", "CARDIOLOGIA", 300);
        addRow("2031-03-01", "SEM ESPECIALIDADE", "");
        addRow("2031-03-01", "ESPECIALIDADE NULA", QVariant());
        addRow("2031-03-01", "dif de valor", "CARDIOLOGIA");
        addRow("2031-03-01", "DIFERENCA DE TABELA", "CARDIOLOGIA");
        addRow("2031-03-01", "Complemento de consulta", "CARDIOLOGIA");
        addRow("2031-02-28", "MES ANTERIOR", "CARDIOLOGIA");
        addRow("2031-04-30", "NAO E DE MARCO", ""); // never listed: no specialty
        openScreen<TNovaTab>("Criartabelacomnovacompetencia1", "pn_nova_tab");
    }
    void create(const QDate &from, const QDate &to)
    {
        typeDate("dtp_comp_velha", from);
        typeDate("dtp_comp_nova", to);
        ui::click(w<QPushButton>("bt_cria_comp"));
    }
    static QStringList monthNames(const QString &month)
    {
        QStringList out;
        for (const auto &r : dbs->rows(dbs->clientDb(),
                                       "select nomeprocedimento from procedimentos where comp like ? "
                                       "order by nomeprocedimento",
                                       {month + "-%"}))
            out << r[0].toString();
        return out;
    }
};

TEST(PriceTableMonths, MonthTextsAndTheMonthThatFollows)
{
    EXPECT_EQ(price_table::monthText(QDate(2031, 3, 17)), "2031-03");
    EXPECT_EQ(price_table::firstOfMonth(QDate(2031, 3, 17)), QDate(2031, 3, 1));
    EXPECT_EQ(price_table::firstOfNextMonth(QDate(2031, 1, 31)), QDate(2031, 2, 1));
    EXPECT_EQ(price_table::firstOfNextMonth(QDate(2031, 12, 15)), QDate(2032, 1, 1));
}

TEST_F(CopyTest, TheScreenProposesTheNewestMonthAndTheMonthAfterIt)
{
    EXPECT_EQ(w<QDateEdit>("dtp_comp_velha")->date(), QDate(2031, 4, 30));
    EXPECT_EQ(w<QDateEdit>("dtp_comp_nova")->date(), QDate(2031, 5, 1));
}

// A newest month that cannot be read is told with the server's reason; a table
// without months with the plain message. The month shown stays the source.
TEST_F(CopyTest, WithoutANewestMonthTheScreenSaysWhyAndKeepsItsSourceMonth)
{
    typeDate("dtp_comp_velha", QDate(2031, 2, 10));
    dbs->exec(dbs->clientDb(), "alter table procedimentos rename column comp to comp_x");
    openScreen<TNovaTab>("Criartabelacomnovacompetencia1", "pn_nova_tab");
    dbs->exec(dbs->clientDb(), "alter table procedimentos rename column comp_x to comp");
    ASSERT_EQ(prompts->errors.size(), 1) << prompts->shown.join('\n').toStdString();
    EXPECT_TRUE(prompts->errors[0].startsWith("Não foi possível buscar ultima competencia existente: "))
        << prompts->errors[0].toStdString();
    EXPECT_TRUE(prompts->errors[0].contains("Unknown column 'comp'")) << prompts->errors[0].toStdString();
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(w<QDateEdit>("dtp_comp_velha")->date(), QDate(2031, 2, 10));

    prompts->clear();
    dbs->exec(dbs->clientDb(), "delete from procedimentos");
    openScreen<TNovaTab>("Criartabelacomnovacompetencia1", "pn_nova_tab");
    EXPECT_EQ(prompts->shown, QStringList{"message: Não foi possível buscar ultima competencia existente"});
    EXPECT_EQ(w<QDateEdit>("dtp_comp_velha")->date(), QDate(2031, 2, 10));
}

TEST_F(CopyTest, AFirstCreationCopiesThePricedRowsWithTheTablesDefaults)
{
    create(QDate(2031, 3, 5), QDate(2031, 5, 10));

    EXPECT_EQ(prompts->shown, QStringList{"message: Tabela da competencia 2031-05 CRIADA com sucesso !"});
    const auto rows = dbs->rows(dbs->clientDb(),
                                "select nomeprocedimento, comp, valorbruto, `class`, criador, conteudo, valor_sus, "
                                "v_faturado from procedimentos where comp like '2031-05-%' order by nomeprocedimento");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), "CONSULTA ELETIVA");
    EXPECT_EQ(rows[1][0].toString(), "ECOCARDIOGRAMA");
    for (const auto &r : rows) {
        EXPECT_EQ(r[1].toDate(), QDate(2031, 5, 10));
        EXPECT_EQ(r[3].toString(), "X");
        for (int c : {4, 5, 6, 7})
            EXPECT_TRUE(r[c].isNull()) << "column " << c;
    }
    EXPECT_EQ(rows[1][2].toDouble(), 300);
}

TEST_F(CopyTest, IncludingAddsACopyEachTimeAndReplacingLeavesExactlyOne)
{
    addRow("2031-05-31", "ANTIGO", "CARDIOLOGIA", 10, "antigo");

    prompts->answers = {mrNo, mrNo};
    create(QDate(2031, 3, 1), QDate(2031, 5, 1));
    create(QDate(2031, 3, 1), QDate(2031, 5, 1));
    EXPECT_EQ(prompts->messages, QStringList(2, "Dados INCLUIDOS NA tabela de competencia 2031-05 com sucesso !"));
    EXPECT_EQ(monthNames("2031-05"), (QStringList{"ANTIGO", "CONSULTA ELETIVA", "CONSULTA ELETIVA", "ECOCARDIOGRAMA",
                                                  "ECOCARDIOGRAMA"}));

    prompts->clear();
    prompts->answers = {mrYes};
    create(QDate(2031, 3, 1), QDate(2031, 5, 1));
    EXPECT_EQ(prompts->shown,
              (QStringList{"question: Deseja SUBSTITUIR a competencia que já existe, INCLUIR na que já existe ou "
                           "CANCELAR",
                           "message: Tabela da competencia 2031-05 SUBSTITUIDA com sucesso !"}));
    EXPECT_EQ(monthNames("2031-05"), (QStringList{"CONSULTA ELETIVA", "ECOCARDIOGRAMA"}));
    const auto copied = dbs->rows(dbs->clientDb(),
                                  "select distinct criador, conteudo, valor_sus from procedimentos where comp like "
                                  "'2031-05-%'");
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied[0][0].toString(), "admin");
    EXPECT_EQ(copied[0][1].toString(), "conteudo");
    EXPECT_EQ(copied[0][2].toDouble(), 45.5);
    // The months beside it are untouched.
    EXPECT_EQ(monthRows("2031-04"), 1);
    EXPECT_EQ(monthRows("2031-02"), 1);

    prompts->clear();
    prompts->answers = {mrCancel};
    create(QDate(2031, 3, 1), QDate(2031, 5, 1));
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(monthRows("2031-05"), 2);
}

TEST_F(CopyTest, RefusedCopiesChangeNothing)
{
    addRow("2031-05-01", "ANTIGO", "CARDIOLOGIA");
    const struct {
        QDate from, to;
        QString message;
    } cases[] = {
        {QDate(2031, 3, 1), QDate(2031, 3, 28), "Escolha uma competência diferente da competencia da velha. "},
        // Nothing to copy: replacing would empty the month.
        {QDate(2031, 1, 1), QDate(2031, 5, 1), "Não existem procedimentos para copiar na competencia 2031-01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompts->clear();
        create(c.from, c.to);
        EXPECT_EQ(prompts->shown, QStringList{"message: " + c.message});
        EXPECT_EQ(monthRows("2031-03"), 7);
        EXPECT_EQ(monthNames("2031-05"), QStringList{"ANTIGO"});
    }
}

TEST_F(CopyTest, AMonthWithOnlyUnpricedRowsCountsAsNew)
{
    create(QDate(2031, 3, 1), QDate(2031, 4, 1));
    EXPECT_EQ(prompts->shown, QStringList{"message: Tabela da competencia 2031-04 CRIADA com sucesso !"});
    EXPECT_EQ(monthRows("2031-04"), 3);
}

TEST_F(CopyTest, AReplacementThatFailsLeavesTheMonthAsItWas)
{
    addRow("2031-05-01", "ANTIGO", "CARDIOLOGIA");
    addRow("2031-05-01", "OUTRO ANTIGO", "CARDIOLOGIA");
    // The acting login no longer fits the creator column: the copy fails after
    // the delete has run.
    dbs->exec(dbs->clientDb(), "update procedimentos set criador = null");
    dbs->exec(dbs->clientDb(), "alter table procedimentos modify criador varchar(2) null");
    prompts->answers = {mrYes};
    create(QDate(2031, 3, 1), QDate(2031, 5, 1));
    dbs->exec(dbs->clientDb(), "alter table procedimentos modify criador varchar(30) null");

    // What failed, then why, with the server's own text.
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].startsWith("Não foi possível substituir completamente os dados da nova competencia: "))
        << prompts->errors[0].toStdString();
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(monthNames("2031-05"), (QStringList{"ANTIGO", "OUTRO ANTIGO"}));
}

// The answer to a copy's commit lost: the month read again holds the copy
// once (created, or replaced whole), also when another office added a row to
// it meanwhile, and the user is told so; a copy surely not stored is made
// again.
TEST_F(CopyTest, ACopyWhoseCommitAnswerIsLostIsToldAsStored)
{
    create(QDate(2031, 3, 1), QDate(2031, 7, 1));
    const QStringList copy = monthNames("2031-07");
    ASSERT_FALSE(copy.isEmpty());
    addRow("2031-08-01", "ANTIGO", "CARDIOLOGIA");
    const auto otherOffice = [](const char *day) { return [day] { addRow(day, "DO OUTRO ESCRITORIO", "ORTOPEDIA"); }; };
    QStringList withTheOther = QStringList{"DO OUTRO ESCRITORIO"} + copy;
    withTheOther.sort();
    const QString replaceQuestion =
        "question: Deseja SUBSTITUIR a competencia que já existe, INCLUIR na que já existe ou CANCELAR";
    const struct {
        const char *what;
        QDate target;
        zubtest::LostCommit::Plan plan;
        QStringList month, shown;
    } cases[] = {
        {"created, the answer lost", QDate(2031, 6, 1), {"insert into procedimentos", true}, copy,
         {"message: " + storedAfterLossMessage("a tabela da competencia 2031-06 está copiada"),
          "message: Tabela da competencia 2031-06 CRIADA com sucesso !"}},
        {"replaced, the answer lost", QDate(2031, 8, 1), {"insert into procedimentos", true}, copy,
         {replaceQuestion, "message: " + storedAfterLossMessage("a tabela da competencia 2031-08 está copiada"),
          "message: Tabela da competencia 2031-08 SUBSTITUIDA com sucesso !"}},
        {"replaced again, lost before the commit", QDate(2031, 8, 1), {"insert into procedimentos", false}, copy,
         {replaceQuestion, "message: Tabela da competencia 2031-08 SUBSTITUIDA com sucesso !"}},
        {"created, the answer lost while another office adds a row", QDate(2031, 9, 1),
         {"insert into procedimentos", true, false, {}, otherOffice("2031-09-15")}, withTheOther,
         {"message: " + storedAfterLossMessage("a tabela da competencia 2031-09 está copiada"),
          "message: Tabela da competencia 2031-09 CRIADA com sucesso !"}},
        {"replaced, the answer lost while another office adds a row", QDate(2031, 8, 1),
         {"insert into procedimentos", true, false, {}, otherOffice("2031-08-20")}, withTheOther,
         {replaceQuestion, "message: " + storedAfterLossMessage("a tabela da competencia 2031-08 está copiada"),
          "message: Tabela da competencia 2031-08 SUBSTITUIDA com sucesso !"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prompts->clear();
        prompts->answers = {mrYes};
        {
            zubtest::LostCommit lost(c.plan);
            create(QDate(2031, 3, 1), c.target);
            EXPECT_EQ(lost.lost(), 1);
        }
        prompts->answers.clear();
        EXPECT_EQ(monthNames(price_table::monthText(c.target)), c.month);
        EXPECT_EQ(prompts->shown, c.shown);
    }
}

// Two offices create the same month at once: the other stores its table
// while this copy waits for the month's lock. The copy then finds the table
// and asks as for a month that has one: Cancel leaves the other's table
// alone, Include adds this copy to it.
TEST_F(CopyTest, AMonthCreatedMeanwhileByAnotherOfficeIsNotCreatedTwice)
{
    const QString question =
        "question: Deseja SUBSTITUIR a competencia que já existe, INCLUIR na que já existe ou CANCELAR";
    const struct {
        int answer;
        QStringList month, shown;
    } cases[] = {
        {mrCancel, {"DO OUTRO ESCRITORIO"}, {question}},
        {mrNo,
         {"CONSULTA ELETIVA", "DO OUTRO ESCRITORIO", "ECOCARDIOGRAMA"},
         {question, "message: Dados INCLUIDOS NA tabela de competencia 2031-06 com sucesso !"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        dbs->exec(dbs->clientDb(), "delete from procedimentos where comp like '2031-06-%'");
        prompts->clear();
        prompts->answers = {c.answer};
        zubtest::OfficeAheadOnLock office(
            dbs->clientSettings(), dm->my_conexao_med,
            {"insert into procedimentos (comp, nomeprocedimento, especialidade) values "
             "('2031-06-01', 'DO OUTRO ESCRITORIO', 'ORTOPEDIA')"});
        create(QDate(2031, 3, 1), QDate(2031, 6, 1));
        EXPECT_TRUE(office.acted());
        const QStringList failures = office.finish();
        EXPECT_TRUE(failures.isEmpty()) << failures.join('|').toStdString();
        EXPECT_EQ(monthNames("2031-06"), c.month);
        EXPECT_EQ(prompts->shown, c.shown);
    }
}

class MonthViewTest : public PriceTablesTest {
protected:
    void SetUp() override
    {
        PriceTablesTest::SetUp();
        addRow("2031-05-01", "B PROCEDIMENTO", "ORTOPEDIA");
        addRow("2031-05-17", "A PROCEDIMENTO", "ORTOPEDIA");
        addRow("2031-05-01", "Z PROCEDIMENTO", "CARDIOLOGIA");
        addRow("2031-05-01", "SEM ESPECIALIDADE", "");
        addRow("2031-05-01", "ESPECIALIDADE NULA", QVariant());
        addRow("2031-04-30", "MES ANTERIOR", "CARDIOLOGIA");
        addRow("2031-06-01", "OUTRO MES", "CARDIOLOGIA");
        open();
    }
    // Brings the screen to the front through its menu item: the newest month
    // with a new empty row (what a case before left typed is given up).
    void open()
    {
        openScreenAnew<TVisuTabela>("Visualizartabela1", "pn_visu_tabela");
        grid = w<DbGrid>("dbg_visu_tab");
    }
    ClientDataSet *vis() { return registryData().cds_vis; }
    void list(const QDate &day)
    {
        typeDate("dtp_visu_tab", day);
        ui::click(w<QPushButton>("bt_visu_tab"));
    }
    QStringList gridColumn(const QString &field)
    {
        QStringList out;
        const int col = grid->columnOfField(field);
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, col).data().toString();
        return out;
    }
    QModelIndex cell(int row, const QString &field) { return grid->model()->index(row, grid->columnOfField(field)); }
    // Clicks a cell with the mouse.
    void clickCell(int row, const QString &field)
    {
        const QModelIndex idx = cell(row, field);
        grid->scrollTo(idx);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
    }
    // Clicks the cell's row, opens the cell's editor with a double click (as the
    // screen says: a click and, at once, a second one), pastes a text into it
    // and leaves it with Enter.
    void editCell(int row, const QString &field, const QString &text)
    {
        clickCell(row, field);
        clickCell(row, field);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell(row, field)).center());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor && grid->isAncestorOf(editor)) << "no editor on " << field.toStdString();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // The editor that a refused value opens again on its cell (null when none does).
    QLineEdit *reopenedEditor()
    {
        QLineEdit *shown = nullptr;
        const bool opened = QTest::qWaitFor(
            [&] {
                for (QLineEdit *e : grid->findChildren<QLineEdit *>())
                    if (e->isVisible())
                        shown = e;
                return shown != nullptr;
            },
            2000);
        return opened ? shown : nullptr;
    }
    int rowOf(const QString &name) { return int(gridColumn("nomeprocedimento").indexOf(name)); }
    QDate picker() { return w<QDateEdit>("dtp_vis_comp")->date(); }
    void store(int answer = mrYes)
    {
        prompts->answers.push_back(answer);
        ui::click(w<QPushButton>("bt_altera_visu"));
    }
    void remove(int answer = mrYes)
    {
        prompts->answers.push_back(answer);
        ui::click(w<QPushButton>("Button9"));
    }
    static QVariant stored(int numProc, const QString &column)
    {
        return dbs->scalar(dbs->clientDb(), QString("select `%1` from procedimentos where num_proc = ?").arg(column),
                           {numProc});
    }

    DbGrid *grid = nullptr;
};

TEST_F(MonthViewTest, ListingAMonthShowsItsPricedRowsBySpecialtyAndName)
{
    // Opened on the newest month, with a new row for it.
    EXPECT_EQ(w<QDateEdit>("dtp_visu_tab")->date(), QDate(2031, 6, 1));
    EXPECT_EQ(vis()->state(), DataSetState::Insert);

    list(QDate(2031, 5, 23));
    EXPECT_EQ(gridColumn("nomeprocedimento"), (QStringList{"Z PROCEDIMENTO", "A PROCEDIMENTO", "B PROCEDIMENTO"}));
    // The competence picker and the edit area follow the row clicked.
    clickCell(1, "codigo");
    EXPECT_EQ(picker(), QDate(2031, 5, 17));
    EXPECT_EQ(w("dbe_nome_proc_visu")->text(), "A PROCEDIMENTO");
    EXPECT_EQ(w<QLabel>("dbt_id_proc_visu")->text(), vis()->text("num_proc"));
    clickCell(2, "codigo");
    EXPECT_EQ(picker(), QDate(2031, 5, 1));
    EXPECT_EQ(w<QComboBox>("dbl_alt_esp_visu")->currentText(), "ORTOPEDIA");
    // Keys are not edited in the grid.
    EXPECT_FALSE(grid->model()->flags(cell(0, "num_proc")) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->model()->flags(cell(0, "codigo")) & Qt::ItemIsEditable);
}

TEST_F(MonthViewTest, FilterSortAndCopyWorkOnTheListedMonth)
{
    list(QDate(2031, 5, 1));
    auto *filtro = w("ed_busca_vis");
    const struct {
        QString typed;
        QStringList names;
    } cases[] = {
        {"cardio", {"Z PROCEDIMENTO"}},                  // the specialty
        {"a proc", {"A PROCEDIMENTO"}},                  // the name
        {"c1", {"Z PROCEDIMENTO", "A PROCEDIMENTO", "B PROCEDIMENTO"}}, // the code
        {"100%", {}},                                    // no wildcards
        {"D'Á", {}},
        {"", {"Z PROCEDIMENTO", "A PROCEDIMENTO", "B PROCEDIMENTO"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ui::type(filtro, c.typed);
        EXPECT_EQ(gridColumn("nomeprocedimento"), c.names);
    }
    EXPECT_TRUE(prompts->shown.isEmpty());

    const int title = grid->columnOfField("nomeprocedimento");
    const QPoint at(grid->horizontalHeader()->sectionViewportPosition(title) + 10, 5);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(gridColumn("nomeprocedimento"), (QStringList{"A PROCEDIMENTO", "B PROCEDIMENTO", "Z PROCEDIMENTO"}));
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(gridColumn("nomeprocedimento"), (QStringList{"Z PROCEDIMENTO", "B PROCEDIMENTO", "A PROCEDIMENTO"}));
    EXPECT_TRUE(grid->isTitleBold(title));
    EXPECT_FALSE(grid->isTitleBold(grid->columnOfField("codigo")));

    ui::click(w<QPushButton>("bt_co_visu_tab"));
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    ASSERT_EQ(lines.size(), 5); // titles, three rows, and the end of the last line
    EXPECT_TRUE(lines[0].startsWith("num_proc\tcodigo\tnomeprocedimento\tvalorbruto\t")) << lines[0].toStdString();
    EXPECT_EQ(lines[1].split('\t')[2], "Z PROCEDIMENTO");
    EXPECT_TRUE(lines[4].isEmpty());
}

TEST_F(MonthViewTest, ANewProcedureIsStoredWithThePickedDayEvenWhenTypedInTheGrid)
{
    list(QDate(2031, 5, 23));
    ui::click(w<QPushButton>("bt_novo_proc"));
    EXPECT_EQ(picker(), QDate(2031, 5, 23));
    EXPECT_EQ(QApplication::focusWidget(), w("dbe_cod_proc_visu"));
    const int newRow = vis()->recNo();
    // The grid posts each cell it edits; the picker keeps the month.
    editCell(newRow, "nomeprocedimento", "PROCEDIMENTO D'AGUA ÇÃO");
    editCell(newRow, "especialidade", "ORTOPEDIA");
    ui::type(w("dbe_cod_proc_visu"), "40301010");
    ui::tab(w("dbe_cod_proc_visu"));
    EXPECT_EQ(picker(), QDate(2031, 5, 23));
    const int before = count("select count(*) from procedimentos");

    store();

    EXPECT_EQ(prompts->shown, QStringList{kStoreQuestion});
    const auto rows = dbs->rows(dbs->clientDb(),
                                "select comp, codigo, especialidade from procedimentos where nomeprocedimento = ?",
                                {"PROCEDIMENTO D'AGUA ÇÃO"});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toDate(), QDate(2031, 5, 23));
    EXPECT_EQ(rows[0][1].toString(), "40301010");
    EXPECT_EQ(rows[0][2].toString(), "ORTOPEDIA");
    EXPECT_EQ(count("select count(*) from procedimentos"), before + 1);
    EXPECT_EQ(gridColumn("nomeprocedimento").size(), 4);
}

// A procedure stored without a specialty would never be listed again: it is
// refused, shown for correction, and nothing of it is stored.
TEST_F(MonthViewTest, AProcedureIsNeverStoredWithoutASpecialty)
{
    list(QDate(2031, 5, 1));
    const int before = count("select count(*) from procedimentos");
    ui::click(w<QPushButton>("bt_novo_proc"));
    ui::type(w("dbe_cod_proc_visu"), "40301011");
    ui::type(w("dbe_nome_proc_visu"), "SEM ESPECIALIDADE AINDA");
    // The user goes on to another row, filters it out of sight and stores.
    editCell(0, "codigo", "77");
    ui::type(w("ed_busca_vis"), "procedimento");
    ASSERT_EQ(gridColumn("nomeprocedimento").size(), 3);
    store();
    EXPECT_EQ(prompts->shown, (QStringList{kStoreQuestion, "error: " + kNeedsSpecialty}));
    EXPECT_EQ(count("select count(*) from procedimentos"), before);
    EXPECT_EQ(count("select count(*) from procedimentos where codigo = '77'"), 0);
    // The row is shown, with the box to choose its specialty.
    EXPECT_TRUE(w("ed_busca_vis")->text().isEmpty());
    EXPECT_EQ(w("dbe_nome_proc_visu")->text(), "SEM ESPECIALIDADE AINDA");
    EXPECT_EQ(QApplication::focusWidget(), w<QComboBox>("dbl_alt_esp_visu"));

    ui::pick(w<QComboBox>("dbl_alt_esp_visu"), "ORTOPEDIA");
    prompts->clear();
    store();
    EXPECT_EQ(prompts->shown, QStringList{kStoreQuestion});
    EXPECT_EQ(count("select count(*) from procedimentos where nomeprocedimento = 'SEM ESPECIALIDADE AINDA' "
                    "and especialidade = 'ORTOPEDIA' and comp = '2031-05-01'"),
              1);
    EXPECT_EQ(count("select count(*) from procedimentos where codigo = '77'"), 1);

    // A listed procedure whose specialty is cleared would vanish the same way.
    const int z = rowOf("Z PROCEDIMENTO");
    editCell(z, "especialidade", "");
    prompts->clear();
    store();
    EXPECT_EQ(prompts->shown, (QStringList{kStoreQuestion, "error: " + kNeedsSpecialty}));
    EXPECT_EQ(count("select count(*) from procedimentos where nomeprocedimento = 'Z PROCEDIMENTO' "
                    "and especialidade = 'CARDIOLOGIA'"),
              1);
}

TEST_F(MonthViewTest, EmptyNewRowsAreNeverStored)
{
    const int before = count("select count(*) from procedimentos");
    list(QDate(2031, 5, 1));
    ui::click(w<QPushButton>("bt_novo_proc"));
    ui::click(w<QPushButton>("bt_novo_proc"));
    // Leaving the new row for a listed one, through the grid.
    editCell(0, "codigo", "99");
    store();
    EXPECT_EQ(prompts->shown, QStringList{kStoreQuestion});
    EXPECT_EQ(count("select count(*) from procedimentos"), before);
    EXPECT_EQ(count("select count(*) from procedimentos where codigo = '99'"), 1);
}

TEST_F(MonthViewTest, ANewRowLeftForAnotherRowIsStoredInThePickedMonth)
{
    list(QDate(2031, 5, 23));
    ui::click(w<QPushButton>("bt_novo_proc"));
    const int newRow = vis()->recNo();
    editCell(newRow, "nomeprocedimento", "NOVO PROCEDIMENTO");
    editCell(newRow, "especialidade", "ORTOPEDIA");
    // The user goes on to change a listed row and stores with that row current.
    editCell(0, "codigo", "77");
    store();

    EXPECT_EQ(prompts->shown, QStringList{kStoreQuestion});
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select comp from procedimentos where nomeprocedimento = 'NOVO PROCEDIMENTO'")
                  .toDate(),
              QDate(2031, 5, 23));
    EXPECT_TRUE(gridColumn("nomeprocedimento").contains("NOVO PROCEDIMENTO"));
}

TEST_F(MonthViewTest, ACancelledStoreKeepsWhatWasTyped)
{
    list(QDate(2031, 5, 1));
    auto *nome = w("dbe_nome_proc_visu");
    ui::type(nome, "nome corrigido");
    store(mrCancel);
    EXPECT_EQ(nome->text(), "NOME CORRIGIDO");
    EXPECT_TRUE(vis()->hasChanges());

    store();
    EXPECT_EQ(count("select count(*) from procedimentos where nomeprocedimento = 'NOME CORRIGIDO'"), 1);
    EXPECT_FALSE(vis()->hasChanges());
}

// A value too long for its column is refused where it is typed, named by the
// column's title, and the cell's editor opens again with it; the stored value
// stays. The column's whole width is stored as typed.
TEST_F(MonthViewTest, ATooLongCellIsRefusedAtOnceAndTheWholeWidthIsStored)
{
    list(QDate(2031, 5, 1));
    const int row = rowOf("Z PROCEDIMENTO");
    const int num = vis()->valueAt(row, "num_proc").toInt();
    const QString tooLong(101, u'N');
    editCell(row, "nomeprocedimento", tooLong);
    EXPECT_EQ(prompts->shown, QStringList{"error: Texto longo demais em nomeprocedimento: no máximo 100 caracteres"});
    QLineEdit *editor = reopenedEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), tooLong);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(gridColumn("nomeprocedimento")[row], "Z PROCEDIMENTO");
    EXPECT_FALSE(vis()->hasChanges());

    // The column's whole width, apostrophe included, is stored as typed.
    const QString full = QString("D'ÁGUA ").leftJustified(100, u'X');
    editCell(row, "nomeprocedimento", full);
    prompts->clear();
    store();
    EXPECT_EQ(prompts->shown, QStringList{kStoreQuestion});
    EXPECT_EQ(stored(num, "nomeprocedimento").toString(), full);
}

TEST_F(MonthViewTest, OnlyAStoredProcedureIsReportedDeleted)
{
    const int before = count("select count(*) from procedimentos");
    // The new row the screen opened with was never stored.
    remove();
    EXPECT_EQ(prompts->messages, QStringList{"Procedimento não Deletado.... tente novamente."});

    list(QDate(2031, 5, 1));
    const int gone = vis()->value("num_proc").toInt();
    dbs->exec(dbs->clientDb(), "delete from procedimentos where num_proc = ?", {gone});
    prompts->clear();
    remove();
    EXPECT_EQ(prompts->messages, QStringList{"Procedimento não Deletado.... tente novamente."});

    clickCell(rowOf("B PROCEDIMENTO"), "codigo");
    prompts->clear();
    remove(mrCancel);
    EXPECT_TRUE(prompts->messages.isEmpty());
    // A change typed into the row before deleting it goes with the row.
    ui::type(w("dbe_cod_proc_visu"), "55");
    remove();
    EXPECT_EQ(prompts->messages, QStringList{"Procedimento Deletado com sucesso !"});
    EXPECT_EQ(count("select count(*) from procedimentos"), before - 2);
    EXPECT_EQ(gridColumn("nomeprocedimento"), QStringList{"A PROCEDIMENTO"});
    EXPECT_FALSE(vis()->hasChanges());
}

// Every hostile text pasted into every edit and editable box of the edit area,
// and into cells of the grid, then stored with "Valida Alterações": stored
// exactly as shown, or refused with a message naming the field, kept and marked
// for correction; never cut.
// The answer to a delete's commit lost: the procedure read again is gone, and
// the user is told so once.
TEST_F(MonthViewTest, ADeleteWhoseCommitAnswerIsLostIsToldAsDone)
{
    list(QDate(2031, 5, 1));
    clickCell(rowOf("B PROCEDIMENTO"), "codigo");
    prompts->clear();
    {
        zubtest::LostCommit lost({"delete from procedimentos", true});
        remove();
        EXPECT_EQ(lost.lost(), 1);
    }
    EXPECT_EQ(count("select count(*) from procedimentos where nomeprocedimento = 'B PROCEDIMENTO'"), 0);
    EXPECT_EQ(prompts->messages, QStringList{storedAfterLossMessage("o procedimento está deletado")});
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
}

TEST_F(MonthViewTest, PastedTextsAreStoredExactlyOrRefusedAndKept)
{
    using F = zubtest::PastedField;
    const F fields[] = {
        {"dbe_cod_proc_visu", "codigo", "Código do procedimento", F::Text, 14},
        {"dbe_nome_proc_visu", "nomeprocedimento", "Nome do procedimento", F::Text, 100, true},
        {"dbe_cont_proc_vis", "conteudo", "Conteudo do procedimento", F::Text, 255},
        {"dbe_vl_proc_visu", "valorbruto", "Valor Bruto Tavolu ( x.xx )", F::Number},
        {"dbe_v_prof", "v_prof_tab", "v_prof_tab", F::Number},
        {"dbe_v_anest", "v_anest_tab", "v_anest_tab", F::Number},
        {"dbe_ret_proc_visu", "ret_tavolu", "Retenção da licitação do TAVOLU ( x.xx )", F::Number},
        {"dbe_vl_sus", "valor_sus", "Valor SUS ( x.xx )", F::Number},
        {"dbe_desc_v_prof", "desconto", "Desconto do v_prof", F::Number},
        {"dbe_perc_anest_proc_visu", "p_anest", "Percentual da anestesia", F::Number},
        {"dbc_alt_tipo_req_visu", "tipo_req", "Tipo de requisição ( AIH / BPA )", F::Text, 4},
        {"dbc_tipo", "tipo", "ch / a", F::Text, 3},
    };
    for (const F &f : fields) {
        for (const zubtest::HostileText &h : zubtest::hostileTexts()) {
            SCOPED_TRACE(std::string(f.control) + " / " + h.what);
            open();
            clickCell(0, "codigo"); // the month's only row
            const int num = vis()->value("num_proc").toInt();
            const QVariant before = stored(num, f.column);
            prompts->clear();
            QWidget *control = w<QWidget>(f.control);
            ui::paste(control, h.text);
            store();
            if (f.takes(h.text)) {
                EXPECT_EQ(prompts->shown, QStringList{kStoreQuestion});
                EXPECT_EQ(stored(num, f.column), f.stored(h.text));
            } else {
                const QString problem = f.refusal(h.text);
                EXPECT_EQ(prompts->errors, (QStringList{problem, zubtest::storeRefused(problem)}));
                EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join('|').toStdString();
                auto *box = qobject_cast<QComboBox *>(control);
                EXPECT_EQ(box ? box->currentText() : qobject_cast<QLineEdit *>(control)->text(), f.shown(h.text));
                EXPECT_TRUE(isMarkedRefused(control));
                EXPECT_EQ(stored(num, f.column), before);
            }
        }
    }

    // Cells of the grid, one column of each kind; the titles are the columns' names.
    const F columns[] = {
        {"nomeprocedimento", "nomeprocedimento", "nomeprocedimento", F::Text, 100},
        {"descricao", "descricao", "descricao", F::Text, 500},
        {"tipo", "tipo", "tipo", F::Text, 3},
        {"valorbruto", "valorbruto", "valorbruto", F::Number},
        {"qmax", "qmax", "qmax", F::Whole},
    };
    for (const F &c : columns) {
        for (const zubtest::HostileText &h : zubtest::hostileTexts()) {
            SCOPED_TRACE(std::string(c.column) + " cell / " + h.what);
            open();
            const int num = vis()->valueAt(0, "num_proc").toInt();
            const QVariant before = stored(num, c.column);
            prompts->clear();
            editCell(0, c.column, h.text);
            if (c.takes(h.text)) {
                EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
                store();
                // A text that stores what is stored already leaves nothing to store.
                QStringList said{kStoreQuestion};
                if (before == c.stored(h.text))
                    said << "message: " + zub::kNothingToStore;
                EXPECT_EQ(prompts->shown, said);
                EXPECT_EQ(stored(num, c.column), c.stored(h.text));
            } else {
                EXPECT_EQ(prompts->shown, QStringList{"error: " + c.refusal(h.text)});
                QLineEdit *editor = reopenedEditor();
                ASSERT_NE(editor, nullptr);
                EXPECT_EQ(editor->text(), h.text);
                QTest::keyClick(editor, Qt::Key_Escape);
                EXPECT_EQ(stored(num, c.column), before);
            }
        }
    }
}

} // namespace
