#pragma once
// The PDFs of the invoices (contnotas.img_nota) and what the invoice screens do
// with them. The register, the fiscal analysis and the inspection each make one
// InvoicePdf over their own controls; they differ only in what InvoicePdfScreen
// says: their list, grid and viewer, whether the viewer fits the page, the
// message of a failed view, whether the grid takes the focus back, and the
// merge's options and month.
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QDialog;
class QPdfDocument;
class QPdfView;
class QWidget;

namespace zub {

class ClientDataSet;
class DbGrid;
class PdfViewerControl;

// Stores a PDF on an invoice, or removes it; either makes the invoice an
// ordinary one (nota_do_sistema 'n'). A PDF larger than the server accepts is
// refused before it is sent, and an invoice no longer there is a failure. The
// user is told what came of it (core/data/checkedwrite.h): a write whose
// commit answer was lost is looked up and told as stored, not stored, or not
// known; `failed` begins the failure when nothing was written. True when the
// PDF is stored (or removed).
bool storeInvoicePdf(int idCont, const QByteArray &pdf, const QString &failed);
bool removeInvoicePdf(int idCont, const QString &failed);

// The largest PDF the server accepts: the largest packet it takes (read once)
// less the room that the statement around the file needs. Throws DbError.
qint64 maxPdfBytes();
// Why a file of this size is refused ("O arquivo … tem … bytes …"), or an
// empty text when it fits under the limit.
QString pdfSizeProblem(const QString &fileName, qint64 size, qint64 limit);
// Why the bytes of a file are not kept as a PDF anyone could open later (not a
// PDF, cut short, encrypted), naming the file; an empty text when they are one.
QString pdfContentProblem(const QString &fileName, const QByteArray &bytes);
// An invoice's PDF, read by id alone (cds_img_not); nullopt when it has none.
std::optional<QByteArray> readInvoicePdf(int idCont);
// The PDFs of several invoices, read a few at a time; an invoice without one is absent.
QHash<int, QByteArray> readInvoicePdfs(const QList<int> &ids);

// What the user is told when a PDF is to be stored, scanned or removed and no
// saved invoice is current (a new one not yet saved, or an empty list).
QString noSavedInvoiceMessage();
// Reads the list again so that its rows show what was stored, unless the user
// has changes in it not yet saved, which reading it again would throw away.
void refreshUnlessEditing(ClientDataSet *invoices);

// Writes a file whole or not at all (its folder made first): a reader, or
// another program writing the same name, never sees it half written. Throws
// std::runtime_error naming the file.
void writeWholeFile(const QString &path, const QByteArray &bytes);

struct InvoicePdfScreen {
    QWidget *screen = nullptr;        // held still while a merge works
    QPdfDocument *document = nullptr; // the shared document (the main window's gt_pdf_nota)
    QPdfView *viewer = nullptr;
    bool fitPage = false;
    ClientDataSet *invoices = nullptr; // its current row is the invoice
    DbGrid *grid = nullptr;
    QString viewFailure = {};          // shown when viewing fails; empty: nothing is shown
    bool focusGridAfterView = false;
    QCheckBox *allRows = nullptr;      // "Gerar de todas as notas"
    QCheckBox *openFolder = nullptr;   // "Abrir pasta do PDF gerado"
    std::function<QDate()> mergeMonth = {}; // the month in the merged file's name
    // The view button (read) also opens the PDF in a window of its own, large
    // enough to read it, which stays while its invoice is the current one.
    bool readingWindow = false;
};

// Where the reading window goes on a screen whose free area is available: as
// wide as a page of pageWidth pixels (at its printed size) and chrome pixels
// around it, but no wider than the screen leaves room for its frame; nine
// tenths of its height; centred.
QRect readingWindowGeometry(const QRect &available, int pageWidth, int chrome);

class InvoicePdf : public QObject {
    Q_OBJECT
public:
    InvoicePdf(const InvoicePdfScreen &screen, QObject *parent);

    PdfViewerControl *viewerControl() const { return m_viewer; }
    // Asks for a file and stores it as the current invoice's PDF, then shows it.
    void store();
    // Shows the current invoice's PDF; with none the viewer stays off.
    void view();
    // The same, and the PDF shown opens in the reading window too (when the
    // screen has one).
    void read();
    void zoomIn();
    void zoomOut();
    // Removes the current invoice's PDF, after the user confirms.
    void remove();
    // Writes the PDFs of every listed invoice, or of the selected ones, as one
    // file in the work folder's "notas" folder, named after nomenotas and the month.
    void merge();
    // The viewer shows nothing (its list moved or changed).
    void viewerOff();

private:
    std::optional<int> currentId() const;
    void refreshList();
    // The reading window goes once its invoice is no longer the current one.
    void closeWindowIfMoved();
    void closeWindow();
    bool eventFilter(QObject *watched, QEvent *event) override;

    InvoicePdfScreen m_s;
    PdfViewerControl *m_viewer = nullptr;
    QPointer<QDialog> m_window;
    std::optional<int> m_windowInvoice;
};

// The buttons of one screen's PDF family; a screen without a member leaves it out.
struct InvoicePdfButtons {
    QAbstractButton *store = nullptr;
    QAbstractButton *view = nullptr;
    QAbstractButton *zoomIn = nullptr;
    QAbstractButton *zoomOut = nullptr;
    QAbstractButton *remove = nullptr;
    QAbstractButton *merge = nullptr;
};

// Makes a screen's InvoicePdf, owned by scope, and connects the buttons and a
// double click on the screen's grid (which shows the invoice's PDF) to it,
// each under guard() (core/kit/attempt.h). With a reading window the view
// button reads (InvoicePdf::read) and the double click only shows.
InvoicePdf *wireInvoicePdf(const InvoicePdfScreen &screen, const InvoicePdfButtons &buttons, QObject *scope);

} // namespace zub
