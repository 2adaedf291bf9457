/*
 * Keeps a combo box and a list dataset's cursor on the same entry. The chosen text in m_chosen is
 * the only state that counts: fill rebuilds the box from the list's rows, rowOf finds the chosen
 * text among them, and sync moves both the cursor and the box onto that row or drops the choice
 * when the row is gone. A reset of the list refills the box, and a user pick sets m_chosen, syncs,
 * then emits chosen. m_filling marks changes the chooser makes itself, so picked ignores them.
 */
#include "production/list_chooser.h"

#include <QComboBox>

#include "core/dataset.h"

namespace zub {

ListChooser::ListChooser(QComboBox *box, ClientDataSet *list, const QString &field)
    : QObject(box), m_box(box), m_list(list), m_field(field)
{
    // A long entry must not widen the screen.
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setMinimumContentsLength(12);
    connect(list, &ClientDataSet::rowsReset, this, [this] { fill(); });
    connect(box, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { picked(i); });
    fill();
}

int ListChooser::rowOf(const QString &text) const
{
    // An empty text or a closed list matches no row, so the box shows nothing.
    if (text.isEmpty() || !m_list->isActive())
        return -1;
    // A linear scan; with duplicate texts the first row wins.
    for (int r = 0; r < m_list->recordCount(); ++r)
        if (m_list->textAt(r, m_field) == text)
            return r;
    return -1;
}

void ListChooser::fill()
{
    // A rowsReset raised while the box is being refilled must not start a second, nested fill.
    if (m_filling)
        return;
    m_filling = true;
    m_box->clear();
    if (m_list->isActive())
        for (int r = 0; r < m_list->recordCount(); ++r)
            m_box->addItem(m_list->textAt(r, m_field));
    // A chosen entry the new rows lack leaves the box blank but keeps m_chosen; only sync clears
    // it.
    m_box->setCurrentIndex(rowOf(m_chosen));
    m_filling = false;
}

bool ListChooser::sync()
{
    // With no choice the cursor is left wherever it stands.
    if (m_chosen.isEmpty())
        return true;
    const int r = rowOf(m_chosen);
    if (r < 0) {
        clear();
        return false;
    }
    // The cursor moves only when it is elsewhere, so an already placed cursor is not disturbed.
    if (m_list->recNo() != r)
        m_list->moveTo(r);
    if (m_box->currentIndex() != r) {
        m_filling = true;
        m_box->setCurrentIndex(r);
        m_filling = false;
    }
    return true;
}

bool ListChooser::resync()
{
    fill();
    return sync();
}

bool ListChooser::choose(const QString &text)
{
    const int r = rowOf(text);
    if (r < 0)
        return false;
    m_chosen = text;
    return sync();
}

void ListChooser::clear()
{
    m_chosen.clear();
    m_filling = true;
    m_box->setCurrentIndex(-1);
    m_filling = false;
}

void ListChooser::picked(int index)
{
    // A negative index means no entry.
    if (m_filling || index < 0)
        return;
    m_chosen = m_box->itemText(index);
    // The cursor is placed before the signal, so listeners read the picked row.
    sync();
    emit chosen();
}

} // namespace zub
