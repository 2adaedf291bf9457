// The inspection screen through the main window: who may open it, the three
// lists with their options, count and total, the marks typed and stored, the
// colours, the filter, and the invoice PDFs (store, view, merge) on it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPdfView>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "core/base/session.h"
#include "core/base/shared.h"
#include "core/data/query.h"
#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "core/kit/pdfviewer.h"
#include "core/shell/u_sistema.h"
#include "invoices/fisco.h"
#include "invoices/invoice_fixture.h"
#include "invoices/invoices_data.h"
#include "support/pastetable.h"
#include "support/shellfixture.h"
#include "support/ui.h"

using namespace zub;
using invfix::Nota;
namespace ui = zubtest::ui;

namespace {

class FiscoTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        invfix::clearNotas(dbs);
    }
    void open()
    {
        loginAsAdmin();
        openScreen<TFisco>("fisc1", "pn_fisco");
        grid = ui::find<DbGrid>(win.get(), "dbg_n_fisco");
    }
    int nota(Nota n) { return invfix::insertNota(dbs, n); }
    void click(const char *name) { ui::click(ui::find<QAbstractButton>(win.get(), name)); }
    QString text(const char *name) const
    {
        if (auto *l = win->findChild<QLabel *>(name))
            return l->text();
        return ui::find<QLineEdit>(win.get(), name)->text();
    }
    QStringList column(const char *field) const
    {
        QStringList out;
        const ClientDataSet *ds = invoicesData().cds_fisco;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->textAt(r, field);
        return out;
    }
    QColor rowColor(int row) const
    {
        return grid->model()->data(grid->model()->index(row, 0), Qt::ForegroundRole).value<QColor>();
    }
    // A double click as the mouse makes it: a click, then the second press.
    void doubleClick(int row)
    {
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    // The server drops the program's connection, as a restart or a kill from
    // another session does.
    void dropConnection()
    {
        QSqlQuery q = runSql(dm->my_conexao_med, "select connection_id()", {});
        ASSERT_TRUE(q.next());
        const qlonglong id = q.value(0).toLongLong();
        q.finish();
        dbs->exec(dbs->clientDb(), QString("kill %1").arg(id));
    }
    QString notasFolder() const { return QDir(settings().workPath()).filePath("notas"); }

    DbGrid *grid = nullptr;
};

// Level and login decide: the menu shows "fiscalizacao" only to "admin" of
// level 1 or more, and the screen refuses anyone else however it is reached.
TEST_F(FiscoTest, OnlyAdminOfLevelOneOrMoreOpensIt)
{
    const struct {
        const char *login;
        int level;
        bool opens;
    } cases[] = {{"admin", 2, true}, {"admin", 1, true}, {"admin", 0, false}, {"escr", 0, false}, {"escr", 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.login) + " " + std::to_string(c.level));
        dbs->exec(dbs->loginDb(), "update zub_user set nivel=? where login=?", {c.level, c.login});
        restart();
        login(c.login, QString::fromLatin1(QByteArray(c.login) == "admin" ? zubtest::demoAdminPassword()
                                                                          : zubtest::demoOfficePassword()));
        ASSERT_TRUE(session().loggedIn);
        prompts->clear();
        EXPECT_EQ(offered("fisc1"), c.opens);
        // Reached without the menu (a shortcut, a script): refused just the same.
        child<QAction>("fisc1")->trigger();
        EXPECT_EQ(win->currentPanel() == "pn_fisco", c.opens);
        EXPECT_EQ(prompts->messages,
                  c.opens ? QStringList() : QStringList{"A fiscalização é só do usuário admin de nível 1 ou mais."});
    }
}

TEST_F(FiscoTest, ListsWithTheirOptionsCountsAndTotals)
{
    // Received by the firm (19), issued from 2014 on, by issue date.
    nota({.prestador = 201, .tomador = 19, .num = "10", .emissao = {2014, 1, 2}, .valor = 1000.10});
    nota({.prestador = 202, .tomador = 19, .num = "11", .emissao = {2014, 5, 6}, .valor = 2000.20, .fisc = "s"});
    nota({.prestador = 203, .tomador = 19, .num = "12", .emissao = {2014, 7, 8}, .valor = 3000.30, .fisc = "x", .ret = "r"});
    nota({.prestador = 201, .tomador = 19, .num = "13", .emissao = {2014, 9, 9}, .valor = 0.45, .fisc = "", .ret = ""});
    nota({.prestador = 201, .tomador = 19, .num = "14", .emissao = {2017, 1, 1}, .valor = 5});    // after the period
    nota({.prestador = 19, .tomador = 197, .num = "20", .emissao = {2015, 3, 3}, .valor = 1234567.891});
    nota({.prestador = 201, .tomador = 197, .num = "30", .emissao = {2015, 3, 3}, .valor = 7}); // neither
    // The same company to the firm, its CNPJ written otherwise in the invoice.
    nota({.prestador = 201, .tomador = 19, .num = "15", .cnpj = "41.827.395/0001-88", .emissao = {2014, 2, 2}, .valor = 9});
    open();
    // The defaults: issue dates from 01/01/2013 to 31/12/2016.
    EXPECT_EQ(ui::find<DatePicker>(win.get(), "me_fisco_ini")->text(), "01/01/2013");
    EXPECT_EQ(ui::find<DatePicker>(win.get(), "me_fisco_fim")->text(), "31/12/2016");
    EXPECT_TRUE(ui::find<QRadioButton>(win.get(), "rb_fisco_emissao")->isChecked());
    EXPECT_FALSE(ui::find<QPushButton>(win.get(), "bt_ed_fisco")->isEnabled());
    EXPECT_FALSE(ui::find<QPushButton>(win.get(), "Button52")->isEnabled());

    struct Case {
        const char *button;
        bool semRetiradas, fiscalizadas;
        QStringList nums;
        const char *count, *total;
    };
    const Case cases[] = {
        {"bt_todas_fisco", false, false, {"10", "15", "11", "12", "13"}, "5 notas", "R$ 6,010.05"},
        {"bt_todas_fisco", true, false, {"10", "15", "11", "13"}, "4 notas", "R$ 3,009.75"},
        {"bt_todas_fisco", false, true, {"11", "12"}, "2 notas", "R$ 5,000.50"},
        {"bt_todas_fisco", true, true, {"11"}, "1 notas", "R$ 2,000.20"},
        {"Button55", false, false, {"20"}, "1 notas", "R$ 1,234,567.89"},
        {"Button55", false, true, {}, "0 notas", "R$ .00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        auto *ret = ui::find<QCheckBox>(win.get(), "chb_ret_decot");
        auto *fis = ui::find<QCheckBox>(win.get(), "chb_fisco");
        if (ret->isChecked() != c.semRetiradas)
            ui::click(ret);
        if (fis->isChecked() != c.fiscalizadas)
            ui::click(fis);
        click(c.button);
        EXPECT_EQ(column("num_nota"), c.nums);
        EXPECT_EQ(text("lb_tot_fisco"), c.count);
        EXPECT_EQ(text("ed_total_fisco"), c.total);
    }
    EXPECT_TRUE(ui::find<QPushButton>(win.get(), "bt_ed_fisco")->isEnabled());
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();

    // "Lista notas empresa acima": the chosen company's invoices to the firm,
    // matched by the CNPJ as written in the invoice.
    ui::click(ui::find<QCheckBox>(win.get(), "chb_fisco"));
    ui::pick(ui::find<QComboBox>(win.get(), "dbl_emp_fisco"), "ALMEIDA COSTA ORTOPEDIA LTDA");
    EXPECT_EQ(dm->cds_cad_emp->asInteger("id_prest"), 201);
    click("bt_emp_fisco");
    EXPECT_EQ(column("num_nota"), (QStringList{"10", "13"}));
    // By competence the same invoices have none in the period (no competence date).
    ui::click(ui::find<QRadioButton>(win.get(), "rb_fisco_compet"));
    click("bt_emp_fisco");
    EXPECT_EQ(text("lb_tot_fisco"), "0 notas");

    // The filter looks in the issuer's name, the number and the code.
    ui::click(ui::find<QRadioButton>(win.get(), "rb_fisco_emissao"));
    click("bt_todas_fisco");
    ui::type(ui::find<QLineEdit>(win.get(), "ed_fil_fisco"), "ferreira");
    EXPECT_EQ(column("num_nota"), QStringList{"11"});
    EXPECT_EQ(text("lb_tot_fisco"), "1 notas");
    ui::type(ui::find<QLineEdit>(win.get(), "ed_fil_fisco"), "");
    EXPECT_EQ(column("num_nota").size(), 5);

    // A period that is no date stops the list and keeps the one shown.
    ui::type(ui::find<DatePicker>(win.get(), "me_fisco_fim"), "31/02/2016");
    click("Button55");
    EXPECT_EQ(column("num_nota").size(), 5);
    EXPECT_EQ(prompts->errors, QStringList{"Valor inválido em Fim: 31/02/2016"});
}

TEST_F(FiscoTest, AMarkTypedInTheGridIsStoredAloneAndColoursFollowThePdf)
{
    const int semPdf = nota({.prestador = 201, .tomador = 19, .num = "1", .emissao = {2014, 1, 1}, .valor = 10});
    nota({.prestador = 202, .tomador = 19, .num = "2", .emissao = {2014, 1, 2}, .valor = 20, .sistema = "s"});
    nota({.prestador = 203, .tomador = 19, .num = "3", .emissao = {2014, 1, 3}, .valor = 30,
          .img = zubtest::makePdf(1)});
    open();
    click("bt_todas_fisco");
    EXPECT_EQ(rowColor(0), QColor(Qt::red));
    EXPECT_EQ(rowColor(1), QColor(128, 0, 128));
    EXPECT_EQ(rowColor(2), QColor(0, 128, 0));
    // Whether a PDF is stored and the id are not typed over.
    for (const char *ro : {"tem_nota", "id_cont"})
        EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, grid->columnOfField(ro))) & Qt::ItemIsEditable);

    const QString all = "select * from contnotas where id_cont=?";
    const QVariantList before = dbs->rows(dbs->clientDb(), all, {semPdf}).first();
    click("bt_ed_fisco");
    ui::pasteIntoCell(grid, 0, "fiscalizacao", "s");
    click("Button52");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    const QVariantList after = dbs->rows(dbs->clientDb(), all, {semPdf}).first();
    const int fisc = dbs->admin(dbs->clientDb()).record("contnotas").indexOf("fiscalizacao");
    ASSERT_GE(fisc, 0);
    for (int i = 0; i < before.size(); ++i) {
        if (i != fisc) {
            EXPECT_EQ(after[i], before[i]) << i;
        }
    }
    EXPECT_EQ(after[fisc].toString(), "s");
    EXPECT_TRUE(before[fisc].isNull());

    // The connection dropped meanwhile: the list and the next mark are read
    // and stored all the same.
    dropConnection();
    click("bt_todas_fisco");
    ui::pasteIntoCell(grid, 1, "vlr_errado", "v");
    dropConnection();
    click("Button52");
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select vlr_errado from contnotas where num_nota='2'"), "v");

    // Another office changed the invoice meanwhile: the store says so and the
    // typed mark stays pending, not written over the other change.
    dbs->exec(dbs->clientDb(), "update contnotas set fiscalizacao='z' where id_cont=?", {semPdf});
    ui::pasteIntoCell(grid, 0, "fiscalizacao", "y");
    click("Button52");
    EXPECT_EQ(prompts->errors.size(), 1) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select fiscalizacao from contnotas where id_cont=?", {semPdf}), "z");
    EXPECT_TRUE(invoicesData().cds_fisco->hasChanges());
}

// A whole access key of a product invoice, as long as the column holds it,
// is taken by the list and stored as typed.
TEST_F(FiscoTest, AWholeAccessKeyTypedInTheListIsStored)
{
    const int id = nota({.prestador = 201, .tomador = 19, .num = "1", .emissao = {2014, 1, 1}, .valor = 10});
    open();
    click("bt_todas_fisco");
    click("bt_ed_fisco");
    const QString key = "35140112345678000199550010000000011000000019";
    ASSERT_EQ(key.size(), 44);
    ui::pasteIntoCell(grid, 0, "cod_nota", key);
    click("Button52");
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select cod_nota from contnotas where id_cont=?", {id}).toString(), key);
}

// Every hostile text pasted into every cell of the list that may be typed in:
// stored exactly, or refused with the column's name and kept; never cut.
TEST_F(FiscoTest, PastedTextsAreStoredExactlyOrRefusedAndKept)
{
    const int id = nota({.prestador = 201, .tomador = 19, .num = "1", .emissao = {2014, 1, 1}, .valor = 10});
    open();
    click("bt_todas_fisco");
    zubtest::PasteTable t;
    t.ds = invoicesData().cds_fisco;
    t.grid = grid;
    t.gridRow = 0;
    t.skipFields = {"emissao_cont", "compet_cont", "dt_trabalhos"};
    t.store = ui::find<QPushButton>(win.get(), "Button52");
    t.stored = [id](const QString &field) {
        return dbs->scalar(dbs->clientDb(), "select " + field + " from contnotas where id_cont=?", {id});
    };
    zubtest::runPasteTable(t, *prompts);
}

// The PDF members on the inspection screen: a two-page PDF stored byte for
// byte (the invoice becomes an ordinary one) and shown; an invoice without PDF
// shown as nothing, silently; a merge of the listed or the selected invoices
// into one file in the notas folder, named after nomenotas and the month.
TEST_F(FiscoTest, PdfsAreStoredViewedAndMerged)
{
    const int a = nota({.prestador = 201, .tomador = 19, .num = "1", .emissao = {2014, 1, 1}, .sistema = "s"});
    nota({.prestador = 202, .tomador = 19, .num = "2", .emissao = {2014, 1, 2}});
    nota({.prestador = 203, .tomador = 19, .num = "3", .emissao = {2014, 1, 3}, .img = zubtest::makePdf(1, zubtest::kA5)});
    open();
    click("bt_todas_fisco");
    auto *viewer = ui::find<QPdfView>(win.get(), "pdfv_fisco");

    // Store: the file chosen in the dialog goes in whole.
    const QByteArray twoPages = zubtest::makePdf(2, zubtest::kA4);
    const QString file = QDir(work->path()).filePath("nota 1.pdf");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(twoPages);
    f.close();
    ui::clickCell(grid, 0, "num_nota");
    prompts->files.push_back(file);
    click("bt_insere_nota_fisco");
    EXPECT_TRUE(prompts->errors.isEmpty() && prompts->messages.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select img_nota from contnotas where id_cont=?", {a}).toByteArray(),
              twoPages);
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select nota_do_sistema from contnotas where id_cont=?", {a}), "n");
    EXPECT_EQ(viewer->document(), win->gt_pdf_nota);
    EXPECT_EQ(win->gt_pdf_nota->pageCount(), 2);
    EXPECT_EQ(shared().nota_dir, work->path());
    EXPECT_EQ(rowColor(0), QColor(0, 128, 0));
    // A file that is not a PDF is not stored.
    QFile txt(QDir(work->path()).filePath("nota.txt"));
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.write("texto");
    txt.close();
    prompts->files.push_back(txt.fileName());
    click("bt_insere_nota_fisco");
    EXPECT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors.value(0).startsWith("nao gravou a imagem da nota"));
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select img_nota from contnotas where id_cont=?", {a}).toByteArray(),
              twoPages);
    prompts->clear();

    // View: a double click shows the invoice's PDF; without one, nothing and no word.
    doubleClick(2);
    EXPECT_EQ(viewer->document(), win->gt_pdf_nota);
    EXPECT_EQ(win->gt_pdf_nota->pagePointSize(0).toSize(), zubtest::kA5.toSize());
    EXPECT_TRUE(grid->hasFocus());
    // Zoom: one step in, one step out.
    const double fit = viewer->zoomFactor();
    click("Button71");
    EXPECT_GT(viewer->zoomFactor(), fit);
    click("Button70");
    click("Button70");
    EXPECT_LT(viewer->zoomFactor(), fit);
    doubleClick(1);
    EXPECT_EQ(viewer->document(), nullptr);
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();

    // Merge every listed invoice: 2 pages, none, 1 page give 3 pages in order.
    shared().empresa_analise = "ACME S/A";
    click("bt_todas_fisco");
    EXPECT_EQ(shared().nomenotas, "ACME S/A");
    ui::click(ui::find<QCheckBox>(win.get(), "chb_todas_fisco"));
    click("bt_gera_pdf_fisco");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    const QString merged = QDir(notasFolder()).filePath("ACME S-A - 12-2020.pdf");
    QPdfDocument doc;
    ASSERT_EQ(doc.load(merged), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.pagePointSize(0).toSize(), zubtest::kA4.toSize());
    EXPECT_EQ(doc.pagePointSize(1).toSize(), zubtest::kA4.toSize());
    EXPECT_EQ(doc.pagePointSize(2).toSize(), zubtest::kA5.toSize());
    doc.close();
    // Nothing else is left in the folder: no temporary file.
    EXPECT_EQ(QDir(notasFolder()).entryList(QDir::Files), QStringList{"ACME S-A - 12-2020.pdf"});

    // The selected rows only, in the list's order, replacing the file of that name.
    ui::click(ui::find<QCheckBox>(win.get(), "chb_todas_fisco"));
    ui::clickCell(grid, 2, "num_nota");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid->visualRect(grid->model()->index(0, 1)).center());
    EXPECT_EQ(grid->selectedRowNumbers(), (QList<int>{0, 2}));
    ui::click(ui::find<QCheckBox>(win.get(), "chb_abre_fisco"));
    prompts->files.push_back(QString()); // the folder is shown; nothing chosen
    click("bt_gera_pdf_fisco");
    ASSERT_EQ(doc.load(merged), QPdfDocument::Error::None);
    EXPECT_EQ(doc.pageCount(), 3);
    doc.close();

    // Only invoices without PDF: the user is told and nothing is written.
    QFile::remove(merged);
    ui::clickCell(grid, 1, "num_nota");
    prompts->files.clear();
    ui::click(ui::find<QCheckBox>(win.get(), "chb_abre_fisco"));
    click("bt_gera_pdf_fisco");
    EXPECT_EQ(prompts->messages, QStringList{"Nenhuma das notas escolhidas tem PDF: nenhum arquivo foi gerado."});
    EXPECT_TRUE(QDir(notasFolder()).entryList(QDir::Files).isEmpty());
}

} // namespace
