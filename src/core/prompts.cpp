/*
 * Routes every dialog through a replaceable Prompts. prompts() returns the object installed by
 * setPrompts, or else a function-static QtPrompts. QtPrompts parents each dialog on the active
 * window and titles message, error and default questions with the application display name. It
 * maps the button the user clicked to a ModalResult code. dlg2bt and dlg3bt forward to whichever
 * prompts are in force.
 */
#include "core/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zub {

namespace {
Prompts *g_prompts = nullptr;

// With no active window this is nullptr, and the dialog becomes a top-level window.
QWidget *parentWindow() { return QApplication::activeWindow(); }

QString appTitle() { return QApplication::applicationDisplayName(); }
} // namespace

Prompts &prompts()
{
    // Built on first call and kept until the program ends. setPrompts(nullptr) makes prompts()
    // fall back to it.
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

int QtPrompts::question(const QString &text, const QString &title)
{
    const auto r = QMessageBox::question(parentWindow(), title.isEmpty() ? appTitle() : title, text,
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // Yes is the default button; any result but Yes comes back as mrNo.
    return r == QMessageBox::Yes ? mrYes : mrNo;
}

int QtPrompts::confirm2(const QString &text, const QString &title, const QString &yes, const QString &cancel)
{
    // The caller's title is used as given, even when empty, with no fallback to the application
    // name.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parentWindow());
    QPushButton *y = box.addButton(yes, QMessageBox::YesRole);
    QPushButton *c = box.addButton(cancel, QMessageBox::RejectRole);
    box.setDefaultButton(y);
    box.setEscapeButton(c);
    box.exec();
    // Closing the box any way other than the yes button gives mrCancel.
    return box.clickedButton() == y ? mrYes : mrCancel;
}

int QtPrompts::confirm3(const QString &text, const QString &title, const QString &yes, const QString &cancel,
                        const QString &no)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parentWindow());
    QPushButton *y = box.addButton(yes, QMessageBox::YesRole);
    QPushButton *n = box.addButton(no, QMessageBox::NoRole);
    QPushButton *c = box.addButton(cancel, QMessageBox::RejectRole);
    box.setDefaultButton(y);
    box.setEscapeButton(c);
    box.exec();
    // Qt places the buttons by role, not by the order they were added. Anything but y or n,
    // including Escape, yields mrCancel.
    if (box.clickedButton() == y)
        return mrYes;
    if (box.clickedButton() == n)
        return mrNo;
    return mrCancel;
}

bool QtPrompts::inputText(const QString &title, const QString &label, QString &value)
{
    bool ok = false;
    // value is both the initial text and the result; it is overwritten only when the user accepts,
    // and left unchanged on cancel.
    const QString v = QInputDialog::getText(parentWindow(), title, label, QLineEdit::Normal, value, &ok);
    if (ok)
        value = v;
    return ok;
}

QString QtPrompts::openFileName(const QString &title, const QString &dir, const QString &filter)
{
    // QFileDialog returns an empty string when the user cancels; the multi-file variant returns an
    // empty list.
    return QFileDialog::getOpenFileName(parentWindow(), title, dir, filter);
}

QStringList QtPrompts::openFileNames(const QString &title, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileNames(parentWindow(), title, dir, filter);
}

QString QtPrompts::saveFileName(const QString &title, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(parentWindow(), title, dir, filter);
}

int dlg2bt(const QString &Mensagem, const QString &Titulo, const QString &Sim, const QString &Cancelar)
{
    return prompts().confirm2(Mensagem, Titulo, Sim, Cancelar);
}

// The third caption becomes the yes button and the fifth the no button, so mrNo answers the last
// argument.
int dlg3bt(const QString &Mensagem, const QString &Titulo, const QString &Substituir, const QString &Cancelar,
           const QString &Incluir)
{
    return prompts().confirm3(Mensagem, Titulo, Substituir, Cancelar, Incluir);
}

} // namespace zub
