/*
 * Builds the small widgets that the professionals and price-table screens lay out: a caption
 * stacked over a control, and edits, date edits, combo boxes and buttons created with an object
 * name.
 */
#include "registry/form_layout.h"

#include "core/widgethelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zub::form {

QWidget *captioned(const QString &caption, QWidget *control)
{
    // The container is created without a parent. The layout it is added to takes ownership of it.
    auto *box = new QWidget;
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    auto *label = new QLabel(caption, box);
    // With the control as buddy, the caption's mnemonic moves the focus into the control.
    label->setBuddy(control);
    lay->addWidget(label);
    lay->addWidget(control);
    return box;
}

// Forwards to the shared helper of the same name.
void forceUpperCase(QLineEdit *edit) { zub::forceUpperCase(edit); }

QLineEdit *namedEdit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QDateEdit *namedDateEdit(const QString &name)
{
    auto *d = new QDateEdit;
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QComboBox *namedCombo(const QString &name, bool editable)
{
    auto *c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(editable);
    return c;
}

QPushButton *namedButton(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

} // namespace zub::form
