// The local set-up names no web address: the access log is kept all the same,
// without the public address, for a login and for a deposit-list run. A web
// address that never answers holds the window open until the run's row is
// written: the program's end is logged after it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTimer>

#include "core/base/settings.h"
#include "payout/deposit_screen_fixture.h"
#include "support/httpserver.h"

using namespace depfix;
namespace ui = zubtest::ui;

namespace {

class LocalAccessLogTest : public DepositScreen {};

TEST_F(LocalAccessLogTest, ALoginAndADepositRunWithoutAWebAddressEachLeaveOneRow)
{
    web.reset();
    zub::settings().webAddress.clear();
    dbs->exec(dbs->clientDb(), "delete from acesso_zub");
    restart();
    loginAsAdmin();
    EXPECT_EQ(accessLog(dbs->clientDb()), (QList<QStringList>{{"admin", "Acessar...", "login"}}));

    openScreen();
    typeWorkDate("10/11/2020");
    ui::pick(child<QComboBox>("dbl_pagador_gera_dep"), kPayerName);
    ui::pick(child<QComboBox>("ddbl_loc_dep1"), kPlaceA);
    clickRun();
    EXPECT_EQ(accessLog(dbs->clientDb()),
              (QList<QStringList>{{"admin", "Acessar...", "login"},
                                  {"admin", "Gerar lista de depositos", kPayerName + "  " + kPlaceA}}));
    EXPECT_EQ(count("select count(*) from acesso_zub where ip_publico <> ''"), 0);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
}

// The window's close box while a run waits for the public-address page (a
// site that never answers): the close is refused as during any run, and the
// window closes only afterwards, its logoff row after the run's own.
TEST_F(LocalAccessLogTest, ACloseWhileARunAwaitsThePublicAddressWaitsForTheRun)
{
    zubtest::HttpServer::Options hangs;
    hangs.delaySeconds = 30;
    zubtest::HttpServer never(QString(), hangs);
    never.put("/ip.php", "IP publico atual:200.1.2.3");
    openScreen();
    typeWorkDate("10/11/2020");
    ui::pick(child<QComboBox>("dbl_pagador_gera_dep"), kPayerName);
    ui::pick(child<QComboBox>("ddbl_loc_dep1"), kPlaceA);
    dbs->exec(dbs->clientDb(), "delete from acesso_zub");
    zub::settings().webAddress = never.url();
    bool closeRefused = false;
    QTimer::singleShot(300, win.get(), [&] { closeRefused = !win->close() && win->isVisible(); });
    prompts->clear();
    clickRun();
    EXPECT_TRUE(closeRefused);
    EXPECT_EQ(prompts->messages.value(0), "Aguarde o fim do trabalho em andamento para fechar o programa.");
    EXPECT_EQ(accessLog(dbs->clientDb()),
              (QList<QStringList>{{"admin", "Gerar lista de depositos", kPayerName + "  " + kPlaceA}}));

    zub::settings().webAddress.clear();
    win->close();
    EXPECT_FALSE(win->isVisible());
    const QList<QStringList> rows = accessLog(dbs->clientDb());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value(2), "logoff");
}

} // namespace
