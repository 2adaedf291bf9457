// Saving through the toolkit's own save dialog over a file that is there
// already: the program asks once, in its own words and with "Sim" and "Não",
// about the name it will write (the extension added to a name typed without
// it); "Não", which Enter gives, shows the dialog again on that name.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "core/base/prompts.h"

namespace {

// One window titled "Salvar como" and what is done on it: the save dialog or
// the question.
struct Step {
    bool question;
    std::function<void(QWidget *)> act;
};

// Acts on the windows one after another, each as soon as it shows (a window
// already acted on, still closing, is not taken for the next).
void answerInTurn(const std::vector<Step> &steps, size_t i = 0, int triesLeft = 200)
{
    if (i >= steps.size())
        return;
    QTimer::singleShot(25, [=] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->windowTitle() != "Salvar como" || w->property("zub_answered").toBool() ||
                (qobject_cast<QMessageBox *>(w) != nullptr) != steps[i].question)
                continue;
            w->setProperty("zub_answered", true);
            answerInTurn(steps, i + 1);
            steps[i].act(w);
            return;
        }
        if (triesLeft > 0)
            answerInTurn(steps, i, triesLeft - 1);
        else
            ADD_FAILURE() << "step " << i << " never shown";
    });
}

Step typeName(const QString &name)
{
    return {false, [name](QWidget *w) {
                auto *edit = w->findChild<QLineEdit *>("fileNameEdit");
                ASSERT_NE(edit, nullptr);
                edit->clear();
                QTest::keyClicks(edit, name);
                QTest::keyClick(edit, Qt::Key_Return);
            }};
}

TEST(SaveDialogTest, TheProgramAsksOnceBeforeReplacingTheFileItWillWrite)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("deposito.PDF");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("o relatório de ontem");
    }
    const QString question = "O arquivo \"deposito.PDF\" já existe.\nDeseja substituí-lo?";
    zub::QtPrompts qt;
    QStringList asked; // the questions' texts and buttons
    const auto answer = [&](const QString &button) -> Step {
        return {true, [&asked, button](QWidget *w) {
            auto *box = static_cast<QMessageBox *>(w);
            QStringList buttons;
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            asked << box->text() + " [" + buttons.join('|') + "]";
            for (QAbstractButton *b : box->buttons())
                if (b->text() == button)
                    QTest::mouseClick(b, Qt::LeftButton);
        }};
    };
    const struct {
        const char *what;
        std::vector<Step> steps;
        QString result;
    } cases[] = {
        // The name typed without its extension; the dialog comes back on it.
        {"Não, then the dialog again, closed",
         {typeName("deposito"), answer("Não"),
          {false,
           [](QWidget *w) {
               const auto *edit = w->findChild<QLineEdit *>("fileNameEdit");
               ASSERT_NE(edit, nullptr);
               EXPECT_EQ(edit->text(), "deposito.PDF");
               QTest::keyClick(w, Qt::Key_Escape);
           }}},
         QString()},
        // Enter keeps the file too: the dialog comes back on its name.
        {"Enter, then the dialog again, closed",
         {typeName("deposito"),
          {true,
           [&asked](QWidget *w) {
               asked << static_cast<QMessageBox *>(w)->text() + " [Sim|Não]";
               QTest::keyClick(w, Qt::Key_Return);
           }},
          {false, [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); }}},
         QString()},
        // The whole name: the toolkit's dialog asks nothing of its own.
        {"Sim", {typeName("deposito.PDF"), answer("Sim")}, existing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        answerInTurn(c.steps);
        EXPECT_EQ(qt.saveFileName(QString(), dir.path(), "Acrobat Reader (*.PDF *.pdf)", ".PDF"), c.result);
        EXPECT_EQ(asked, QStringList{question + " [Sim|Não]"});
    }
}

} // namespace
