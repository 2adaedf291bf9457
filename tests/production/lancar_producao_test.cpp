// The surgeon production form through the real main window: an entry typed and
// saved as a user does it, compared column by column with the figures of the
// fee functions; the month list with its sums, the exact day and the copy; the
// delete inside and outside the user's window; prices that follow the
// procedure and the month; choices that survive a re-read and the clear
// button; refused input and the paste table; names with apostrophes; and saves
// whose insert or whose later list fails.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "core/data/checkedwrite.h"
#include "core/kit/binders.h"
#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "core/data/fieldinput.h"
#include "production/lancar_producao.h"
#include "production/surgeon_fees.h"
#include "support/hostile.h"
#include "support/lostcommit.h"
#include "support/shellfixture.h"
#include "support/ui.h"
#include "surgeon_entry.h"
#include "core/base/shared.h"
#include "production/production_data.h"

using namespace zub;
namespace fees = zub::surgeon_fees;
namespace ui = zubtest::ui;

namespace {

const QString kProf = zubtest::demoEntry().profName; // CIRURGIA GERAL
const QString kPlace = QStringLiteral("Hospital Santa Helena");
const QString kPayer = zubtest::demoEntry().payerName;
const QString kNotSaved = QStringLiteral("Zubernacolo não gravado(a) - Favor emitir novamente e descartar a impressão");

class SurgeonFormTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The production of the demo months is not this fixture's.
        dbs->exec(dbs->clientDb(), "truncate table zubernacolo");
        // November 2020 (where the picker opens: the fixed today 17/12/2020 less
        // 30 days) and December, which lacks the arthroscopy and prices higher.
        addProcedure("2020-11-01", "COLECISTECTOMIA TESTE", "ch", "CIRURGIA GERAL", 1800, 10, 0, 986.58, 422.82, 30);
        addProcedure("2020-11-01", "CONSULTA TESTE", "o", "CIRURGIA GERAL", 150, 0, 5, 130.5, 0, 0);
        addProcedure("2020-11-01", "ARTROSCOPIA TESTE", "ch", "ORTOPEDIA", 2400, 10, 0, 1315.44, 563.76, 30);
        addProcedure("2020-12-01", "COLECISTECTOMIA TESTE", "ch", "CIRURGIA GERAL", 1900, 10, 0, 1041.39, 446.31, 30);
        addProcedure("2020-12-01", "CONSULTA TESTE", "o", "CIRURGIA GERAL", 150, 0, 5, 130.5, 0, 0);
        open();
    }

    // A fresh main window, logged in, on the form.
    void open()
    {
        newWindow();
        loginAsAdmin();
        openScreen<TLancarProducao>("Lanarproduo1", "pn_lancar_producao");
    }

    static void addProcedure(const QString &comp, const QString &name, const QString &tipo, const QString &esp,
                             double gross, double retention, double discount, double prof, double anest,
                             double pAnest)
    {
        dbs->exec(dbs->clientDb(),
                  "insert into procedimentos (comp, nomeprocedimento, tipo, especialidade, valorbruto, ret_tavolu, "
                  "desconto, v_prof_tab, v_anest_tab, p_anest) values (?,?,?,?,?,?,?,?,?,?)",
                  {comp, name, tipo, esp, gross, retention, discount, prof, anest, pAnest});
    }
    static int addProduction(const QDate &data, double billed, double gross, const QString &proc = "X")
    {
        dbs->exec(dbs->clientDb(),
                  "insert into zubernacolo (id_nome, nome, data, procedimento, v_menos_reten, vzub, loc_zub, "
                  "id_prestador_pagador) values (4, ?, ?, ?, ?, ?, ?, '197')",
                  {kProf, data, proc, billed, gross, kPlace});
        return dbs->scalar(dbs->clientDb(), "select max(numero) from zubernacolo").toInt();
    }
    static int stored() { return count("select count(*) from zubernacolo"); }

    template <typename T> T *named(const QString &name) const { return child<T>(qPrintable(name)); }
    QString text(const char *label) const { return child<QLabel>(label)->text(); }
    QLineEdit *quantity(int row) const { return named<QLineEdit>(QStringLiteral("quant_proc%1").arg(row)); }
    QString rowText(const char *prefix, int row) const
    {
        return named<QLabel>(QString::fromLatin1(prefix) + QString::number(row))->text();
    }

    // Picks an entry of a box by typing its first letters, as the keyboard does.
    void choose(const QString &box, const QString &, const QString &expected)
    {
        ui::choose(named<QComboBox>(box), expected);
    }
    void type(QLineEdit *edit, const QString &text) { ui::type(edit, text); }
    void click(const char *button) { ui::click(child<QPushButton>(button)); }
    DatePicker *picker() const { return child<DatePicker>("c_dt_exec"); }
    // Types a work date into the picker and leaves it.
    void setDate(const QDate &d)
    {
        ui::type(picker(), d.toString("dd/MM/yyyy"));
        ui::tab(picker());
    }

    // Professional, place and payer, and the month's price lists.
    void chooseRegisters(const QString &prof = kProf, const QString &place = kPlace)
    {
        choose("DBCB_PROF", prof.left(5), prof);
        choose("dbl_loc", place.left(2), place);
        choose("dbl_producao_pagador", kPayer.left(6), kPayer);
        click("bt_busca_tab");
    }
    // Row 1: two cholecystectomies; row 2: three consultations.
    void typeEntry()
    {
        choose("DBCB_PROC1", "COLE", "COLECISTECTOMIA TESTE");
        type(quantity(1), "2");
        choose("DBCB_PROC2", "CONS", "CONSULTA TESTE");
        type(quantity(2), "3");
        type(child<QLineEdit>("obs_zub"), "paciente A");
    }

    zub::DbGrid *grid() const { return child<zub::DbGrid>("DBGrid2"); }
    void clickListRow(int numero)
    {
        zub::DbGrid *g = grid();
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->model()->index(r, 0).data().toInt() == numero) {
                g->scrollTo(g->model()->index(r, 0));
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, 0)).center());
                return;
            }
        ADD_FAILURE() << "row " << numero << " not listed";
    }
};

// Row 1: 2 × (1800 less 10%) = 3240 billed, 3600 gross, table amounts 2 × 986.58
// and 2 × 422.82. Row 2: 3 × 150 = 450, discount 3 × 5, table amount 3 × 130.5.
// Rows 3 to 11 stand on the first procedure of their lists (the arthroscopy,
// 2400), whose unit value counts in U. Work date 17/11/2020, after 01/04/2020:
// the parts are the table totals.
fees::EntryInput expectedEntry()
{
    fees::EntryInput in = zubtest::demoEntry();
    in.workDate = QDate(2020, 11, 17);
    in.totals = {"3690", "23550", "4050", "15", "2364.66", "845.64"};
    in.quantity1 = "2";
    in.pAnest1 = 30.0;
    in.retention1 = 10.0;
    in.procedures = QStringList{"COLECISTECTOMIA TESTE", "CONSULTA TESTE"} + QStringList(9, QString());
    in.place = kPlace;
    in.observation = "paciente A";
    return in;
}

TEST_F(SurgeonFormTest, AnEntryTypedAndSavedStoresWhatTheFeeFunctionsGive)
{
    // The first visit puts the picker 30 days back.
    EXPECT_EQ(picker()->date(), QDate(2020, 11, 17));
    EXPECT_EQ(picker()->text(), "17/11/2020");
    EXPECT_EQ(text("Label57"), "2020-11-17");
    EXPECT_EQ(zub::shared().mes_trab, "11");
    chooseRegisters();
    EXPECT_EQ(text("dbt_numero_medico"), "4");
    EXPECT_EQ(text("dbt_empresa_medico"), "FERREIRA LIMA CIRURGIA LTDA");
    typeEntry();

    EXPECT_EQ(rowText("lb_vl_tot_zub", 1), "3240");
    EXPECT_EQ(rowText("lb_tot_s_ret", 1), "3600");
    EXPECT_EQ(rowText("v_prof", 1), "1973.16");
    EXPECT_EQ(rowText("v_anest", 1), "845.64");
    EXPECT_EQ(rowText("v_unit_zub", 1), "1620");
    const fees::Totals t = expectedEntry().totals;
    EXPECT_EQ(text("lb_vl_total_zub_final"), t.billed);
    EXPECT_EQ(text("lb_vl_total"), t.unitGross);
    EXPECT_EQ(text("lb_tot_s_ret_final"), t.gross);
    EXPECT_EQ(text("lb_tot_desc"), t.discounts);
    EXPECT_EQ(text("v_prof_total"), t.prof);
    EXPECT_EQ(text("v_anest_total"), t.anest);

    click("bt_grava_cir");

    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    ASSERT_EQ(stored(), 1);
    const fees::EntryRow expected = fees::entryRow(expectedEntry());
    // By hand: fee 3690 × 14.7% = 542.43.
    EXPECT_EQ(expected.text("v_ret_p_zelpa"), "542.43");
    const QVariantMap values = expected.boundValues();
    QStringList names;
    for (const fees::Column &c : fees::entryColumns())
        names << QString::fromLatin1(c.name);
    const QVariantList row = dbs->rows(dbs->clientDb(), "select " + names.join(',') + " from zubernacolo").value(0);
    ASSERT_EQ(row.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const QVariant want = values[names[i]];
        EXPECT_FALSE(row[i].isNull());
        switch (fees::entryColumns()[i].kind) {
        case fees::ColumnKind::Amount: EXPECT_DOUBLE_EQ(row[i].toDouble(), want.toDouble()); break;
        case fees::ColumnKind::Integer: EXPECT_EQ(row[i].toInt(), want.toInt()); break;
        case fees::ColumnKind::Date: EXPECT_EQ(row[i].toDate(), want.toDate()); break;
        case fees::ColumnKind::DateTime: EXPECT_EQ(row[i].toDateTime(), want.toDateTime()); break;
        case fees::ColumnKind::Text: EXPECT_EQ(row[i].toString(), want.toString()); break;
        }
    }
    EXPECT_DOUBLE_EQ(dbs->scalar(dbs->clientDb(), "select tx_zelpa from zubernacolo order by numero desc limit 1")
                         .toDouble(),
                     14.7);

    // The form is ready for the next entry; the list shows the new row and its sums.
    EXPECT_EQ(child<QLineEdit>("obs_zub")->text(), "obs");
    EXPECT_EQ(quantity(1)->text(), "2");
    EXPECT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(text("lb_menos_1"), "3690");
    EXPECT_EQ(text("lb_menos_3"), "3928.5");
    EXPECT_EQ(text("lb_prof_compl"), "4050");
}

// The second click of a double click on the save button saves nothing; a click
// of its own afterwards is a save of its own.
TEST_F(SurgeonFormTest, ADoubleClickOnTheSaveButtonStoresTheEntryOnce)
{
    chooseRegisters();
    typeEntry();
    ui::doubleClick(child<QPushButton>("bt_grava_cir"));
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    EXPECT_EQ(stored(), 1);
    click("bt_grava_cir");
    EXPECT_EQ(stored(), 2);
}

TEST_F(SurgeonFormTest, TheMonthListSumsItsRowsAndNarrowsToTheExactDay)
{
    addProduction(QDate(2020, 11, 17), 1000.5, 1200);
    addProduction(QDate(2020, 11, 30), 300, 400, "Y");
    addProduction(QDate(2020, 12, 1), 7, 7); // another month
    const int elsewhere = addProduction(QDate(2020, 11, 10), 5, 5, "W");
    dbs->exec(dbs->clientDb(), "update zubernacolo set loc_zub = 'outro' where numero = ?", {elsewhere});
    addProduction(QDate(2020, 11, 5), 0.25, 0.5, "Z");
    chooseRegisters();
    click("Button38");

    EXPECT_EQ(grid()->model()->rowCount(), 3);
    EXPECT_EQ(text("lb_menos_1"), "1300.75");
    EXPECT_EQ(text("lb_menos_3"), "1552.49"); // 1600.5 × 0.97 = 1552.485
    EXPECT_EQ(text("lb_prof_compl"), "1600.5");
    // Copied without titles, one line per row, in the list's order.
    click("bt_cop_grad_prod");
    const QStringList lines = QApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("1\t" + kProf + "\t17/11/2020\tX\t")) << lines[0].toStdString();
    EXPECT_EQ(lines[0].split('\t').size(), grid()->columns().size());

    ui::click(child<QCheckBox>("cb_dt_exata"));
    ASSERT_TRUE(child<QCheckBox>("cb_dt_exata")->isChecked());
    setDate(QDate(2020, 11, 30));
    click("Button38");
    EXPECT_EQ(zub::shared().dia_trab, "30");
    EXPECT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(text("lb_menos_1"), "300");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
}

TEST_F(SurgeonFormTest, ARowIsDeletedOnlyInsideTheUsersWindow)
{
    // Now is 17/12/2020 09:30; the window is read again at each delete.
    const struct {
        int days;
        QDate data;
        bool deleted;
    } cases[] = {
        {10, QDate(2020, 12, 8), true},
        {10, QDate(2020, 12, 7), false},
        {0, QDate(2020, 12, 17), false},
        {0, QDate(2020, 12, 18), true},
    };
    setDate(QDate(2020, 12, 10));
    chooseRegisters();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data.toString().toStdString() + " within " + std::to_string(c.days));
        const int numero = addProduction(c.data, 10, 10);
        dbs->exec(dbs->loginDb(), "update zub_user set tempo_alteracao = ? where login = 'admin'", {c.days});
        click("Button38");
        clickListRow(numero);
        prompts->clear();
        prompts->answers = {mrYes};
        click("bt_del_reg");
        EXPECT_EQ(prompts->shown.value(0), "question: Tem certeza de realizar a exclusão do procedimento " +
                                               QString::number(numero) + " ?");
        EXPECT_EQ(prompts->messages, c.deleted ? QStringList() : QStringList{"Deleção não permitida"});
        EXPECT_EQ(count("select count(*) from zubernacolo where numero = ?", {numero}), c.deleted ? 0 : 1);
        dbs->exec(dbs->clientDb(), "truncate table zubernacolo");
    }
    // Cancel deletes nothing.
    const int numero = addProduction(QDate(2020, 12, 18), 10, 10);
    click("Button38");
    clickListRow(numero);
    prompts->clear();
    prompts->answers = {mrCancel};
    click("bt_del_reg");
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(SurgeonFormTest, PricesFollowTheProcedureChosenAndTheMonthOfTheWorkDate)
{
    chooseRegisters();
    choose("DBCB_PROC1", "COLE", "COLECISTECTOMIA TESTE");
    type(quantity(1), "1");
    // Row 7 with a quantity but no procedure stands on its list's first one...
    type(quantity(7), "2");
    EXPECT_EQ(rowText("lb_vl_tot_zub", 7), "4320");
    // ...and is priced again as soon as one is chosen.
    choose("DBCB_PROC7", "CONS", "CONSULTA TESTE");
    EXPECT_EQ(rowText("lb_vl_tot_zub", 7), "300");
    choose("DBCB_PROC3", "ART", "ARTROSCOPIA TESTE");
    type(quantity(3), "1");
    EXPECT_EQ(text("lb_vl_total_zub_final"), "4080"); // 1620 + 300 + 2160
    ASSERT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();

    // December has no arthroscopy: that row is cleared and the others repriced.
    setDate(QDate(2020, 12, 3));
    EXPECT_EQ(prompts->messages,
              QStringList{"A tabela da competência 12/2020 não tem o procedimento destas linhas, que foram limpas:\n"
                          "Linha 3: ARTROSCOPIA TESTE"});
    EXPECT_EQ(named<QComboBox>("DBCB_PROC1")->currentText(), "COLECISTECTOMIA TESTE");
    EXPECT_EQ(named<QComboBox>("DBCB_PROC3")->currentText(), "");
    EXPECT_EQ(quantity(3)->text(), "0");
    EXPECT_EQ(rowText("lb_vl_tot_zub", 1), "1710");
    EXPECT_EQ(text("lb_vl_total_zub_final"), "2010");

    // A month without a table says so.
    prompts->clear();
    setDate(QDate(2020, 10, 20));
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages[0].startsWith("Não existe tabela de procedimentos para a competência 10/2020."));
}

TEST_F(SurgeonFormTest, RefusedInputStoresNothingAndKeepsTheForm)
{
    const struct {
        const char *name;
        std::function<void()> fill;
        QString message;
        bool typedValueRefused = false; // an error: nothing is stored while a typed value is refused
    } cases[] = {
        {"no professional",
         [this] {
             choose("dbl_loc", "Hosp", kPlace);
             choose("dbl_producao_pagador", "HOSP", kPayer);
         },
         "Selecione um Profissional !"},
        {"today", [this] { chooseRegisters(); typeEntry(); setDate(QDate(2020, 12, 17)); },
         "Selecione uma data que não seja hoje!"},
        {"no payer",
         [this] {
             choose("DBCB_PROF", "JUL", kProf);
             choose("dbl_loc", "Hosp", kPlace);
         },
         "Indique a empresa pagadora"},
        {"no place",
         [this] {
             choose("DBCB_PROF", "JUL", kProf);
             choose("dbl_producao_pagador", "HOSP", kPayer);
         },
         "Indique o local de execução do procedimento"},
        {"price lists never read",
         [this] {
             choose("DBCB_PROF", "JUL", kProf);
             choose("dbl_loc", "Hosp", kPlace);
             choose("dbl_producao_pagador", "HOSP", kPayer);
         },
         "Busque a tabela de procedimentos da competência (\"Busca Tabela da competencia acima\") antes de gravar."},
        {"a month without a table",
         [this] {
             setDate(QDate(2020, 9, 9));
             chooseRegisters();
         },
         "Não existe tabela de procedimentos para a competência 09/2020."},
        {"a quantity that is not whole",
         [this] {
             chooseRegisters();
             typeEntry();
             type(quantity(2), "2,5");
         },
         "Nada foi gravado. Corrija o que está marcado:\nValor inválido em Quantidade da linha 2: 2,5", true},
        {"a quantity without a procedure",
         [this] {
             chooseRegisters();
             typeEntry();
             type(quantity(5), "1");
         },
         "Escolha o procedimento da linha 5 ou deixe sua quantidade em 0."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        c.fill();
        type(child<QLineEdit>("obs_zub"), "anotado");
        prompts->clear();

        click("bt_grava_cir");

        EXPECT_EQ(c.typedValueRefused ? prompts->errors : prompts->messages, QStringList{c.message});
        EXPECT_TRUE((c.typedValueRefused ? prompts->messages : prompts->errors).isEmpty());
        EXPECT_EQ(stored(), 0);
        EXPECT_EQ(child<QLineEdit>("obs_zub")->text(), "anotado");
    }
    // The bad quantity stays as typed, marked, prices its row at zero and is
    // named when the edit is left; a whole number clears the mark.
    EXPECT_EQ(quantity(5)->text(), "1");
    EXPECT_EQ(quantity(2)->text(), "3");
    prompts->clear();
    type(quantity(2), "2,5");
    EXPECT_EQ(quantity(2)->text(), "2,5");
    EXPECT_EQ(rowText("lb_vl_tot_zub", 2), "0");
    ui::tab(quantity(2));
    EXPECT_TRUE(isMarkedRefused(quantity(2)));
    EXPECT_EQ(prompts->errors, QStringList{"Valor inválido em Quantidade da linha 2: 2,5"});
    type(quantity(2), "2");
    EXPECT_FALSE(isMarkedRefused(quantity(2)));
    EXPECT_EQ(rowText("lb_vl_tot_zub", 2), "300");
}

// The boxes and their lists never part: a list moved by other code or read
// again (the refresh button, the menu command) returns to the entry its box
// shows, and "Limpa tudo" zeroes the rows but keeps the names.
TEST_F(SurgeonFormTest, ChoicesSurviveRereadsAndTheClearKeepsTheNames)
{
    chooseRegisters();
    typeEntry();
    // Other code moves every list off the entry its box shows.
    ClientDataSet *med = productionData().cds_med;
    for (ClientDataSet *list : {med, productionData().cds_loc, productionData().cds_pagador, productionData().cds_proc_cir[0]}) {
        ASSERT_GT(list->recordCount(), 1) << list->objectName().toStdString();
        list->moveTo(list->recNo() == 0 ? 1 : 0);
    }
    click("Button49"); // reads the professionals and the places again
    EXPECT_EQ(named<QComboBox>("DBCB_PROF")->currentText(), kProf);
    EXPECT_EQ(med->text("nome"), kProf);
    EXPECT_EQ(productionData().cds_loc->text("loc_local"), kPlace);
    EXPECT_EQ(text("dbt_numero_medico"), "4");

    click("bt_limpatudo");
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(quantity(n)->text(), "0") << n;
    EXPECT_EQ(named<QComboBox>("DBCB_PROC1")->currentText(), "COLECISTECTOMIA TESTE");
    EXPECT_EQ(named<QComboBox>("DBCB_PROC2")->currentText(), "CONSULTA TESTE");
    EXPECT_EQ(named<QComboBox>("DBCB_PROC3")->currentText(), "");
    EXPECT_EQ(child<QLineEdit>("obs_zub")->text(), "obs");
    EXPECT_EQ(text("lb_vl_total_zub_final"), "0");

    // The menu command reads the payers, places and professionals again.
    openScreen<TLancarProducao>("Lanarproduo1", "pn_lancar_producao");
    EXPECT_EQ(named<QComboBox>("DBCB_PROF")->currentText(), kProf);
    EXPECT_EQ(named<QComboBox>("dbl_loc")->currentText(), kPlace);
    EXPECT_EQ(named<QComboBox>("dbl_producao_pagador")->currentText(), kPayer);
    type(quantity(1), "1");
    EXPECT_EQ(rowText("lb_vl_tot_zub", 1), "1620");
    prompts->clear();
    click("bt_grava_cir");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    const auto row = dbs->rows(dbs->clientDb(), "select id_nome, nome, loc_zub, id_prestador_pagador, procedimento, "
                                                "qzub from zubernacolo");
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0].toInt(), 4);
    EXPECT_EQ(row[0][1].toString(), kProf);
    EXPECT_EQ(row[0][2].toString(), kPlace);
    EXPECT_EQ(row[0][3].toString(), "197");
    EXPECT_EQ(row[0][4].toString(), "COLECISTECTOMIA TESTE // CONSULTA TESTE");
    EXPECT_EQ(row[0][5].toInt(), 1);
}

// Every hostile text pasted into every edit of the form, then the save clicked:
// stored exactly as pasted, or refused with its message and kept as pasted,
// marked, for correction; never cut, and nothing stored after a refusal.
TEST_F(SurgeonFormTest, PastedTextsAreStoredExactlyOrRefusedAndKept)
{
    chooseRegisters();
    choose("DBCB_PROC1", "COLE", "COLECISTECTOMIA TESTE");
    type(quantity(1), "1");
    auto *obs = child<QLineEdit>("obs_zub");
    const QString dateCaption = QStringLiteral("(MES/ANO) Data p/ lanç prod");

    struct Field {
        QLineEdit *edit;
        QString valid; // typed back after a refusal
        // The message that refuses a text; empty when the text is stored.
        std::function<QString(const QString &)> refusal;
    };
    QList<Field> fields{
        {obs, "obs",
         [](const QString &t) { return characterCount(t) > 100 ? tooLongMessage("Obs", 100) : QString(); }},
        // No hostile text is a whole date.
        {picker(), "17/11/2020", [&](const QString &t) { return invalidValueMessage(dateCaption, t); }},
    };
    for (int n = 1; n <= 11; ++n) {
        // Nor a whole number.
        const QString caption = QStringLiteral("Quantidade da linha %1").arg(n);
        fields << Field{quantity(n), n == 1 ? "1" : "0",
                        [caption](const QString &t) { return invalidValueMessage(caption, t); }};
    }

    for (const Field &f : fields) {
        for (const zubtest::HostileText &h : zubtest::hostileTexts()) {
            SCOPED_TRACE(f.edit->objectName().toStdString() + ": " + h.what);
            const int before = stored();
            prompts->clear();
            ui::paste(f.edit, h.text);
            click("bt_grava_cir");

            const QString refusal = f.refusal(h.text);
            if (refusal.isEmpty()) {
                EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
                ASSERT_EQ(stored(), before + 1);
                EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select obs_zub from zubernacolo order by numero desc limit 1")
                              .toString(),
                          h.text);
                continue;
            }
            // Named when the edit is left for the button, then the save refuses.
            EXPECT_EQ(prompts->errors,
                      (QStringList{refusal, "Nada foi gravado. Corrija o que está marcado:\n" + refusal}));
            EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join('\n').toStdString();
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(f.edit->text(), h.text);
            EXPECT_TRUE(isMarkedRefused(f.edit));
            type(f.edit, f.valid);
            ui::tab(f.edit);
            EXPECT_FALSE(isMarkedRefused(f.edit));
        }
    }
    EXPECT_EQ(picker()->date(), QDate(2020, 11, 17));

    // A whole date is taken however it is written, and shown as the picker writes dates.
    type(picker(), "2020-11-16");
    ui::tab(picker());
    EXPECT_EQ(picker()->text(), "16/11/2020");
    prompts->clear();
    click("bt_grava_cir");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select data from zubernacolo order by numero desc limit 1").toDate(),
              QDate(2020, 11, 16));
}

TEST_F(SurgeonFormTest, NamesWithApostrophesSaveListAndDelete)
{
    dbs->exec(dbs->clientDb(),
              "insert into medicos (numero, nome, especialidade, socio, desco, cnpj_assoc, id_emp_med_assoc) "
              "values (9, 'JOANA D''ARC PEIXOTO', 'CIRURGIA GERAL', 's', 13, '09341725000118', 114)");
    dbs->exec(dbs->clientDb(), "insert into local_zub (loc_local) values ('Clínica Sant''Ana')");
    win.reset();
    open();
    chooseRegisters("JOANA D'ARC PEIXOTO", "Clínica Sant'Ana");
    typeEntry();
    click("bt_grava_cir");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    const auto row = dbs->rows(dbs->clientDb(), "select numero, nome, loc_zub, desc_equipamento, tx_zelpa, socio_zub "
                                                "from zubernacolo");
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][1].toString(), "JOANA D'ARC PEIXOTO");
    EXPECT_EQ(row[0][2].toString(), "Clínica Sant'Ana");
    // A partner of a group company: the fixed fee, no equipment discount.
    EXPECT_EQ(row[0][3].toDouble(), 0);
    EXPECT_EQ(row[0][4].toDouble(), 13);
    EXPECT_EQ(row[0][5].toString(), "s");
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(grid()->model()->index(0, 1).data().toString(), "JOANA D'ARC PEIXOTO");

    clickListRow(row[0][0].toInt());
    prompts->answers = {mrYes};
    click("bt_del_reg");
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(grid()->model()->rowCount(), 0);
}

TEST_F(SurgeonFormTest, ASaveSaysWhetherItsInsertFailed)
{
    chooseRegisters();
    typeEntry();

    // The insert is refused: nothing stored, the form kept for another try.
    dbs->exec(dbs->clientDb(), "alter table zubernacolo modify obs_zub varchar(3)");
    click("bt_grava_cir");
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].startsWith(kNotSaved + ": ")) << prompts->errors[0].toStdString();
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(child<QLineEdit>("obs_zub")->text(), "paciente A");
    dbs->exec(dbs->clientDb(), "alter table zubernacolo modify obs_zub varchar(100)");

    // The insert succeeds but the list cannot be read afterwards: no failure of the save.
    prompts->clear();
    // A column the list reads and the insert does not write is gone.
    dbs->exec(dbs->clientDb(), "alter table zubernacolo rename column dt_solic_nota to dt_solic");
    click("bt_grava_cir");
    EXPECT_EQ(stored(), 1);
    ASSERT_EQ(prompts->errors.size(), 1) << prompts->shown.join('\n').toStdString();
    EXPECT_TRUE(prompts->errors[0].startsWith("Produção gravada. A lista do mês não pôde ser atualizada: "));
    EXPECT_FALSE(prompts->shown.join('\n').contains(kNotSaved));
    EXPECT_EQ(child<QLineEdit>("obs_zub")->text(), "obs");
}

// The answer to the commit of a save, and then of the delete of its row, is
// lost after the server wrote it: each is looked for, found and told as done,
// never to be done again; the row is stored once, then gone.
TEST_F(SurgeonFormTest, ASaveAndADeleteWhoseCommitAnswersWereLostAreToldAsDone)
{
    chooseRegisters();
    typeEntry();
    {
        zubtest::LostCommit lost({"insert into zubernacolo", true});
        click("bt_grava_cir");
        EXPECT_EQ(lost.lost(), 1);
    }
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    EXPECT_EQ(prompts->messages, QStringList{storedAfterLossMessage("a produção está gravada")});
    ASSERT_EQ(stored(), 1);
    EXPECT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(child<QLineEdit>("obs_zub")->text(), "obs");

    const int numero = dbs->scalar(dbs->clientDb(), "select numero from zubernacolo").toInt();
    clickListRow(numero);
    prompts->clear();
    prompts->answers = {mrYes};
    {
        zubtest::LostCommit lost({"delete from zubernacolo", true});
        click("bt_del_reg");
        EXPECT_EQ(lost.lost(), 1);
    }
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    EXPECT_EQ(prompts->messages,
              QStringList{storedAfterLossMessage(QString("o registro %1 está deletado").arg(numero))});
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(grid()->model()->rowCount(), 0);
}

} // namespace
