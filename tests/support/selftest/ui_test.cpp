// Choosing an entry of a box by typing, as a user does.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QVBoxLayout>
#include <QWidget>

#include "support/ui.h"

namespace {

namespace ui = zubtest::ui;

class ChooseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        box = new QComboBox;
        box->setObjectName("box");
        box->addItems({"ANA BEATRIZ", "ANA PAULA", "ANTONIO", "BRUNO", "ÉRICA"});
        box->setCurrentIndex(-1);
        layout->addWidget(box);
        QObject::connect(box, &QComboBox::activated, [this](int i) { activated << box->itemText(i); });
        ui::showActive(&window);
    }

    QWidget window;
    QComboBox *box = nullptr;
    QStringList activated;
};

TEST_F(ChooseTest, TypesLettersUntilTheEntryIsShown)
{
    struct Case { const char *entry; QStringList passedThrough; };
    const Case cases[] = {
        {"ANTONIO", {"ANA BEATRIZ", "ANTONIO"}},
        // Right after the last letters: a new search, not "ANTB".
        {"BRUNO", {"BRUNO"}},
        {"ÉRICA", {"ÉRICA"}},
        {"ANTONIO", {"ANA BEATRIZ", "ANTONIO"}},
        {"ANTONIO", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        activated.clear();
        ui::choose(box, QString::fromUtf8(c.entry));
        EXPECT_EQ(box->currentText(), QString::fromUtf8(c.entry));
        EXPECT_EQ(activated, c.passedThrough) << "each entry passed through is chosen, as by the keyboard";
        EXPECT_TRUE(box->hasFocus());
    }
}

TEST_F(ChooseTest, FailsOnAMissingEntryOrOneTheLettersCannotReach)
{
    EXPECT_NONFATAL_FAILURE(ui::choose(box, "CARLOS"), "has no entry CARLOS");
    // Past "ANA" the next letter is a space, which opens the list instead.
    EXPECT_NONFATAL_FAILURE(ui::choose(box, "ANA PAULA"), "chose ANA BEATRIZ");
}

} // namespace
