// Price tables by competence month: listing and editing a month, and copying a
// month's table into a new month (first creation, add, replace, refusals, and a
// replacement that fails half-way).
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "core/dbgrid.h"
#include "core/session.h"
#include "registry/nova_tab.h"
#include "registry/price_table.h"
#include "registry/visu_tabela.h"
#include "support/dmfixture.h"

using namespace zub;

namespace {

class PriceTablesTest : public zubtest::DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        ASSERT_TRUE(loginAs("admin", zubtest::demoAdminPassword()));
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

    template <typename T> static T *w(QWidget *screen, const char *name)
    {
        T *found = screen->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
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
        screen = std::make_unique<TNovaTab>();
        screen->activate();
    }
    void TearDown() override
    {
        screen.reset();
        PriceTablesTest::TearDown();
    }
    void create(const QDate &from, const QDate &to)
    {
        w<QDateEdit>(screen.get(), "dtp_comp_velha")->setDate(from);
        w<QDateEdit>(screen.get(), "dtp_comp_nova")->setDate(to);
        w<QPushButton>(screen.get(), "bt_cria_comp")->click();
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

    std::unique_ptr<TNovaTab> screen;
};

TEST(PriceTableMonths, MonthTextsAndTheMonthThatFollows)
{
    EXPECT_EQ(price_table::monthPattern(QDate(2031, 3, 17)), "2031-03-%");
    EXPECT_EQ(price_table::firstOfNextMonth(QDate(2031, 1, 31)), QDate(2031, 2, 1));
    EXPECT_EQ(price_table::firstOfNextMonth(QDate(2031, 12, 15)), QDate(2032, 1, 1));
}

TEST_F(CopyTest, TheScreenProposesTheNewestMonthAndTheMonthAfterIt)
{
    EXPECT_EQ(w<QDateEdit>(screen.get(), "dtp_comp_velha")->date(), QDate(2031, 3, 20));
    EXPECT_EQ(w<QDateEdit>(screen.get(), "dtp_comp_nova")->date(), QDate(2031, 4, 1));
}

TEST_F(CopyTest, AFirstCreationCopiesThePricedRowsWithTheTablesDefaults)
{
    create(QDate(2031, 3, 5), QDate(2031, 4, 10));

    EXPECT_EQ(prompts->messages, QStringList{"Tabela da competencia 2031-04 CRIADA com sucesso !"});
    const auto rows = dbs->rows(dbs->clientDb(),
                                "select nomeprocedimento, comp, valorbruto, `class`, criador, conteudo, valor_sus, "
                                "v_faturado from procedimentos where comp like '2031-04-%' order by nomeprocedimento");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), "CONSULTA ELETIVA");
    EXPECT_EQ(rows[1][0].toString(), "ECOCARDIOGRAMA");
    for (const auto &r : rows) {
        EXPECT_EQ(r[1].toDate(), QDate(2031, 4, 10));
        EXPECT_EQ(r[3].toString(), "X");
        for (int c : {4, 5, 6, 7})
            EXPECT_TRUE(r[c].isNull()) << "column " << c;
    }
    EXPECT_EQ(rows[1][2].toDouble(), 300);
}

TEST_F(CopyTest, IncludingAddsACopyEachTimeAndReplacingLeavesExactlyOne)
{
    addRow("2031-04-01", "ANTIGO", "CARDIOLOGIA", 10, "antigo");

    prompts->answers = {mrNo, mrNo};
    create(QDate(2031, 3, 1), QDate(2031, 4, 1));
    create(QDate(2031, 3, 1), QDate(2031, 4, 1));
    EXPECT_EQ(prompts->messages, QStringList(2, "Dados INCLUIDOS NA tabela de competencia 2031-04 com sucesso !"));
    EXPECT_EQ(monthNames("2031-04"), (QStringList{"ANTIGO", "CONSULTA ELETIVA", "CONSULTA ELETIVA", "ECOCARDIOGRAMA",
                                                  "ECOCARDIOGRAMA"}));

    prompts->clear();
    prompts->answers = {mrYes};
    create(QDate(2031, 3, 1), QDate(2031, 4, 1));
    EXPECT_EQ(prompts->shown.first(),
              "question: Deseja SUBSTITUIR a competencia que já existe, INCLUIR na que já existe ou CANCELAR");
    EXPECT_EQ(prompts->messages, QStringList{"Tabela da competencia 2031-04 SUBSTITUIDA com sucesso !"});
    EXPECT_EQ(monthNames("2031-04"), (QStringList{"CONSULTA ELETIVA", "ECOCARDIOGRAMA"}));
    const auto copied = dbs->rows(dbs->clientDb(),
                                  "select distinct criador, conteudo, valor_sus from procedimentos where comp like "
                                  "'2031-04-%'");
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied[0][0].toString(), "admin");
    EXPECT_EQ(copied[0][1].toString(), "conteudo");
    EXPECT_EQ(copied[0][2].toDouble(), 45.5);

    prompts->clear();
    prompts->answers = {mrCancel};
    create(QDate(2031, 3, 1), QDate(2031, 4, 1));
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(monthRows("2031-04"), 2);
}

TEST_F(CopyTest, RefusedCopiesChangeNothing)
{
    addRow("2031-04-01", "ANTIGO", "CARDIOLOGIA");
    const struct {
        QDate from, to;
        QString message;
    } cases[] = {
        {QDate(2031, 3, 1), QDate(2031, 3, 28), "Escolha uma competência diferente da competencia da velha. "},
        // Nothing to copy: replacing would empty the month.
        {QDate(2031, 2, 1), QDate(2031, 4, 1), "Não existem procedimentos para copiar na competencia 2031-02"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompts->clear();
        create(c.from, c.to);
        EXPECT_EQ(prompts->messages, QStringList{c.message});
        EXPECT_EQ(monthRows("2031-03"), 7);
        EXPECT_EQ(monthNames("2031-04"), QStringList{"ANTIGO"});
    }
}

TEST_F(CopyTest, AMonthWithOnlyUnpricedRowsCountsAsNew)
{
    addRow("2031-04-01", "SEM ESPECIALIDADE", "");
    create(QDate(2031, 3, 1), QDate(2031, 4, 1));
    EXPECT_EQ(prompts->messages, QStringList{"Tabela da competencia 2031-04 CRIADA com sucesso !"});
    EXPECT_EQ(monthRows("2031-04"), 3);
}

TEST_F(CopyTest, AReplacementThatFailsLeavesTheMonthAsItWas)
{
    addRow("2031-04-01", "ANTIGO", "CARDIOLOGIA");
    addRow("2031-04-01", "OUTRO ANTIGO", "CARDIOLOGIA");
    // The acting login no longer fits the creator column: the copy fails after
    // the delete has run.
    dbs->exec(dbs->clientDb(), "update procedimentos set criador = null");
    dbs->exec(dbs->clientDb(), "alter table procedimentos modify criador varchar(2) null");
    prompts->answers = {mrYes};
    create(QDate(2031, 3, 1), QDate(2031, 4, 1));
    dbs->exec(dbs->clientDb(), "alter table procedimentos modify criador varchar(30) null");

    EXPECT_EQ(prompts->messages, QStringList{"Não foi possível substituir completamente os dados da nova competencia"});
    EXPECT_EQ(monthNames("2031-04"), (QStringList{"ANTIGO", "OUTRO ANTIGO"}));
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
        addRow("2031-06-01", "OUTRO MES", "CARDIOLOGIA");
        screen = std::make_unique<TVisuTabela>();
        screen->resize(1400, 740);
        screen->activate();
        grid = w<DbGrid>(screen.get(), "dbg_visu_tab");
    }
    void TearDown() override
    {
        screen.reset();
        PriceTablesTest::TearDown();
    }
    ClientDataSet *vis() { return dm->dataSet("cds_vis"); }
    void list(const QDate &day)
    {
        w<QDateEdit>(screen.get(), "dtp_visu_tab")->setDate(day);
        w<QPushButton>(screen.get(), "bt_visu_tab")->click();
    }
    QStringList gridColumn(const QString &field)
    {
        QStringList out;
        const int col = grid->columnOfField(field);
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, col).data().toString();
        return out;
    }
    bool setCell(int row, const QString &field, const QVariant &value)
    {
        return grid->model()->setData(grid->model()->index(row, grid->columnOfField(field)), value);
    }
    QDate picker() { return w<QDateEdit>(screen.get(), "dtp_vis_comp")->date(); }
    void store(int answer = mrYes)
    {
        prompts->answers.push_back(answer);
        w<QPushButton>(screen.get(), "bt_altera_visu")->click();
    }
    void remove(int answer = mrYes)
    {
        prompts->answers.push_back(answer);
        w<QPushButton>(screen.get(), "Button9")->click();
    }

    std::unique_ptr<TVisuTabela> screen;
    DbGrid *grid = nullptr;
};

TEST_F(MonthViewTest, ListingAMonthShowsItsPricedRowsBySpecialtyAndName)
{
    // Opened on the newest month, with a new row for it.
    EXPECT_EQ(w<QDateEdit>(screen.get(), "dtp_visu_tab")->date(), QDate(2031, 6, 1));
    EXPECT_EQ(vis()->state(), DataSetState::Insert);

    list(QDate(2031, 5, 23));
    EXPECT_EQ(gridColumn("nomeprocedimento"), (QStringList{"Z PROCEDIMENTO", "A PROCEDIMENTO", "B PROCEDIMENTO"}));
    // The competence picker follows the row.
    vis()->moveTo(1);
    EXPECT_EQ(picker(), QDate(2031, 5, 17));
    vis()->moveTo(2);
    EXPECT_EQ(picker(), QDate(2031, 5, 1));
    // Keys are not edited in the grid.
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, grid->columnOfField("num_proc"))) &
                 Qt::ItemIsEditable);
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, grid->columnOfField("codigo"))) & Qt::ItemIsEditable);
}

TEST_F(MonthViewTest, ANewProcedureIsStoredWithThePickedDayEvenWhenTypedInTheGrid)
{
    list(QDate(2031, 5, 23));
    w<QPushButton>(screen.get(), "bt_novo_proc")->click();
    EXPECT_EQ(picker(), QDate(2031, 5, 23));
    const int newRow = vis()->recNo();
    // The grid posts each cell it edits; the picker keeps the month.
    ASSERT_TRUE(setCell(newRow, "nomeprocedimento", "PROCEDIMENTO D'AGUA ÇÃO"));
    ASSERT_TRUE(setCell(newRow, "especialidade", "ORTOPEDIA"));
    auto *codigo = w<QLineEdit>(screen.get(), "dbe_cod_proc_visu");
    codigo->setText("40301010");
    emit codigo->editingFinished();
    EXPECT_EQ(picker(), QDate(2031, 5, 23));
    const int before = count("select count(*) from procedimentos");

    store();

    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join("; ").toStdString();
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

TEST_F(MonthViewTest, EmptyNewRowsAreNeverStored)
{
    const int before = count("select count(*) from procedimentos");
    list(QDate(2031, 5, 1));
    w<QPushButton>(screen.get(), "bt_novo_proc")->click();
    w<QPushButton>(screen.get(), "bt_novo_proc")->click();
    // Leaving the new row for a listed one, through the grid.
    grid->setCurrentIndex(grid->model()->index(0, grid->columnOfField("codigo")));
    ASSERT_TRUE(setCell(0, "codigo", "99"));
    store();
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join("; ").toStdString();
    EXPECT_EQ(count("select count(*) from procedimentos"), before);
    EXPECT_EQ(count("select count(*) from procedimentos where codigo = '99'"), 1);
}

TEST_F(MonthViewTest, ANewRowLeftForAnotherRowIsStoredInThePickedMonth)
{
    list(QDate(2031, 5, 23));
    w<QPushButton>(screen.get(), "bt_novo_proc")->click();
    const int newRow = vis()->recNo();
    ASSERT_TRUE(setCell(newRow, "nomeprocedimento", "NOVO PROCEDIMENTO"));
    ASSERT_TRUE(setCell(newRow, "especialidade", "ORTOPEDIA"));
    // The user goes on to change a listed row and stores with that row current.
    ASSERT_TRUE(setCell(0, "codigo", "77"));
    store();

    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join("; ").toStdString();
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select comp from procedimentos where nomeprocedimento = 'NOVO PROCEDIMENTO'")
                  .toDate(),
              QDate(2031, 5, 23));
    EXPECT_TRUE(gridColumn("nomeprocedimento").contains("NOVO PROCEDIMENTO"));
}

TEST_F(MonthViewTest, ACancelledStoreKeepsWhatWasTyped)
{
    list(QDate(2031, 5, 1));
    auto *nome = w<QLineEdit>(screen.get(), "dbe_nome_proc_visu");
    nome->setText("NOME CORRIGIDO");
    emit nome->editingFinished();
    store(mrCancel);
    EXPECT_EQ(nome->text(), "NOME CORRIGIDO");
    EXPECT_TRUE(vis()->hasChanges());

    store();
    EXPECT_EQ(count("select count(*) from procedimentos where nomeprocedimento = 'NOME CORRIGIDO'"), 1);
    EXPECT_FALSE(vis()->hasChanges());
}

TEST_F(MonthViewTest, ARefusedValueIsReportedAndStaysPending)
{
    list(QDate(2031, 5, 1));
    const QString tooLong(101, u'N');
    ASSERT_TRUE(setCell(0, "nomeprocedimento", tooLong));
    store();
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].contains("nomeprocedimento")) << prompts->errors[0].toStdString();
    EXPECT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(vis()->hasChanges());
    EXPECT_EQ(gridColumn("nomeprocedimento")[0], tooLong);
    EXPECT_EQ(count("select count(*) from procedimentos where nomeprocedimento = 'Z PROCEDIMENTO'"), 1);

    // The column's whole width, apostrophe included, is stored as typed.
    const QString full = QString("D'ÁGUA ").leftJustified(100, u'X');
    ASSERT_TRUE(setCell(0, "nomeprocedimento", full));
    prompts->clear();
    store();
    EXPECT_TRUE(prompts->errors.isEmpty());
    EXPECT_EQ(count("select count(*) from procedimentos where nomeprocedimento = ?", {full}), 1);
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

    vis()->locate("nomeprocedimento", "B PROCEDIMENTO");
    prompts->clear();
    remove(mrCancel);
    EXPECT_TRUE(prompts->messages.isEmpty());
    // A change typed into the row before deleting it goes with the row.
    auto *codigo = w<QLineEdit>(screen.get(), "dbe_cod_proc_visu");
    codigo->setText("55");
    emit codigo->editingFinished();
    remove();
    EXPECT_EQ(prompts->messages, QStringList{"Procedimento Deletado com sucesso !"});
    EXPECT_EQ(count("select count(*) from procedimentos"), before - 2);
    EXPECT_EQ(gridColumn("nomeprocedimento"), QStringList{"A PROCEDIMENTO"});
    EXPECT_FALSE(vis()->hasChanges());
}

} // namespace
