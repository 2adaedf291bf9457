#pragma once
// The paste table of a screen: every hostile text pasted into every field the
// screen edits (its edits, and the editable cells of one row of its grid), each
// followed by a click on the screen's store button. A text is stored exactly
// (a number field stores the number it is), or refused with the message that
// names the field by its caption and kept where it was typed, for correction;
// never cut, and never followed by the success message.
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <functional>

#include "support/hostile.h"
#include "support/scripted.h"

class QAbstractButton;
class QLineEdit;

namespace zub {
class ClientDataSet;
class DbGrid;
struct FieldDef;
} // namespace zub

namespace zubtest {

struct PastedEdit {
    QLineEdit *edit;
    QString field;
    QString caption; // the label the screen shows beside the edit
    int maxChars = 0; // the edit's own limit where it is narrower than the field's
};

struct PasteTable {
    zub::ClientDataSet *ds = nullptr;
    QList<PastedEdit> edits;
    zub::DbGrid *grid = nullptr; // its editable cells on gridRow, when set
    int gridRow = -1;
    // Grid columns the table leaves out (a date cell opens a date editor, not a text).
    QStringList skipFields;
    QAbstractButton *store = nullptr;
    QString doneMessage; // empty: the store says nothing when it succeeds
    // The value the table holds for a field of the row under test.
    std::function<QVariant(const QString &field)> stored;
};

// What a field should make of a hostile text typed into a control named caption.
Outcome outcomeFor(const zub::FieldDef &f, const HostileText &h, const QString &caption, int maxChars = 0);

void runPasteTable(const PasteTable &t, ScriptedPrompts &prompts);

} // namespace zubtest
