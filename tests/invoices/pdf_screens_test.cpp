// The invoice PDFs on the register and on the fiscal analysis, through the
// main window as the office works: a PDF stored on the invoice clicked in the
// register, shown, zoomed and removed; a page scanned onto it through SANE's
// test backend; the PDFs of the analysis list merged into one file named after
// the company chosen there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfView>
#include <QRegularExpression>
#include <QTest>

#include "core/base/shared.h"
#include "core/data/checkedwrite.h"
#include "core/data/connection.h"
#include "core/kit/dbgrid.h"
#include "core/kit/pdfviewer.h"
#include "core/shell/scanner.h"
#include "invoices/analise_fiscal.h"
#include "invoices/invoice_fixture.h"
#include "invoices/invoices_data.h"
#include "invoices/notas.h"
#include "support/lostcommit.h"
#include "support/sanetest.h"
#include "support/shellfixture.h"
#include "support/ui.h"

using namespace zub;
using invfix::Nota;
namespace ui = zubtest::ui;

namespace {

const QColor kVerde(0, 128, 0), kVermelho(255, 0, 0), kRoxo(128, 0, 128);

class PdfScreensTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        invfix::clearNotas(dbs);
    }
    int nota(const Nota &n) { return invfix::insertNota(dbs, n); }
    template <typename T> T *w(const char *name) { return ui::find<T>(win.get(), QString::fromLatin1(name)); }
    void clica(const char *button) { ui::click(w<QAbstractButton>(button)); }
    QColor cor(DbGrid *grid, int row) const
    {
        return grid->model()->data(grid->model()->index(row, 0), Qt::ForegroundRole).value<QColor>();
    }
    QVariant campo(const char *column, int id) const
    {
        return dbs->scalar(dbs->clientDb(), QString("select %1 from contnotas where id_cont=?").arg(column), {id});
    }
    // A file the user picks in the dialog.
    QString arquivo(const QString &name, const QByteArray &bytes) const
    {
        return invfix::userFile(work->path(), name, bytes);
    }
    QString pastaNotas() const { return QDir(settings().workPath()).filePath("notas"); }
    QString erros() const { return prompts->shown.join('|'); }
};

// The register: the PDF chosen in the dialog goes on the invoice clicked, byte
// for byte, and shows at once (the system's invoice becomes an ordinary one,
// green); clicking another invoice switches the viewer off, a double click, the
// view button or "Ver nota" shows that one's; removing asks first.
TEST_F(PdfScreensTest, RegisterStoresShowsAndRemovesThePdfOfTheInvoiceClicked)
{
    const int a = nota({.prestador = 201, .tomador = 19, .num = "1", .emissao = {2020, 12, 2}, .compet = {2020, 12, 2},
                        .sistema = "s"});
    const int b = nota({.prestador = 201, .tomador = 19, .num = "2", .emissao = {2020, 12, 3}, .compet = {2020, 12, 3},
                        .img = zubtest::makePdf(1, zubtest::kA5)});
    loginAsAdmin();
    openScreen<TNotas>("Notas_fiscais", "pn_notas");
    auto *grid = w<DbGrid>("dbg_not1");
    auto *viewer = w<QPdfView>("pdfv_nota");
    // The register opens on the month's last saved invoice, in sight; a new
    // invoice, not saved yet, has nothing to store a PDF on.
    EXPECT_EQ(invoicesData().cds_not->value("id_cont").toInt(), b);
    EXPECT_EQ(invoicesData().cds_not->state(), DataSetState::Browse);
    QApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())));
    clica("bt_nova_nota");
    const QString escolha = "message: Escolha na lista uma nota já gravada.";
    clica("bt_grava_img_nota");
    clica("bt_del_img_nota");
    EXPECT_EQ(prompts->shown, (QStringList{escolha, escolha}));
    prompts->clear();
    ui::clickCell(grid, 0, "num_nota");
    ASSERT_EQ(invoicesData().cds_not->value("id_cont").toInt(), a);
    EXPECT_EQ(cor(grid, 0), kRoxo);
    EXPECT_EQ(cor(grid, 1), kVerde);

    const QByteArray duas = zubtest::makePdf(2, zubtest::kA4);
    prompts->files.push_back(arquivo("nota 1.pdf", duas));
    clica("bt_grava_img_nota");
    EXPECT_TRUE(prompts->errors.isEmpty() && prompts->messages.isEmpty()) << erros().toStdString();
    EXPECT_EQ(campo("img_nota", a).toByteArray(), duas);
    EXPECT_EQ(campo("nota_do_sistema", a).toString(), "n");
    EXPECT_EQ(viewer->document(), win->gt_pdf_nota);
    EXPECT_EQ(win->gt_pdf_nota->pageCount(), 2);
    EXPECT_EQ(viewer->zoomMode(), QPdfView::ZoomMode::FitInView);
    EXPECT_EQ(cor(grid, 0), kVerde);
    EXPECT_EQ(invoicesData().cds_not->value("id_cont").toInt(), a);

    // Zoom: one step in leaves the fitted page; two quick clicks (the system
    // sends a double click) are two steps; two out go below it.
    clica("bt_z_in");
    EXPECT_EQ(viewer->zoomMode(), QPdfView::ZoomMode::Custom);
    const double dentro = viewer->zoomFactor();
    const QList<double> &passos = PdfViewerControl::zoomSteps();
    ASSERT_GE(passos.indexOf(dentro), 0);
    ui::doubleClick(w<QAbstractButton>("bt_z_in"));
    EXPECT_EQ(viewer->zoomFactor(), passos.value(passos.indexOf(dentro) + 2));
    ui::doubleClick(w<QAbstractButton>("bt_z_out"));
    EXPECT_EQ(viewer->zoomFactor(), dentro);
    clica("bt_z_out");
    clica("bt_z_out");
    EXPECT_LT(viewer->zoomFactor(), dentro);

    // Another invoice clicked: nothing of the last one stays in view.
    ui::clickCell(grid, 1, "num_nota");
    EXPECT_EQ(viewer->document(), nullptr);
    ui::doubleClickCell(grid, 1, "num_nota");
    EXPECT_EQ(viewer->document(), win->gt_pdf_nota);
    EXPECT_EQ(win->gt_pdf_nota->pagePointSize(0).toSize(), zubtest::kA5.toSize());
    EXPECT_TRUE(grid->hasFocus());
    ui::clickCell(grid, 0, "num_nota");
    clica("bt_busca_img_nota");
    EXPECT_EQ(win->gt_pdf_nota->pageCount(), 2);
    ui::clickCell(grid, 1, "num_nota");
    child<QAction>("Vernota1")->trigger();
    EXPECT_EQ(win->gt_pdf_nota->pageCount(), 1);
    EXPECT_TRUE(prompts->shown.filter(QRegularExpression("^(error|message)")).isEmpty()) << erros().toStdString();

    // Remove: Cancel keeps it; "SIM" takes it away and the row turns red.
    ui::clickCell(grid, 0, "num_nota");
    prompts->answers.push_back(mrCancel);
    clica("bt_del_img_nota");
    EXPECT_EQ(campo("img_nota", a).toByteArray(), duas);
    prompts->answers.push_back(mrYes);
    clica("bt_del_img_nota");
    EXPECT_TRUE(campo("img_nota", a).isNull());
    EXPECT_EQ(campo("tem_img", a).toInt(), 0);
    EXPECT_EQ(cor(grid, 0), kVermelho);
    EXPECT_EQ(viewer->document(), nullptr);
    EXPECT_EQ(campo("img_nota", b).toByteArray().left(4), "%PDF");
    // Viewing it now leaves the viewer off without a word.
    clica("bt_busca_img_nota");
    EXPECT_EQ(viewer->document(), nullptr);
    EXPECT_TRUE(prompts->errors.isEmpty()) << erros().toStdString();

    // A PDF stored while the invoice's number is being changed: the change
    // typed is kept, to be saved.
    clica("bt_edita_nota");
    ui::type(w<QLineEdit>("db_num_nota"), "77");
    prompts->files.push_back(arquivo("nota 1.pdf", duas));
    clica("bt_grava_img_nota");
    EXPECT_EQ(campo("img_nota", a).toByteArray(), duas);
    EXPECT_EQ(w<QLineEdit>("db_num_nota")->text(), "77");
    clica("bt_inclui_nota");
    EXPECT_EQ(campo("num_nota", a).toString(), "77");
    EXPECT_EQ(campo("img_nota", a).toByteArray(), duas);
    EXPECT_TRUE(prompts->errors.isEmpty()) << erros().toStdString();
}

// Scanning from the register: the scanners are listed when it opens, without
// waiting for them; "Escanear de :" stores one page of the picture's size on
// the invoice current when the scan started, keeps its copy in the work
// folder and the row turns green.
TEST_F(PdfScreensTest, RegisterScansAPageOntoTheInvoiceClicked)
{
    zubtest::SaneTestBackend backend;
    const int a = nota({.prestador = 201, .tomador = 19, .num = "1", .emissao = {2020, 12, 2}, .compet = {2020, 12, 2}});
    nota({.prestador = 201, .tomador = 19, .num = "2", .emissao = {2020, 12, 3}, .compet = {2020, 12, 3}});
    loginAsAdmin();
    openScreen<TNotas>("Notas_fiscais", "pn_notas");
    auto *grid = w<DbGrid>("dbg_not1");
    auto *sources = w<QComboBox>("LBsources");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sources->count() > 0; }, 30000));
    EXPECT_EQ(sources->count(), 1);
    EXPECT_EQ(sources->currentData().toString(), "test:0");

    ui::clickCell(grid, 0, "num_nota");
    EXPECT_EQ(cor(grid, 0), kVermelho);
    clica("bt_escanear");
    // The user moves on in the list while the scanner works.
    ui::clickCell(grid, 1, "num_nota");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !campo("img_nota", a).isNull() || !prompts->errors.isEmpty(); }, 30000));
    win->Twain->waitIdle();
    QTest::qWait(0);
    EXPECT_TRUE(prompts->errors.isEmpty()) << erros().toStdString();
    const QByteArray pdf = campo("img_nota", a).toByteArray();
    QPdfDocument doc;
    QFile copia(QDir(settings().workPath()).filePath("UserStream_novo09-30.pdf"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), pdf);
    copia.close();
    ASSERT_EQ(doc.load(copia.fileName()), QPdfDocument::Error::None);
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pagePointSize(0).toSize(), QSize(157, 196));
    EXPECT_EQ(campo("nota_do_sistema", a).toString(), "n");
    EXPECT_FALSE(w<QLabel>("Image2")->pixmap().isNull());
    EXPECT_EQ(cor(grid, 0), kVerde);
    EXPECT_EQ(cor(grid, 1), kVermelho);
}

// A file that is no PDF, one cut short and encrypted ones are refused with the
// file's name before anything is sent: nothing is stored, the system's invoice
// stays one, and the viewer stays off.
TEST_F(PdfScreensTest, RegisterRefusesWhatIsNoWholeOpenPdf)
{
    const int a = nota({.prestador = 201, .tomador = 19, .num = "1", .emissao = {2020, 12, 2}, .compet = {2020, 12, 2},
                        .sistema = "s"});
    loginAsAdmin();
    openScreen<TNotas>("Notas_fiscais", "pn_notas");
    ui::clickCell(w<DbGrid>("dbg_not1"), 0, "num_nota");
    const QByteArray pdf = zubtest::makePdf(1);
    const struct {
        const char *file;
        QByteArray bytes;
        const char *why;
    } cases[] = {
        {"planilha.pdf", "id;valor\n1;4250.00\n", "não é um PDF legível."},
        {"cortada.pdf", pdf.left(pdf.size() / 2), "está incompleto: o PDF termina antes do fim."},
        {"com senha.pdf", zubtest::encryptPdf(pdf, "senha"), "é um PDF protegido (com senha ou criptografado); "
                                                             "grave uma cópia sem proteção."},
        {"restrita.pdf", zubtest::encryptPdf(pdf, ""), "é um PDF protegido (com senha ou criptografado); "
                                                       "grave uma cópia sem proteção."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        prompts->clear();
        const QString path = arquivo(QString::fromUtf8(c.file), c.bytes);
        prompts->files.push_back(path);
        clica("bt_grava_img_nota");
        EXPECT_EQ(prompts->errors, QStringList{"nao gravou a imagem da nota \nO arquivo " +
                                               QDir::toNativeSeparators(path) + " " + QString::fromUtf8(c.why)});
        EXPECT_TRUE(campo("img_nota", a).isNull());
        EXPECT_EQ(campo("nota_do_sistema", a).toString(), "s");
        EXPECT_EQ(w<QPdfView>("pdfv_nota")->document(), nullptr);
    }
}

// The answer to the commit of a PDF's store, and then of its removal, is lost
// after the server wrote it: each is looked for, found, and told as done.
TEST_F(PdfScreensTest, APdfWriteWhoseCommitAnswerWasLostIsFoundDone)
{
    const int a = nota({.prestador = 201, .tomador = 19, .num = "1", .emissao = {2020, 12, 2}, .compet = {2020, 12, 2}});
    loginAsAdmin();
    openScreen<TNotas>("Notas_fiscais", "pn_notas");
    ui::clickCell(w<DbGrid>("dbg_not1"), 0, "num_nota");
    const QByteArray uma = zubtest::makePdf(1);
    prompts->files.push_back(arquivo("nota.pdf", uma));
    {
        zubtest::LostCommit lost({"update contnotas set img_nota=?", true});
        clica("bt_grava_img_nota");
        EXPECT_EQ(lost.lost(), 1);
    }
    EXPECT_TRUE(prompts->errors.isEmpty()) << erros().toStdString();
    EXPECT_EQ(prompts->messages, QStringList{storedAfterLossMessage(QString("a imagem da nota %1 está gravada").arg(a))});
    EXPECT_EQ(campo("img_nota", a).toByteArray(), uma);
    EXPECT_EQ(w<QPdfView>("pdfv_nota")->document(), win->gt_pdf_nota);

    prompts->clear();
    prompts->answers.push_back(mrYes);
    {
        zubtest::LostCommit lost({"update contnotas set img_nota=NULL", true});
        clica("bt_del_img_nota");
        EXPECT_EQ(lost.lost(), 1);
    }
    EXPECT_TRUE(prompts->errors.isEmpty()) << erros().toStdString();
    EXPECT_EQ(prompts->messages, QStringList{storedAfterLossMessage(QString("a imagem da nota %1 está apagada").arg(a))});
    EXPECT_TRUE(campo("img_nota", a).isNull());
}

// A machine without SANE: the register opens without a word, each scan button
// says that there is no scanner driver, and the PDFs work as ever.
TEST_F(PdfScreensTest, WithoutSaneTheRegisterSaysSoAndStoresPdfsAsEver)
{
    const int a = nota({.prestador = 201, .tomador = 19, .num = "1", .emissao = {2020, 12, 2}, .compet = {2020, 12, 2}});
    win->Twain = new Scanner(QStringLiteral("libsane-que-nao-existe.so.1"), win.get());
    loginAsAdmin();
    openScreen<TNotas>("Notas_fiscais", "pn_notas");
    EXPECT_TRUE(prompts->shown.isEmpty()) << erros().toStdString();
    ui::clickCell(w<DbGrid>("dbg_not1"), 0, "num_nota");
    clica("bt_busca_escaner");
    clica("bt_escanear");
    const QString driver = "message: Driver Twain nao esta instalado... voce deve instalar um escaner no seu computador";
    EXPECT_EQ(prompts->shown, (QStringList{driver, driver}));
    EXPECT_EQ(w<QComboBox>("LBsources")->count(), 0);

    const QByteArray uma = zubtest::makePdf(1);
    prompts->files.push_back(arquivo("nota.pdf", uma));
    clica("bt_grava_img_nota");
    EXPECT_EQ(campo("img_nota", a).toByteArray(), uma);
    EXPECT_EQ(w<QPdfView>("pdfv_nota")->document(), win->gt_pdf_nota);
}

// The analysis: the company chosen names the merged file (and the inspection's,
// through empresa_analise); the PDFs of every listed invoice or of the selected
// ones become one file in the list's order; a double click shows one, an
// invoice without PDF shows nothing; a PDF is stored from here too; a period
// start that is no date stops the merge with a message and writes nothing.
TEST_F(PdfScreensTest, AnalysisShowsStoresAndMergesThePdfsOfItsList)
{
    dbs->exec(dbs->clientDb(), "insert into prestador (id_prest, r_social, cnpj_prest, empresa_do_grupo) "
                               "values (650, 'ACME S/A', '65065065000165', 'n')");
    nota({.prestador = 650, .tomador = 19, .num = "1", .emissao = {2020, 3, 2}, .compet = {2020, 3, 2},
          .img = zubtest::makePdf(2, zubtest::kA4)});
    const int semPdf = nota({.prestador = 650, .tomador = 19, .num = "2", .emissao = {2020, 3, 3}, .compet = {2020, 3, 3}});
    nota({.prestador = 650, .tomador = 19, .num = "3", .emissao = {2020, 3, 4}, .compet = {2020, 3, 4},
          .img = zubtest::makePdf(1, zubtest::kA5)});
    loginAsAdmin();
    openScreen<TAnaliseFiscal>("Anlisefiscal1", "pn_analisefiscal");
    ui::type(w<QLineEdit>("me_per_ini"), "01/03/2020");
    ui::type(w<QLineEdit>("me_per_fin"), "31/03/2020");
    ui::pick(w<QComboBox>("dblu_anal_emp"), "ACME S/A");
    EXPECT_EQ(shared().empresa_analise, "ACME S/A");
    clica("bt_lista_emp_acima");
    EXPECT_EQ(shared().nomenotas, "ACME S/A");
    auto *grid = w<DbGrid>("dbg_ana_fis");
    auto *viewer = w<QPdfView>("pdfv_anafis");
    ASSERT_EQ(invoicesData().cds_anafis->recordCount(), 3);
    EXPECT_EQ(cor(grid, 0), kVerde);
    EXPECT_EQ(cor(grid, 1), kVermelho);

    ui::doubleClickCell(grid, 2, "num_nota");
    EXPECT_EQ(viewer->document(), win->gt_pdf_nota);
    EXPECT_EQ(win->gt_pdf_nota->pagePointSize(0).toSize(), zubtest::kA5.toSize());
    clica("Button28");
    EXPECT_EQ(viewer->zoomMode(), QPdfView::ZoomMode::Custom);
    const double dentro = viewer->zoomFactor();
    clica("Button25");
    EXPECT_LT(viewer->zoomFactor(), dentro);
    ui::doubleClickCell(grid, 1, "num_nota");
    EXPECT_EQ(viewer->document(), nullptr);
    EXPECT_TRUE(prompts->shown.isEmpty()) << erros().toStdString();

    // Every listed invoice: 2 pages, none, 1 page give 3 pages in order, and
    // nothing else is left in the folder.
    ui::click(w<QCheckBox>("chb_todas"));
    clica("Button45");
    EXPECT_TRUE(prompts->shown.isEmpty()) << erros().toStdString();
    const QString junto = QDir(pastaNotas()).filePath("ACME S-A - 03-2020.pdf");
    QPdfDocument doc;
    ASSERT_EQ(doc.load(junto), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.pagePointSize(1).toSize(), zubtest::kA4.toSize());
    EXPECT_EQ(doc.pagePointSize(2).toSize(), zubtest::kA5.toSize());
    doc.close();
    EXPECT_EQ(QDir(pastaNotas()).entryList(QDir::Files), QStringList{"ACME S-A - 03-2020.pdf"});

    // Only the selected ones (the third and the first, given in the list's
    // order), the folder shown afterwards.
    ui::click(w<QCheckBox>("chb_todas"));
    ui::clickCell(grid, 2, "num_nota");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid->visualRect(grid->model()->index(0, 1)).center());
    ui::click(w<QCheckBox>("chb_abre_pasta"));
    prompts->files.push_back(QString());
    clica("Button45");
    ASSERT_EQ(doc.load(junto), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.pagePointSize(0).toSize(), zubtest::kA4.toSize());
    EXPECT_EQ(doc.pagePointSize(2).toSize(), zubtest::kA5.toSize());
    doc.close();
    EXPECT_EQ(prompts->shown.filter("open: ").size(), 1) << erros().toStdString();
    ui::click(w<QCheckBox>("chb_abre_pasta"));

    // Store on the invoice without one: it is shown and its row turns green.
    ui::clickCell(grid, 1, "num_nota");
    const QByteArray uma = zubtest::makePdf(1, zubtest::kA4);
    prompts->files.push_back(arquivo("nota 2.pdf", uma));
    clica("Button40");
    EXPECT_EQ(campo("img_nota", semPdf).toByteArray(), uma);
    EXPECT_EQ(viewer->document(), win->gt_pdf_nota);
    EXPECT_EQ(cor(grid, 1), kVerde);

    // A period start that is no date: said, and no file written.
    QFile::remove(junto);
    ui::type(w<QLineEdit>("me_per_ini"), "31/02/2020");
    prompts->clear();
    clica("Button45");
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors.at(0).contains("não é uma data válida")) << erros().toStdString();
    EXPECT_TRUE(QDir(pastaNotas()).entryList(QDir::Files).isEmpty());
}

} // namespace
