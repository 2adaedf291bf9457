// The dialogs the toolkit draws (questions, file and print dialogs) speak
// Brazilian Portuguese: a Portuguese system locale picks its own variant of
// the toolkit's translation where there is one, any other language (English
// included) Brazilian Portuguese, and questions answer "Sim" or "Não"
// whatever the translation.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/base/prompts.h"
#include "core/shell/application.h"
#include "support/reportdialogs.h"

namespace {

TEST(QtDialogsTest, TranslationIsPortugueseWhateverTheSystemLanguage)
{
    const struct {
        const char *locale, *file;
    } cases[] = {
        {"C", "qtbase_pt_BR.qm"},     // a machine that names no language
        {"pt_BR", "qtbase_pt_BR.qm"},
        {"pt_PT", "qtbase_pt_BR.qm"}, // no translation of its own
        {"en_US", "qtbase_pt_BR.qm"}, // the toolkit has an English one
        {"en_GB", "qtbase_pt_BR.qm"},
        {"de_DE", "qtbase_pt_BR.qm"},
        {"es_AR", "qtbase_pt_BR.qm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo(zub::qtTranslationFile(QLocale(QString::fromLatin1(c.locale)))).fileName(),
                  QString::fromLatin1(c.file))
            << c.locale;
}

// The texts of a dialog's buttons, without their shortcut marks.
QStringList buttonTexts(QWidget *dialog)
{
    QStringList texts;
    for (const QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->isVisible() && !b->text().isEmpty())
            texts << b->text().remove('&');
    return texts;
}

QStringList labelTexts(QWidget *dialog)
{
    QStringList texts;
    for (const QLabel *l : dialog->findChildren<QLabel *>())
        if (l->isVisible())
            texts << l->text().remove('&');
    return texts;
}

// The program's application object loaded Brazilian Portuguese (the tests run
// in the C locale).
TEST(QtDialogsTest, QuestionFileAndPrintDialogsArePortuguese)
{
    zub::QtPrompts qt;
    const auto press = [](Qt::Key key) { return [key](QMessageBox *box) { QTest::keyClick(box, key); }; };
    const auto click = [](const char *caption) {
        return [caption](QMessageBox *box) {
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QString::fromUtf8(caption))
                    QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    // A question whose "Sim" throws typed data or a file away keeps it on
    // Enter as on Escape.
    const bool loses = true;
    struct Question {
        bool confirmsLoss;
        std::function<void(QMessageBox *)> answer;
        int expected;
    };
    const Question questions[] = {
        {!loses, press(Qt::Key_Return), zub::mrYes}, {!loses, press(Qt::Key_Escape), zub::mrNo},
        {!loses, click("Não"), zub::mrNo},           {loses, press(Qt::Key_Return), zub::mrNo},
        {loses, press(Qt::Key_Escape), zub::mrNo},   {loses, click("Sim"), zub::mrYes},
    };
    for (const Question &q : questions) {
        SCOPED_TRACE(std::string(q.confirmsLoss ? "confirmLoss, " : "question, ") + std::to_string(q.expected));
        QStringList seen;
        zubtest::whenShown(" E uma empresa ?", [&](QWidget *w) {
            seen = buttonTexts(w);
            q.answer(static_cast<QMessageBox *>(w));
        });
        // The title is the text too, so that whenShown finds the box.
        EXPECT_EQ(q.confirmsLoss ? qt.confirmLoss(" E uma empresa ?", " E uma empresa ?")
                                 : qt.question(" E uma empresa ?", " E uma empresa ?"),
                  q.expected);
        EXPECT_EQ(seen, (QStringList{"Sim", "Não"}));
    }

    // A file dialog asked for without a title (the invoice import's).
    QStringList labels, buttons;
    zubtest::whenShown("Abrir", [&](QWidget *w) {
        labels = labelTexts(w);
        buttons = buttonTexts(w);
        static_cast<QDialog *>(w)->reject();
    });
    EXPECT_TRUE(qt.openFileName(QString(), QString(), "*.xml").isEmpty());
    EXPECT_TRUE(labels.contains("Procurar em:")) << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains("Arquivos do tipo:")) << labels.join('|').toStdString();
    EXPECT_TRUE(buttons.contains("Abrir")) << buttons.join('|').toStdString();
    EXPECT_TRUE(buttons.contains("Cancelar")) << buttons.join('|').toStdString();
    EXPECT_FALSE(buttons.contains("Cancel")) << buttons.join('|').toStdString();

    zubtest::whenShown("Salvar como", [&](QWidget *w) {
        buttons = buttonTexts(w);
        static_cast<QDialog *>(w)->reject();
    });
    EXPECT_TRUE(qt.saveFileName(QString(), QString(), "PDF (*.pdf)").isEmpty());
    EXPECT_TRUE(buttons.contains("Salvar")) << buttons.join('|').toStdString();

    // The system's print dialog.
    QPrinter printer;
    QPrintDialog print(&printer);
    print.show();
    QApplication::processEvents();
    buttons = buttonTexts(&print);
    EXPECT_TRUE(buttons.contains("Imprimir")) << buttons.join('|').toStdString();
    EXPECT_TRUE(buttons.contains("Cancelar")) << buttons.join('|').toStdString();
}

} // namespace
