#pragma once
// DatePicker: a date typed as dd/mm/yyyy or chosen in a calendar that drops
// down from the button at its right. What is typed is read when the picker is
// left (or Enter is pressed): a whole date becomes the picker's date; any other
// text is refused, never replaced by a nearby date or by the previous one: it
// stays as typed, marked, with "Valor inválido em <caption>: <text>" (the
// caption is the text of the label whose buddy the picker is), and date() keeps
// the last date accepted. A screen refuses to store while one is marked.
#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace zub {

class DatePicker : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true)
public:
    explicit DatePicker(QWidget *parent = nullptr);

    // The last date accepted (null before the first).
    QDate date() const { return m_date; }
    // Shows the date and clears a refusal; dateChanged when it differs.
    void setDate(const QDate &date);

    // Reads the text: true when it holds a whole date (now the picker's date).
    // A refused text is marked and kept; announce shows its message once.
    bool check(bool announce);

    static QString format() { return QStringLiteral("dd/MM/yyyy"); }

    // A picker of a date that may be missing: an empty text is accepted as no
    // date (a null date) instead of being refused.
    void setAcceptsEmpty(bool accepts) { m_acceptsEmpty = accepts; }

signals:
    // A new date was accepted (typed and left, chosen in the calendar, or set).
    void dateChanged(const QDate &date);

private:
    void dropCalendar();

    QDate m_date;
    bool m_acceptsEmpty = false;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace zub
