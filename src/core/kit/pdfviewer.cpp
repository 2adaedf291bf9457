/*
 * Drives a QPdfView over a shared QPdfDocument and loads PDF bytes held in memory into such a
 * document. The control shows the document or nothing, steps the zoom through a fixed list
 * starting from the factor currently shown, and turns left-button drags on the viewport into
 * scroll-bar moves through an event filter. The free functions keep the byte buffer as a named
 * child of the document and delete it only after the document is closed.
 */
#include "core/kit/pdfviewer.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPdfDocument>
#include <QPdfView>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace zub {

namespace {
// Marks the buffer among the document's direct children so that the next load or close finds it.
const char *const kBufferName = "zub_pdf_bytes";
} // namespace

PdfViewerControl::PdfViewerControl(QPdfView *view, QPdfDocument *document, bool fitPage, QObject *parent)
    : QObject(parent ? parent : view), m_view(view), m_document(document), m_fitPage(fitPage)
{
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(fitPage ? QPdfView::ZoomMode::FitInView : QPdfView::ZoomMode::Custom);
    view->viewport()->setCursor(Qt::OpenHandCursor);
    view->viewport()->installEventFilter(this);
    setOn(false);
}

QPdfView *PdfViewerControl::view() const { return m_view.data(); }

void PdfViewerControl::setOn(bool on)
{
    if (!m_view)
        return;
    // Switching on restores the fit, so a page zoomed earlier shows whole again.
    if (on && m_fitPage)
        m_view->setZoomMode(QPdfView::ZoomMode::FitInView);
    m_view->setDocument(on ? m_document.data() : nullptr);
}

bool PdfViewerControl::isOn() const { return m_view && m_view->document() && m_view->document() == m_document; }

const QList<double> &PdfViewerControl::zoomSteps()
{
    static const QList<double> steps = {0.1, 0.25, 0.33, 0.5, 0.67, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0};
    return steps;
}

int PdfViewerControl::pageWidth() const
{
    if (!m_view || !m_document || m_document->pageCount() == 0)
        return 0;
    const qreal dpi = m_view->screen()->logicalDotsPerInch();
    // Points are 1/72 inch: a 612-point-wide page at 96 dpi is 816 pixels.
    return qRound(m_document->pagePointSize(0).width() * dpi / 72.0);
}

double PdfViewerControl::shownFactor() const
{
    // A view fitting the page's width keeps the factor of its last custom
    // zoom, not the one the fitted page is shown at.
    const int width = pageWidth();
    if (m_view->zoomMode() != QPdfView::ZoomMode::FitToWidth || width <= 0)
        return m_view->zoomFactor();
    const QMargins page = m_view->documentMargins();
    // A viewport 836 pixels wide with margins of 10 and 10, over an 816-pixel page, gives a factor
    // of 1.0.
    return qreal(m_view->viewport()->width() - page.left() - page.right()) / width;
}

void PdfViewerControl::zoomIn()
{
    if (!m_view)
        return;
    const double now = shownFactor();
    const auto &steps = zoomSteps();
    // The first step more than 0.1% above the shown factor, so a factor within rounding of a step
    // counts as that step: from 1.0 this is 1.25, and at 8.0 nothing is found and the zoom stays
    // at 8.0.
    const auto next = std::find_if(steps.begin(), steps.end(), [now](double s) { return s > now * 1.001; });
    zoomTo(next == steps.end() ? steps.last() : *next);
}

void PdfViewerControl::zoomOut()
{
    if (!m_view)
        return;
    const double now = shownFactor();
    const auto &steps = zoomSteps();
    // Searched backwards, this is the largest step more than 0.1% below the shown factor: from 1.0
    // it is 0.75.
    const auto prev = std::find_if(steps.rbegin(), steps.rend(), [now](double s) { return s < now * 0.999; });
    zoomTo(prev == steps.rend() ? steps.first() : *prev);
}

void PdfViewerControl::zoomTo(double factor)
{
    // From here on the user's zoom holds, also over a fitted page.
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setZoomFactor(factor);
}

bool PdfViewerControl::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_view || watched != m_view->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        m_dragging = true;
        m_dragFrom = me->position().toPoint();
        m_view->viewport()->setCursor(Qt::ClosedHandCursor);
        // Consuming the press keeps the view from treating it as a click.
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            return false;
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint at = me->position().toPoint();
        const QPoint delta = at - m_dragFrom;
        // Moving the start with each event makes each scroll only the distance since the last
        // move; dragging 30 pixels right lowers the horizontal value by 30.
        m_dragFrom = at;
        m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value() - delta.x());
        m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() - delta.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || !m_dragging)
            return false;
        m_dragging = false;
        m_view->viewport()->setCursor(Qt::OpenHandCursor);
        return true;
    }
    default:
        return false;
    }
}

bool loadPdfBytes(QPdfDocument *document, const QByteArray &bytes)
{
    // Found before closing and deleted after it, so the document never reads from a freed buffer.
    QBuffer *old = document->findChild<QBuffer *>(QString::fromLatin1(kBufferName), Qt::FindDirectChildrenOnly);
    document->close();
    delete old;
    auto *buffer = new QBuffer(document);
    buffer->setObjectName(QString::fromLatin1(kBufferName));
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    document->load(buffer);
    // A document that loads without any pages counts as failed.
    if (document->status() == QPdfDocument::Status::Ready && document->pageCount() > 0)
        return true;
    document->close();
    delete buffer;
    return false;
}

void closePdf(QPdfDocument *document)
{
    QBuffer *old = document->findChild<QBuffer *>(QString::fromLatin1(kBufferName), Qt::FindDirectChildrenOnly);
    document->close();
    delete old;
}

} // namespace zub
