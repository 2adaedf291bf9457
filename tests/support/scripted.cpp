/*
 * Implements the scripted prompts and the fixed clock. Each installs itself as the program's
 * prompts or clock when constructed and clears that when destroyed, so it must outlive the code it
 * answers. Questions, input boxes and file dialogs each record what was shown, then pop the front
 * of their own queue. An empty queue fails the test and gives a refusal, so the program goes on
 * along its cancel path.
 */
#include "support/scripted.h"

#include <gtest/gtest.h>

namespace zubtest {

ScriptedPrompts::ScriptedPrompts() { zub::setPrompts(this); }
ScriptedPrompts::~ScriptedPrompts()
{
    zub::setPrompts(nullptr);
    // An answer nobody asked for means the program did not ask what the test expected.
    if (!answers.empty() || !inputs.empty() || !files.empty() || !progressAnswers.empty())
        ADD_FAILURE() << "scripted answers left unused: " << answers.size() << " answers, " << inputs.size()
                      << " inputs, " << files.size() << " files, " << progressAnswers.size() << " progress answers";
    // Still open here means a progressStart had no matching progressEnd.
    if (progressOpen)
        ADD_FAILURE() << "a progress display was left open";
}

void ScriptedPrompts::clear()
{
    // Empties the records and every answer queue, but leaves progressOpen, longRunSteps and
    // onLongRunStep as they were.
    shown.clear();
    messages.clear();
    errors.clear();
    answers.clear();
    inputs.clear();
    files.clear();
    progressReports.clear();
    progressAnswers.clear();
}

void ScriptedPrompts::message(const QString &text)
{
    shown << "message: " + text;
    messages << text;
}

void ScriptedPrompts::error(const QString &text)
{
    shown << "error: " + text;
    errors << text;
}

int ScriptedPrompts::nextAnswer(const QString &text, int enter, int escape)
{
    shown << "question: " + text;
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        // An unexpected question gets the escape answer; for question() that is mrNo.
        return escape;
    }
    const int a = answers.front();
    answers.pop_front();
    // The key sentinels become the dialog's own answers: kPressEnter gives mrYes from question()
    // and mrNo from confirmLoss(). Any other queued value is returned unchanged.
    return a == kPressEnter ? enter : a == kPressEscape ? escape : a;
}

int ScriptedPrompts::question(const QString &text, const QString &)
{
    return nextAnswer(text, zub::mrYes, zub::mrNo);
}

int ScriptedPrompts::confirmLoss(const QString &text, const QString &)
{
    // Both keys answer mrNo, so neither Enter nor Escape confirms a loss.
    return nextAnswer(text, zub::mrNo, zub::mrNo);
}

int ScriptedPrompts::confirm2(const QString &text, const QString &, const QString &, const QString &)
{
    return nextAnswer(text, zub::mrYes, zub::mrCancel);
}

int ScriptedPrompts::confirm3(const QString &text, const QString &, const QString &, const QString &,
                              const QString &)
{
    return nextAnswer(text, zub::mrYes, zub::mrCancel);
}

bool ScriptedPrompts::inputText(const QString &title, const QString &label, QString &value)
{
    shown << "input: " + title + " " + label;
    if (inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << label.toStdString();
        // An unexpected input box counts as cancelled, and value is left as the caller passed it.
        return false;
    }
    value = inputs.front();
    inputs.pop_front();
    return true;
}

QString ScriptedPrompts::openFileName(const QString &title, const QString &, const QString &)
{
    shown << "open: " + title;
    if (files.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << title.toStdString();
        return QString();
    }
    const QString f = files.front();
    files.pop_front();
    return f;
}

// One queued entry holds every path, split at '|': "a.pdf|b.pdf" gives two files. An empty entry,
// or an empty queue, gives none.
QStringList ScriptedPrompts::openFileNames(const QString &title, const QString &dir, const QString &filter)
{
    const QString f = openFileName(title, dir, filter);
    return f.isEmpty() ? QStringList() : f.split(u'|');
}

QString ScriptedPrompts::chooseSaveFileName(const QString &title, const QString &dir, const QString &filter)
{
    shown << "save: " + title;
    // The save dialog takes its path from files through openFileName, so shown gets a "save:" line
    // followed by an "open:" line.
    return openFileName(title, dir, filter);
}

void ScriptedPrompts::progressStart(const QString &title, bool)
{
    shown << "progress: " + title;
    progressOpen = true;
}

bool ScriptedPrompts::progress(const QString &text, qint64 position, qint64 maximum)
{
    if (!progressOpen)
        ADD_FAILURE() << "progress reported with no display open: " << text.toStdString();
    // A report is recorded even when no display is open, after the failure is reported.
    progressReports << ProgressReport{text, position, maximum};
    if (progressAnswers.empty())
        return true;
    const bool goOn = progressAnswers.front();
    progressAnswers.pop_front();
    return goOn;
}

// Closing the display leaves any queued progress answers in place, and the destructor reports
// them.
void ScriptedPrompts::progressEnd() { progressOpen = false; }

void ScriptedPrompts::longRunProgress(const QString &caption, int position, int maximum)
{
    // Recorded as, for example, "caption 3/10" for position 3 of maximum 10.
    longRunSteps << QStringLiteral("%1 %2/%3").arg(caption).arg(position).arg(maximum);
    if (onLongRunStep)
        onLongRunStep(caption, position, maximum);
}

// The fixed clock becomes the program's clock until it is destroyed.
FixedClock::FixedClock(const QDateTime &t) : m_now(t) { zub::setClock(this); }
FixedClock::~FixedClock() { zub::setClock(nullptr); }

} // namespace zubtest
