#include "payout/recipients_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>

#include "core/base/prompts.h"
#include "core/kit/attempt.h"

namespace zub {

namespace {
// The boxes fill up to this many columns, each as tall as the screen lets the
// list be; a longer list shares them out and scrolls.
constexpr int kColumns = 3;
// What the dialog takes besides its list, pixels: the title bar, the label,
// the buttons, the margins and the scroll box's frame.
constexpr int kAroundTheList = 170;
} // namespace

void RecipientsDialog::setParts(const Parts &parts)
{
    m_parts = parts;
    onClick(parts.markAll, this, &RecipientsDialog::bt_chbox_trueClick);
    onClick(parts.unmarkAll, this, &RecipientsDialog::bt_chbox_falseClick);
    onClick(parts.send, this, &RecipientsDialog::send);
    // Enter sends, as the button the eye ends on says.
    parts.send->setDefault(true);
}

QList<int> RecipientsDialog::choose(const QStringList &captions)
{
    clearBoxes();
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(24);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    for (int k = 0; k < captions.size(); ++k) {
        auto *box = new QCheckBox(captions[k], page);
        box->setObjectName(QStringLiteral("chb_%1").arg(k));
        box->setChecked(true);
        onClick(box, this, &RecipientsDialog::ChBox);
        m_boxes << box;
    }
    // The program's own font size; a column as tall as the screen has room for.
    const QRect screen = (parentWidget() ? parentWidget()->screen() : this->screen())->availableGeometry();
    const int rowHeight = m_boxes.isEmpty() ? 1 : m_boxes.first()->sizeHint().height();
    const int rowsThatFit = qMax(1, (screen.height() - kAroundTheList) / rowHeight);
    const int perColumn = qMax(rowsThatFit, int((captions.size() + kColumns - 1) / kColumns));
    for (int k = 0; k < m_boxes.size(); ++k)
        grid->addWidget(m_boxes[k], k % perColumn, k / perColumn);
    m_parts.scrollBox->setWidget(page);
    // The list shown whole where the screen has room for it, scrolling where not.
    const QSize list = page->sizeHint();
    const int frame = 2 * m_parts.scrollBox->frameWidth();
    m_parts.scrollBox->setMinimumSize(
        qMin(list.width() + frame + m_parts.scrollBox->verticalScrollBar()->sizeHint().width(), screen.width() - 40),
        qMin(list.height() + frame, screen.height() - kAroundTheList));
    adjustSize();
    resize(qMin(width(), screen.width()), qMin(height(), screen.height()));
    move(screen.center() - rect().center());
    // Closed by its window button: every row listed.
    m_chosen.clear();
    for (int k = 0; k < captions.size(); ++k)
        m_chosen << k;
    exec();
    const QList<int> chosen = m_chosen;
    clearBoxes();
    return chosen;
}

void RecipientsDialog::bt_chbox_trueClick()
{
    for (QCheckBox *b : std::as_const(m_boxes))
        b->setChecked(true);
}

void RecipientsDialog::bt_chbox_falseClick()
{
    for (QCheckBox *b : std::as_const(m_boxes))
        b->setChecked(false);
}

void RecipientsDialog::send()
{
    m_chosen.clear();
    QString names;
    for (int k = 0; k < m_boxes.size(); ++k) {
        if (!m_boxes[k]->isChecked())
            continue;
        m_chosen << k;
        names += m_boxes[k]->text() + u'\n';
    }
    prompts().message(m_parts.sendingText + u'\n' + names);
    accept();
}

void RecipientsDialog::clearBoxes()
{
    m_boxes.clear();
    if (QWidget *old = m_parts.scrollBox ? m_parts.scrollBox->takeWidget() : nullptr)
        old->deleteLater();
}

} // namespace zub
