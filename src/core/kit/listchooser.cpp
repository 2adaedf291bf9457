#include "core/kit/listchooser.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "core/data/dataset.h"

namespace zub {

namespace {
// Room beside an entry's text in the drop-down list: the item's own margins
// and the list's frame.
constexpr int kListMargin = 24;

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

bool sameKey(const QVariant &a, const QVariant &b)
{
    // Two numbers compare as numbers without a detour through their texts: a
    // list of a thousand keys is searched at every sync.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    bool okA = false, okB = false;
    const double x = a.toString().trimmed().toDouble(&okA);
    const double y = b.toString().trimmed().toDouble(&okB);
    if (okA && okB)
        return x == y;
    return a.toString() == b.toString();
}

ListChooser::ListChooser(QComboBox *box, ClientDataSet *list, const QString &keyField, const QString &listField)
    : QObject(box), m_box(box), m_list(list), m_keyField(keyField), m_listField(listField)
{
    // A long entry must not widen the screen: the box takes the width its
    // layout can give, and its drop-down list is as wide as its longest entry.
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setMinimumContentsLength(12);
    QSizePolicy policy = m_box->sizePolicy(); // the rest of it (a place kept while hidden) stays
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    m_box->setSizePolicy(policy);
    connect(list, &ClientDataSet::afterOpen, this, [this] { m_opened = true; });
    connect(list, &ClientDataSet::rowsReset, this, [this] { fill(); });
    connect(list, &ClientDataSet::afterScroll, this, [this] {
        if (m_reread) {
            m_reread = false;
            sync();
        }
    });
    connect(box, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { picked(i); });
    box->installEventFilter(this);
    fill();
}

bool ListChooser::eventFilter(QObject *watched, QEvent *event)
{
    // The drop-down list opens on a click or a key: it is measured first.
    if (m_widthStale && watched == m_box &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        fitListWidth();
    if (m_clearable && watched == m_box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            drop();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

int ListChooser::rowOfChoice() const
{
    if (!m_chosen || !m_list || !m_list->isActive())
        return -1;
    // The row with the same key and text; else one with the same key (a name
    // changed meanwhile).
    int byKey = -1;
    const int key = m_list->fieldIndex(m_keyField);
    const int text = m_list->fieldIndex(m_listField);
    for (int r = 0; r < m_list->recordCount(); ++r) {
        if (!sameKey(m_list->valueAt(r, key), m_key))
            continue;
        if (m_list->textAt(r, text) == m_text)
            return r;
        if (byKey < 0)
            byKey = r;
    }
    return byKey;
}

void ListChooser::setBoxIndex(int index)
{
    if (!m_box || m_box->currentIndex() == index)
        return;
    m_filling = true;
    m_box->setCurrentIndex(index);
    m_filling = false;
}

void ListChooser::drop()
{
    m_chosen = false;
    m_key.clear();
    m_text.clear();
    setBoxIndex(-1);
}

void ListChooser::fill()
{
    if (m_filling || !m_box || !m_list)
        return;
    const bool opened = std::exchange(m_opened, false);
    const bool active = m_list->isActive();
    m_filling = true;
    m_box->clear();
    if (active) {
        QStringList texts;
        texts.reserve(m_list->recordCount());
        for (int r = 0; r < m_list->recordCount(); ++r)
            texts << m_list->textAt(r, m_listField);
        m_box->addItems(texts);
    }
    // The drop-down list's width is measured when it is next shown: measuring
    // a thousand names costs more than filling the box.
    m_widthStale = true;
    // Adding items shows the first one: the box shows the choice or nothing.
    const int r = active ? rowOfChoice() : -1;
    m_box->setCurrentIndex(r);
    m_filling = false;
    if (!m_chosen || !active)
        return;
    if (r < 0) {
        drop();
        return;
    }
    m_text = m_list->textAt(r, m_listField);
    // An open ends by putting the cursor on the first row: the cursor goes
    // back to the choice right after that move.
    if (opened)
        m_reread = true;
}

void ListChooser::fitListWidth()
{
    if (!m_widthStale || !m_box)
        return;
    m_widthStale = false;
    QAbstractItemView *view = m_box->view();
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (int i = 0; i < m_box->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_box->itemText(i)));
    // The box sizes its drop-down list at least as wide as the list's minimum
    // and keeps it on the screen.
    view->setMinimumWidth(widest + kListMargin + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

bool ListChooser::sync()
{
    if (!m_chosen || !m_list || !m_list->isActive())
        return false;
    const int r = rowOfChoice();
    if (r < 0) {
        drop();
        return false;
    }
    if (m_list->recNo() != r)
        m_list->moveTo(r);
    setBoxIndex(r);
    return true;
}

bool ListChooser::choose(int row)
{
    if (!m_list || !m_list->isActive() || row < 0 || row >= m_list->recordCount())
        return false;
    m_chosen = true;
    m_key = m_list->valueAt(row, m_keyField);
    m_text = m_list->textAt(row, m_listField);
    return sync();
}

void ListChooser::picked(int index)
{
    if (m_filling || index < 0 || !m_list || !m_list->isActive() || index >= m_list->recordCount())
        return;
    m_chosen = true;
    m_key = m_list->valueAt(index, m_keyField);
    m_text = m_list->textAt(index, m_listField);
    sync();
    emit chosen();
}

} // namespace zub
