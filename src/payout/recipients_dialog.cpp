#include "payout/recipients_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>

#include "core/base/prompts.h"

namespace zub {

namespace {
// The first column holds this many boxes; the columns share longer lists.
constexpr int kBoxesPerColumn = 36;
constexpr int kColumns = 3;
} // namespace

void RecipientsDialog::setParts(const Parts &parts)
{
    m_parts = parts;
    connect(parts.markAll, &QPushButton::clicked, this, &RecipientsDialog::bt_chbox_trueClick);
    connect(parts.unmarkAll, &QPushButton::clicked, this, &RecipientsDialog::bt_chbox_falseClick);
    connect(parts.send, &QPushButton::clicked, this, &RecipientsDialog::send);
}

QList<int> RecipientsDialog::choose(const QStringList &captions)
{
    clearBoxes();
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(24);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    const int perColumn = qMax(kBoxesPerColumn, int((captions.size() + kColumns - 1) / kColumns));
    QFont font = this->font();
    font.setPointSize(m_parts.fontSize);
    for (int k = 0; k < captions.size(); ++k) {
        auto *box = new QCheckBox(captions[k], page);
        box->setObjectName(QStringLiteral("chb_%1").arg(k));
        box->setFont(font);
        box->setFixedHeight(m_parts.boxHeight);
        box->setChecked(true);
        connect(box, &QCheckBox::clicked, this, &RecipientsDialog::ChBox);
        grid->addWidget(box, k % perColumn, k / perColumn);
        m_boxes << box;
    }
    m_parts.scrollBox->setWidget(page);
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
