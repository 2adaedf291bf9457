/*
 * Implements the base of a page: it binds the page's controls to the data module in force, tracks
 * and discards work not yet stored, and stores a dataset with the user's messages. open() runs
 * under guard(): it checks holdsUnsavedWork, then calls ensureBound, then activate; ensureBound
 * rebinds only when dm differs from m_boundTo. Every binder or scope made through the bind
 * functions goes into m_bindings via own(). refusedInputs, editedDataSets and giveUpUnsavedWork
 * walk that list, and dropBindings deletes its entries on rebinding and in the destructor. store
 * flushes typed input and checks refusals before it writes, then picks its message from the
 * ApplyResult.
 */
#include "core/kit/screen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QVBoxLayout>

#include "core/data/dberror.h"
#include "core/kit/dbgrid.h"
#include "core/kit/listchooser.h"
#include "core/base/prompts.h"
#include "core/data/u_dm.h"

namespace zub {

Screen::Screen(QWidget *parent) : QWidget(parent) {}

Screen::~Screen() { dropBindings(); }

// When the form already has a label named "lb_titulo_" + panel, only its text changes. Otherwise a
// page without a layout gets a vertical one with a bold 16-point title over a stretch. A page that
// has a layout but no such label gets no visible title.
void Screen::setPanel(const QString &panelName, const QString &title)
{
    setObjectName(panelName);
    m_title = title;
    setWindowTitle(title);
    const QString labelName = QStringLiteral("lb_titulo_") + panelName;
    if (auto *label = findChild<QLabel *>(labelName)) {
        label->setText(title);
        return;
    }
    // A widget holds at most one layout, so an existing one is left as it is and no title label is
    // added.
    if (layout())
        return;
    auto *lay = new QVBoxLayout(this);
    auto *label = new QLabel(title, this);
    label->setObjectName(labelName);
    QFont f = label->font();
    f.setPointSize(16);
    f.setBold(true);
    label->setFont(f);
    lay->addWidget(label);
    // The stretch takes the spare height, so the title stays at the top.
    lay->addStretch();
}

void Screen::open(bool inFront)
{
    guard([&] {
        // The set-up reads the screen's lists anew. Work not stored is never
        // given up on the way: a screen that holds some comes back from
        // another one as it was left, and its own command, chosen while it is
        // in front, asks first.
        if (isBound() && holdsUnsavedWork()) {
            // Away from the front the screen returns at once, so neither ensureBound nor activate
            // runs and the page shows as it was left. In front, only an explicit mrYes discards;
            // any other answer keeps the work.
            if (!inFront ||
                prompts().confirmLoss(QStringLiteral("A tela \"%1\" tem dados digitados ou alterados que não foram "
                                                     "gravados.\nDeseja descartá-los e abrir a tela de novo ?")
                                          .arg(m_title)) != mrYes)
                return;
            giveUpUnsavedWork();
        }
        ensureBound();
        activate();
    });
}

void Screen::ensureBound()
{
    // With no data module, or the one already bound, nothing happens, so repeated opens bind once
    // per data module. Old binders are deleted before bindControls so none keeps acting on the
    // previous module's datasets.
    if (!dm || m_boundTo == dm)
        return;
    dropBindings();
    m_boundTo = dm;
    bindControls();
}

bool Screen::isBound() const { return dm && m_boundTo == dm; }


void Screen::dropBindings()
{
    // A QPointer whose object was already deleted yields nullptr, and deleting nullptr does
    // nothing.
    for (const QPointer<QObject> &b : std::as_const(m_bindings))
        delete b.data();
    m_bindings.clear();
}

QStringList Screen::refusedInputs() const
{
    QStringList out;
    for (const QPointer<QObject> &b : m_bindings)
        if (const auto *fb = qobject_cast<const FieldBinder *>(b.data()); fb && fb->isRefused())
            out << fb->refusal();
    return out;
}

// The cheap flag and refusal checks come first, and the method returns at the first sign of work.
// For each active dataset, flushControls writes text still sitting in its controls before
// hasPendingChanges is asked, so typed but unwritten text also counts. Inactive datasets are
// skipped.
bool Screen::holdsUnsavedWork()
{
    if (!isBound())
        return false;
    if (m_typedSinceStored || !refusedInputs().isEmpty())
        return true;
    for (ClientDataSet *ds : editedDataSets()) {
        if (!ds->isActive())
            continue;
        ds->flushControls();
        if (ds->hasPendingChanges() || !ds->refusedInputs().isEmpty())
            return true;
    }
    return false;
}

void Screen::giveUpUnsavedWork()
{
    // Only active datasets are cancelled. Grids and field binders then drop their refused texts,
    // and the typing flag is cleared so holdsUnsavedWork reports false afterwards.
    for (ClientDataSet *ds : editedDataSets())
        if (ds->isActive())
            ds->cancelUpdates();
    for (DbGrid *grid : findChildren<DbGrid *>())
        grid->giveUpRefusedCells();
    for (const QPointer<QObject> &b : std::as_const(m_bindings))
        if (auto *fb = qobject_cast<FieldBinder *>(b.data()))
            fb->giveUp();
    m_typedSinceStored = false;
}

QList<ClientDataSet *> Screen::editedDataSets() const
{
    // A set, because several binders and grids can edit one dataset. Binders or grids without a
    // dataset add nullptr, which is removed. The order of values() is unspecified.
    QSet<ClientDataSet *> edited;
    for (const QPointer<QObject> &b : m_bindings)
        if (const auto *fb = qobject_cast<const FieldBinder *>(b.data()))
            edited.insert(fb->dataSet());
    for (const DbGrid *grid : findChildren<DbGrid *>())
        edited.insert(grid->dataSet());
    edited.remove(nullptr);
    return edited.values();
}

void Screen::watchTyping(const QList<QWidget *> &inputs)
{
    for (QWidget *w : inputs) {
        auto *edit = qobject_cast<QLineEdit *>(w);
        // An editable box is watched through its line edit. A non-editable box gives nullptr, so
        // it and any widget that is not a line edit get no connection.
        if (auto *box = qobject_cast<QComboBox *>(w))
            edit = box->lineEdit();
        // textEdited: the user's typing only, never a text the screen sets.
        if (edit)
            connect(edit, &QLineEdit::textEdited, this, [this] { m_typedSinceStored = true; });
    }
}

void Screen::askBeforeLeavingRow(ClientDataSet *ds, const QString &question)
{
    // The question is captured by value. Only mrYes maps to Discard; every other result, including
    // a closed dialog, maps to Stay.
    ds->setLeaveCheck([question] {
        return prompts().confirmLoss(question) == mrYes ? ClientDataSet::LeaveAnswer::Discard
                                                        : ClientDataSet::LeaveAnswer::Stay;
    });
}

bool Screen::inputsAccepted(const QList<QWidget *> &unbound)
{
    QStringList refused = refusedInputs();
    // A non-empty text from refusalOf counts as a refusal. The error lists the binders' refusals
    // first, then these, one per line.
    for (const QWidget *w : unbound)
        if (const QString r = refusalOf(w); !r.isEmpty())
            refused << r;
    if (refused.isEmpty())
        return true;
    prompts().error(QStringLiteral("Nada foi gravado. Corrija o que está marcado:\n") + refused.join(u'\n'));
    return false;
}

FieldBinder *Screen::bind(QLineEdit *edit, DataSource *ds, const QString &field)
{
    // Each bind wrapper records the binder through own(), so dropBindings deletes it on the next
    // rebinding or with the screen.
    return own(bindLineEdit(edit, ds, field));
}
FieldBinder *Screen::bind(QPlainTextEdit *edit, DataSource *ds, const QString &field)
{
    return own(bindPlainText(edit, ds, field));
}
FieldBinder *Screen::bind(QLabel *label, DataSource *ds, const QString &field)
{
    return own(bindLabel(label, ds, field));
}
FieldBinder *Screen::bind(QDateEdit *edit, DataSource *ds, const QString &field)
{
    return own(bindDateEdit(edit, ds, field));
}
FieldBinder *Screen::bind(QCheckBox *box, DataSource *ds, const QString &field, const QString &checkedValue,
                          const QString &uncheckedValue)
{
    return own(bindCheckBox(box, ds, field, checkedValue, uncheckedValue));
}
FieldBinder *Screen::bindFixed(QComboBox *box, DataSource *ds, const QString &field, const QStringList &items)
{
    return own(bindFixedCombo(box, ds, field, items));
}
void Screen::bindLookup(QComboBox *box, DataSource *ds, const QString &field, ClientDataSet *list,
                        const QString &keyField, const QString &listField)
{
    // The lookup binder's pointer is not returned, but it is still recorded for dropping.
    own(bindLookupCombo(box, ds, field, list, keyField, listField));
}

ListChooser *Screen::bindChooser(QComboBox *box, ClientDataSet *list, const QString &keyField,
                                 const QString &listField)
{
    return own(new ListChooser(box, list, keyField, listField));
}

// A plain child object recorded with the bindings. Connections that use it as their context end
// when dropBindings deletes it.
QObject *Screen::bindingScope() { return own(new QObject(this)); }

bool Screen::store(ClientDataSet *ds, StoreMode mode, const QString &doneMessage, const QString &failMessage,
                   const ClientDataSet::StoreGuard &guard)
{
    // What is typed but not yet written goes in first; a refused value stops the store.
    if (!typedInputAccepted(ds))
        return false;
    // A stopped store returns false with no message; the guard has already said why.
    const ApplyResult r = ds->store(mode, true, guard);
    if (r.stopped)
        return false;
    if (r.nothingPending) {
        // Nothing was stored, so nothing may be said to be.
        prompts().message(kNothingToStore);
        return false;
    }
    // A store whose outcome is not known has said so; its failure message would
    // tell the user to store again what may be stored.
    const QString text = r.ok() ? doneMessage : r.uncertain ? QString() : failMessage;
    if (!text.isEmpty())
        prompts().message(text);
    return r.ok();
}

bool Screen::typedInputAccepted(ClientDataSet *ds)
{
    // Flushing first lets inputsAccepted see refusals of values that were just written from the
    // controls.
    ds->flushControls();
    return inputsAccepted();
}


} // namespace zub
