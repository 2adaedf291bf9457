#pragma once
// Every message box, confirmation, input box, file dialog and progress display
// of the program goes through one Prompts object, so that tests can answer from
// a script and see every text that would have been shown.
#include <QPointer>
#include <QString>
#include <QStringList>

class QProgressDialog;

namespace zub {

// Modal results of the confirmations, as the screens compare them.
enum ModalResult { mrCancel = 2, mrYes = 6, mrNo = 7 };

class Prompts {
public:
    virtual ~Prompts() = default;
    // A plain message with an OK button.
    virtual void message(const QString &text) = 0;
    // The standard error box: the error's own text.
    virtual void error(const QString &text) = 0;
    // Question answered "Sim" or "Não"; returns mrYes or mrNo. "Sim" is the
    // default button (Enter), "Não" answers Escape and the close box.
    virtual int question(const QString &text, const QString &title = QString()) = 0;
    // A question whose "Sim" throws away what the user typed or replaces a
    // file: "Não", the answer that keeps it, is the default button as well as
    // Escape, so that a reflex Enter loses nothing. Returns mrYes or mrNo.
    virtual int confirmLoss(const QString &text, const QString &title = QString()) = 0;
    // Confirmation with the program's own captions for Yes and Cancel; returns mrYes or mrCancel.
    virtual int confirm2(const QString &text, const QString &title, const QString &yes, const QString &cancel) = 0;
    // Confirmation with Yes, No and Cancel captions; returns mrYes, mrNo or mrCancel.
    virtual int confirm3(const QString &text, const QString &title, const QString &yes, const QString &cancel,
                         const QString &no) = 0;
    // A one-line input box; returns false when cancelled.
    virtual bool inputText(const QString &title, const QString &label, QString &value) = 0;
    virtual QString openFileName(const QString &title, const QString &dir, const QString &filter) = 0;
    virtual QStringList openFileNames(const QString &title, const QString &dir, const QString &filter) = 0;
    // The name to save a file under: the save dialog's choice, with suffix
    // appended when it does not end so (any case). A file of that name there
    // already is replaced only when the user answers "Sim" to the question
    // that says so; "Não" shows the dialog again on that name. Empty when the
    // dialog is cancelled. The question is a confirmLoss: Enter keeps the file.
    QString saveFileName(const QString &title, const QString &dir, const QString &filter,
                         const QString &suffix = QString());

    // The progress of a long piece of work (a download, a long run), one at a
    // time; ProgressDisplay below opens and closes it.
    // Opens the display under a title; with cancellable it offers a button that
    // asks the work to stop. A second start while one is open retitles it.
    virtual void progressStart(const QString &title, bool cancellable) = 0;
    // How far the work got: a line that says so, and position out of maximum
    // (maximum 0: not known yet). Returns false once the user asked the work to
    // stop (never for a display opened without the button). The work calls it
    // often, also while nothing moves, so that a stop is seen soon.
    virtual bool progress(const QString &text, qint64 position, qint64 maximum) = 0;
    // Closes the display.
    virtual void progressEnd() = 0;
    // A step of a long run that shows itself on its own screen (a gauge and a
    // caption): nothing more is shown here, but whoever watches sees it.
    virtual void longRunProgress(const QString &caption, int position, int maximum)
    {
        Q_UNUSED(caption);
        Q_UNUSED(position);
        Q_UNUSED(maximum);
    }

protected:
    // The save dialog itself, starting at dir (a folder or a file's path): the
    // name chosen as it stands, empty when cancelled. It asks nothing about a
    // file that exists; saveFileName does, through question().
    virtual QString chooseSaveFileName(const QString &title, const QString &dir, const QString &filter) = 0;
};

// The prompts in force (the Qt dialogs unless a test installed its own).
Prompts &prompts();
// Installs another implementation; nullptr restores the Qt dialogs. Not owned.
void setPrompts(Prompts *p);

// The Qt dialogs.
class QtPrompts : public Prompts {
public:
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
    // A window of its own, not modal (the program stays usable while it shows),
    // that appears once the work has taken half a second.
    void progressStart(const QString &title, bool cancellable) override;
    bool progress(const QString &text, qint64 position, qint64 maximum) override;
    void progressEnd() override;

protected:
    QString chooseSaveFileName(const QString &title, const QString &dir, const QString &filter) override;

private:
    QPointer<QProgressDialog> m_progress;
    bool m_cancellable = false;
};

// The progress display of the prompts in force, open for as long as this lives.
class ProgressDisplay {
public:
    ProgressDisplay(const QString &title, bool cancellable);
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay &) = delete;
    ProgressDisplay &operator=(const ProgressDisplay &) = delete;
    // Prompts::progress: false once the user asked the work to stop.
    bool at(const QString &text, qint64 position, qint64 maximum);

private:
    Prompts &m_prompts;
};

// Confirmation dialogs with the program's own button captions.
int dlg2bt(const QString &Mensagem, const QString &Titulo, const QString &Sim, const QString &Cancelar);
int dlg3bt(const QString &Mensagem, const QString &Titulo, const QString &Substituir, const QString &Cancelar,
           const QString &Incluir);

} // namespace zub
