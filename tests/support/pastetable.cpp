#include "support/pastetable.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "core/kit/binders.h"
#include "core/data/dataset.h"
#include "core/kit/dbgrid.h"
#include "core/kit/screen.h"
#include "support/ui.h"

namespace zubtest {

Outcome outcomeFor(const zub::FieldDef &f, const HostileText &h, const QString &caption, int maxChars)
{
    switch (f.type) {
    case zub::FieldType::Integer:
    case zub::FieldType::LargeInt:
        return numberOutcome(h, caption, true);
    case zub::FieldType::Float:
        return numberOutcome(h, caption, false);
    default:
        return textOutcome(h, caption, maxChars > 0 && (f.size == 0 || maxChars < f.size) ? maxChars : f.size);
    }
}

namespace {

// After the store button: the value is in the table exactly, or it was refused
// with its message first and the table still holds what it held.
void expectStoredOrRefused(const PasteTable &t, const ScriptedPrompts &p, const QString &field, const Outcome &o,
                           const QVariant &before)
{
    if (o.refusal.isEmpty()) {
        // A text that stores what is stored already leaves nothing to store,
        // and the store says so; a store that says nothing when it succeeds
        // shows nothing at all.
        const QString said = before == o.stored ? zub::kNothingToStore : t.doneMessage;
        EXPECT_EQ(p.shown, said.isEmpty() ? QStringList() : QStringList{"message: " + said});
        EXPECT_EQ(t.stored(field), o.stored);
        return;
    }
    ASSERT_FALSE(p.errors.isEmpty());
    EXPECT_EQ(p.errors.first(), o.refusal);
    EXPECT_FALSE(p.messages.contains(t.doneMessage)) << p.shown.join(u'|').toStdString();
    EXPECT_EQ(t.stored(field), before);
}

} // namespace

void runPasteTable(const PasteTable &t, ScriptedPrompts &prompts)
{
    for (const PastedEdit &e : t.edits) {
        const zub::FieldDef *f = t.ds->fieldDef(e.field);
        ASSERT_NE(f, nullptr) << e.field.toStdString();
        for (const HostileText &h : hostileTexts()) {
            SCOPED_TRACE(e.edit->objectName().toStdString() + ": " + h.what);
            const Outcome o = outcomeFor(*f, h, e.caption, e.maxChars);
            const QString shownBefore = e.edit->text();
            const QVariant before = t.stored(e.field);
            prompts.clear();
            ui::paste(e.edit, h.text);
            ui::click(t.store);
            expectStoredOrRefused(t, prompts, e.field, o, before);
            if (o.refusal.isEmpty())
                continue;
            EXPECT_EQ(e.edit->text(), h.text);
            EXPECT_TRUE(zub::isMarkedRefused(e.edit));
            // Corrected back to what is stored, the mark goes.
            ui::type(e.edit, shownBefore);
            ui::tab(e.edit);
            EXPECT_FALSE(zub::isMarkedRefused(e.edit));
        }
    }
    if (!t.grid)
        return;
    for (const zub::GridColumn &c : t.grid->columns()) {
        const QModelIndex cell = t.grid->model()->index(t.gridRow, t.grid->columnOfField(c.field));
        if (!(t.grid->model()->flags(cell) & Qt::ItemIsEditable) || t.skipFields.contains(c.field))
            continue;
        const zub::FieldDef *f = t.ds->fieldDef(c.field);
        const QString title = t.grid->model()->headerData(cell.column(), Qt::Horizontal).toString();
        for (const HostileText &h : hostileTexts()) {
            SCOPED_TRACE(t.grid->objectName().toStdString() + "/" + c.field.toStdString() + ": " + h.what);
            const Outcome o = outcomeFor(*f, h, title);
            const QVariant before = t.stored(c.field);
            prompts.clear();
            ui::pasteIntoCell(t.grid, t.gridRow, c.field, h.text);
            if (o.refusal.isEmpty()) {
                ui::click(t.store);
                expectStoredOrRefused(t, prompts, c.field, o, before);
                continue;
            }
            // Refused where it is typed: the cell's editor opens again with the
            // text as typed, and the row keeps what it held.
            EXPECT_EQ(prompts.errors, QStringList{o.refusal});
            auto *editor = qobject_cast<QLineEdit *>(ui::cellEditor(t.grid));
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), h.text);
            EXPECT_TRUE(zub::isMarkedRefused(editor));
            QTest::keyClick(editor, Qt::Key_Escape);
            EXPECT_FALSE(t.ds->hasChanges());
            EXPECT_EQ(t.stored(c.field), before);
        }
    }
}

} // namespace zubtest
