#include "invoices/invoice_pdf.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

#include "core/base/pdf.h"
#include "core/base/prompts.h"
#include "core/base/settings.h"
#include "core/base/shared.h"
#include "core/data/builtsql.h"
#include "core/data/checkedwrite.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "core/kit/dbgrid.h"
#include "core/kit/longrun.h"
#include "core/kit/pdfviewer.h"
#include "core/kit/widgethelpers.h"
#include "invoices/invoices_data.h"
#include "invoices/invoices_rules.h"
#include "invoices/invoices_sql.h"

namespace zub {

namespace {

// PDFs read by one statement of a merge: few enough that a statement's rows
// stay a modest amount of memory, many enough that a long list is few round trips.
constexpr int kPdfsPerRead = 20;

void checkFound(int rows, int idCont)
{
    if (rows == 0)
        throw std::runtime_error(QStringLiteral("a nota %1 não existe mais").arg(idCont).toStdString());
}

QString notasFolder() { return QDir(settings().workPath()).filePath(QStringLiteral("notas")); }

// What a statement that carries a PDF takes besides the file (its text, the
// invoice's id, the packet's own header), and what the row read back with it
// takes besides it: well within this.
constexpr qint64 kRoomForStatement = 1024;

// The reading window: "-" and "+" above the page, which fills its width at
// first (about its printed size, see readingWindowGeometry) and zooms from there.
class ReadingWindow : public QDialog {
public:
    ReadingWindow(QPdfDocument *document, QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("dlg_imagem_nota"));
        setModal(false);
        auto *lay = new QVBoxLayout(this);
        auto *botoes = new QHBoxLayout;
        auto *menos = new QPushButton(QStringLiteral("-"), this);
        menos->setObjectName(QStringLiteral("bt_z_out_imagem"));
        auto *mais = new QPushButton(QStringLiteral("+"), this);
        mais->setObjectName(QStringLiteral("bt_z_in_imagem"));
        for (QPushButton *b : {menos, mais}) {
            b->setAutoDefault(false);
            b->setMaximumWidth(32);
            takeQuickRepeats(b);
            botoes->addWidget(b);
        }
        botoes->addStretch();
        lay->addLayout(botoes);
        m_view = new QPdfView(this);
        m_view->setObjectName(QStringLiteral("pdfv_imagem_nota"));
        lay->addWidget(m_view, 1);
        m_control = new PdfViewerControl(m_view, document, false, this);
        onClick(menos, m_control, &PdfViewerControl::zoomOut);
        onClick(mais, m_control, &PdfViewerControl::zoomIn);
    }

    // Shows the document under this title, the page's whole width in sight.
    void showDocument(const QString &title)
    {
        setWindowTitle(title);
        m_control->setOn(true);
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        const QMargins page = m_view->documentMargins();
        const QMargins around = layout()->contentsMargins();
        const int chrome = page.left() + page.right() + 2 * m_view->frameWidth() +
                           m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + around.left() + around.right();
        setGeometry(readingWindowGeometry(screen->availableGeometry(), m_control->pageWidth(), chrome));
        show();
        raise();
        activateWindow();
    }

private:
    QPdfView *m_view = nullptr;
    PdfViewerControl *m_control = nullptr;
};

QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1); }

// "<subject> tem N bytes … e o banco de dados aceita no máximo L bytes …", or
// an empty text when it fits.
QString sizeProblem(const QString &subject, qint64 size, qint64 limit)
{
    if (size <= limit)
        return {};
    return QStringLiteral("%1 tem %2 bytes (%3 MB) e o banco de dados aceita no máximo %4 bytes (%5 MB) por PDF.")
        .arg(subject)
        .arg(size)
        .arg(megabytes(size))
        .arg(limit)
        .arg(megabytes(limit));
}

} // namespace

qint64 maxPdfBytes()
{
    InvoicesData &d = invoicesData();
    if (d.maiorPacote <= 0) {
        QSqlQuery q = dm->sqlq_zub->read(QString::fromLatin1(invoices_sql::kMaiorPacote));
        d.maiorPacote = q.next() ? q.value(0).toLongLong() : 0;
    }
    return std::max<qint64>(0, d.maiorPacote - kRoomForStatement);
}

QString pdfSizeProblem(const QString &fileName, qint64 size, qint64 limit)
{
    return sizeProblem(QStringLiteral("O arquivo ") + fileName, size, limit);
}

QString pdfContentProblem(const QString &fileName, const QByteArray &bytes)
{
    switch (pdfFault(bytes)) {
    case PdfFault::None:
        return {};
    case PdfFault::NotPdf:
        break;
    case PdfFault::Truncated:
        return QStringLiteral("O arquivo %1 está incompleto: o PDF termina antes do fim.").arg(fileName);
    case PdfFault::Encrypted:
        return QStringLiteral("O arquivo %1 é um PDF protegido (com senha ou criptografado); grave uma cópia sem "
                              "proteção.")
            .arg(fileName);
    }
    return QStringLiteral("O arquivo %1 não é um PDF legível.").arg(fileName);
}

QString noSavedInvoiceMessage() { return QStringLiteral("Escolha na lista uma nota já gravada."); }

void refreshUnlessEditing(ClientDataSet *invoices)
{
    if (invoices && invoices->isActive() && invoices->state() == DataSetState::Browse && !invoices->hasChanges())
        invoices->refresh();
}

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("o arquivo %1 não pôde ser gravado (%2)")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
}

namespace {

// What is said of a checked write of an invoice's PDF: `failed` when it is
// not stored; `done` ("gravada", "apagada") and `verb` ("gravá-la",
// "apagá-la") name the write.
CheckedWriteTexts pdfWriteTexts(int idCont, const QString &failed, const QString &done, const QString &verb)
{
    return {failed, QStringLiteral("A imagem da nota %1 pode não ter sido %2").arg(idCont).arg(done),
            QStringLiteral("a imagem da nota %1 está %2").arg(idCont).arg(done),
            QStringLiteral("Mostre a imagem da nota e confira antes de %1 de novo.").arg(verb)};
}

// One update of invoice idCont's PDF (sql with values), once check lets it
// go; after a lost commit answer the look-up (with lookUpValues) counts
// whether it is stored.
bool writeInvoicePdf(int idCont, const CheckedWriteTexts &texts, const std::function<void()> &check, const char *sql,
                     const QVariantMap &values, const char *lookUp, const QVariantMap &lookUpValues)
{
    return attemptChecked(texts, [&] {
               check();
               return runCheckedUnit(
                   dm->my_conexao_med,
                   [&] { checkFound(dm->sqlq_zub->run(QString::fromLatin1(sql), values), idCont); },
                   [&] { return contaNotas(lookUp, lookUpValues) > 0; }, texts.howToCheck);
           })
        .has_value();
}

} // namespace

bool storeInvoicePdf(int idCont, const QByteArray &pdf, const QString &failed)
{
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Md5).toHex());
    return writeInvoicePdf(
        idCont, pdfWriteTexts(idCont, failed, QStringLiteral("gravada"), QStringLiteral("gravá-la")),
        [&] {
            // Larger than the server takes, it would only come back as the
            // server's own words (or a dropped connection).
            if (const QString problem = sizeProblem(QStringLiteral("O PDF"), pdf.size(), maxPdfBytes());
                !problem.isEmpty())
                throw std::runtime_error(problem.toStdString());
        },
        invoices_sql::kPdfGrava, {{"pdf_nota", pdf}, {"id_cont", idCont}}, invoices_sql::kPdfConfere,
        {{"id_cont", idCont}, {"md5", md5}});
}

bool removeInvoicePdf(int idCont, const QString &failed)
{
    return writeInvoicePdf(idCont, pdfWriteTexts(idCont, failed, QStringLiteral("apagada"), QStringLiteral("apagá-la")),
                           [] {},
                           invoices_sql::kPdfApaga, {{"id_cont", idCont}}, invoices_sql::kPdfApagadoConfere,
                           {{"id_cont", idCont}});
}

std::optional<QByteArray> readInvoicePdf(int idCont)
{
    ClientDataSet *img = invoicesData().cds_img_not;
    img->close();
    img->setSql(QString::fromLatin1(invoices_sql::kImgNot));
    img->setParam("idnota", idCont);
    img->open();
    if (img->isEmpty() || img->isNull("img_nota"))
        return std::nullopt;
    return img->blob("img_nota");
}

QHash<int, QByteArray> readInvoicePdfs(const QList<int> &ids)
{
    QHash<int, QByteArray> out;
    for (int from = 0; from < ids.size(); from += kPdfsPerRead) {
        // The statement is built from fixed pieces: the ids travel as bound values.
        QVariantList some;
        for (const int id : ids.mid(from, kPdfsPerRead))
            some << id;
        QVariantMap values;
        const QString sql =
            QString::fromLatin1(invoices_sql::kPdfsPorId) + placeholderList(QStringLiteral("id"), some, values);
        QSqlQuery q = dm->sqlq_zub->read(sql, values);
        while (q.next())
            if (!q.value(1).isNull())
                out.insert(q.value(0).toInt(), q.value(1).toByteArray());
    }
    return out;
}

QRect readingWindowGeometry(const QRect &available, int pageWidth, int chrome)
{
    // The window's frame, which the system draws around it, stays on the screen too.
    constexpr int kFrame = 8;
    const int width = std::min(pageWidth + chrome, available.width() - 2 * kFrame);
    const int height = available.height() * 9 / 10;
    return QRect(available.left() + (available.width() - width) / 2,
                 available.top() + (available.height() - height) / 2, width, height);
}

InvoicePdf::InvoicePdf(const InvoicePdfScreen &screen, QObject *parent) : QObject(parent), m_s(screen)
{
    m_viewer = new PdfViewerControl(m_s.viewer, m_s.document, m_s.fitPage, this);
    if (!m_s.readingWindow)
        return;
    if (m_s.invoices) {
        connect(m_s.invoices, &ClientDataSet::afterScroll, this, &InvoicePdf::closeWindowIfMoved);
        connect(m_s.invoices, &ClientDataSet::afterClose, this, &InvoicePdf::closeWindowIfMoved);
    }
    // Another screen brought to the front takes the reading window away too.
    if (m_s.screen)
        m_s.screen->installEventFilter(this);
}

bool InvoicePdf::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_s.screen && event->type() == QEvent::Hide)
        closeWindow();
    return false;
}

void InvoicePdf::closeWindowIfMoved()
{
    if (currentId() != m_windowInvoice)
        closeWindow();
}

void InvoicePdf::closeWindow()
{
    if (!m_window || !m_window->isVisible())
        return;
    // The keyboard goes back to the screen the window was opened from.
    const bool active = m_window->isActiveWindow();
    m_window->hide();
    if (active && m_s.screen)
        m_s.screen->activateWindow();
}

std::optional<int> InvoicePdf::currentId() const
{
    if (!m_s.invoices || !m_s.invoices->isActive() || m_s.invoices->isEmpty() || m_s.invoices->isNull("id_cont"))
        return std::nullopt;
    return m_s.invoices->asInteger("id_cont");
}

void InvoicePdf::refreshList() { refreshUnlessEditing(m_s.invoices); }

void InvoicePdf::viewerOff() { m_viewer->setOn(false); }

void InvoicePdf::zoomIn() { m_viewer->zoomIn(); }

void InvoicePdf::zoomOut() { m_viewer->zoomOut(); }

void InvoicePdf::store()
{
    viewerOff();
    const std::optional<int> id = currentId();
    if (!id) {
        prompts().message(noSavedInvoiceMessage());
        return;
    }
    SharedState &sh = shared();
    const QString start = sh.nota_dir.isEmpty() || !QDir(sh.nota_dir).exists() ? settings().workPath() : sh.nota_dir;
    const QString path = prompts().openFileName(QStringLiteral("Abrir"), start, QString());
    if (path.isEmpty())
        return;
    sh.nota_dir = QFileInfo(path).absolutePath();
    const QString failure = QStringLiteral("nao gravou a imagem da nota ");
    const QString name = QDir::toNativeSeparators(path);
    const auto refuse = [&](const QString &why) { prompts().error(failure + QStringLiteral("\n") + why); };
    // The size is checked before the file is read: a file larger than the
    // server takes is neither read nor sent.
    qint64 limit = 0;
    if (!attempt(failure, [&] { limit = maxPdfBytes(); }))
        return;
    if (const QString problem = pdfSizeProblem(name, QFileInfo(path).size(), limit); !problem.isEmpty()) {
        refuse(problem);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(file.errorString());
        return;
    }
    const QByteArray pdf = file.read(limit + 1);
    // A file that grew since its size was read is still refused, never cut.
    if (const QString problem = pdfSizeProblem(name, std::max<qint64>(pdf.size(), file.size()), limit);
        !problem.isEmpty()) {
        refuse(problem);
        return;
    }
    // Only a whole, open PDF the viewer can show is stored: anything else would
    // leave the invoice with a PDF nobody can open.
    if (const QString problem = pdfContentProblem(name, pdf); !problem.isEmpty()) {
        refuse(problem);
        return;
    }
    if (!loadPdfBytes(m_s.document, pdf)) {
        refuse(QStringLiteral("O arquivo %1 não é um PDF legível.").arg(name));
        return;
    }
    if (!storeInvoicePdf(*id, pdf, failure)) {
        closePdf(m_s.document);
        return;
    }
    // The list is read again first: any change of the list switches the viewer off.
    attempt(QStringLiteral("A lista de notas não foi lida de novo"), [&] { refreshList(); });
    m_viewer->setOn(true);
}

void InvoicePdf::view()
{
    viewerOff();
    closePdf(m_s.document);
    const std::optional<int> id = currentId();
    if (id) {
        std::optional<QByteArray> pdf;
        bool read = false;
        try {
            pdf = readInvoicePdf(*id);
            read = true;
        } catch (const std::exception &e) {
            if (!m_s.viewFailure.isEmpty())
                showFailure(m_s.viewFailure, e);
        }
        if (read && pdf) {
            if (loadPdfBytes(m_s.document, *pdf))
                m_viewer->setOn(true);
            else if (!m_s.viewFailure.isEmpty())
                prompts().error(m_s.viewFailure);
        }
    }
    if (m_s.focusGridAfterView && m_s.grid)
        m_s.grid->setFocus();
}

void InvoicePdf::read()
{
    view();
    if (!m_s.readingWindow || !m_viewer->isOn())
        return;
    m_windowInvoice = currentId();
    if (!m_window)
        m_window = new ReadingWindow(m_s.document, m_s.screen);
    const QString numero = m_s.invoices->fieldIndex("num_nota") >= 0 ? m_s.invoices->text(QStringLiteral("num_nota"))
                                                                      : QString();
    const QString titulo =
        numero.isEmpty() ? QStringLiteral("Imagem da nota") : QStringLiteral("Imagem da nota ") + numero;
    static_cast<ReadingWindow *>(m_window.data())
        ->showDocument(titulo + QStringLiteral(" (ID %1)").arg(*m_windowInvoice));
}

void InvoicePdf::remove()
{
    const std::optional<int> id = currentId();
    if (!id) {
        prompts().message(noSavedInvoiceMessage());
        return;
    }
    if (dlg2bt(QStringLiteral("Deseja DELETAR a imagem da NOTA / CUPON ? ") + QString::number(*id) +
                   QStringLiteral(" ou CANCELAR"),
               QStringLiteral("Deletando procedimento !"), QStringLiteral("SIM"), QStringLiteral("Cancelar")) != mrYes)
        return;
    viewerOff();
    closeWindow();
    if (!removeInvoicePdf(*id, QStringLiteral("Imagem de nota / cupon  não deletada.... tente novamente.")))
        return;
    refreshList();
}

void InvoicePdf::merge()
{
    ClientDataSet *ds = m_s.invoices;
    if (!ds || !ds->isActive())
        return;
    viewerOff();
    // The invoices in the list's order: every row, or the rows selected in the grid.
    QList<int> ids;
    const bool all = m_s.allRows && m_s.allRows->isChecked();
    const QList<int> rows = all || !m_s.grid ? QList<int>() : m_s.grid->selectedRowNumbers();
    const int count = all ? ds->recordCount() : int(rows.size());
    for (int i = 0; i < count; ++i)
        ids << ds->valueAt(all ? i : rows.at(i), "id_cont").toInt();

    const QString failure = QStringLiteral("O PDF das notas não foi gerado");
    QString written;
    const bool ok = attempt(failure, [&] {
        LongRunScope scope(LongRunView{m_s.screen, nullptr, nullptr}, {ds});
        scope.step(QStringLiteral("Lendo as notas"), int(ids.size()));
        const QHash<int, QByteArray> pdfs = readInvoicePdfs(ids);
        QList<QByteArray> inputs;
        QList<int> inputIds;
        for (int id : std::as_const(ids)) {
            scope.advance();
            const auto it = pdfs.constFind(id);
            if (it == pdfs.constEnd())
                continue; // an invoice without PDF gives no page
            inputs << *it;
            inputIds << id;
        }
        scope.step(QStringLiteral("Juntando os PDFs"), 1);
        const PdfMerge merged = mergePdfs(inputs);
        scope.advance();
        for (int bad : merged.unreadable)
            prompts().error(QStringLiteral("Sem acesso a visualizacao da nota !") + QStringLiteral("\n") +
                            QStringLiteral("O PDF da nota %1 não pôde ser lido.").arg(inputIds.at(bad)));
        if (merged.pdf.isEmpty())
            return;
        const QDate month = m_s.mergeMonth ? m_s.mergeMonth() : QDate();
        const QString path = QDir(notasFolder()).filePath(invoices_rules::mergedPdfName(shared().nomenotas, month));
        writeWholeFile(path, merged.pdf);
        written = path;
    });
    if (!ok)
        return;
    if (written.isEmpty()) {
        prompts().message(QStringLiteral("Nenhuma das notas escolhidas tem PDF: nenhum arquivo foi gerado."));
        return;
    }
    if (m_s.openFolder && m_s.openFolder->isChecked())
        prompts().openFileName(QStringLiteral("Abrir"), notasFolder(), QString());
}

InvoicePdf *wireInvoicePdf(const InvoicePdfScreen &screen, const InvoicePdfButtons &buttons, QObject *scope)
{
    auto *pdf = new InvoicePdf(screen, scope);
    const auto on = [pdf](QAbstractButton *b, void (InvoicePdf::*member)()) {
        if (b)
            onClick(b, pdf, member);
    };
    on(buttons.store, &InvoicePdf::store);
    on(buttons.view, &InvoicePdf::read);
    on(buttons.zoomIn, &InvoicePdf::zoomIn);
    on(buttons.zoomOut, &InvoicePdf::zoomOut);
    // Each click of a quick repeat is one more zoom step.
    for (QAbstractButton *b : {buttons.zoomIn, buttons.zoomOut})
        if (b)
            takeQuickRepeats(b);
    on(buttons.remove, &InvoicePdf::remove);
    on(buttons.merge, &InvoicePdf::merge);
    if (screen.grid)
        QObject::connect(screen.grid, &QAbstractItemView::doubleClicked, pdf, [pdf] { guard([&] { pdf->view(); }); });
    return pdf;
}

} // namespace zub
