#include "core/kit/datepicker.h"

#include <QAction>
#include <QCalendarWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "core/kit/binders.h"
#include "core/base/clock.h"
#include "core/data/dataset.h"
#include "core/data/fieldinput.h"

namespace zub {

namespace {
// The arrow the style draws on a drop-down box.
QIcon dropArrow(const QWidget *w)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QStyleOption opt;
    opt.initFrom(w);
    opt.rect = pm.rect();
    w->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &p, w);
    return QIcon(pm);
}
} // namespace

DatePicker::DatePicker(QWidget *parent) : QLineEdit(parent)
{
    QAction *drop = addAction(dropArrow(this), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("abre_calendario"));
    drop->setToolTip(QStringLiteral("Calendário"));
    connect(drop, &QAction::triggered, this, &DatePicker::dropCalendar);
    connect(this, &QLineEdit::editingFinished, this, [this] { check(true); });
    // Wide enough for a date and the button, and no wider nor narrower.
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 48);
}

void DatePicker::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(format()) : QString());
    markRefused(this, QString());
    if (date == m_date)
        return;
    m_date = date;
    emit dateChanged(m_date);
}

bool DatePicker::check(bool announce)
{
    FieldDef f;
    f.name = objectName();
    f.type = FieldType::Date;
    const QString typed = text();
    // A picker always holds a date unless it may be empty: an empty text is
    // refused too. The caption a refusal names the picker by is looked for
    // (through every label of the window) only when there is one to say.
    const auto checked = [&](const QString &caption) {
        TypedInput in = checkTyped(f, typed, caption);
        if (in.ok && in.value.isNull() && !m_acceptsEmpty)
            in = {false, QVariant(), invalidValueMessage(caption, typed)};
        return in;
    };
    TypedInput in = checked(QString());
    if (!in.ok)
        in = checked(controlCaption(this, objectName()));
    if (!markInput(this, in, announce))
        return false;
    const QDate d = in.value.toDate();
    // Shown the way the picker writes dates ("2020-11-05" becomes 05/11/2020).
    if (typed != d.toString(format()))
        setText(d.toString(format()));
    if (d != m_date) {
        m_date = d;
        emit dateChanged(m_date);
    }
    return true;
}

void DatePicker::dropCalendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("calendario"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &d) {
            m_calendar->hide();
            setDate(d);
            setFocus(Qt::PopupFocusReason);
        });
    }
    m_calendar->setSelectedDate(m_date.isValid() ? m_date : clock().today());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(rect().bottomLeft()));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

} // namespace zub
