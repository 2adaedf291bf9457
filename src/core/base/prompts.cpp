/*
 * Implements the Qt side of the prompts. prompts() hands out the implementation installed by
 * setPrompts, or else one function-static QtPrompts, and every QtPrompts dialog is parented to the
 * active window. The two yes/no questions share ask(), which builds its own "Sim"/"Não" buttons so
 * that the caller decides what Enter answers. saveFileName is a plain Prompts method built only
 * from chooseSaveFileName and confirmLoss, so a test that overrides those two drives it as well.
 * The progress dialog is made lazily by progressStart, fed by progress and deleted by progressEnd;
 * ProgressDisplay ties start and end to its own lifetime.
 */
#include "core/base/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace zub {

namespace {
// The implementation installed by setPrompts, not owned; null while the Qt dialogs are in force.
Prompts *g_prompts = nullptr;

// With no active window this is null and the dialog opens as a window of its own.
QWidget *parentWindow() { return QApplication::activeWindow(); }

QString appTitle() { return QApplication::applicationDisplayName(); }
} // namespace

Prompts &prompts()
{
    // Built on the first call and kept for the program's life; it is returned whenever no other
    // implementation is installed.
    static QtPrompts qt;
    return g_prompts ? *g_prompts : qt;
}

void setPrompts(Prompts *p) { g_prompts = p; }

void QtPrompts::message(const QString &text)
{
    QMessageBox::information(parentWindow(), appTitle(), text);
}

void QtPrompts::error(const QString &text)
{
    QMessageBox::critical(parentWindow(), appTitle(), text);
}

namespace {
// A question with the program's own captions, so that it answers in Portuguese
// whatever the toolkit's translations; Esc and the close box answer "Não",
// Enter the default answer.
int ask(const QString &text, const QString &title, int enterAnswer)
{
    // Unlike confirm2 and confirm3, an empty title here falls back to the application's display
    // name.
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? appTitle() : title, text, QMessageBox::NoButton,
                    parentWindow());
    QPushButton *y = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton *n = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    // question passes mrYes and confirmLoss passes mrNo, which is the only difference between the
    // two.
    box.setDefaultButton(enterAnswer == mrYes ? y : n);
    box.setEscapeButton(n);
    box.exec();
    // Only a click on "Sim" gives mrYes; "Não", Esc and the close box all end up as mrNo.
    return box.clickedButton() == y ? mrYes : mrNo;
}
} // namespace

int QtPrompts::question(const QString &text, const QString &title) { return ask(text, title, mrYes); }

int QtPrompts::confirmLoss(const QString &text, const QString &title) { return ask(text, title, mrNo); }

int QtPrompts::confirm2(const QString &text, const QString &title, const QString &yes, const QString &cancel)
{
    // The title is used as it stands, with no fallback, and anything but a click on the yes button
    // answers mrCancel.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parentWindow());
    QPushButton *y = box.addButton(yes, QMessageBox::YesRole);
    QPushButton *c = box.addButton(cancel, QMessageBox::RejectRole);
    box.setDefaultButton(y);
    box.setEscapeButton(c);
    box.exec();
    return box.clickedButton() == y ? mrYes : mrCancel;
}

int QtPrompts::confirm3(const QString &text, const QString &title, const QString &yes, const QString &cancel,
                        const QString &no)
{
    // The style places the buttons by their roles, not by the order they are added; closing the
    // box without a click falls through to mrCancel.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parentWindow());
    QPushButton *y = box.addButton(yes, QMessageBox::YesRole);
    QPushButton *n = box.addButton(no, QMessageBox::NoRole);
    QPushButton *c = box.addButton(cancel, QMessageBox::RejectRole);
    box.setDefaultButton(y);
    box.setEscapeButton(c);
    box.exec();
    if (box.clickedButton() == y)
        return mrYes;
    if (box.clickedButton() == n)
        return mrNo;
    return mrCancel;
}

bool QtPrompts::inputText(const QString &title, const QString &label, QString &value)
{
    bool ok = false;
    const QString v = QInputDialog::getText(parentWindow(), title, label, QLineEdit::Normal, value, &ok);
    // On cancel the caller's text is left as it was, so it can be offered again.
    if (ok)
        value = v;
    return ok;
}

// A file dialog asked for without a title is titled as the office reads it.
QString QtPrompts::openFileName(const QString &title, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(parentWindow(), title.isEmpty() ? QStringLiteral("Abrir") : title, dir,
                                        filter);
}

QStringList QtPrompts::openFileNames(const QString &title, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileNames(parentWindow(), title.isEmpty() ? QStringLiteral("Abrir") : title, dir,
                                         filter);
}

QString QtPrompts::chooseSaveFileName(const QString &title, const QString &dir, const QString &filter)
{
    // The dialog's own question would come before the suffix is added, about
    // another name; saveFileName asks instead, about the name that is written.
    return QFileDialog::getSaveFileName(parentWindow(), title.isEmpty() ? QStringLiteral("Salvar como") : title,
                                        dir, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

// Each pass reopens the dialog at the last name chosen, suffix included. With suffix ".pdf",
// "notas" becomes "notas.pdf", while "NOTAS.PDF" is kept as typed because the comparison ignores
// case. The existence check is made on the name after the suffix is added, which is the name that
// gets written.
QString Prompts::saveFileName(const QString &title, const QString &dir, const QString &filter, const QString &suffix)
{
    QString start = dir;
    for (;;) {
        QString path = chooseSaveFileName(title, start, filter);
        if (path.isEmpty())
            return path;
        if (!suffix.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive))
            path += suffix;
        const QFileInfo existing(path);
        if (!existing.exists())
            return path;
        if (confirmLoss(QStringLiteral("O arquivo \"%1\" já existe.\nDeseja substituí-lo?").arg(existing.fileName()),
                        title.isEmpty() ? QStringLiteral("Salvar como") : title) == mrYes)
            return path;
        // After "Não" the dialog starts on the refused name, so the user can edit it rather than
        // retype it.
        start = path;
    }
}

void QtPrompts::progressStart(const QString &title, bool cancellable)
{
    // The dialog is made once and reused. The QPointer turns null when progressEnd deletes it, so
    // the next start builds a new one.
    if (!m_progress) {
        m_progress = new QProgressDialog(parentWindow());
        m_progress->setObjectName(QStringLiteral("dlg_progresso"));
        m_progress->setWindowModality(Qt::NonModal);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(500);
    }
    m_cancellable = cancellable;
    m_progress->setWindowTitle(title);
    m_progress->setLabelText(title);
    // An empty caption removes the button.
    m_progress->setCancelButtonText(cancellable ? QStringLiteral("Cancelar") : QString());
    // A range of 0 to 0 shows a busy bar until progress supplies a maximum.
    m_progress->setRange(0, 0);
    m_progress->setValue(0); // starts the half second after which it shows
}

bool QtPrompts::progress(const QString &text, qint64 position, qint64 maximum)
{
    if (!m_progress)
        return true;
    if (m_cancellable && m_progress->wasCanceled())
        return false; // hidden by its button; further values would show it again
    if (!text.isEmpty())
        m_progress->setLabelText(text);
    // The bar counts in thousandths, so that sizes beyond an int fit; without a
    // maximum it shows that the work is going on.
    const int top = maximum > 0 ? 1000 : 0;
    // The position is clamped to 0..maximum first: 3,000,000,000 of 6,000,000,000 gives 500, and a
    // position past the maximum gives 1000.
    const int value = maximum > 0 ? int(qBound(qint64(0), position, maximum) * 1000 / maximum) : 0;
    // The range is touched only when switching between a known and an unknown maximum.
    if (m_progress->maximum() != top)
        m_progress->setRange(0, top);
    m_progress->setValue(value);
    return true;
}

// Deleting through data() is harmless when no dialog exists. Afterwards progress() returns true
// without showing anything, until the next progressStart.
void QtPrompts::progressEnd() { delete m_progress.data(); }

// The prompts are bound here, so the display that is closed is the one that was opened, even if
// setPrompts changes them meanwhile.
ProgressDisplay::ProgressDisplay(const QString &title, bool cancellable) : m_prompts(prompts())
{
    m_prompts.progressStart(title, cancellable);
}

ProgressDisplay::~ProgressDisplay() { m_prompts.progressEnd(); }

bool ProgressDisplay::at(const QString &text, qint64 position, qint64 maximum)
{
    return m_prompts.progress(text, position, maximum);
}

// Goes through the prompts in force, so a test's implementation answers these too.
int dlg2bt(const QString &Mensagem, const QString &Titulo, const QString &Sim, const QString &Cancelar)
{
    return prompts().confirm2(Mensagem, Titulo, Sim, Cancelar);
}

int dlg3bt(const QString &Mensagem, const QString &Titulo, const QString &Substituir, const QString &Cancelar,
           const QString &Incluir)
{
    return prompts().confirm3(Mensagem, Titulo, Substituir, Cancelar, Incluir);
}

} // namespace zub
