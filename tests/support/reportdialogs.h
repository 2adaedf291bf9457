#pragma once
// The report's windows in tests: Output Options and the system's print dialog
// answered by the test (the printer it "picks" writes to a file the test can
// read), and a way to act on a window that opens by itself (the preview).
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/kit/report.h"

class QWidget;

namespace zubtest {

class ScriptedReportDialogs : public zub::QtReportDialogs {
public:
    ScriptedReportDialogs() { zub::setReportDialogs(this); }
    ~ScriptedReportDialogs() override { zub::setReportDialogs(nullptr); }
    bool outputOptions(zub::ReportDestination &choice) override
    {
        asked << "Output Options";
        if (!destination)
            return false;
        choice = *destination;
        return true;
    }
    bool printDialog(QPrinter &printer) override
    {
        asked << "print";
        printer.setOutputFileName(printerFile);
        return printerFile.size() > 0;
    }
    // Cancelled in Output Options while unset.
    std::optional<zub::ReportDestination> destination;
    // The printer's file; empty: the print dialog is cancelled.
    QString printerFile;
    QStringList asked;
};

// The visible top-level window with this title, or null.
QWidget *windowTitled(const QString &title);
// Runs `act` on the window of that title as soon as it shows (polling while a
// modal loop runs), and fails the test when it never does.
void whenShown(const QString &title, std::function<void(QWidget *)> act, int triesLeft = 200);

} // namespace zubtest
