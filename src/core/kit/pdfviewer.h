#pragma once
// What the invoice screens do with a PDF viewer (a QPdfView over a document
// that several viewers may share):
//  - switched on it shows the document, switched off it shows nothing;
//  - "+" and "-" zoom one step in or out (the steps below); a viewer that fits
//    the page shows a newly loaded document whole again;
//  - the left mouse button drags the page (a hand tool), as the scroll bars do.
#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QPdfDocument;
class QPdfView;

namespace zub {

class PdfViewerControl : public QObject {
    Q_OBJECT
public:
    // fitPage: the whole page is shown until the user zooms. The control
    // belongs to parent (the view when none is given).
    PdfViewerControl(QPdfView *view, QPdfDocument *document, bool fitPage, QObject *parent = nullptr);

    QPdfView *view() const;
    void setOn(bool on);
    bool isOn() const;
    // One zoom step up or down; over a page fitted to the view's width the
    // step starts from the size that page is shown at.
    void zoomIn();
    void zoomOut();
    // The zoom steps, as factors of the page's own size.
    static const QList<double> &zoomSteps();
    // The first page's width in pixels at its own size, as the view draws it
    // on its screen; 0 without a page.
    int pageWidth() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zoomTo(double factor);
    // The factor the page is shown at now.
    double shownFactor() const;

    QPointer<QPdfView> m_view;
    QPointer<QPdfDocument> m_document;
    bool m_fitPage;
    bool m_dragging = false;
    QPoint m_dragFrom;
};

// Loads a PDF kept in memory into a document, which reads it from a buffer
// that it then owns (the previous one goes). False, with the document closed,
// when the bytes are not a readable PDF.
bool loadPdfBytes(QPdfDocument *document, const QByteArray &bytes);
// Empties the document (viewers showing it show nothing).
void closePdf(QPdfDocument *document);

} // namespace zub
