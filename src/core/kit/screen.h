#pragma once
// Screen: one full-window page of the main window (a "panel"). A page is made by
// the first menu command that shows it and then kept alive, so it keeps its
// contents while another is in front. Its fixed layout comes from a Qt Designer
// form; code builds only what repeats or is made at run time. Its panel name,
// its title and its menu command come from the table of screens (ScreenDef),
// written there once.
//
// The menu command that brings a screen to the front calls open(): the screen
// binds its controls to the data module in force (bindControls, once per data
// module; the bindings belong to the screen and are dropped when another data
// module comes) and then activate() opens the datasets it needs.
#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/kit/binders.h"
#include "core/data/dataset.h"
#include "core/kit/attempt.h"

class QVBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;

namespace zub {

class DataSource;
class ListChooser;

class Screen;

// A command of the main menu: the top menu it stands in, its item and its
// caption. The top menus are the main window's; each row of the table of
// screens that has a command puts it into its top menu after the commands of
// the rows above it, so the table's order is the menu's order.
struct MenuCommand {
    enum Offer { ByLogin, Never };
    const char *menu = nullptr;    // objectName of the top menu ("Opes1"); nullptr: no command
    const char *item = nullptr;    // objectName of the item ("Lanarproduo1"); nullptr where the
                                   // top menu is a command itself ("Bancos1")
    const char *caption = nullptr; // the item's caption, in UTF-8
    Offer offer = ByLogin;         // ByLogin: offered as the login's level says; Never: never offered
};

// One row of the table of screens: a page of the main window, the menu command
// that shows it, or both. The menu's commands, the pages and their titles all
// come from the table (see Tf_sistema::setScreens for what a row must hold).
struct ScreenDef {
    const char *panel;   // the page's objectName ("pn_local_zub"); nullptr: a command without a page
    const char *title;   // shown at the page's top, in UTF-8
    MenuCommand command; // the menu command that shows the page ({}: none)
    const char *group;   // the group folder the screen lives in ("registry")
    // Makes the page; nullptr for a screen that shows only its title.
    Screen *(*make)(QWidget *parent);
    // What a command without a page does; nullptr: nothing.
    void (*run)() = nullptr;
};

// What a store button says when there is nothing to store.
inline const QString kNothingToStore = QStringLiteral("Nada a gravar: não há dados novos ou alterados.");

// The factory of a ScreenDef for a screen class.
template <typename T> Screen *makeScreen(QWidget *parent) { return new T(parent); }

class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    // Gives the page its panel name and its title: the label the form names
    // "lb_titulo_" + panel shows it; a page without a layout of its own gets one
    // with the title at its top.
    void setPanel(const QString &panelName, const QString &title);
    QString title() const { return m_title; }
    // What a menu command does: bind when needed, then activate. A screen
    // that holds work not stored (holdsUnsavedWork) comes back from another
    // screen as it was left, without its set-up; its own command chosen while
    // it is in front (inFront) asks first whether to give that work up and
    // set it up anew ("Não", the default, keeps it).
    void open(bool inFront = false);
    // Called each time a menu command brings the screen to the front.
    virtual void activate() {}
    // Why the logged-in user may not open this screen (empty: the user may).
    // The main window asks before it brings the screen to the front, so a
    // screen that its menu hides cannot be reached another way either.
    virtual QString accessRefusal() const { return {}; }


    // Values typed into this screen's bound controls that their fields refused.
    QStringList refusedInputs() const;
    // Whether the screen holds typed or changed data that is not stored: a
    // value one of its controls refused, or a change waiting in a dataset that
    // its controls or grids edit. What is typed but not yet written goes in
    // first. The main window asks before it closes over such work.
    virtual bool holdsUnsavedWork();
    // Gives that work up: every change waiting in those datasets, every text a
    // control or a cell refused and what was typed into the watched edits.
    void giveUpUnsavedWork();

    // The one way a screen stores a dataset: nothing is stored while a value
    // typed into the screen is refused (its message is shown); otherwise the
    // dataset's store in the given mode (its refusals are shown with their
    // reasons), then doneMessage when everything was stored, else failMessage
    // (empty texts show nothing). With no change to store it says so
    // (kNothingToStore) and neither message. Returns whether changes were
    // stored, all of them. A guard runs inside the store's unit
    // (ClientDataSet::store); when it stops the store nothing is said: the
    // screen says why.
    bool store(ClientDataSet *ds, StoreMode mode, const QString &doneMessage, const QString &failMessage,
               const ClientDataSet::StoreGuard &guard = {});
    // Writes what is typed into the controls bound to ds; when a value typed into
    // this screen is refused, says so (what store says) and returns false. For
    // screens that check before they ask or store.
    bool typedInputAccepted(ClientDataSet *ds);
    // True when neither a bound control nor one of the given controls that no
    // binder owns (see markInput) holds a refused value; otherwise says that
    // nothing was stored and what to correct. store() asks it; work that stores
    // without a dataset (a statement, a run) asks it with the controls it reads.
    bool inputsAccepted(const QList<QWidget *> &unbound = {});

protected:
    // Binds the screen's controls to the data module in force (dm). Use the bind
    // functions below, so the screen owns the bindings.
    virtual void bindControls() {}
    // Binds the controls again if the data module changed; open() calls it.
    void ensureBound();
    bool isBound() const;

    FieldBinder *bind(QLineEdit *edit, DataSource *ds, const QString &field);
    FieldBinder *bind(QPlainTextEdit *edit, DataSource *ds, const QString &field);
    FieldBinder *bind(QLabel *label, DataSource *ds, const QString &field);
    FieldBinder *bind(QDateEdit *edit, DataSource *ds, const QString &field);
    FieldBinder *bind(QCheckBox *box, DataSource *ds, const QString &field, const QString &checkedValue = "s",
                      const QString &uncheckedValue = "n");
    FieldBinder *bindFixed(QComboBox *box, DataSource *ds, const QString &field, const QStringList &items = {});
    // A lookup box (see bindLookupCombo); without ds it is a chooser of list's rows.
    void bindLookup(QComboBox *box, DataSource *ds, const QString &field, ClientDataSet *list,
                    const QString &keyField, const QString &listField);
    // A chooser of list's rows (core/listchooser.h).
    ListChooser *bindChooser(QComboBox *box, ClientDataSet *list, const QString &keyField,
                             const QString &listField);
    // An object whose connections belong to the bindings (dropped with them).
    QObject *bindingScope();
    // A form that stores only the row it shows: moving off that row while it
    // holds input not stored asks question (Prompts::confirmLoss): "Sim" gives
    // the input up and moves on, "Não", the default, stays on the row.
    void askBeforeLeavingRow(ClientDataSet *ds, const QString &question);
    // Edits (line edits, editable boxes) that no binder owns and whose text a
    // save of the screen's own writes with a statement (the production forms):
    // what the user types into them counts as unsaved work (holdsUnsavedWork)
    // until the screen says it was stored or given up (typedWorkStored). Texts
    // the screen sets itself do not count.
    void watchTyping(const QList<QWidget *> &inputs);
    void typedWorkStored() { m_typedSinceStored = false; }

    // Runs a handler of the screen each time a button is clicked, under guard()
    // (core/kit/attempt.h), once the screen is bound (handlers work on the data
    // module's lists): onClick(ui.bt_grava, &TExample::bt_gravaClick).
    template <typename S> void onClick(QAbstractButton *button, void (S::*handler)());
    // The same for a handler of a helper the screen makes (a viewer, a scanner's
    // controls); the connection goes with the helper.
    template <typename R, typename H> void onClick(QAbstractButton *button, R *helper, void (H::*handler)());

private:
    void dropBindings();
    // The datasets the screen's bound controls and grids edit.
    QList<ClientDataSet *> editedDataSets() const;
    template <typename B> B *own(B *binder)
    {
        m_bindings << binder;
        return binder;
    }

    QString m_title;
    bool m_typedSinceStored = false;
    const void *m_boundTo = nullptr;
    QList<QPointer<QObject>> m_bindings;
};

template <typename S> void Screen::onClick(QAbstractButton *button, void (S::*handler)())
{
    onClick(button, static_cast<S *>(this), handler);
}

template <typename R, typename H> void Screen::onClick(QAbstractButton *button, R *helper, void (H::*handler)())
{
    connect(button, &QAbstractButton::clicked, helper, [this, helper, handler] {
        if (isBound())
            guard([&] { (helper->*handler)(); });
    });
}

} // namespace zub
