// The long-run scope over the real main window: what it holds still, what it
// reports, and that nested scopes release the window only when the outer ends.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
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
    QLabel caption;
    ClientDataSet *ds = registryData().cds_banco;
    ds->open();
    QSignalSpy scrolls(ds, &ClientDataSet::afterScroll);
    {
        LongRunScope outer({page, &gauge, &caption}, {ds});
        {
            LongRunScope inner({page, &gauge, &caption}, {ds});
            inner.step("Gravando docs:", 2);
            inner.advance();
            ds->next();
        }
        // The inner end leaves everything as the outer one wants it.
        EXPECT_FALSE(page->isEnabled());
        EXPECT_FALSE(win->menuBar()->isEnabled());
        EXPECT_FALSE(win->timer_versao->isActive());
        EXPECT_TRUE(longRunInProgress());
        EXPECT_EQ(scrolls.count(), 0);
        EXPECT_EQ(caption.text(), "Gravando docs:");
        EXPECT_EQ(gauge.value(), 1);
        EXPECT_EQ(gauge.maximum(), 2);
    }
    EXPECT_TRUE(page->isEnabled());
    EXPECT_TRUE(win->menuBar()->isEnabled());
    EXPECT_TRUE(win->timer_versao->isActive());
    EXPECT_FALSE(longRunInProgress());
    EXPECT_GE(scrolls.count(), 1); // the controls catch up
    EXPECT_EQ(prompts->longRunSteps, (QStringList{"Gravando docs: 0/2", "Gravando docs: 1/2"}));
}

} // namespace
