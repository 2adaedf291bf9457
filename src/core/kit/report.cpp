/*
 * Lays reports out on a paged device in centimetres and sends them to a printer, a preview window
 * or a PDF file. ReportCanvas keeps the current line's top, the page number and the tab columns,
 * converts centimetres to device pixels, caches font metrics per family, size and weight, and
 * breaks the page before a line would cross the bottom margin, drawing the header at each page
 * start. Report runs its body once on a canvas with no painter to count the pages, then again with
 * a painter, so headers can show the total.
 */
#include "core/kit/report.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/base/prompts.h"
#include "core/base/settings.h"

namespace zub {

namespace {

// The page's bottom edge for text, cm.
constexpr double kBottom = ReportCanvas::kPageHeight - ReportCanvas::kMargin;
// Rounding slack when comparing positions, cm.
constexpr double kSlack = 1e-6;
// What a text of a column leaves free before the column's edge, cm: the next
// column's text never touches it.
constexpr double kColumnGap = 0.1;

// Shared by every canvas in the process; while it is empty, draw reports nothing.
ReportCanvas::DrawnObserver g_drawnObserver;

// The family a font name is drawn in: Arial's metric twin.
QString familyOf(const QString &name)
{
    return name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Liberation Sans") : name;
}

// Null means reportDialogs() hands out its built-in Qt dialogs.
ReportDialogs *g_dialogs = nullptr;

// The longest beginning of a text that is no wider than `width`, without the
// blanks it would end with.
QString cutToWidth(const QString &text, const QFontMetricsF &fm, double width)
{
    // Binary search on the prefix length: a prefix of length fits always fits, one of length wider
    // does not. Callers pass only text wider than width, so the whole text is never measured. For
    // 8 letters of which 5 fit: mid 4 fits, mid 6 does not, mid 5 fits, giving the first 5
    // letters.
    qsizetype fits = 0, wider = text.size();
    while (wider - fits > 1) {
        const qsizetype mid = (fits + wider) / 2;
        if (fm.horizontalAdvance(text.left(mid)) <= width)
            fits = mid;
        else
            wider = mid;
    }
    return text.left(fits).trimmed();
}

} // namespace

// ------------------------------------------------------------------ canvas

ReportCanvas::ReportCanvas(QPagedPaintDevice *device, QPainter *painter)
    : m_device(device), m_painter(painter), m_pxPerCm(device->logicalDpiX() / 2.54)
{
    // Gives metrics() a family and a size before any setFont call.
    setFont(QStringLiteral("Arial"), 10);
}

void ReportCanvas::setFont(const QString &name, double points)
{
    m_family = familyOf(name);
    m_points = points;
    m_bold = false;
    // Dropping the pointer makes the next metrics() call pick or build the matching entry and hand
    // its font to the painter.
    m_metrics = nullptr;
}

void ReportCanvas::setBold(bool on)
{
    if (m_bold != on) {
        m_bold = on;
        m_metrics = nullptr;
    }
}

const ReportCanvas::Metrics &ReportCanvas::metrics() const
{
    if (m_metrics)
        return *m_metrics;
    // The key names family, size and weight: Liberation Sans at 10 points, not bold, is Liberation
    // Sans|10n.
    const QString key = m_family + u'|' + QString::number(m_points) + (m_bold ? u'b' : u'n');
    auto it = m_metricsCache.find(key);
    if (it == m_metricsCache.end()) {
        QFont f(m_family);
        f.setPointSizeF(m_points);
        f.setBold(m_bold);
        // The same metrics on every device, so that the counting pass, the PDF
        // and the printer break their pages alike.
        f.setHintingPreference(QFont::PreferNoHinting);
        // Measured on the device, so widths come out in its pixels; ascent and line spacing are
        // turned into centimetres, while the widest letter stays in pixels.
        QFontMetricsF fm(f, m_device);
        it = m_metricsCache.insert(
            key, Metrics{f, fm, fm.maxWidth(), fm.ascent() / m_pxPerCm, fm.lineSpacing() / m_pxPerCm});
    }
    m_metrics = &*it;
    // The painter's font is set only here, after the canvas's font changed, so draw must put it
    // back after drawing with a shrunken font.
    if (m_painter)
        m_painter->setFont(it->font);
    return *m_metrics;
}

void ReportCanvas::clearTabs()
{
    m_tabs.clear();
    m_column = 0;
}

void ReportCanvas::addTab(double start, double width, Justify justify) { m_tabs.append(Tab{start, width, justify}); }

// Stores a copy of the current stops; restoring a set never saved gives no stops, and every
// printTab then draws nothing.
void ReportCanvas::saveTabs(int set) { m_tabSets.insert(set, m_tabs); }

void ReportCanvas::restoreTabs(int set)
{
    m_tabs = m_tabSets.value(set);
    m_column = 0;
}

void ReportCanvas::printTab(const QString &text)
{
    // A print past the last stop is dropped.
    if (m_column >= m_tabs.size())
        return;
    const Tab &t = m_tabs.at(m_column++);
    // The page break comes before the text, so the text lands on the new page.
    fitLine();
    draw(text, t.start, t.start + t.width, t.justify);
}

void ReportCanvas::printCenter(const QString &text, double x)
{
    fitLine();
    // Equal edges mark a print at a position rather than in a column.
    draw(text, x, x, Justify::Center);
}

void ReportCanvas::printLeft(const QString &text, double x)
{
    fitLine();
    draw(text, x, x, Justify::Left);
}

void ReportCanvas::printRight(const QString &text, double x)
{
    fitLine();
    draw(text, x, x, Justify::Right);
}

void ReportCanvas::draw(const QString &text, double left, double right, Justify justify)
{
    // all_of is true for an empty text too; with no painter, as in the counting pass, nothing is
    // drawn or reported.
    if (!m_painter || std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; }))
        return; // nothing to see
    const Metrics &m = metrics();
    const bool column = right > left;
    const double l = left * m_pxPerCm;
    const double r = right * m_pxPerCm;
    // The room a text keeps to: its column, less a gap that keeps it clear of
    // the next column's text; a print at a position, the page between the
    // margins on the side it grows to (both sides alike when centred).
    double room;
    if (column) {
        // A column from 2 cm, 3 cm wide, at 100 px/cm spans 200 to 500 px and leaves a room of 290
        // px.
        room = r - l - kColumnGap * m_pxPerCm;
    } else {
        const double pageLeft = kMargin * m_pxPerCm, pageRight = (kPageWidth - kMargin) * m_pxPerCm;
        // A left print at 5 cm may run to 28.7 cm; a centred one at 10 cm gets twice the 9 cm to
        // its left, 18 cm.
        room = justify == Justify::Left    ? pageRight - l
               : justify == Justify::Right ? l - pageLeft
                                           : 2 * std::min(l - pageLeft, pageRight - l);
    }
    QString shown = text;
    QFont font = m.font;
    // A left-justified text short enough to fit whatever its letters is not measured.
    const bool measured = justify != Justify::Left || text.size() * m.maxWidth > room;
    // Twenty letters whose widest is 15 px may need 300 px, more than 290, so they are measured.
    // An unmeasured width stays 0, and only left placement uses that, where x is the left edge
    // anyway.
    double w = measured ? m.device.horizontalAdvance(text) : 0;
    if (w > room && column && justify == Justify::Left) {
        // A name wider than its column is cut at the column.
        shown = cutToWidth(text, m.device, room);
        w = m.device.horizontalAdvance(shown);
    } else if (w > room) {
        // A number, a code, a title or a line is never cut: it is drawn
        // smaller, so that it fits its room whole.
        font.setPointSizeF(font.pointSizeF() * room / w * 0.98);
        // 400 px of text in 290 px of room turns 10 points into about 7.1 (10 × 290/400 × 0.98).
        w = QFontMetricsF(font, m_device).horizontalAdvance(text);
    }
    // A right print ends at r; a centred print at a position, where l equals r, is centred on x.
    const double x = justify == Justify::Left ? l : justify == Justify::Right ? r - w : (l + r - w) / 2;
    // The baseline sits one ascent below the line's top.
    const QPointF at(x, (m_y + m.ascent) * m_pxPerCm);
    if (font != m.font)
        m_painter->setFont(font);
    m_painter->drawText(at, shown);
    // Restoring the cached font keeps the painter matching metrics(), which will not set it again.
    if (font != m.font)
        m_painter->setFont(m.font);
    // The observer sees the font actually used, smaller when shrunk, and never a clip rectangle.
    if (g_drawnObserver)
        g_drawnObserver(Drawn{m_page, font, at, QRectF(), shown, measured});
}

void ReportCanvas::setDrawnObserverForTests(DrawnObserver observer) { g_drawnObserver = std::move(observer); }

// Inside the header no break happens, since a new page would draw the header again from within it.
void ReportCanvas::fitLine()
{
    // A line that would run past the bottom margin goes to the next page
    // (unless it is the page's first line, which has nowhere better to go).
    if (!m_inHeader && m_y > m_bodyTop + kSlack && m_y + metrics().lineSpacing > kBottom + kSlack)
        newPage();
}

void ReportCanvas::newLine(int count)
{
    // Uses the line spacing of the font current when the line ends; a count of 0 only restarts the
    // columns.
    m_y += metrics().lineSpacing * count;
    m_column = 0;
}

int ReportCanvas::linesLeft() const
{
    const double left = (kBottom - m_y) / metrics().lineSpacing;
    // The slack turns 2.9999999 into 3: at 18.5 cm with 0.5 cm lines, 3 lines are left.
    return left <= 0 ? 0 : int(std::floor(left + kSlack));
}

QString ReportCanvas::pageOfPages() const
{
    // T is 0 during the counting pass.
    return QStringLiteral("Página %1 de %2").arg(m_page).arg(m_totalPages);
}

void ReportCanvas::begin()
{
    m_page = 0;
    // The first page needs no device newPage, because the painter already stands on it.
    startPage();
}

void ReportCanvas::newPage()
{
    // Without a painter the device gets no new page, so the counting pass leaves it untouched.
    if (m_painter)
        m_device->newPage();
    startPage();
}

void ReportCanvas::startPage()
{
    ++m_page;
    m_y = kMargin;
    m_column = 0;
    // Called before the header draws, with the new page number.
    if (m_pageStarted)
        m_pageStarted(m_page);
    if (m_header && !m_inHeader) {
        // The header prints in a font of its own; the body goes on in its own
        // font and columns below it.
        const QString family = m_family;
        const double points = m_points;
        const bool bold = m_bold;
        const QList<Tab> tabs = m_tabs;
        // Set while the header draws, so its lines never break the page or start a nested header.
        m_inHeader = true;
        m_header(*this);
        m_inHeader = false;
        m_family = family;
        m_points = points;
        m_bold = bold;
        m_metrics = nullptr;
        m_tabs = tabs;
        m_column = 0;
    }
    // The body's first line starts below the header, and fitLine never breaks before that line.
    m_bodyTop = m_y;
}

// ------------------------------------------------------------------ dialogs

ReportDialogs &reportDialogs()
{
    static QtReportDialogs qt;
    return g_dialogs ? *g_dialogs : qt;
}

void setReportDialogs(ReportDialogs *d) { g_dialogs = d; }

bool QtReportDialogs::outputOptions(ReportDestination &choice)
{
    QDialog dlg(QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("dlg_output_options"));
    dlg.setWindowTitle(QStringLiteral("Output Options"));
    auto *box = new QGroupBox(QStringLiteral("Destino do relatório"), &dlg);
    auto *printer = new QRadioButton(QStringLiteral("Impressora"), box);
    auto *preview = new QRadioButton(QStringLiteral("Visualizar"), box);
    auto *file = new QRadioButton(QStringLiteral("Arquivo"), box);
    printer->setObjectName(QStringLiteral("rb_printer"));
    preview->setObjectName(QStringLiteral("rb_preview"));
    file->setObjectName(QStringLiteral("rb_file"));
    preview->setChecked(true);
    auto *boxLayout = new QVBoxLayout(box);
    for (QRadioButton *b : {printer, preview, file})
        boxLayout->addWidget(b);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dlg);
    layout->addWidget(box);
    layout->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    choice = printer->isChecked() ? ReportDestination::Printer
             : file->isChecked()  ? ReportDestination::File
                                  : ReportDestination::Preview;
    return true;
}

bool QtReportDialogs::printDialog(QPrinter &printer)
{
    QPrintDialog dlg(&printer, QApplication::activeWindow());
    return dlg.exec() == QDialog::Accepted;
}

void QtReportDialogs::preview(QPrinter &printer, const std::function<void(QPrinter *)> &paint)
{
    QPrintPreviewDialog dlg(&printer, QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("dlg_report_preview"));
    dlg.setWindowTitle(QStringLiteral("Report Preview"));
    // The paint callback is held by reference, which holds only while exec runs.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter *p) { paint(p); });
    if (auto *view = dlg.findChild<QPrintPreviewWidget *>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(1.0);
    }
    // Maximised, and as large as the screen where no window manager maximises it.
    if (QScreen *screen = dlg.screen())
        dlg.setGeometry(screen->availableGeometry());
    dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
    dlg.exec();
}

// ------------------------------------------------------------------ report

void setReportPage(QPagedPaintDevice &device)
{
    // Full page makes the printer's origin the paper's corner, the point the canvas measures from.
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true);
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

Report::Report(QString title, Draw body, Draw header)
    : m_title(std::move(title)), m_body(std::move(body)), m_header(std::move(header))
{
}

int Report::countPages(QPagedPaintDevice &device) const
{
    // With no painter only lines and pages advance; the same device keeps its resolution, so pages
    // break as in the drawn pass.
    ReportCanvas counter(&device, nullptr);
    counter.setHeader(m_header);
    counter.begin();
    m_body(counter);
    return counter.currentPage();
}

bool Report::render(QPagedPaintDevice &device, const QString &statusLine, QString *error) const
{
    try {
        // Counted first so that every header of the drawn pass knows the total; a ReportError from
        // either pass lands in the catch below.
        const int pages = countPages(device);
        QPainter painter;
        if (!painter.begin(&device)) {
            if (error)
                *error = QStringLiteral("não foi possível iniciar a impressão");
            return false;
        }
        ProgressDisplay status(QStringLiteral("Report Status"), false);
        ReportCanvas canvas(&device, &painter);
        canvas.setTotalPages(pages);
        canvas.setHeader(m_header);
        canvas.setPageStarted([&](int page) { status.at(statusLine.arg(page), page, pages); });
        canvas.begin();
        m_body(canvas);
        // A false result from end() also fails the output.
        return painter.end();
    } catch (const ReportError &e) {
        if (error)
            *error = e.text();
        return false;
    }
}

bool Report::writePdf(const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString());
        return false;
    }
    QString why;
    {
        // Scoped so that the writer is gone before the file is committed.
        QPdfWriter writer(&file);
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("Zubernacolo"));
        setReportPage(writer);
        if (!render(writer, QStringLiteral("Generating page %1"), &why)) {
            // Dropping the temporary file leaves any existing file as it was.
            file.cancelWriting();
            if (error)
                *error = why;
            return false;
        }
    }
    // Only now does the new file replace the old one.
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool Report::print(QPrinter &printer, QString *error) const
{
    setReportPage(printer);
    return render(printer, QStringLiteral("Printing page %1"), error);
}

Report::Outcome Report::execute() const
{
    ReportDestination dest = ReportDestination::Preview;
    if (!reportDialogs().outputOptions(dest))
        return Outcome::Cancelled;
    QString error;
    switch (dest) {
    case ReportDestination::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(m_title);
        // Set before the dialog, so that it opens on A4 landscape.
        setReportPage(printer);
        if (!reportDialogs().printDialog(printer))
            return Outcome::Cancelled;
        if (render(printer, QStringLiteral("Printing page %1"), &error))
            return Outcome::Done;
        break;
    }
    case ReportDestination::Preview: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(m_title);
        setReportPage(printer);
        // A drawing that fails says so before any window opens.
        try {
            // Counting here catches a drawing that fails; failures inside the preview are stored
            // in error and checked once it closes.
            countPages(printer);
        } catch (const ReportError &e) {
            error = e.text();
            break;
        }
        reportDialogs().preview(printer, [&](QPrinter *p) { render(*p, QStringLiteral("Generating page %1"), &error); });
        if (error.isEmpty())
            return Outcome::Done;
        break;
    }
    case ReportDestination::File: {
        const QString path = prompts().saveFileName(QStringLiteral("Salvar como"), settings().workPath(),
                                                    QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf"));
        if (path.isEmpty())
            return Outcome::Cancelled;
        if (writePdf(path, &error))
            return Outcome::Done;
        break;
    }
    }
    // Each break above reaches this message with the reason it collected.
    prompts().error(QStringLiteral("Erro ao gerar o relatório: ") + error);
    return Outcome::Failed;
}

} // namespace zub
