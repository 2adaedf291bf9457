#pragma once
// ListChooser: a lookup box that chooses a row of a list dataset. It lists one
// field of the list's rows and shows nothing until an entry is picked; picking
// an entry moves the list's cursor to that row. When the list is read again
// the box keeps the entry it showed wherever the new rows still hold it, so the
// name on screen and the row the screen reads never part.
#include <QObject>
#include <QString>

class QComboBox;

namespace zub {

class ClientDataSet;

class ListChooser : public QObject {
    Q_OBJECT
public:
    // The chooser belongs to the box.
    ListChooser(QComboBox *box, ClientDataSet *list, const QString &field);

    QComboBox *box() const { return m_box; }
    ClientDataSet *list() const { return m_list; }
    // The entry chosen; empty when none.
    QString text() const { return m_chosen; }
    bool hasChoice() const { return !m_chosen.isEmpty(); }

    // Puts the list's cursor on the chosen entry. False, with the choice
    // cleared, when the list no longer holds it.
    bool sync();
    // Fills the box from the list again, then sync().
    bool resync();
    // Chooses the entry with this text and moves the cursor there; false (and
    // nothing changes) when the list does not hold it.
    bool choose(const QString &text);
    void clear();

signals:
    // The user picked an entry (the cursor already stands on it).
    void chosen();

private:
    void fill();
    int rowOf(const QString &text) const;
    void picked(int index);

    QComboBox *m_box;
    ClientDataSet *m_list;
    QString m_field;
    QString m_chosen;
    bool m_filling = false;
};

} // namespace zub
