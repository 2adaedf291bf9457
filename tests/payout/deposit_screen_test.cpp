// The deposit list screen through the real main window: the menu, the pickers
// and choosers driven by key and mouse events, the run button, the grid and the
// labels; the window held still while the run works; the payer hook of 114 and
// 19; typed dates that are refused and kept (the paste table).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include "core/kit/binders.h"
#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "core/data/fieldinput.h"
#include "core/kit/longrun.h"
#include "core/data/u_dm.h"
#include "payout/deposit_fixture.h"
#include "payout/deposit_screen_fixture.h"
#include "payout/deposit_run.h"
#include "payout/gera_depositos.h"
#include "payout/invoice_requests.h"
#include "payout/payout_statements.h"
#include "payout/system_invoices.h"
#include "support/hostile.h"
#include "support/shellfixture.h"
#include "support/ui.h"
#include "payout/payout_data.h"

using namespace zub;
using namespace depfix;
namespace ui = zubtest::ui;

namespace {

class DepositScreenTest : public DepositScreen {
protected:
    // The screen opened, November's list of the payer at place A run.
    void runNovember()
    {
        openScreen();
        typeWorkDate("10/11/2020");
        ui::pick(child<QComboBox>("dbl_pagador_gera_dep"), kPayerName);
        ui::pick(child<QComboBox>("ddbl_loc_dep1"), kPlaceA);
        clickRun();
        ASSERT_EQ(label("lb_num_dep_plant"), "2");
    }
};

// On a 1366-pixel screen the payer box shows the whole of a long name, and its
// drop-down list the whole of its longest entry.
TEST_F(DepositScreenTest, ThePayerBoxShowsALongNameWhole)
{
    win->resize(1366, 768);
    openScreen();
    auto *box = child<QComboBox>("dbl_pagador_gera_dep");
    ui::pick(box, "ASSOCIAÇÃO BENEFICENTE NOSSA SENHORA DAS GRAÇAS");
    QApplication::processEvents();
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    const int field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box).width();
    EXPECT_GE(field, box->fontMetrics().horizontalAdvance(box->currentText()));
    int longest = 0;
    for (int i = 0; i < box->count(); ++i)
        longest = std::max(longest, box->view()->fontMetrics().horizontalAdvance(box->itemText(i)));
    // The list is measured as it opens: opened with the mouse, it shows the
    // longest entry whole.
    QTest::mouseClick(box, Qt::LeftButton);
    QWidget *popup = box->view()->parentWidget();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_GT(box->view()->viewport()->width(), longest);
    EXPECT_GT(popup->width(), longest);
    box->hidePopup();
}

TEST_F(DepositScreenTest, ARunChosenWithKeysAndClickedWithTheMouse)
{
    openScreen();
    // Today's month until another date is chosen.
    EXPECT_EQ(label("lb_mes_trab"), "2020-12");
    EXPECT_FALSE(child<QPushButton>("bt_sol_not_ger")->isVisible());
    typeWorkDate("10/11/2020");
    EXPECT_EQ(child<DatePicker>("dtp_trab")->date(), QDate(2020, 11, 10));
    EXPECT_EQ(label("lb_mes_trab"), "2020-11");

    // No payer and no place until the user picks them.
    EXPECT_EQ(child<QComboBox>("dbl_pagador_gera_dep")->currentText(), "");
    ui::pick(child<QComboBox>("dbl_pagador_gera_dep"), kPayerName);
    EXPECT_EQ(child<QComboBox>("dbl_pagador_gera_dep")->currentText(), kPayerName);
    EXPECT_EQ(dm->cds_cad_emp->asInteger("id_prest"), kPayer);
    // The payer's places of the month.
    auto *place = child<QComboBox>("ddbl_loc_dep1");
    EXPECT_EQ(place->findText(kPlaceA), 0);
    EXPECT_EQ(place->currentText(), "");
    ui::pick(child<QComboBox>("ddbl_loc_dep1"), kPlaceA);
    EXPECT_EQ(place->currentText(), kPlaceA);
    EXPECT_EQ(payoutData().cds_loc_mail->text("cidade_local"), "Campinas");

    // The window is held still while the run works.
    QStringList steps;
    bool heldStill = true, secondStart = false;
    prompts->onLongRunStep = [&](const QString &caption, int position, int maximum) {
        steps << QStringLiteral("%1 %2/%3").arg(caption).arg(position).arg(maximum);
        heldStill = heldStill && !win->menuBar()->isEnabled() && !win->screen("pn_gera_depositos")->isEnabled() &&
                    !win->timer_versao->isActive();
        // A click on the run button does nothing, and a call of the run is refused.
        QTest::mouseClick(child<QPushButton>("bt_gera_lista_dep"), Qt::LeftButton);
        DepositParams again;
        again.workDate = QDate(2020, 11, 10);
        again.payer = DepositPayer::fromCurrentRow(dm->cds_cad_emp);
        again.places = QStringList{kPlaceA};
        secondStart = secondStart || runDepositList(again) != DepositOutcome::Refused;
    };
    QTest::mouseClick(child<QRadioButton>("rg_data_deposito_sim"), Qt::LeftButton);
    clickRun();
    prompts->onLongRunStep = nullptr;

    EXPECT_EQ(prompts->shown, QStringList{}) << prompts->shown.join('\n').toStdString();
    EXPECT_TRUE(heldStill);
    EXPECT_FALSE(secondStart);
    EXPECT_EQ(steps, (QStringList{"Gravando docs: 0/1", "Gravando docs: 1/1", "Gravando retencoes: 0/2",
                                  "Gravando retencoes: 1/2", "Gravando retencoes: 2/2"}));
    EXPECT_TRUE(win->menuBar()->isEnabled());
    EXPECT_TRUE(win->timer_versao->isActive());
    // The run that ended shows nothing of itself: the gauge and its caption
    // are back as the screen showed them.
    EXPECT_EQ(child<QProgressBar>("pg1")->value(), 0);
    EXPECT_EQ(label("lb_pb1"), "Progresso:");

    // The labels, the place's sums and the grid.
    EXPECT_EQ(label("lb_num_dep_plant"), "2");
    EXPECT_EQ(label("lb_valor_deposito"), "1232.4");
    EXPECT_EQ(label("lb_valor_almoco"), "50");
    EXPECT_EQ(label("db_total_bruto_plantonista"), "2,125.00");
    EXPECT_EQ(label("dbt_vl_m_ret"), "1,700.00");
    auto *g = child<DbGrid>("dbg_gera_ret");
    ASSERT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(g->model()->headerData(g->columnOfField("deposito"), Qt::Horizontal).toString(), "deposito_medico");
    EXPECT_EQ(gridCell(0, "nome"), kOtherName);
    EXPECT_EQ(gridCell(0, "deposito"), "375.40");
    EXPECT_EQ(gridCell(1, "nome"), kPartnerName);
    EXPECT_EQ(gridCell(1, "deposito"), "857.00");
    EXPECT_EQ(gridCell(1, "data_deposito"), "17/12/2020");
    EXPECT_EQ(g->currentIndex().row(), 1);

    // The date was written once: the option is back on "NÃO".
    EXPECT_EQ(count("select count(*) from zubernacolo where data_deposito='2020-12-17'"), 3);
    EXPECT_TRUE(child<QRadioButton>("rg_data_deposito_nao")->isChecked());
    // What later steps read is the run's result.
    ASSERT_NE(depositResult(), nullptr);
    EXPECT_EQ(depositResult()->params.depositDate, QDate(2020, 12, 17));
    EXPECT_EQ(depositResult()->params.workDate.toString("yyyy-MM"), "2020-11");
    EXPECT_EQ(depositResult()->transferFee.value_or(0), 13.0);
    // The outputs are offered; one place chosen, so the system invoices too.
    EXPECT_TRUE(child<QPushButton>("bt_sol_not_ger")->isVisible());
    EXPECT_TRUE(child<QPushButton>("bt_lan_not_ger")->isVisible());
    EXPECT_EQ(accessLog(dbs->clientDb()).last(),
              (QStringList{"admin", "Gerar lista de depositos", kPayerName + "  " + kPlaceA}));

    // Sorting by a title and copying the grid.
    g->sortByColumn(g->columnOfField("nome"));
    g->sortByColumn(g->columnOfField("nome"));
    EXPECT_EQ(gridCell(0, "nome"), kPartnerName);
    QTest::mouseClick(child<QPushButton>("Button46"), Qt::LeftButton);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("nome\tagencia\tconta"));
}

TEST_F(DepositScreenTest, PayersOneOneFourAndNineteenUncheckTheRequestDate)
{
    dbs->exec(dbs->clientDb(), "update zubernacolo set dt_solic_nota='2020-12-05'");
    openScreen();
    typeWorkDate("10/11/2020");
    ui::pick(child<QComboBox>("dbl_pagador_gera_dep"), kPayerName);
    ui::pick(child<QComboBox>("ddbl_loc_dep1"), kPlaceA);
    auto *box = child<QCheckBox>("chb_dt_sol");
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(box->isChecked());
    auto *dates = child<QComboBox>("dbl_dt_sol");
    EXPECT_TRUE(dates->isVisible());
    ui::pick(dates, "2020-12-05  -  HOSPITAL TESTE A  -  " + kPayerName);
    clickRun();
    ASSERT_NE(depositResult(), nullptr);
    EXPECT_EQ(depositResult()->params.requestDate, QDate(2020, 12, 5));

    for (const QString &payer : {QStringLiteral("QK"), QStringLiteral("ZELPA")}) {
        SCOPED_TRACE(payer.toStdString());
        choose("dbl_pagador_gera_dep", payer);
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(dates->isVisible());
        clickRun();
        ASSERT_NE(depositResult(), nullptr);
        EXPECT_FALSE(depositResult()->params.requestDate.has_value());
        // Checking it again by hand is allowed.
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(box->isChecked());
        ui::pick(child<QComboBox>("dbl_pagador_gera_dep"), kPayerName);
        EXPECT_TRUE(box->isChecked());
    }
}

TEST_F(DepositScreenTest, AFailedRunSaysSoAndShowsNoTotals)
{
    runNovember();
    dbs->exec(dbs->clientDb(), "create trigger falha before insert on prestador_ret for each row "
                               "signal sqlstate '45000' set message_text = 'recusado pelo teste'");
    prompts->clear();
    clickRun();
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].contains("nada foi gravado")) << prompts->errors[0].toStdString();
    EXPECT_EQ(label("lb_num_dep_plant"), "...");
    EXPECT_EQ(child<DbGrid>("dbg_gera_ret")->model()->rowCount(), 0);
    EXPECT_EQ(depositResult(), nullptr);
    EXPECT_TRUE(win->menuBar()->isEnabled());
    EXPECT_TRUE(win->screen("pn_gera_depositos")->isEnabled());
}

// Coming back to the screen sets it up anew (today's month, no place): the
// last run's lists, totals and result go too, so no output works on a list
// the screen no longer shows; each says that a list must be made first.
TEST_F(DepositScreenTest, SettingTheScreenUpAgainClearsTheLastRun)
{
    runNovember();
    ASSERT_NE(depositResult(), nullptr);

    openMenuItem("Historicodeverses1");
    openScreen();
    prompts->clear();
    EXPECT_EQ(label("lb_mes_trab"), "2020-12");
    EXPECT_EQ(child<QComboBox>("ddbl_loc_dep1")->currentText(), "");
    EXPECT_EQ(child<DbGrid>("dbg_gera_ret")->model()->rowCount(), 0);
    for (const char *l : {"lb_num_dep_plant", "lb_valor_deposito", "lb_valor_almoco"})
        EXPECT_EQ(label(l), "...") << l;
    EXPECT_EQ(label("db_total_bruto_plantonista"), "");
    EXPECT_EQ(depositResult(), nullptr);
    ui::click(child<QPushButton>("Button39"));
    EXPECT_EQ(prompts->messages,
              QStringList{"Gere a lista de depósitos antes: não há lista para gravar em zub.csv"});
}

// A new login starts without the last login's run: its lists are closed, and
// each output of a run (what its buttons start) says that a list must be made
// first and does nothing.
TEST_F(DepositScreenTest, ANewLoginStartsWithoutTheLastRun)
{
    runNovember();
    ASSERT_NE(depositResult(), nullptr);

    restart();
    loginAsAdmin();
    EXPECT_EQ(depositResult(), nullptr);
    for (DepositList which : kDepositLists)
        EXPECT_FALSE(DepositResult::list(which)->isActive()) << DepositResult::list(which)->objectName().toStdString();
    const auto noChoice = [](const QStringList &) {
        ADD_FAILURE() << "no recipient is asked for without a list";
        return QList<int>();
    };
    const struct {
        const char *what;
        std::function<bool()> start;
    } outputs[] = {
        {"solicitar as notas",
         [&] { return runInvoiceRequests({RequestRun::Group, "Solicitar", QDate(2020, 12, 17), true, {}, noChoice}); }},
        {"enviar os relatórios", [&] { return runPayoutStatements({"Relatório", {}, noChoice}); }},
        {"lançar as notas", [&] { return launchSystemInvoices({"Lançar", QDate(2020, 12, 17), {}}); }},
    };
    const int logged = accessLog(dbs->clientDb()).size();
    for (const auto &o : outputs) {
        SCOPED_TRACE(o.what);
        prompts->clear();
        EXPECT_FALSE(o.start());
        EXPECT_EQ(prompts->shown, QStringList{"message: Gere a lista de depósitos antes de " + QString(o.what) + "."});
    }
    EXPECT_EQ(accessLog(dbs->clientDb()).size(), logged);
}

// Every hostile text pasted into each date the user types, then the run clicked:
// none is a whole date, so each is refused with its message and kept as pasted,
// marked; nothing runs (no access-log row, no deposit date, no totals) until it
// is corrected. A whole date typed either way is taken.
TEST_F(DepositScreenTest, PastedDatesAreRefusedAndKeptAndNothingRuns)
{
    openScreen();
    typeWorkDate("10/11/2020");
    ui::pick(child<QComboBox>("dbl_pagador_gera_dep"), kPayerName);
    ui::pick(child<QComboBox>("ddbl_loc_dep1"), kPlaceA);
    QTest::mouseClick(child<QRadioButton>("rg_data_deposito_sim"), Qt::LeftButton);
    const int logged = accessLog(dbs->clientDb()).size();
    const QString dated = "select count(*) from zubernacolo where data_deposito is not null";
    const int datedBefore = count(dated);

    const struct {
        const char *picker;
        QString caption;
        QString valid;
    } fields[] = {
        {"dtp_trab", QStringLiteral("Mes Trabalhado"), QStringLiteral("10/11/2020")},
        {"dtp_deposito", QStringLiteral("Data a ser gravada"), QStringLiteral("17/12/2020")},
    };
    for (const auto &f : fields) {
        auto *dtp = child<DatePicker>(f.picker);
        const QDate before = dtp->date();
        for (const zubtest::HostileText &h : zubtest::hostileTexts()) {
            SCOPED_TRACE(std::string(f.picker) + ": " + h.what);
            prompts->clear();
            ui::paste(dtp, h.text);
            clickRun();
            const QString refusal = invalidValueMessage(f.caption, h.text);
            EXPECT_EQ(prompts->errors,
                      (QStringList{refusal, "Nada foi gravado. Corrija o que está marcado:\n" + refusal}));
            EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join('\n').toStdString();
            EXPECT_EQ(dtp->text(), h.text);
            EXPECT_TRUE(isMarkedRefused(dtp));
            EXPECT_EQ(dtp->date(), before);
            EXPECT_EQ(label("lb_num_dep_plant"), "...");
            EXPECT_EQ(depositResult(), nullptr);
            typeDate(f.picker, f.valid);
            EXPECT_FALSE(isMarkedRefused(dtp));
        }
    }
    EXPECT_EQ(accessLog(dbs->clientDb()).size(), logged);
    EXPECT_EQ(count(dated), datedBefore);

    prompts->clear();
    typeDate("dtp_deposito", "2020-12-05");
    EXPECT_EQ(child<DatePicker>("dtp_deposito")->text(), "05/12/2020");
    clickRun();
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    EXPECT_EQ(label("lb_num_dep_plant"), "2");
    EXPECT_EQ(count("select count(*) from zubernacolo where data_deposito='2020-12-05'"), 3);
}

} // namespace
