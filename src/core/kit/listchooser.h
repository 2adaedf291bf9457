#pragma once
// ListChooser: a box that chooses a row of a list dataset (a lookup box with no
// field of its own). It lists one field of the list's rows and shows nothing
// until an entry is chosen; choosing an entry moves the list's cursor to that
// row. The box is as wide as its layout allows, and its drop-down list as wide
// as its longest entry.
//
// The choice is held by the row's key and text, so the box and the list's
// cursor stay together:
//  - when the list is read again (reopened, refreshed, filtered) the box keeps
//    the entry wherever the new rows still hold it and the cursor goes back to
//    it; a choice the new rows lack is dropped and the box shows nothing;
//  - while the list is closed the choice is kept for when it opens again;
//  - other code may move the list's cursor meanwhile (another screen, a loop):
//    the box keeps the user's choice, and whoever reads the list's current row
//    for the choice calls sync() first.
#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>


namespace zub {

class ClientDataSet;

class ListChooser : public QObject {
    Q_OBJECT
public:
    // Lists listField of the list's rows; keyField identifies the chosen row
    // (it may be the same field). The chooser belongs to the box.
    ListChooser(QComboBox *box, ClientDataSet *list, const QString &keyField, const QString &listField);

    QComboBox *box() const { return m_box; }
    ClientDataSet *list() const { return m_list; }
    QString listField() const { return m_listField; }
    bool hasChoice() const { return m_chosen; }
    // The text of the entry chosen; empty when none.
    QString text() const { return m_text; }
    QVariant key() const { return m_key; }

    // Puts the list's cursor on the chosen entry. True when it stands there;
    // false with no choice or a closed list, and false with the choice dropped
    // when the open list no longer holds it.
    bool sync();
    // Chooses a row of the open list as if the user had picked it (no signal).
    // False when the list is closed or has no such row.
    bool choose(int row);
    // Forgets the choice: the box shows nothing (the list's cursor stays).
    void clear() { drop(); }
    // Lets the user forget the choice with Delete or Backspace (a box that
    // narrows a search, where nothing chosen means any).
    void setClearable(bool on) { m_clearable = on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The user chose an entry (the cursor already stands on it).
    void chosen();

private:
    void fill();
    // Makes the drop-down list as wide as its longest entry; the list is
    // measured only when the user is about to open it.
    void fitListWidth();
    int rowOfChoice() const;
    void picked(int index);
    void setBoxIndex(int index);
    void drop();

    QPointer<QComboBox> m_box;
    QPointer<ClientDataSet> m_list;
    QString m_keyField, m_listField;
    bool m_chosen = false;
    QVariant m_key;
    QString m_text;
    bool m_filling = false;
    // The list was opened: the cursor move that ends the open is followed by a
    // move back to the choice.
    bool m_opened = false;
    bool m_reread = false;
    bool m_clearable = false;
    bool m_widthStale = true;
};

// Keys of a lookup match as numbers when both read as numbers (a bank number 1
// stored in a number column finds the bank written '001'), else as texts.
bool sameKey(const QVariant &a, const QVariant &b);

} // namespace zub
