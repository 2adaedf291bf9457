#pragma once
// The program as the screens' rows drive it: its main window and data module
// logged in as the bench's user, and the means to wait for a paint and to
// reach and work a screen's controls as the office does.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "bench.h"
#include "core/data/dberror.h"

class QComboBox;

namespace zub {
class ClientDataSet;
class Tdm;
class Tf_sistema;
} // namespace zub

namespace bench {

class SilentPrompts;
SilentPrompts &silent();

// Lets a new or changed window lay itself out and paint, until nothing is left.
void settleWindow();

// The program as it starts (main window, its pages, the data module and the
// dialogs, in the program's order), shown and logged in on its login panel.
class ProgramShell {
public:
    explicit ProgramShell(const Options &opt);
    ~ProgramShell();
    ProgramShell(const ProgramShell &) = delete;
    ProgramShell &operator=(const ProgramShell &) = delete;
    zub::Tf_sistema *win = nullptr;
    zub::Tdm *dm = nullptr;
};

// Waits until a widget has been painted after it was shown or changed: the
// widget itself or any widget inside it, since a page whose children cover it
// whole (an opaque frame filling it) gets no paint event of its own. arm()
// forgets the paints seen so far.
class PaintSeen : public QObject {
public:
    explicit PaintSeen(QWidget *w);
    ~PaintSeen() override;
    bool seen() const { return m_seen; }
    void arm() { m_seen = false; }
    void wait();

protected:
    bool eventFilter(QObject *, QEvent *e) override;

private:
    QPointer<QWidget> m_w;
    QList<QPointer<QWidget>> m_watched;
    bool m_seen = false;
};

// A control of the main window by its name; a screen without it fails the bench.
QWidget *control(zub::Tf_sistema *win, const char *name);
template <typename T> T *child(zub::Tf_sistema *win, const char *name)
{
    T *w = qobject_cast<T *>(control(win, name));
    if (!w)
        throw zub::DbError(QStringLiteral("the control %1 is not of the kind the bench drives")
                               .arg(QString::fromLatin1(name)));
    return w;
}

// Chooses the entry of a chooser box whose list row has the key, as a click
// on the entry does.
void choose(QComboBox *box, const zub::ClientDataSet *list, const QString &field, const QString &key);
// The same for a box bound to its list by the screen: the list is the box's own.
void choose(QComboBox *box, const QString &field, const QString &key);

} // namespace bench
