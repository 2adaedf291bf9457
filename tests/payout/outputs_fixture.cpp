#include "payout/outputs_fixture.h"

#include <QComboBox>
#include <QCheckBox>
#include <QTest>

#include "core/base/settings.h"
#include "core/kit/datepicker.h"

using namespace depfix;
namespace ui = zubtest::ui;

namespace outfix {

zubtest::SmtpServer *OutputsTest::smtp = nullptr;

void OutputsTest::SetUpTestSuite()
{
    ShellTest::SetUpTestSuite();
    smtp = new zubtest::SmtpServer();
}

void OutputsTest::TearDownTestSuite()
{
    delete smtp;
    smtp = nullptr;
    ShellTest::TearDownTestSuite();
}

void OutputsTest::SetUp()
{
    ShellTest::SetUp();
    serveWeb();
    insertRegisters(dbs);
    insertBoth(dbs, QDate(2020, 11, 10));
    smtp->clear();
    zub::AppSettings &s = zub::settings();
    s.mailPort = smtp->port();
    s.mailCaFile = smtp->caFile();
    s.smsGateway = kGateway;
    s.xrbnServer = smtp->host();
    s.xrbnPassword = smtp->password();
    s.xrbnMailbox1 = kMailbox1;
    s.xrbnMailbox2 = kMailbox2;
    dbs->exec(dbs->clientDb(),
              "update prestador set end_prest='RUA DO PAGADOR 10', mun_prest='Campinas', tipo_iss='perc', "
              "mail_remet=?, mail_remet_serv=?, mail_remet_pass=? where id_prest=?",
              {kPayerMail, smtp->host(), smtp->password(), kPayer});
    dbs->exec(dbs->clientDb(), "update prestador set cel_adm_1=11987654321, cel_adm_2=19912345678, "
                               "end_prest='AV. DO GRUPO 5', mun_prest='Valinhos', tipo_iss='prof', abate_pis_cof='s' "
                               "where id_prest=?",
              {kGroup});
    loginAsAdmin();
}

zub::TGeraDepositos *OutputsTest::openDeposits()
{
    return openScreen<zub::TGeraDepositos>("Gerarpagamento1", "pn_gera_depositos");
}

void OutputsTest::typeDate(const char *picker, const QString &ddmmyyyy)
{
    auto *dtp = child<zub::DatePicker>(picker);
    ui::type(dtp, ddmmyyyy);
    ui::tab(dtp);
}

void OutputsTest::runList(const QString &workDate, const QString &requestDate)
{
    openDeposits();
    typeDate("dtp_trab", workDate);
    ui::pick(child<QComboBox>("dbl_pagador_gera_dep"), kPayerName);
    ui::pick(child<QComboBox>("ddbl_loc_dep1"), kPlaceA);
    if (!requestDate.isEmpty()) {
        QTest::mouseClick(child<QCheckBox>("chb_dt_sol"), Qt::LeftButton);
        auto *dates = child<QComboBox>("dbl_dt_sol");
        for (int i = 0; i < dates->count(); ++i)
            if (dates->itemText(i).startsWith(requestDate))
                ui::pick(dates, dates->itemText(i));
    }
    click("bt_gera_lista_dep");
    // The competence of the invoices: any day but today.
    typeDate("dtp_comp_notas", QStringLiteral("30/11/2020"));
    prompts->clear();
}

void OutputsTest::click(const char *button) { ui::click(child<QPushButton>(button)); }

} // namespace outfix
