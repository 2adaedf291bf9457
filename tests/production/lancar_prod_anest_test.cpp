// The anesthetists' form through the real main window: an entry calculated and
// saved as a user does it, compared column by column with the row the save's
// function gives; a figure that follows every input it reads; the daily-rate
// search with its sums, the divider and the copy; the delete; refused input
// and the paste table; names with apostrophes; and the surgeon form's work
// date that the professional box sets again.
#include <QApplication>
#include <QClipboard>

#include "core/base/shared.h"
#include "core/kit/binders.h"
#include "entry_screen.h"
#include "production/anest_fees.h"
#include "production/lancar_prod_anest.h"
#include "production/lancar_producao.h"
#include "support/hostile.h"

using namespace zub;
namespace af = zub::anest_fees;
namespace ui = zubtest::ui;

namespace {

using namespace zubtest::demo;
const QString kPayer = kSantaHelena;
const QDate kWorkDate(2020, 11, 17); // where the first visit puts the date (today 17/12/2020 less 30 days)

class AnestFormTest : public zubtest::EntryScreenTest {
protected:
    void SetUp() override
    {
        EntryScreenTest::SetUp();
        open();
    }
    void open()
    {
        newWindow();
        loginAsAdmin();
        openScreen<TLancarProdAnest>("lancaprodanest", "pn_lancar_prod_anest_5and");
    }

    void chooseAll(const QString &prof = kAna, const QString &place1 = kPvn)
    {
        choose("dbc_lista_anest", prof);
        choose("dbc_loc_zub_anest", place1);
        choose("dbc_loc_zub_2_anest", kHospital);
        choose("dbl_5and_pagador", kPayer);
    }
    void typeEntry(const QString &daily, const QString &days)
    {
        typeIn("ed_valor_diaria_anest", daily);
        typeIn("ed_dias_totais_anest", days);
    }

    // The row the save's function gives for an entry of the demo registers.
    static af::SaveInput expected(const QString &prof, const QString &daily, const QString &days,
                                  const QString &vProf, const QString &obs)
    {
        af::SaveInput in;
        const bool ana = prof == kAna;
        in.prof = ana ? af::Professional{{2, kAna, "09341725000118", 114, "QK SERVIÇOS MÉDICOS LTDA", "s", "n"}, 13.0,
                                         27.5}
                      : af::Professional{{5, kRodrigo, "63810427000175", 203, "TAVARES NUNES ANESTESIA LTDA", "n", "n"},
                                         14.7, 27.5};
        in.workDate = kWorkDate;
        in.today = QDate(2020, 12, 17);
        in.payerId = 197;
        in.payerName = kPayer;
        in.place = kPvn;
        in.procedure = af::dailyRateItem();
        in.observation = obs;
        in.dailyValue = daily;
        in.days = days;
        in.vProf = vProf;
        in.user = "admin";
        in.now = QDateTime(QDate(2020, 12, 17), QTime(9, 30));
        return in;
    }

    // A production row of the test's own, as the listings read them.
    struct Row {
        const char *nome;
        int idNome;
        const char *place;
        double days, vAnest, vProf, txZelpa, txAte;
    };
    static void add(const Row &r, const QDate &data = kWorkDate)
    {
        dbs->exec(dbs->clientDb(),
                  "insert into zubernacolo (id_nome,nome,data,procedimento,diarias_anest,v_anest,v_prof,tx_zelpa,"
                  "tx_total_ate_medico,loc_zub,id_prestador_pagador) values (?,?,?,'DIARIA ANESTESIA',?,?,?,?,?,?,'197')",
                  {r.idNome, r.nome, data, r.days, r.vAnest, r.vProf, r.txZelpa, r.txAte, r.place});
    }
};

TEST_F(AnestFormTest, AnEntryIsCalculatedSavedAndListed)
{
    EXPECT_EQ(child<DatePicker>("dtp_prod_anest")->date(), kWorkDate);
    chooseAll();
    EXPECT_EQ(text("DBText48"), "2");
    EXPECT_EQ(text("dbt_empresa"), "QK SERVIÇOS MÉDICOS LTDA");
    EXPECT_EQ(text("dbt_tx_zelpa"), "13");
    typeEntry("450", "10");
    // 4500 / 0.725; 4500 / 0.725 × 0.87 for a group company.
    EXPECT_EQ(text("ed_total_liq"), "4500");
    EXPECT_EQ(text("ed_bruto_anest"), "6206.9");
    EXPECT_EQ(text("ed_v_prof"), "5400");
    EXPECT_EQ(zub::shared().tx_zelpa, "13.000");
    typeIn("ed_obs_prod_anest", "plantão noturno");

    click("bt_grava_prod_anest");

    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    ASSERT_EQ(stored(), 1);
    const QVariantMap want = af::saveValues(expected(kAna, "450", "10", "5400", "plantão noturno"));
    zubtest::expectStored(lastRow(af::saveColumns()), want);
    EXPECT_DOUBLE_EQ(want["v_prof"].toDouble(), 5400);
    EXPECT_DOUBLE_EQ(want["diarias_anest"].toDouble(), 10);

    // The form is ready for the next entry; the list shows the professional's
    // row, its net (5400 / 0.87 × 0.725) and the sums.
    EXPECT_EQ(text("ed_obs_prod_anest"), "---");
    EXPECT_EQ(text("lb_mes_anest"), "2020-11-17");
    ASSERT_EQ(gridRows("dbg_zub_anest"), 1);
    EXPECT_EQ(cell("dbg_zub_anest", 0, "nome"), kAna);
    EXPECT_EQ(cell("dbg_zub_anest", 0, "valor_do_prof_bruto"), "5,400.00");
    EXPECT_EQ(cell("dbg_zub_anest", 0, "v_prof_liquido"), "4,500.00");
    EXPECT_EQ(text("lb_s_liq_anest"), "4500");
    EXPECT_EQ(text("lb_diarias"), "10");
    EXPECT_EQ(text("lb_v_p_diaria"), "450");
    EXPECT_EQ(QApplication::focusWidget(), child<QComboBox>("dbc_lista_anest"));
}

// Up to 31/05/2016 the server gives the professional's value as a bare
// number, from then on as its FORMAT() text: the list shows both as money.
TEST_F(AnestFormTest, TheProfessionalsValueShowsAsMoneyInEveryEra)
{
    add({"ANA PAULA RIBEIRO SANTOS", 2, "PVN - Pronto Atendimento Norte", 1, 300, 2700.000293, 13, 27.5},
        QDate(2016, 5, 10));
    add({"ANA PAULA RIBEIRO SANTOS", 2, "PVN - Pronto Atendimento Norte", 1, 300, 999.99853458, 13, 27.5},
        QDate(2016, 5, 11));
    chooseAll();
    typeDate("dtp_prod_anest", QDate(2016, 5, 12));
    click("bt_busca_zub_anest");
    ASSERT_EQ(gridRows("dbg_zub_anest"), 2);
    QStringList shown{cell("dbg_zub_anest", 0, "valor_do_prof_bruto"), cell("dbg_zub_anest", 1, "valor_do_prof_bruto")};
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"1,000.00", "2,700.00"}));
}

// The figures never stay from other inputs: a changed daily value, another
// professional or another date computes them again, and what is saved is
// what is shown, also a value the user typed over.
TEST_F(AnestFormTest, TheCalculatorFollowsItsInputsAndTheSaveStoresWhatIsShown)
{
    chooseAll();
    typeEntry("450", "10");
    ASSERT_EQ(text("ed_v_prof"), "5400");

    typeIn("ed_valor_diaria_anest", "500");
    EXPECT_EQ(text("ed_total_liq"), "5000");
    EXPECT_EQ(text("ed_v_prof"), "6000");
    // Another professional: outside the group, his desco (14.7) counts:
    // 5000 / 0.725 × 0.853.
    choose("dbc_lista_anest", kRodrigo);
    EXPECT_EQ(text("ed_v_prof"), "5882.76");
    click("bt_grava_prod_anest");
    ASSERT_EQ(stored(), 1);
    zubtest::expectStored(lastRow(af::saveColumns()),
                          af::saveValues(expected(kRodrigo, "500", "10", "5882.76", "----")));
    // The save stores 14.700 for a company outside the group.
    EXPECT_DOUBLE_EQ(lastRow({"tx_zelpa"})["tx_zelpa"].toDouble(), 14.7);

    // A date before 01/06/2016: the group company pays desco (13).
    choose("dbc_lista_anest", kAna);
    typeDate("dtp_prod_anest", QDate(2016, 5, 31));
    EXPECT_EQ(text("ed_v_prof"), "6000"); // 5000 / 0.725 × 0.87
    EXPECT_EQ(zub::shared().tx_zelpa, "13");

    // A value typed over the calculator's is stored as typed.
    typeDate("dtp_prod_anest", kWorkDate);
    typeIn("ed_v_prof", "5999,5");
    click("bt_grava_prod_anest");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    ASSERT_EQ(stored(), 2);
    EXPECT_DOUBLE_EQ(lastRow({"v_prof"})["v_prof"].toDouble(), 5999.5);
    // Any other item stores no daily rates, whatever the days edit holds.
    ui::type(child<QComboBox>("ed_proc_prod_anest"), "Advogado");
    typeIn("ed_dias_totais_anest", "2.5");
    click("bt_grava_prod_anest");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    const QVariantMap last = lastRow({"procedimento", "diarias_anest", "v_prof"});
    EXPECT_EQ(last["procedimento"].toString(), "Advogado");
    EXPECT_DOUBLE_EQ(last["diarias_anest"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(last["v_prof"].toDouble(), 1500); // 1250 / 0.725 × 0.87
}

// Every anesthetist's daily rates of the month at the two places, with the
// month totals of the era from 01/09/2018 (86.2 % of the anesthesia total at
// the places), the sums, the divider and the copy with titles.
TEST_F(AnestFormTest, TheDailyRateSearchSumsDividesAndCopies)
{
    add({"ANA PAULA RIBEIRO SANTOS", 2, "PVN - Pronto Atendimento Norte", 10, 1000, 5400, 13, 27.5});
    add({"RODRIGO TAVARES NUNES", 5, "Hospital Santa Helena", 2, 500, 1000, 14.7, 27.5});
    add({"Caixa Anestesia", 0, "PVN - Pronto Atendimento Norte", 1, 300, 0, 0, 0}); // in the totals only
    add({"ANA PAULA RIBEIRO SANTOS", 2, "Centro Cirúrgico Nossa Senhora", 3, 200, 900, 13, 27.5}); // elsewhere
    add({"ANA PAULA RIBEIRO SANTOS", 2, "PVN - Pronto Atendimento Norte", 0, 0, 100, 13, 27.5}); // no daily rate
    add({"ANA PAULA RIBEIRO SANTOS", 2, "PVN - Pronto Atendimento Norte", 5, 700, 100, 13, 27.5},
        QDate(2020, 10, 30)); // another month

    choose("dbc_loc_zub_anest", kPvn);
    choose("dbl_5and_pagador", kPayer);
    click("bt_busca_diarias_anest");
    EXPECT_EQ(prompts->messages, QStringList{"selecione os dois locais de zubernacolo"});
    EXPECT_EQ(text("lb_diarias"), "0.00");
    prompts->clear();

    choose("dbc_loc_zub_2_anest", kHospital);
    click("bt_busca_diarias_anest");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    ASSERT_EQ(gridRows("dbg_zub_anest"), 2);
    // 5400 / 0.87 × 0.725 = 4500 and 1000 / 0.853 × 0.725 = 849.94…
    EXPECT_EQ(text("lb_s_liq_anest"), "5349.94");
    EXPECT_EQ(text("lb_diarias"), "12");
    EXPECT_EQ(text("lb_v_p_diaria"), "445.83");
    // 1800 × 0.862 at the two places, Caixa Anestesia included.
    EXPECT_EQ(text("dbt_zub_bruto"), "1,800.00");
    EXPECT_EQ(text("dbt_vlr_liq_anest"), "1,551.60");

    typeIn("ed_quant_dir", "3");
    click("bt_divide_diarias");
    EXPECT_EQ(text("ed_por_dia"), "517.20");
    typeIn("ed_quant_dir", "0");
    click("bt_divide_diarias");
    EXPECT_EQ(prompts->errors, QStringList{"Informe em quant: uma quantidade diferente de zero."});
    EXPECT_TRUE(isMarkedRefused(edit("ed_quant_dir")));
    EXPECT_EQ(text("ed_por_dia"), "");

    click("bt_cp_grade_anest");
    const QStringList lines = QApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "data\tnome\tvalor_anestesia\tvalor_do_prof_bruto\tdiarias_anest\tv_prof_liquido\tloc_zub\t"
                        "procedimento\tobs_zub\tnumero\tr_social_zub\tcnpj_zub");
    EXPECT_TRUE(lines[1].startsWith("17/11/2020\tANA PAULA RIBEIRO SANTOS\t1000\t5,400.00\t10\t4500\t"))
        << lines[1].toStdString();
}

TEST_F(AnestFormTest, TheDeleteRemovesTheChosenRowOrSaysItWasGone)
{
    add({"ANA PAULA RIBEIRO SANTOS", 2, "PVN - Pronto Atendimento Norte", 10, 0, 5400, 13, 27.5});
    const int first = lastNumero();
    add({"ANA PAULA RIBEIRO SANTOS", 2, "PVN - Pronto Atendimento Norte", 2, 0, 1000, 13, 27.5});
    const int second = lastNumero();
    chooseAll();
    click("bt_busca_zub_anest");
    ASSERT_EQ(gridRows("dbg_zub_anest"), 2);
    EXPECT_EQ(text("lb_diarias"), "12");

    // Cancel deletes nothing.
    clickRow("dbg_zub_anest", "numero", QString::number(first));
    prompts->answers = {mrCancel};
    click("bt_deleta_registro_anest");
    EXPECT_EQ(stored(), 2);

    prompts->answers = {mrYes};
    click("bt_deleta_registro_anest");
    EXPECT_EQ(prompts->shown.value(1), "question: Deseja DELETAR o procedimento " + QString::number(first) + " de " +
                                           kAna + " , ou CANCELAR");
    EXPECT_EQ(count("select count(*) from zubernacolo where numero = ?", {first}), 0);
    ASSERT_EQ(gridRows("dbg_zub_anest"), 1);
    EXPECT_EQ(text("lb_diarias"), "2");

    // Another office deleted the row meanwhile: nothing is said to be deleted.
    dbs->exec(dbs->clientDb(), "delete from zubernacolo where numero = ?", {second});
    prompts->clear();
    clickRow("dbg_zub_anest", "numero", QString::number(second));
    prompts->answers = {mrYes};
    click("bt_deleta_registro_anest");
    EXPECT_EQ(prompts->messages, QStringList{"O registro " + QString::number(second) + " já não existe: nada foi "
                                                                                        "deletado."});
    EXPECT_EQ(gridRows("dbg_zub_anest"), 0);
}

TEST_F(AnestFormTest, RefusedInputIsMarkedAndStoresNothing)
{
    const struct {
        const char *what;
        const char *marked; // the edit typed into last, marked as it is typed
        const char *typed;
        QString refusal;
    } cases[] = {
        {"letters in the daily value", "ed_valor_diaria_anest", "4S0",
         "Valor inválido em Valor liquido da diaria de anestesia: 4S0"},
        {"no daily value", "ed_valor_diaria_anest", "", "Preencha o campo Valor liquido da diaria de anestesia: ele está vazio."},
        {"a fraction of a daily rate", "ed_dias_totais_anest", "2,5", "Valor inválido em Quant. de diarias: 2,5"},
        {"no days", "ed_dias_totais_anest", "", "Preencha o campo Quant. de diarias: ele está vazio."},
        {"zero days", "ed_dias_totais_anest", "0",
         "Informe em Quant. de diarias um número inteiro de diárias maior que zero para DIARIA ANESTESIA."},
        {"letters in the professional's value", "ed_v_prof", "54OO", "Valor inválido em Valor prof: 54OO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open();
        chooseAll();
        typeEntry("450", "10");
        prompts->clear();
        ui::type(edit(c.marked), c.typed);
        EXPECT_TRUE(isMarkedRefused(edit(c.marked)));
        // Named when left.
        ui::tab(edit(c.marked));
        EXPECT_EQ(prompts->errors, QStringList{c.refusal});
        prompts->clear();

        click("bt_grava_prod_anest");
        EXPECT_EQ(prompts->errors, QStringList{"Nada foi gravado. Corrija o que está marcado:\n" + c.refusal});
        EXPECT_EQ(stored(), 0);
        EXPECT_EQ(edit(c.marked)->text(), c.typed);
    }
    // The choices come first, in the form's order.
    const struct {
        const char *what;
        std::function<void()> fill;
        const char *message;
    } guards[] = {
        {"no professional", [this] { choose("dbc_loc_zub_anest", kPvn); }, "Selecione um Profissional !"},
        {"today",
         [this] {
             chooseAll();
             typeDate("dtp_prod_anest", QDate(2020, 12, 17));
         },
         "Selecione uma data que não seja hoje!"},
        {"no payer", [this] { choose("dbc_lista_anest", kAna); }, "Indique a empresa pagadora"},
        {"no place",
         [this] {
             choose("dbc_lista_anest", kAna);
             choose("dbl_5and_pagador", kPayer);
         },
         "Selecione um local para zubernacolo."},
    };
    for (const auto &g : guards) {
        SCOPED_TRACE(g.what);
        open();
        g.fill();
        typeEntry("450", "10");
        prompts->clear();
        click("bt_grava_prod_anest");
        EXPECT_EQ(prompts->messages, QStringList{g.message});
        EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
        EXPECT_EQ(stored(), 0);
    }
}

TEST_F(AnestFormTest, NamesWithApostrophesSaveListAndDelete)
{
    dbs->exec(dbs->clientDb(), "insert into medicos (numero, nome, desco, cnpj_assoc, id_emp_med_assoc, "
                               "em_atividade_med) values (9, 'JOANA D''AVILA', 13, '09341725000118', 114, 's')");
    dbs->exec(dbs->clientDb(), "insert into local_zub (loc_local) values ('Clínica Sant''Ana')");
    open();
    chooseAll("JOANA D'AVILA", "Clínica Sant'Ana");
    typeEntry("450", "1");
    click("bt_grava_prod_anest");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    const QVariantMap row = lastRow({"numero", "nome", "loc_zub"});
    EXPECT_EQ(row["nome"].toString(), "JOANA D'AVILA");
    EXPECT_EQ(row["loc_zub"].toString(), "Clínica Sant'Ana");
    ASSERT_EQ(gridRows("dbg_zub_anest"), 1);
    EXPECT_EQ(cell("dbg_zub_anest", 0, "nome"), "JOANA D'AVILA");

    clickRow("dbg_zub_anest", "numero", row["numero"].toString());
    prompts->answers = {mrYes};
    click("bt_deleta_registro_anest");
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(gridRows("dbg_zub_anest"), 0);
}

// Every hostile text pasted into every edit, then the save clicked: stored
// exactly as pasted, or refused with its message and kept, marked; never cut.
TEST_F(AnestFormTest, PastedTextsAreStoredExactlyOrRefusedAndKept)
{
    chooseAll();
    typeEntry("450", "10");
    auto *procedure = child<QComboBox>("ed_proc_prod_anest");
    struct Field {
        QWidget *control;
        QLineEdit *edit;
        QString valid;
        const char *column; // the column that stores it as pasted (nullptr: none)
        std::function<QString(const zubtest::HostileText &)> refusal;
    };
    const auto number = [](const char *caption) {
        return [caption](const zubtest::HostileText &h) {
            return zubtest::numberOutcome(h, QString::fromUtf8(caption), false).refusal;
        };
    };
    const auto text = [](const char *caption, int size) {
        return [caption, size](const zubtest::HostileText &h) {
            return zubtest::textOutcome(h, QString::fromUtf8(caption), size).refusal;
        };
    };
    const QList<Field> fields{
        {edit("ed_obs_prod_anest"), edit("ed_obs_prod_anest"), "obs", "obs_zub", text("Observação", 100)},
        {procedure, procedure->lineEdit(), af::dailyRateItem(), "procedimento", text("Procedimento", 1140)},
        {edit("ed_valor_diaria_anest"), edit("ed_valor_diaria_anest"), "450", nullptr,
         number("Valor liquido da diaria de anestesia")},
        {edit("ed_v_prof"), edit("ed_v_prof"), "100", nullptr, number("Valor prof")},
        // No hostile text is a whole number of days.
        {edit("ed_dias_totais_anest"), edit("ed_dias_totais_anest"), "10", nullptr,
         [](const zubtest::HostileText &h) { return QStringLiteral("Valor inválido em Quant. de diarias: ") + h.text; }},
        // Nor a whole date.
        {child<DatePicker>("dtp_prod_anest"), child<DatePicker>("dtp_prod_anest"), "17/11/2020", nullptr,
         [](const zubtest::HostileText &h) {
             return QStringLiteral("Valor inválido em (MES/ANO) / Data para lançar produção: ") + h.text;
         }},
    };
    for (const Field &f : fields)
        pasteTable(f.control, f.edit, "bt_grava_prod_anest", f.valid, f.column, f.refusal);
}

// The professional box sets the surgeon form's work-date texts again from
// that form's own date, which the surgeon form shows when it comes back.
TEST_F(AnestFormTest, TheProfessionalBoxSetsTheSurgeonFormsWorkDate)
{
    openScreen<TLancarProducao>("Lanarproduo1", "pn_lancar_producao");
    typeDate("c_dt_exec", QDate(2020, 10, 5));
    openScreen<TLancarProdAnest>("lancaprodanest", "pn_lancar_prod_anest_5and");
    zub::shared().dt_exec = zub::shared().mes_trab = zub::shared().ano_trab = QString();

    choose("dbc_lista_anest", kAna);
    EXPECT_EQ(zub::shared().dt_exec, "2020-10-5");
    EXPECT_EQ(zub::shared().mes_trab, "10");
    EXPECT_EQ(zub::shared().ano_trab, "2020");
    openScreen<TLancarProducao>("Lanarproduo1", "pn_lancar_producao");
    EXPECT_EQ(text("Label57"), "2020-10-5");
    EXPECT_EQ(child<DatePicker>("c_dt_exec")->date(), QDate(2020, 10, 5));
}

} // namespace
