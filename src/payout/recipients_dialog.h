#pragma once
// The recipients dialogs of the mail runs (invoice requests, payout
// statements): one check box per row of the run's list, in the program's font
// and in columns that fit the screen, all ticked when the dialog shows, "Marca todos" and "Desmarca todos", and "Enviar", which says
// who will receive and closes. The run then sends to exactly the ticked rows;
// a dialog closed by its window button sends to every row it listed. The
// dialog keeps no selection: each showing lists the rows it is given.
#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QScrollArea;

namespace zub {

class RecipientsDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Shows one ticked box per caption, modally, and returns the rows (places
    // in captions) to send to.
    QList<int> choose(const QStringList &captions);
    // The boxes of the current showing, in the order of their rows.
    QList<QCheckBox *> boxes() const { return m_boxes; }

public slots:
    void bt_chbox_trueClick();
    void bt_chbox_falseClick();
    // The click of every box: nothing more than the tick.
    void ChBox() {}

protected:
    // What tells the two dialogs apart.
    struct Parts {
        QScrollArea *scrollBox = nullptr;
        QPushButton *markAll = nullptr;
        QPushButton *unmarkAll = nullptr;
        QPushButton *send = nullptr;
        QString sendingText; // said before the ticked captions when "Enviar" is clicked
    };
    void setParts(const Parts &parts);

private:
    void send();
    void clearBoxes();

    Parts m_parts;
    QList<QCheckBox *> m_boxes;
    QList<int> m_chosen;
};

} // namespace zub
