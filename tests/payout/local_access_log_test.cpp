// The local set-up names no web address: the access log is kept all the same,
// without the public address, for a login and for a deposit-list run.
#include <gtest/gtest.h>

#include <QComboBox>

#include "core/base/settings.h"
#include "payout/deposit_screen_fixture.h"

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

} // namespace
