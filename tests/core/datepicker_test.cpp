// The date picker: a whole date, typed either way or chosen in the calendar, is
// taken; any other text stays as typed, marked and named by the picker's label,
// and the picker keeps its last date.
#include <gtest/gtest.h>

#include <QAction>
#include <QCalendarWidget>
#include <QLabel>
#include <QSignalSpy>

#include "core/kit/binders.h"
#include "core/kit/datepicker.h"
#include "core/data/fieldinput.h"
#include "support/scripted.h"

using namespace zub;

namespace {

TEST(DatePickerTest, TakesWholeDatesAndKeepsWhatItRefuses)
{
    zubtest::ScriptedPrompts prompts;
    QWidget form;
    QLabel label(QStringLiteral("&Data do serviço:"), &form);
    DatePicker picker(&form);
    label.setBuddy(&picker);
    picker.setDate(QDate(2020, 11, 17));
    QSignalSpy changed(&picker, &DatePicker::dateChanged);

    const struct {
        QString typed;
        QDate date; // null: refused
        QString shown;
    } cases[] = {
        {"5/1/2021", QDate(2021, 1, 5), "05/01/2021"},
        {"31/02/1982", {}, {}},
        {"2021-02-28", QDate(2021, 2, 28), "28/02/2021"},
        {"2020-01-01xyz", {}, {}},
        {"", {}, {}},
        {"12,50", {}, {}},
        {" 28/02/2021 ", QDate(2021, 2, 28), "28/02/2021"}, // the same date: no change told
    };
    QDate last = picker.date();
    int changes = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        prompts.clear();
        picker.setText(c.typed);
        emit picker.editingFinished();
        if (c.date.isValid()) {
            changes += c.date != last;
            last = c.date;
            EXPECT_TRUE(prompts.shown.isEmpty());
            EXPECT_EQ(picker.text(), c.shown);
            EXPECT_FALSE(isMarkedRefused(&picker));
        } else {
            const QString message = invalidValueMessage("Data do serviço", c.typed);
            EXPECT_EQ(prompts.errors, QStringList{message});
            EXPECT_EQ(picker.text(), c.typed);
            EXPECT_EQ(refusalOf(&picker), message);
            // Left again unchanged: marked still, said once.
            emit picker.editingFinished();
            EXPECT_EQ(prompts.errors.size(), 1);
            EXPECT_FALSE(picker.check(false));
        }
        EXPECT_EQ(picker.date(), last);
        EXPECT_EQ(changed.size(), changes);
    }

    // Chosen in the calendar: taken, and a refused text is gone.
    picker.setText("ontem");
    EXPECT_FALSE(picker.check(false));
    auto *drop = picker.findChild<QAction *>("abre_calendario");
    ASSERT_NE(drop, nullptr);
    drop->trigger();
    auto *calendar = picker.findChild<QCalendarWidget *>("calendario");
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), last);
    emit calendar->clicked(QDate(2021, 4, 2));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(picker.date(), QDate(2021, 4, 2));
    EXPECT_EQ(picker.text(), "02/04/2021");
    EXPECT_FALSE(isMarkedRefused(&picker));
    EXPECT_EQ(changed.size(), changes + 1);
}

} // namespace
