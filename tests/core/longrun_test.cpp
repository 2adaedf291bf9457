// The long-run scope over the real main window: what it holds still, what it
// reports, and that nested scopes release the window only when the outer ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/kit/longrun.h"
#include "core/data/u_dm.h"
#include "core/shell/updater.h"
#include "support/shellfixture.h"
#include "registry/registry_data.h"

using namespace zub;

namespace {

class LongRunTest : public zubtest::ShellTest {};

TEST_F(LongRunTest, NestedScopesHoldTheWindowUntilTheOuterEnds)
{
    login("admin", zubtest::demoAdminPassword());
    Screen *page = win->page("pn_usuarios");
    QProgressBar gauge;
    QLabel caption("Progresso:");
    ClientDataSet *ds = registryData().cds_banco;
    ds->open();
    QSignalSpy scrolls(ds, &ClientDataSet::afterScroll);
    {
        LongRunScope outer({page, &gauge, &caption}, {ds});
        outer.step("Gerando:", 5);
        outer.advance();
        {
            LongRunScope inner({page, &gauge, &caption}, {ds});
            inner.step("Gravando docs:", 2);
            inner.advance();
            ds->next();
        }
        // The inner end leaves everything as the outer one wants it, its
        // step's caption and gauge included.
        EXPECT_FALSE(page->isEnabled());
        EXPECT_FALSE(win->menuBar()->isEnabled());
        EXPECT_FALSE(win->timer_versao->isActive());
        EXPECT_TRUE(longRunInProgress());
        EXPECT_EQ(scrolls.count(), 0);
        EXPECT_EQ(caption.text(), "Gerando:");
        EXPECT_EQ(gauge.value(), 1);
        EXPECT_EQ(gauge.maximum(), 5);
    }
    EXPECT_TRUE(page->isEnabled());
    EXPECT_TRUE(win->menuBar()->isEnabled());
    EXPECT_TRUE(win->timer_versao->isActive());
    EXPECT_FALSE(longRunInProgress());
    EXPECT_GE(scrolls.count(), 1); // the controls catch up
    EXPECT_EQ(prompts->longRunSteps, (QStringList{"Gerando: 0/5", "Gerando: 1/5", "Gravando docs: 0/2",
                                                  "Gravando docs: 1/2"}));
    // A run that ended shows nothing of itself: the caption and the gauge are
    // as they were before it.
    EXPECT_EQ(caption.text(), "Progresso:");
    EXPECT_EQ(gauge.value(), gauge.minimum() - 1);
}

// A run that may be cancelled: "Cancelar" stands beside the gauge, and it, the
// gauge and its caption are all the page still offers; what the run works on
// shows on the gauge as it is named. Afterwards the button is gone, the page is
// the user's again, and a control disabled before the run stays disabled.
TEST_F(LongRunTest, ACancellableRunOffersCancelarBesideItsGaugeAndHoldsTheRest)
{
    login("admin", zubtest::demoAdminPassword());
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    auto *save = new QPushButton("Gravar");
    auto *caption = new QLabel("Progresso:");
    auto *gauge = new QProgressBar;
    gauge->setMinimumWidth(400);
    row->addWidget(save);
    row->addWidget(caption);
    row->addWidget(gauge);
    auto *box = new QGroupBox("Opções");
    auto *option = new QCheckBox("sms", box);
    (new QVBoxLayout(box))->addWidget(option);
    column->addWidget(box);
    auto *disabledBefore = new QLineEdit;
    disabledBefore->setEnabled(false);
    column->addWidget(disabledBefore);
    page.show();
    {
        LongRunScope scope({&page, gauge, caption}, {}, LongRunScope::Cancel::Offered);
        auto *cancel = page.findChild<QPushButton *>("bt_cancelar_execucao");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "Cancelar");
        EXPECT_EQ(row->indexOf(cancel), row->indexOf(gauge) + 1);
        EXPECT_TRUE(cancel->isVisible());
        EXPECT_TRUE(cancel->isEnabled() && gauge->isEnabled() && caption->isEnabled());
        EXPECT_FALSE(save->isEnabled());
        EXPECT_FALSE(option->isEnabled());
        EXPECT_FALSE(win->menuBar()->isEnabled());
        EXPECT_FALSE(win->timer_versao->isActive());

        scope.step("Enviando 2 e-mail(s).. ", 2);
        scope.working("CLINICA %v 100% LTDA");
        EXPECT_EQ(gauge->text().remove(QChar(0x2060)), "1/2 CLINICA %v 100% LTDA");
        EXPECT_EQ(gauge->toolTip(), "CLINICA %v 100% LTDA");
        // A name wider than the gauge is cut to its width, on one line, and
        // again when the gauge gets narrower.
        const auto fits = [gauge] {
            return gauge->fontMetrics().horizontalAdvance(gauge->text()) <= gauge->contentsRect().width();
        };
        scope.working(QString(80, u'M'));
        EXPECT_TRUE(fits()) << gauge->text().toStdString();
        const int wide = gauge->width();
        gauge->setMinimumWidth(150);
        page.resize(page.minimumSizeHint().width(), page.height());
        QApplication::processEvents();
        EXPECT_LT(gauge->width(), wide);
        EXPECT_TRUE(fits()) << gauge->text().toStdString();
        EXPECT_TRUE(gauge->text().startsWith("1/2 MMM"));
        EXPECT_FALSE(scope.cancelled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(scope.cancelled());
        EXPECT_FALSE(cancel->isEnabled());
    }
    EXPECT_EQ(page.findChild<QPushButton *>("bt_cancelar_execucao"), nullptr);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(option->isEnabled());
    EXPECT_FALSE(disabledBefore->isEnabled());
    EXPECT_EQ(gauge->format(), "%p%");
    EXPECT_TRUE(win->menuBar()->isEnabled());
}

} // namespace
