/*
 * Attaches small behaviours to standard controls: it upper-cases typing in a line edit, marks a
 * button through a dynamic property that takesQuickRepeats reads, and keeps hidden widgets' room
 * in their layout.
 */
#include "core/kit/widgethelpers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

namespace zub {

namespace {
const char *const kQuickRepeats = "zub_quickRepeats";
} // namespace

void forceUpperCase(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        // Returning when the text is already upper case skips setText. setText does not emit
        // textEdited, so the handler never loops.
        if (upper == text)
            return;
        // setText moves the cursor to the end, so the old position is restored.
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    });
}

void takeQuickRepeats(QAbstractButton *button) { button->setProperty(kQuickRepeats, true); }

bool takesQuickRepeats(const QObject *button) { return button->property(kQuickRepeats).toBool(); }

void keepPlaceWhenHidden(const QList<QWidget *> &widgets)
{
    for (QWidget *w : widgets) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
}

} // namespace zub
