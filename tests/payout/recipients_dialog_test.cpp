// The recipients dialog as the user sees it: the program's own font size, the
// whole dialog on the screen with its list in at most three columns, and its
// buttons below the list, "Enviar" answering Enter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include "payout/u_m_relatorio.h"
#include "support/reportdialogs.h"
#include "support/scripted.h"

namespace {

TEST(RecipientsDialogTest, ListsInTheProgramsFontAndFitsTheScreenWithItsButtonsBelow)
{
    zubtest::ScriptedPrompts prompts;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const int count : {4, 150}) {
        SCOPED_TRACE(count);
        QStringList captions;
        for (int k = 0; k < count; ++k)
            captions << QStringLiteral("PROFISSIONAL %1 DA SILVA - 1,234.56").arg(k);
        zub::Tf_relatorio dialog(nullptr);
        bool seen = false;
        zubtest::whenShown("Relatório para :", [&](QWidget *w) {
            seen = true;
            EXPECT_TRUE(screen.contains(w->geometry()));
            QSet<int> columns;
            for (const QCheckBox *b : dialog.boxes()) {
                EXPECT_EQ(b->font().pointSizeF(), QApplication::font().pointSizeF());
                EXPECT_GE(b->height(), b->sizeHint().height());
                columns << b->x();
            }
            EXPECT_LE(columns.size(), 3);
            auto *list = w->findChild<QScrollArea *>("ScrollBox1");
            // A short list shows whole; every one of its boxes is in sight.
            if (count == 4) {
                EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
            }
            for (const char *name : {"bt_chbox_true", "bt_chbox_false", "bt_envia_relatorio"}) {
                auto *b = w->findChild<QPushButton *>(name);
                EXPECT_GE(b->mapTo(w, QPoint(0, 0)).y(), list->geometry().bottom()) << name;
            }
            QTest::keyClick(w, Qt::Key_Return);
        });
        const QList<int> chosen = dialog.choose(captions);
        EXPECT_TRUE(seen);
        EXPECT_EQ(chosen.size(), count); // Enter sent to every ticked row
    }
}

} // namespace
