#pragma once
// The program's report canvas: every printed output draws itself line by line
// on an A4 landscape page measured in centimetres from the paper's corner, with
// 1 cm margins, through a few text operations (tab stops, aligned prints, fonts,
// new line, new page, lines left). A Report runs its drawing twice: the first
// pass only counts the pages, so that the page header of the second pass can
// say "Página n de T".
//
// Output goes to a PDF file (QPdfWriter), to a printer chosen in the system's
// print dialog, or to a preview window titled "Report Preview". The print
// button's choice between them is the "Output Options" window; while pages are
// drawn, "Report Status" shows which one.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <stdexcept>

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;
class QPrinter;

namespace zub {

enum class Justify { Left, Center, Right };

// A drawing that cannot go on (an amount that is not a number, say): the
// output is not produced and the text says why.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

class ReportCanvas {
public:
    // Page geometry, in centimetres.
    static constexpr double kPageWidth = 29.7;
    static constexpr double kPageHeight = 21.0;
    static constexpr double kMargin = 1.0;

    using Header = std::function<void(ReportCanvas &)>;

    // Draws on `device` with `painter` (active on it), or, with no painter,
    // only measures: lines and pages advance and nothing is drawn.
    ReportCanvas(QPagedPaintDevice *device, QPainter *painter);

    double pageWidth() const { return kPageWidth; }
    double pageHeight() const { return kPageHeight; }
    double leftMargin() const { return kMargin; }
    double rightMargin() const { return kMargin; }

    // The font by name ("Arial" is drawn in Liberation Sans, which has its
    // metrics) and size in points; bold is turned off with it.
    void setFont(const QString &name, double points);
    void setBold(bool on);

    // Tab stops: each print at the next stop fills the next column of the
    // current line; a new line starts again at the first one. Every text keeps
    // to its column, a little clear of the column's edge, so that no two texts
    // of a line touch: a text wider than a left-justified column (a name) is
    // cut at the column; a right-justified or centred one (an amount, a code,
    // a title, a line to write on) is never cut but drawn smaller to fit.
    void clearTabs();
    void addTab(double start, double width, Justify justify);
    void saveTabs(int set = 1);
    void restoreTabs(int set = 1);
    void printTab(const QString &text);

    // Prints on the current line: centred on x, starting at x, ending at x; a
    // text that would run past a margin is drawn smaller to fit the page.
    void printCenter(const QString &text, double x);
    void printLeft(const QString &text, double x);
    void printRight(const QString &text, double x);

    // Ends the current line; the next one is as high as the current font's lines.
    void newLine(int count = 1);
    // Starts a new page and prints its header.
    void newPage();
    // Whole lines of the current font's height left above the bottom margin.
    int linesLeft() const;

    // What the canvas draws, told to an observer (a test, or the bench that
    // draws the same texts with a bare painter): the page, the font, where the
    // text starts in device pixels, the rectangle it is clipped to (empty:
    // none; a text too wide is cut or drawn smaller instead), the text as
    // drawn, and whether its width was measured to place or cut it.
    struct Drawn {
        int page;
        QFont font;
        QPointF at;
        QRectF clip;
        QString text;
        bool measured;
    };
    using DrawnObserver = std::function<void(const Drawn &)>;
    static void setDrawnObserverForTests(DrawnObserver observer);

    int currentPage() const { return m_page; }
    // The number of pages of the whole report (0 while it is being counted).
    int totalPages() const { return m_totalPages; }
    // "Página n de T".
    QString pageOfPages() const;

    // Driven by Report: the header printed at the top of every page, the total
    // of the counting pass, the first page, and a call made as each page begins.
    void setHeader(Header header) { m_header = std::move(header); }
    void setTotalPages(int n) { m_totalPages = n; }
    void setPageStarted(std::function<void(int page)> f) { m_pageStarted = std::move(f); }
    void begin();

private:
    struct Tab {
        double start;
        double width;
        Justify justify;
    };
    struct Metrics {
        QFont font;
        QFontMetricsF device;
        double maxWidth;    // device pixels: the widest letter
        double ascent;      // cm
        double lineSpacing; // cm
    };

    const Metrics &metrics() const;
    void startPage();
    void fitLine();
    void draw(const QString &text, double left, double right, Justify justify);

    QPagedPaintDevice *m_device;
    QPainter *m_painter;
    double m_pxPerCm;
    QString m_family;
    double m_points = 10;
    bool m_bold = false;
    mutable const Metrics *m_metrics = nullptr;
    mutable QHash<QString, Metrics> m_metricsCache;
    QList<Tab> m_tabs;
    QHash<int, QList<Tab>> m_tabSets;
    int m_column = 0;
    double m_y = 0;       // top of the current line, cm
    double m_bodyTop = 0; // the first line below the page header, cm
    int m_page = 0;
    int m_totalPages = 0;
    bool m_inHeader = false;
    Header m_header;
    std::function<void(int)> m_pageStarted;
};

// Where the print button's output goes.
enum class ReportDestination { Printer, Preview, File };

// The windows a report opens; tests install their own.
class ReportDialogs {
public:
    virtual ~ReportDialogs() = default;
    // "Output Options": printer, preview or file; false when cancelled.
    virtual bool outputOptions(ReportDestination &choice) = 0;
    // The system's print dialog on `printer`; false when cancelled.
    virtual bool printDialog(QPrinter &printer) = 0;
    // "Report Preview", opened maximised at 100 %; `paint` draws the pages on
    // the preview's printer whenever the window needs them.
    virtual void preview(QPrinter &printer, const std::function<void(QPrinter *)> &paint) = 0;
};

ReportDialogs &reportDialogs();
// Installs other dialogs; nullptr restores the Qt ones. Not owned.
void setReportDialogs(ReportDialogs *d);

class QtReportDialogs : public ReportDialogs {
public:
    bool outputOptions(ReportDestination &choice) override;
    bool printDialog(QPrinter &printer) override;
    void preview(QPrinter &printer, const std::function<void(QPrinter *)> &paint) override;
};

class Report {
public:
    using Draw = std::function<void(ReportCanvas &)>;

    // `body` draws the whole report from the first page on; `header` prints
    // the top of every page. Both run twice per output.
    Report(QString title, Draw body, Draw header = {});

    // Writes the report to a PDF file, replacing it only once the whole report
    // is written. False with the reason when the drawing or the file failed.
    bool writePdf(const QString &path, QString *error = nullptr) const;
    // Draws the report on a printer set up by the caller (A4 landscape is set here).
    bool print(QPrinter &printer, QString *error = nullptr) const;

    enum class Outcome { Done, Cancelled, Failed };
    // The print button: "Output Options", then the system's print dialog, the
    // preview or a PDF file named in a save dialog. A failure is shown through
    // the prompts with its reason.
    Outcome execute() const;

private:
    int countPages(QPagedPaintDevice &device) const;
    bool render(QPagedPaintDevice &device, const QString &statusLine, QString *error) const;

    QString m_title;
    Draw m_body;
    Draw m_header;
};

// An A4 landscape page with no margins of the device's own (the canvas keeps them).
void setReportPage(QPagedPaintDevice &device);

} // namespace zub
