// The on-call shifts form through the real main window: the net path and the
// gross path typed and saved as a user does it, each row compared column by
// column with the row the save's function gives; the gross duplicate guard;
// figures that follow the payer and the date; a combination the rate table
// has no rates for; the guards; the month list and the delete; the paste
// table; and names with apostrophes.
#include "entry_screen.h"
#include "core/base/helpers.h"
#include "core/base/numfmt.h"
#include "core/data/checkedwrite.h"
#include "core/kit/binders.h"
#include "production/lanca_prod_plantoes.h"
#include "production/oncall_fees.h"
#include "support/hostile.h"
#include "support/lostcommit.h"

using namespace zub;
namespace of = zub::oncall_fees;
namespace ui = zubtest::ui;

namespace {

using namespace zubtest::demo;
const QDate kToday(2020, 12, 17);

class OncallFormTest : public zubtest::EntryScreenTest {
protected:
    void SetUp() override
    {
        EntryScreenTest::SetUp();
        // The rate table names the billing firm as a payer.
        dbs->exec(dbs->clientDb(), "update prestador set pagador = 's' where id_prest = 19");
        open();
    }
    void open()
    {
        newWindow();
        loginAsAdmin();
        openScreen<TLancaProdPlantoes>("lancaprodplant", "pn_lanca_prod_plantoes");
    }

    void chooseAll(const QDate &date, const QString &prof, const QString &payer)
    {
        typeDate("dtp_plantonista", date);
        choose("DBCB_PLANTONISTA", prof);
        choose("dbcb_loc_plantao", kPvn, 3);
        choose("dbl_plantoes_pagador", payer, payer == kNossaSenhora ? 2 : 6);
    }
    QStringList rates() const { return {text("ed_tx"), text("ed_imp"), text("ed_tx_ate_prof")}; }

    // The save's input for ANA PAULA at PVN, as the screen gives it.
    static of::SaveInput expected(const QDate &date, int payer, const QString &payerName, const of::RateTexts &rates)
    {
        of::SaveInput in;
        in.prof = {2, kAna, "09341725000118", 114, "QK SERVIÇOS MÉDICOS LTDA", "s", "n"};
        in.place = kPvn;
        in.payer = {payer, payerName, "n", "n"};
        in.dateConfirmed = true;
        in.workDate = date;
        in.requestDate = kToday;
        in.rates = rates;
        in.observation = "obs";
        in.dif = "1";
        in.user = "admin";
        in.now = QDateTime(kToday, QTime(9, 30));
        return in;
    }
};

// Gestão 's', payer 19, 15/03/2017 (row B): tx 10.0 and ate 25.0; a net of
// 750 is a gross of 1000, a fee of 100 and 900 for the professional's company.
TEST_F(OncallFormTest, TheNetPathIsCalculatedSavedAndListed)
{
    EXPECT_EQ(text("Label240"), "---");
    chooseAll(QDate(2017, 3, 15), kAna, kFirm);
    EXPECT_EQ(text("Label240"), "2017-03");
    EXPECT_EQ(text("DBText49"), "QK SERVIÇOS MÉDICOS LTDA");
    EXPECT_EQ(text("dbt_gestao"), "s");
    EXPECT_EQ(rates(), (QStringList{"10.0", "17.5", "25.0"}));

    typeIn("ed_pl_v_liq", "375");
    typeIn("ed_pl_quant", "2");
    EXPECT_EQ(text("ed_pl_liq"), "750");
    EXPECT_EQ(text("ed_pl_total"), "1000");
    EXPECT_EQ(text("ed_pl_imp"), "175");
    EXPECT_EQ(text("ed_pl_tx"), "100");
    EXPECT_EQ(text("ed_pl_dep_imp"), "900");
    // Typed and not saved: closing the program asks, and Enter keeps it open
    // with the entry as typed.
    prompts->answers.push_back(zubtest::ScriptedPrompts::kPressEnter);
    EXPECT_FALSE(win->close());
    EXPECT_EQ(prompts->shown, QStringList{"question: A tela \"Lançar produção dos plantonistas\" tem dados digitados "
                                          "ou alterados que não foram gravados.\nDeseja fechar o programa e "
                                          "descartá-los ?"});
    EXPECT_EQ(text("ed_pl_v_liq"), "375");
    prompts->clear();

    click("grava_plantao");

    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    ASSERT_EQ(stored(), 1);
    of::SaveInput in = expected(QDate(2017, 3, 15), 19, kFirm, {"10.0", "17.5", "25.0"});
    in.perShift = "375";
    in.quantity = "2";
    in.net = "750";
    const QVariantMap want = of::netValues(in);
    zubtest::expectStored(lastRow(of::netColumns()), want);
    EXPECT_DOUBLE_EQ(want["valor"].toDouble(), 500);
    EXPECT_DOUBLE_EQ(want["v_prof"].toDouble(), 900);
    EXPECT_DOUBLE_EQ(want["tx_total_ate_medico"].toDouble(), 25);
    // The month's entries of the professional at the place for the payer.
    ASSERT_EQ(gridRows("dbg_lanc_plant"), 1);
    EXPECT_EQ(cell("dbg_lanc_plant", 0, "vzub"), "1,000.00");
    EXPECT_EQ(cell("dbg_lanc_plant", 0, "v_prof"), "900.00");
    EXPECT_EQ(cell("dbg_lanc_plant", 0, "data"), "15/03/2017");
    EXPECT_EQ(QApplication::focusWidget(), child<QComboBox>("DBCB_PLANTONISTA"));
    // Saved: nothing typed waits, and the program closes without a question.
    EXPECT_TRUE(win->close());
}

// Gestão 's', payer 197, from 01/04/2019 (row D): tx 11.758, ate 25.00, the
// estimate of 17.5 % kept. 2 × 1000: fee 235.16, taxes 308.847, net 1455.993.
TEST_F(OncallFormTest, TheGrossPathIsSavedOnce)
{
    chooseAll(QDate(2020, 11, 17), kAna, kSantaHelena);
    EXPECT_EQ(rates(), (QStringList{"11.758", "17.5", "25.00"}));
    typeIn("ed_val_bruto_plantao", "1000");
    typeIn("ed_val_bruto_quant", "2");
    EXPECT_EQ(text("ed_val_bruto_valor_zelpa"), "235.16");
    EXPECT_EQ(text("ed_val_bruto_imposto"), "308.847");
    EXPECT_EQ(text("ed_val_bruto_liquido"), "1455.993");
    ui::pick(child<QComboBox>("cb_dif"), "3");

    click("bt_grava_plantao_bruto");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    ASSERT_EQ(stored(), 1);
    of::SaveInput in = expected(QDate(2020, 11, 17), 197, kSantaHelena, {"11.758", "17.5", "25.00"});
    in.perShift = "1000";
    in.quantity = "2";
    in.dif = "3";
    const QVariantMap want = of::grossValues(in);
    zubtest::expectStored(lastRow(of::grossColumns()), want);
    EXPECT_DOUBLE_EQ(want["v_prof"].toDouble(), 1764.84);
    EXPECT_EQ(want["opta_simples"].toString(), "n");
    ASSERT_EQ(gridRows("dbg_lanc_plant"), 1);

    // The same entry again is not stored twice, and the user is told.
    click("bt_grava_plantao_bruto");
    EXPECT_EQ(prompts->messages, QStringList{of::grossDuplicateMessage()});
    EXPECT_EQ(stored(), 1);
    // Another differential is another entry.
    ui::pick(child<QComboBox>("cb_dif"), "4");
    click("bt_grava_plantao_bruto");
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(gridRows("dbg_lanc_plant"), 2);
}

// A figure computed for one payer is never saved for another: the rates and
// both calculators follow the payer and the date chosen after them.
TEST_F(OncallFormTest, FiguresFollowThePayerAndTheDateChosenAfterThem)
{
    chooseAll(QDate(2020, 11, 17), kAna, kSantaHelena);
    typeIn("ed_pl_v_liq", "750");
    ASSERT_EQ(text("ed_pl_total"), "1000"); // 750 / 0.75
    typeIn("ed_val_bruto_plantao", "1000");

    // Payer 771 in row D: no fee, 18.50 for the rest.
    choose("dbl_plantoes_pagador", kNossaSenhora, 2);
    EXPECT_EQ(rates(), (QStringList{"0.00", "18.50", "18.50"}));
    EXPECT_EQ(text("ed_pl_total"), "920.25"); // 750 / 0.815
    EXPECT_EQ(text("ed_pl_tx"), "0");
    EXPECT_EQ(text("ed_val_bruto_valor_zelpa"), "0");
    EXPECT_EQ(text("ed_val_bruto_imposto"), "185");
    click("grava_plantao");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    const QVariantMap net = lastRow({"id_prestador_pagador", "tx_zelpa", "tx_total_ate_medico", "vzub", "v_prof"});
    EXPECT_EQ(net["id_prestador_pagador"].toString(), "771");
    EXPECT_DOUBLE_EQ(net["tx_zelpa"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(net["tx_total_ate_medico"].toDouble(), 18.5);
    EXPECT_DOUBLE_EQ(net["vzub"].toDouble(), 920.25);
    EXPECT_DOUBLE_EQ(net["v_prof"].toDouble(), 920.25);

    // Payer 771 on 31/12/2018 is row C; on 15/12/2017 (row B) it has no rates:
    // the estimate stays, and the fee and the whole percentage are emptied for
    // the user to type. Until both are typed the calculators show nothing and
    // neither save stores anything.
    typeDate("dtp_plantonista", QDate(2018, 12, 31));
    EXPECT_EQ(rates(), (QStringList{"0.00", "18.50", "18.50"}));
    EXPECT_TRUE(edit("ed_tx")->isReadOnly());
    EXPECT_TRUE(edit("ed_tx_ate_prof")->isReadOnly());
    typeDate("dtp_plantonista", QDate(2017, 12, 15));
    EXPECT_EQ(rates(), (QStringList{"", "18.50", ""}));
    EXPECT_FALSE(edit("ed_tx")->isReadOnly());
    EXPECT_FALSE(edit("ed_tx_ate_prof")->isReadOnly());
    const auto figures = [this] {
        return QStringList{text("ed_pl_total"), text("ed_pl_tx"), text("ed_pl_dep_imp"),
                           text("ed_val_bruto_valor_zelpa"), text("ed_val_bruto_liquido")};
    };
    EXPECT_EQ(figures(), QStringList(5, QString()));
    const QString missing = "Falta %1: nenhuma regra de taxas a preencheu para esta data, gestão e pagador; "
                            "informe-a ou escolha outra combinação.";
    typeIn("ed_tx_ate_prof", "20");
    EXPECT_EQ(figures(), QStringList(5, QString()));
    prompts->clear();
    click("grava_plantao");
    click("bt_grava_plantao_bruto");
    EXPECT_EQ(prompts->messages, QStringList(2, missing.arg("Tx - pagador")));
    EXPECT_EQ(stored(), 1);
    typeIn("ed_tx", "4");
    typeIn("ed_tx_ate_prof", "");
    prompts->clear();
    click("grava_plantao");
    EXPECT_EQ(prompts->messages, QStringList{missing.arg("Tx total até profissional")});
    EXPECT_EQ(stored(), 1);
    // Typed, they price the entry and are stored with it.
    typeIn("ed_tx_ate_prof", "20");
    EXPECT_EQ(figures(), (QStringList{"937.5", "37.5", "900", "40", "782.4"}));
    prompts->clear();
    click("grava_plantao");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    const QVariantMap typed = lastRow({"tx_zelpa", "tx_total_ate_medico", "vzub", "v_ret_p_zelpa", "v_prof"});
    EXPECT_DOUBLE_EQ(typed["tx_total_ate_medico"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(typed["vzub"].toDouble(), 937.5);
    EXPECT_DOUBLE_EQ(typed["tx_zelpa"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(typed["v_ret_p_zelpa"].toDouble(), 37.5);
    EXPECT_DOUBLE_EQ(typed["v_prof"].toDouble(), 900);

    // An estimate typed by the user survives a payer without rates: ANA for
    // the billing firm on 01/03/2017, then payer 771, then the firm again.
    typeDate("dtp_plantonista", QDate(2017, 3, 1));
    choose("dbl_plantoes_pagador", kFirm, 4);
    typeIn("ed_imp", "17,5");
    EXPECT_EQ(rates(), (QStringList{"10.0", "17,5", "25.0"}));
    choose("dbl_plantoes_pagador", kNossaSenhora, 2);
    EXPECT_EQ(rates(), (QStringList{"", "17,5", ""}));
    choose("dbl_plantoes_pagador", kFirm, 4);
    EXPECT_EQ(rates(), (QStringList{"10.0", "17,5", "25.0"}));
    EXPECT_EQ(text("ed_pl_imp"), "175");
    prompts->clear();
    click("grava_plantao");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    EXPECT_DOUBLE_EQ(lastRow({"v_ret_p_zelpa"})["v_ret_p_zelpa"].toDouble(), 100);
}

// The rate table through the form: each of its rows and a combination that
// sets nothing, reached from two earlier selections, one whose cell named
// every rate and one whose whole percentage the user typed. The cell sets what
// it names; the estimate the user typed stays, and the fee and the whole
// percentage it does not name are emptied for the user: no total is ever
// priced with an earlier selection's rates.
TEST_F(OncallFormTest, TheRateTableAfterEarlierSelections)
{
    struct Selection {
        QDate date;
        QString prof;
        QString payer;
    };
    const Selection earlier[] = {
        {QDate(2020, 11, 17), kAna, kFirm},     // row D: all three named (25.00)
        {QDate(2020, 11, 17), kJuliana, kFirm}, // row F: the percentage typed (30)
    };
    const struct {
        const char *row;
        Selection target;
        const char *tx, *imp, *ate; // what the cell names (nullptr: nothing)
        const char *total;          // the gross of a net of 750
    } cases[] = {
        {"A", {QDate(2016, 12, 15), kAna, kSantaHelena}, "14.7", nullptr, nullptr, ""},
        {"B", {QDate(2017, 3, 15), kAna, kFirm}, "10.0", nullptr, "25.0", "1000"},
        {"C", {QDate(2018, 12, 31), kAna, kNossaSenhora}, "0.00", "18.50", "18.50", "920.25"},
        {"D", {QDate(2020, 11, 17), kAna, kSantaHelena}, "11.758", nullptr, "25.00", "1000"},
        {"E", {QDate(2016, 12, 15), kJuliana, kSantaHelena}, "13", nullptr, nullptr, ""},
        {"F", {QDate(2020, 11, 17), kJuliana, kSantaHelena}, "11.758", nullptr, nullptr, ""},
        {"nothing", {QDate(2017, 12, 15), kAna, kNossaSenhora}, nullptr, nullptr, nullptr, ""},
    };
    auto *ate = edit("ed_tx_ate_prof");
    auto *payerBox = child<QComboBox>("dbl_plantoes_pagador");
    auto *profBox = child<QComboBox>("DBCB_PLANTONISTA");
    ui::choose(child<QComboBox>("dbcb_loc_plantao"), kPvn);
    typeIn("ed_pl_v_liq", "750");
    // Moves to a selection as a user does, changing the payer, the date and
    // the professional where they differ; before the last change, runs
    // beforeLast.
    const auto select = [&](const Selection &s, const std::function<void()> &beforeLast) {
        QList<std::function<void()>> steps;
        if (payerBox->currentText() != s.payer)
            steps << [&] { ui::choose(payerBox, s.payer); };
        if (edit("dtp_plantonista")->text() != s.date.toString("dd/MM/yyyy"))
            steps << [&] { typeDate("dtp_plantonista", s.date); };
        if (profBox->currentText() != s.prof)
            steps << [&] { ui::choose(profBox, s.prof); };
        ASSERT_FALSE(steps.isEmpty());
        for (int i = 0; i < steps.size(); ++i) {
            if (i == steps.size() - 1 && beforeLast)
                beforeLast();
            steps[i]();
        }
    };
    for (const Selection &e : earlier) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.row) + " after " + e.prof.toStdString());
            select(e, {});
            if (!ate->isReadOnly())
                typeIn("ed_tx_ate_prof", "30");
            ASSERT_EQ(text("ed_pl_total"), ate->text() == "30" ? "1071.43" : "1000");

            select(c.target, [&] { typeIn("ed_imp", "16"); });
            EXPECT_EQ(rates(), (QStringList{c.tx ? c.tx : "", c.imp ? c.imp : "16", c.ate ? c.ate : ""}));
            EXPECT_EQ(edit("ed_tx")->isReadOnly(), c.tx != nullptr);
            EXPECT_EQ(ate->isReadOnly(), c.ate != nullptr);
            EXPECT_EQ(text("ed_pl_total"), c.total);
            if (c.ate)
                continue;
            // The user's rates price the entry, with the fee shown.
            if (!c.tx)
                typeIn("ed_tx", "7");
            typeIn("ed_tx_ate_prof", "20");
            EXPECT_EQ(text("ed_pl_total"), "937.5");
            EXPECT_EQ(text("ed_pl_tx"), zub::generalFormat(zub::TBRound(937.5 * text("ed_tx").toDouble() / 100, 2)));
        }
    }
}

// A combination the rate table sets nothing for (a company the firm does not
// manage, for payer 771), reached on the same form after an entry for payer
// 197 and after ANA for payer 771, whose rates differ: each time the fee and
// the whole percentage wait to be typed and both saves refuse without them;
// typed, the same rates store the same money.
TEST_F(OncallFormTest, AShiftWithoutRatesStoresTheSameMoneyWhateverWasChosenBefore)
{
    const QString missingTx = "Falta Tx - pagador: nenhuma regra de taxas a preencheu para esta data, gestão e "
                              "pagador; informe-a ou escolha outra combinação.";
    const QStringList money{"procedimento", "tx_zelpa", "v_ret_p_zelpa", "tx_total_ate_medico", "valor", "vzub",
                            "v_prof"};
    const struct {
        const char *what;
        QString prof, payer;
        const char *tx;
    } earlier[] = {
        {"after an entry for payer 197", kJuliana, kSantaHelena, "11.758"},
        {"after ANA for payer 771", kAna, kNossaSenhora, "0.00"},
    };
    QList<QList<QVariantList>> stores;
    for (const auto &e : earlier) {
        SCOPED_TRACE(e.what);
        open();
        dbs->exec(dbs->clientDb(), "truncate table zubernacolo");
        chooseAll(QDate(2020, 11, 17), e.prof, e.payer);
        ASSERT_EQ(text("ed_tx"), e.tx);
        typeIn("ed_pl_v_liq", "1000");
        if (!edit("ed_tx_ate_prof")->isReadOnly())
            typeIn("ed_tx_ate_prof", "30");
        typeIn("ed_val_bruto_plantao", "1000");
        click("grava_plantao");
        ASSERT_EQ(stored(), 1);

        if (e.prof == kJuliana)
            choose("dbl_plantoes_pagador", kNossaSenhora, 2);
        else
            choose("DBCB_PLANTONISTA", kJuliana);
        EXPECT_EQ(text("ed_tx"), "");
        EXPECT_EQ(text("ed_tx_ate_prof"), "");
        EXPECT_FALSE(edit("ed_tx")->isReadOnly());
        EXPECT_FALSE(edit("ed_tx_ate_prof")->isReadOnly());
        EXPECT_EQ(text("ed_pl_total"), "");
        EXPECT_EQ(text("ed_val_bruto_valor_zelpa"), "");
        prompts->clear();
        click("grava_plantao");
        click("bt_grava_plantao_bruto");
        EXPECT_EQ(prompts->messages, QStringList(2, missingTx));
        EXPECT_EQ(stored(), 1);

        // Clicked and typed into, as the user does.
        QTest::mouseClick(edit("ed_tx"), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), edit("ed_tx"));
        typeIn("ed_tx", "12");
        typeIn("ed_tx_ate_prof", "20");
        prompts->clear();
        click("grava_plantao");
        click("bt_grava_plantao_bruto");
        EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
        stores << dbs->rows(dbs->clientDb(),
                            "select " + money.join(',') +
                                " from zubernacolo where nome = ? and id_prestador_pagador = '771' order by numero",
                            {kJuliana});
    }
    // Net 1000 grossed up by 20 %: 1250, a fee of 150; gross 1000: a fee of 120.
    const QList<QVariantList> want{{"plantão", 12.0, 150.0, 20.0, 1250.0, 1250.0, 1100.0},
                                   {"plantão", 12.0, 120.0, 20.0, 1000.0, 1000.0, 880.0}};
    ASSERT_EQ(stores.size(), 2);
    EXPECT_EQ(stores[0], want);
    EXPECT_EQ(stores[1], want);
}

// A shift of a company the firm does not manage (row F names no whole
// percentage) is recorded on a freshly opened form once the user types it.
TEST_F(OncallFormTest, AnUnmanagedCompanysShiftOnAFreshForm)
{
    chooseAll(QDate(2020, 11, 17), kJuliana, kSantaHelena);
    EXPECT_EQ(rates(), (QStringList{"11.758", "17.5", ""}));
    typeIn("ed_pl_v_liq", "500");
    click("grava_plantao");
    EXPECT_EQ(prompts->messages, QStringList{"Falta Tx total até profissional: nenhuma regra de taxas a preencheu "
                                             "para esta data, gestão e pagador; informe-a ou escolha outra "
                                             "combinação."});
    EXPECT_EQ(stored(), 0);
    // Clicked and typed into, as the user does.
    QTest::mouseClick(edit("ed_tx_ate_prof"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), edit("ed_tx_ate_prof"));
    typeIn("ed_tx_ate_prof", "20");
    prompts->clear();
    click("grava_plantao");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    const QVariantMap row = lastRow({"tx_zelpa", "tx_total_ate_medico", "vzub", "v_ret_p_zelpa", "v_prof", "socio_zub"});
    EXPECT_DOUBLE_EQ(row["tx_zelpa"].toDouble(), 11.758);
    EXPECT_DOUBLE_EQ(row["tx_total_ate_medico"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(row["vzub"].toDouble(), 625);          // 500 / 0.8
    EXPECT_DOUBLE_EQ(row["v_ret_p_zelpa"].toDouble(), 73.49); // 625 × 11.758 %
    EXPECT_DOUBLE_EQ(row["v_prof"].toDouble(), 551.51);
    EXPECT_EQ(row["socio_zub"].toString(), "n");
}

// Each refusal names the field at fault, and nothing is stored.
TEST_F(OncallFormTest, GuardsAndRefusedInputStoreNothing)
{
    const QString zero = "Valores inválidos para quantidade/valor de plantão: %1.";
    const QString marked = "Nada foi gravado. Corrija o que está marcado:\n";
    const QString netPerShift = "Valor liquido estimado do plantão";
    const QString grossPerShift = "Bruto faturado ( dep+taxa pagador+impostos)";
    const auto chosen = [this] { chooseAll(QDate(2020, 11, 17), kAna, kSantaHelena); };
    const char *const gross = "bt_grava_plantao_bruto";
    const struct {
        const char *what;
        std::function<void()> fill;
        QString message;
        bool typed = false; // refused as typed (an error), not a guard (a message)
        const char *save = "grava_plantao";
    } cases[] = {
        {"no professional",
         [this] {
             typeDate("dtp_plantonista", QDate(2020, 11, 17));
             choose("dbcb_loc_plantao", kPvn, 3);
         },
         "selecione um plantonista"},
        {"no place", [this] { choose("DBCB_PLANTONISTA", kAna); }, "Selecione uma localidade"},
        {"no payer",
         [this] {
             choose("DBCB_PLANTONISTA", kAna);
             choose("dbcb_loc_plantao", kPvn, 3);
         },
         "Selecione a empresa pagadora"},
        {"no net per shift", chosen, zero.arg(netPerShift + " fica em 0.00")},
        {"no gross per shift", chosen, zero.arg(grossPerShift + " fica em 0.00"), false, gross},
        {"a net per shift under a cent",
         [&] {
             chosen();
             typeIn("ed_pl_v_liq", "0,004");
         },
         zero.arg(netPerShift + " fica em 0.00")},
        {"a gross per shift under a cent",
         [&] {
             chosen();
             typeIn("ed_val_bruto_plantao", "0.001");
             typeIn("ed_val_bruto_quant", "3");
         },
         zero.arg(grossPerShift + " fica em 0.00"), false, gross},
        {"no shifts",
         [&] {
             chosen();
             typeIn("ed_pl_v_liq", "750");
             typeIn("ed_pl_quant", "0");
         },
         zero.arg("Quant de plantões é 0")},
        {"no gross shifts",
         [&] {
             chosen();
             typeIn("ed_val_bruto_plantao", "1000");
             typeIn("ed_val_bruto_quant", "0");
         },
         zero.arg("Quant Plantôes é 0"), false, gross},
        {"a net of the entry typed as 0",
         [&] {
             chosen();
             typeIn("ed_pl_v_liq", "750");
             typeIn("ed_pl_liq", "0");
         },
         zero.arg("Liquido para depósito fica em 0.00")},
        {"an emptied net per shift",
         [&] {
             chosen();
             typeIn("ed_pl_v_liq", "750");
             typeIn("ed_pl_v_liq", "");
         },
         marked + "Preencha o campo " + netPerShift + ": ele está vazio.", true},
        {"an emptied net of the entry",
         [&] {
             chosen();
             typeIn("ed_pl_v_liq", "750");
             typeIn("ed_pl_liq", "");
         },
         marked + "Preencha o campo Liquido para depósito: ele está vazio.", true},
        {"an emptied gross per shift",
         [&] {
             chosen();
             typeIn("ed_val_bruto_plantao", "1000");
             typeIn("ed_val_bruto_plantao", "");
         },
         marked + "Preencha o campo " + grossPerShift + ": ele está vazio.", true, gross},
        {"a net per shift too large for its shifts",
         [&] {
             chosen();
             typeIn("ed_pl_v_liq", "9000000000000");
             typeIn("ed_pl_quant", "2");
         },
         "Valor inválido em " + netPerShift + ": 9000000000000 (2 plantões passam de 9999999999999.99)"},
        {"a net per shift whose gross is too large",
         [&] {
             chosen();
             typeIn("ed_pl_v_liq", "9000000000000");
         },
         "Valor inválido em " + netPerShift + ": 9000000000000 (o bruto passaria de 9999999999999.99)"},
        {"a gross per shift too large for its shifts",
         [&] {
             chosen();
             typeIn("ed_val_bruto_plantao", "9000000000000");
             typeIn("ed_val_bruto_quant", "2");
         },
         "Valor inválido em " + grossPerShift + ": 9000000000000 (2 plantões passam de 9999999999999.99)", false,
         gross},
        {"a fraction of a shift",
         [&] {
             chosen();
             typeIn("ed_pl_v_liq", "750");
             typeIn("ed_pl_quant", "1.5");
         },
         marked + "Valor inválido em Quant de plantões: 1.5", true},
        {"letters in the net",
         [&] {
             chosen();
             typeIn("ed_pl_v_liq", "750");
             typeIn("ed_pl_liq", "7S0");
         },
         marked + "Valor inválido em Liquido para depósito: 7S0", true},
        {"Gestão 'n' for payer 771 on a fresh form: the fee is the user's to type",
         [this] {
             chooseAll(QDate(2020, 11, 17), kJuliana, kNossaSenhora);
             typeIn("ed_pl_v_liq", "750");
             typeIn("ed_tx_ate_prof", "20");
         },
         "Falta Tx - pagador: nenhuma regra de taxas a preencheu para esta data, gestão e pagador; informe-a ou "
         "escolha outra combinação."},
        {"a fee typed out of range",
         [this] {
             chooseAll(QDate(2020, 11, 17), kJuliana, kNossaSenhora);
             typeIn("ed_val_bruto_plantao", "1000");
             typeIn("ed_tx", "100");
             typeIn("ed_tx_ate_prof", "20");
         },
         marked + "Valor inválido em Tx - pagador: 100 (de 0 a menos de 100)", true, gross},
        {"a negative net",
         [&] {
             chosen();
             typeIn("ed_pl_v_liq", "750");
             typeIn("ed_pl_liq", "-5");
         },
         marked + "Valor inválido em Liquido para depósito: -5 (o valor não pode ser negativo)", true},
        {"a negative quantity",
         [&] {
             chosen();
             typeIn("ed_pl_v_liq", "750");
             typeIn("ed_pl_quant", "-5");
         },
         marked + "Valor inválido em Quant de plantões: -5 (de 1 a 999 plantões)", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open();
        c.fill();
        prompts->clear();
        click(c.save);
        if (c.typed)
            EXPECT_EQ(prompts->errors, QStringList{c.message});
        else
            EXPECT_EQ(prompts->messages, QStringList{c.message});
        EXPECT_EQ(stored(), 0);
        EXPECT_EQ(QApplication::focusWidget(), child<QComboBox>("DBCB_PLANTONISTA"));
    }
}

TEST_F(OncallFormTest, TheMonthListAndTheDelete)
{
    chooseAll(QDate(2020, 11, 17), kAna, kSantaHelena);
    typeIn("ed_val_bruto_plantao", "1000");
    click("bt_grava_plantao_bruto");
    ui::pick(child<QComboBox>("cb_dif"), "2");
    click("bt_grava_plantao_bruto");
    ASSERT_EQ(stored(), 2);
    const int first = lastNumero() - 1;
    // Another month, place or payer is not listed.
    dbs->exec(dbs->clientDb(), "insert into zubernacolo (id_nome, nome, data, loc_zub, id_prestador_pagador) values "
                               "(2, ?, '2020-12-01', ?, '197'), (2, ?, '2020-11-02', 'Hospital Santa Helena', '197'),"
                               "(2, ?, '2020-11-02', ?, '771')",
              {kAna, kPvn, kAna, kAna, kPvn});
    click("bt_busca_lanc_plant");
    ASSERT_EQ(gridRows("dbg_lanc_plant"), 2);

    clickRow("dbg_lanc_plant", "numero", QString::number(first));
    prompts->clear();
    prompts->answers = {mrCancel};
    click("bt_del_reg_pl");
    EXPECT_EQ(prompts->shown, QStringList{"question: Deseja DELETAR o procedimento ou CANCELAR"});
    EXPECT_EQ(stored(), 5);
    prompts->answers = {mrYes};
    click("bt_del_reg_pl");
    EXPECT_EQ(count("select count(*) from zubernacolo where numero = ?", {first}), 0);
    ASSERT_EQ(gridRows("dbg_lanc_plant"), 1);

    // Gone meanwhile: said so.
    const int second = first + 1;
    dbs->exec(dbs->clientDb(), "delete from zubernacolo where numero = ?", {second});
    clickRow("dbg_lanc_plant", "numero", QString::number(second));
    prompts->clear();
    prompts->answers = {mrYes};
    click("bt_del_reg_pl");
    EXPECT_EQ(prompts->messages,
              QStringList{"O registro " + QString::number(second) + " já não existe: nada foi deletado."});
    EXPECT_EQ(gridRows("dbg_lanc_plant"), 0);
}

// Every hostile text pasted into every edit, then the save of its calculator
// clicked: stored exactly as pasted, or refused with its message and kept.
TEST_F(OncallFormTest, PastedTextsAreStoredExactlyOrRefusedAndKept)
{
    chooseAll(QDate(2020, 11, 17), kAna, kSantaHelena);
    typeIn("ed_pl_v_liq", "750");
    typeIn("ed_val_bruto_plantao", "1000");
    struct Field {
        const char *control;
        const char *save;
        QString valid;
        const char *column; // stores the text as pasted (nullptr: none)
        std::function<QString(const zubtest::HostileText &)> refusal;
    };
    const auto number = [](const char *caption, bool whole) {
        return [caption, whole](const zubtest::HostileText &h) {
            return zubtest::numberOutcome(h, QString::fromUtf8(caption), whole).refusal;
        };
    };
    const auto text = [](const zubtest::HostileText &h) { return zubtest::textOutcome(h, "Obs", 100).refusal; };
    const QList<Field> fields{
        {"obs_plantao", "grava_plantao", "obs", "obs_zub", text},
        {"ed_obs_plantao_bruto", "bt_grava_plantao_bruto", "obs", "obs_zub", text},
        {"ed_pl_v_liq", "grava_plantao", "750", nullptr, number("Valor liquido estimado do plantão", false)},
        {"ed_pl_quant", "grava_plantao", "1", nullptr, number("Quant de plantões", true)},
        {"ed_pl_liq", "grava_plantao", "750", nullptr, number("Liquido para depósito", false)},
        {"ed_imp", "grava_plantao", "17.5", nullptr, number("Imposto e custos da empresa medica (estim)", false)},
        {"ed_val_bruto_plantao", "bt_grava_plantao_bruto", "1000", nullptr,
         number("Bruto faturado ( dep+taxa pagador+impostos)", false)},
        {"ed_val_bruto_quant", "bt_grava_plantao_bruto", "1", nullptr, number("Quant Plantôes", true)},
        {"dtp_plantonista", "grava_plantao", "17/11/2020", nullptr,
         [](const zubtest::HostileText &h) {
             return "Valor inválido em (MES/ANO) / Data para lançar produção - mes trabalhado: " + h.text;
         }},
        {"dtp_solic_nota", "bt_grava_plantao_bruto", "17/12/2020", nullptr,
         [](const zubtest::HostileText &h) { return "Valor inválido em Data de solicitação da nota: " + h.text; }},
    };
    // Each gross entry saved would be a duplicate of the one before.
    const auto clear = [] { dbs->exec(dbs->clientDb(), "truncate table zubernacolo"); };
    for (const Field &f : fields)
        pasteTable(edit(f.control), edit(f.control), f.save, f.valid, f.column, f.refusal, clear);

    // Where the table names neither the fee nor the whole percentage, the
    // user's are pasted too.
    choose("DBCB_PLANTONISTA", kJuliana);
    choose("dbl_plantoes_pagador", kNossaSenhora, 2);
    typeIn("ed_tx", "12");
    typeIn("ed_tx_ate_prof", "20");
    for (const char *control : {"ed_tx", "ed_tx_ate_prof"})
        pasteTable(edit(control), edit(control), "grava_plantao", edit(control)->text(), nullptr,
                   number(control == QLatin1String("ed_tx") ? "Tx - pagador" : "Tx total até profissional", false),
                   clear);
}

TEST_F(OncallFormTest, NamesWithApostrophesSaveListAndDelete)
{
    dbs->exec(dbs->clientDb(), "insert into medicos (numero, nome, desco, cnpj_assoc, id_emp_med_assoc, "
                               "em_atividade_med) values (9, 'JOANA D''AVILA', 13, '09341725000118', 114, 's')");
    dbs->exec(dbs->clientDb(), "insert into local_zub (loc_local) values ('Clínica Sant''Ana')");
    open();
    typeDate("dtp_plantonista", QDate(2020, 11, 17));
    choose("DBCB_PLANTONISTA", "JOANA D'AVILA");
    choose("dbcb_loc_plantao", "Clínica Sant'Ana");
    choose("dbl_plantoes_pagador", kSantaHelena);
    typeIn("ed_pl_v_liq", "750");
    click("grava_plantao");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    const QVariantMap row = lastRow({"numero", "nome", "loc_zub"});
    EXPECT_EQ(row["nome"].toString(), "JOANA D'AVILA");
    EXPECT_EQ(row["loc_zub"].toString(), "Clínica Sant'Ana");
    click("bt_busca_lanc_plant");
    ASSERT_EQ(gridRows("dbg_lanc_plant"), 1);
    clickRow("dbg_lanc_plant", "numero", row["numero"].toString());
    prompts->answers = {mrYes};
    click("bt_del_reg_pl");
    EXPECT_EQ(stored(), 0);
}

} // namespace

namespace {

// A save says whether its insert failed; a list that cannot be read after a
// stored row never says the row was not stored.
TEST_F(OncallFormTest, ASaveSaysWhetherItsInsertFailed)
{
    chooseAll(QDate(2020, 11, 17), kAna, kSantaHelena);
    typeIn("ed_pl_v_liq", "750");
    typeIn("obs_plantao", "quatro");
    dbs->exec(dbs->clientDb(), "alter table zubernacolo modify obs_zub varchar(3)");
    click("grava_plantao");
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].startsWith(of::netSaveFailedMessage() + ": ")) << prompts->errors[0].toStdString();
    EXPECT_EQ(stored(), 0);
    dbs->exec(dbs->clientDb(), "alter table zubernacolo modify obs_zub varchar(100)");

    // A column the list reads and the save does not write is gone.
    dbs->exec(dbs->clientDb(), "alter table zubernacolo rename column reten to reten_x");
    prompts->clear();
    click("grava_plantao");
    EXPECT_EQ(stored(), 1);
    ASSERT_EQ(prompts->errors.size(), 1) << prompts->shown.join('\n').toStdString();
    EXPECT_TRUE(prompts->errors[0].startsWith("A lista dos plantões do mês não foi lida: "));
    EXPECT_FALSE(prompts->shown.join('\n').contains(of::netSaveFailedMessage()));
}

} // namespace

namespace {

// The connection lost at the commit of each save: a row whose commit's answer
// was lost is found and said stored, never stored twice; one surely not
// stored is saved again; one lost every time is said not stored; and one that
// cannot be looked up is said not known, with where to look.
TEST_F(OncallFormTest, ASaveWhoseCommitAnswerIsLostSaysWhatIsStored)
{
    chooseAll(QDate(2020, 11, 17), kAna, kSantaHelena);
    typeIn("ed_pl_v_liq", "750");
    typeIn("ed_val_bruto_plantao", "1000");
    const QString lostAgain = ": a conexão com o banco de dados foi perdida.\nA conexão com o banco de dados caiu de "
                              "novo ao confirmar a gravação; os dados lidos de novo mostram que nada foi gravado.\n"
                              "Lost connection to server during query";
    const QString unknown =
        "O plantão pode não ter sido gravado: a conexão com o banco de dados foi perdida ao confirmar a gravação e os "
        "dados não puderam ser lidos de novo: não se sabe se ela foi feita. Clique em \"Busca\" e confira a lista do "
        "mês antes de gravá-lo de novo.\nLost connection to server during query";
    const struct {
        const char *what;
        zubtest::LostCommit::Plan plan;
        int rows;
        bool saidStored;
        QString error; // %1: the save's own failure message
    } cases[] = {
        {"the answer lost after the commit", {"insert into zubernacolo", true}, 1, true, {}},
        {"lost before the commit was sent", {"insert into zubernacolo", false}, 1, false, {}},
        {"lost at every commit", {"insert into zubernacolo", false, true}, 0, false, "%1" + lostAgain},
        {"the answer lost and no look-up",
         {"insert into zubernacolo", true, false, "select 1 from zubernacolo"}, 1, false, unknown},
    };
    const struct {
        const char *button;
        QString failed;
    } saves[] = {{"grava_plantao", of::netSaveFailedMessage()},
                 {"bt_grava_plantao_bruto", of::grossSaveFailedMessage()}};
    for (const auto &save : saves)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(save.button) + ": " + c.what);
            dbs->exec(dbs->clientDb(), "truncate table zubernacolo");
            prompts->clear();
            {
                zubtest::LostCommit lost(c.plan);
                click(save.button);
                EXPECT_GE(lost.lost(), 1);
            }
            EXPECT_EQ(stored(), c.rows);
            EXPECT_EQ(prompts->messages,
                      c.saidStored ? QStringList{zub::storedAfterLossMessage("o plantão está gravado")} : QStringList{});
            EXPECT_EQ(prompts->errors, c.error.isEmpty() ? QStringList{} : QStringList{c.error.arg(save.failed)});
            // A stored row is listed.
            if (c.error.isEmpty()) {
                EXPECT_EQ(gridRows("dbg_lanc_plant"), 1);
            }
        }
    // A gross entry its guard left out as a duplicate wrote nothing: said so,
    // whatever became of the answer to its commit.
    prompts->clear();
    {
        zubtest::LostCommit lost({"insert into zubernacolo", true});
        click("bt_grava_plantao_bruto");
        EXPECT_EQ(lost.lost(), 1);
    }
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(prompts->shown, QStringList{"message: " + of::grossDuplicateMessage()});
}

} // namespace

namespace {

// The answer to a delete's commit lost: the row read again is gone, and the
// user is told that it is deleted, never that it was already gone.
TEST_F(OncallFormTest, ADeleteWhoseCommitAnswerIsLostIsToldAsDone)
{
    chooseAll(QDate(2020, 11, 17), kAna, kSantaHelena);
    typeIn("ed_val_bruto_plantao", "1000");
    click("bt_grava_plantao_bruto");
    ASSERT_EQ(gridRows("dbg_lanc_plant"), 1);
    const QString numero = QString::number(lastNumero());
    clickRow("dbg_lanc_plant", "numero", numero);
    prompts->clear();
    prompts->answers = {mrYes};
    {
        zubtest::LostCommit lost({"delete from zubernacolo", true});
        click("bt_del_reg_pl");
        EXPECT_EQ(lost.lost(), 1);
    }
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(prompts->messages, QStringList{zub::storedAfterLossMessage("o registro " + numero + " está deletado")});
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    EXPECT_EQ(gridRows("dbg_lanc_plant"), 0);
}

} // namespace
