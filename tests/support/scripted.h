#pragma once
// Scripted prompts and a fixed clock for tests. The prompts record every text
// shown and answer questions from a queue; a question with no answer queued is
// a test failure (and is answered with Cancel/No so the program goes on). They
// record every progress report too, and answer "go on" to it unless a "stop"
// (false) is queued for it.
#include <QDateTime>
#include <QStringList>
#include <deque>
#include <functional>

#include "core/base/clock.h"
#include "core/base/prompts.h"

namespace zubtest {

class ScriptedPrompts : public zub::Prompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override; // restores the Qt dialogs; fails on answers left unused

    // Every text shown, in order: messages, errors, questions (prefixed by kind).
    QStringList shown;
    QStringList messages; // texts of message()
    QStringList errors;   // texts of error()

    // Answers for question/confirmLoss/confirm2/confirm3 (zub::mrYes, mrNo,
    // mrCancel, or kPressEnter / kPressEscape for the key: the dialog's default
    // button or its escape answer), input boxes (texts) and file dialogs
    // (paths), consumed in order.
    static constexpr int kPressEnter = -1;
    static constexpr int kPressEscape = -2;
    std::deque<int> answers;
    std::deque<QString> inputs;
    std::deque<QString> files;

    // Progress displays: every report while one is open, in order, and answers
    // to the reports (true: go on, false: the user asked to stop), consumed one
    // per report; with none queued the work goes on.
    struct ProgressReport {
        QString text;
        qint64 position = 0;
        qint64 maximum = 0;
    };
    QList<ProgressReport> progressReports;
    // Every step of a long run ("caption position/maximum"), and what a test
    // does at each one (the window is held still then).
    QStringList longRunSteps;
    std::function<void(const QString &caption, int position, int maximum)> onLongRunStep;
    std::deque<bool> progressAnswers;
    bool progressOpen = false;

    void clear();

    void message(const QString &text) override;
    void error(const QString &text) override;
    int question(const QString &text, const QString &title) override;
    int confirmLoss(const QString &text, const QString &title) override;
    int confirm2(const QString &text, const QString &title, const QString &yes, const QString &cancel) override;
    int confirm3(const QString &text, const QString &title, const QString &yes, const QString &cancel,
                 const QString &no) override;
    bool inputText(const QString &title, const QString &label, QString &value) override;
    QString openFileName(const QString &title, const QString &dir, const QString &filter) override;
    QStringList openFileNames(const QString &title, const QString &dir, const QString &filter) override;
    void progressStart(const QString &title, bool cancellable) override;
    bool progress(const QString &text, qint64 position, qint64 maximum) override;
    void progressEnd() override;
    void longRunProgress(const QString &caption, int position, int maximum) override;

protected:
    // The save dialog answers from files like the open dialog; the question
    // before a file is replaced comes from answers, like any other.
    QString chooseSaveFileName(const QString &title, const QString &dir, const QString &filter) override;

private:
    // The next queued answer; enter and escape are what those keys answer.
    int nextAnswer(const QString &text, int enter, int escape);
};

class FixedClock : public zub::Clock {
public:
    explicit FixedClock(const QDateTime &t);
    ~FixedClock() override; // restores the system clock
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &t) { m_now = t; }

private:
    QDateTime m_now;
};

} // namespace zubtest
