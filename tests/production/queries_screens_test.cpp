// The production and earnings queries and the professional lists through the
// real main window: searches typed and chosen as a user does, their sums and
// labels, the delete of the row chosen in the list inside and outside the
// window, the copies with their titles, a title click, a search after the
// connection was killed, a failed list, and the menus an office user lacks.
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QStackedWidget>

#include "core/base/session.h"
#include "core/data/connection.h"
#include "core/data/query.h"
#include "core/data/u_dm.h"
#include "entry_screen.h"
#include "production/consultar_producao.h"
#include "production/consultar_rendimentos.h"
#include "production/lista_alt_clinico.h"
#include "production/lista_corpo_clinico.h"
#include "production/lista_prof.h"
#include "production/lista_prof_esp.h"

using namespace zub;
using namespace zubtest::demo;
namespace ui = zubtest::ui;

namespace {

class QueriesScreenTest : public zubtest::EntryScreenTest {
protected:
    void SetUp() override
    {
        EntryScreenTest::SetUp();
        loginAsAdmin();
    }
    // A production row of a demo professional for payer 197 (or another).
    static int put(int idNome, const QDate &data, const char *place, const char *proc, double vTot, int q,
                   const char *payer = "197")
    {
        dbs->exec(dbs->clientDb(),
                  "insert into zubernacolo (id_nome, nome, data, loc_zub, procedimento, v_tot_zub, vzub, qzub, "
                  "v_prof, v_anest, v_ret_p_zelpa, id_prestador_pagador) values (?, 'x', ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
                  {idNome, data, place, proc, vTot, vTot, q, vTot * 0.8, vTot * 0.1, payer});
        return lastNumero();
    }
    static QStringList clipboardLines()
    {
        return QApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
    }
    void check(const char *box, bool on)
    {
        auto *b = child<QCheckBox>(box);
        if (b->isChecked() != on)
            ui::click(b);
    }
};

// ---------------------------------------------------------------- production query

TEST_F(QueriesScreenTest, AnOfficeUserIsNotOfferedTheQueries)
{
    restart();
    login("escr", QString::fromLatin1(zubtest::demoOfficePassword()));
    ASSERT_TRUE(zub::session().loggedIn);
    EXPECT_FALSE(offered("Consultarprod"));
    EXPECT_FALSE(offered("consultarend"));
}

// Four rows over two places and two payers: 1000 (2 units) and 500.5 at PVN,
// 2000 at the hospital for 197, 9999 for 771; one more at another place.
TEST_F(QueriesScreenTest, TheProductionOfAMonthOrADayWithItsSums)
{
    put(2, QDate(2020, 11, 5), "PVN - Pronto Atendimento Norte", "CONSULTA", 1000, 2);
    put(1, QDate(2020, 11, 5), "PVN - Pronto Atendimento Norte", "plantão", 500.5, 1);
    put(2, QDate(2020, 11, 20), "Hospital Santa Helena", "ARTROSCOPIA", 2000, 1);
    put(2, QDate(2020, 11, 6), "PVN - Pronto Atendimento Norte", "CONSULTA", 9999, 9, "771");
    put(2, QDate(2020, 11, 7), "Centro Cirúrgico Nossa Senhora", "CONSULTA", 5555, 5);
    openScreen<TConsultarProducao>("Consultarprod", "pn_consultar_producao");
    EXPECT_EQ(child<QStackedWidget>("pilha_consulta")->currentWidget()->objectName(), "pg_consulta");
    EXPECT_EQ(child<DatePicker>("mes_trab_c")->date(), QDate(2020, 12, 17));

    typeDate("mes_trab_c", QDate(2020, 11, 5));
    choose("dbl_pagador_prod", kSantaHelena);
    choose("dbcb_loc", kPvn, 3);
    choose("dbcb_loc2", kHospital);
    click("bt_buscar");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    EXPECT_EQ(text("lb_mes_trab_c"), "novembro/2020");
    EXPECT_EQ(gridRows("DBG_producao"), 3);
    // Amounts as money; the billed total of the rows in the general format.
    EXPECT_EQ(text("DBEdit14"), "3,500.50");
    EXPECT_EQ(text("dbt_val_prof"), "2,800.40");
    EXPECT_EQ(text("DBEdit13"), "350.05");
    EXPECT_EQ(text("DBText25"), "288.79"); // 350.05 less 17.5 % is 288.79125
    EXPECT_EQ(text("Label300"), "3500.5");
    EXPECT_EQ(text("lb_quant_proced"), "4");

    // The 5th only; then one professional of it.
    ui::click(child<QCheckBox>("cb_dt_consulta"));
    click("bt_buscar");
    EXPECT_EQ(gridRows("DBG_producao"), 2);
    EXPECT_EQ(text("Label300"), "1500.5");
    choose("dbcb_prof2", kAna);
    click("bt_buscar");
    EXPECT_EQ(gridRows("DBG_producao"), 1);
    EXPECT_EQ(text("lb_quant_proced"), "2");
    // "Todos os medicos do mes" lists every professional again; a box emptied
    // with Delete narrows nothing.
    check("chb_todos", true);
    click("bt_buscar");
    EXPECT_EQ(gridRows("DBG_producao"), 2);
    check("chb_todos", false);
    ui::focus(child<QComboBox>("dbcb_prof2"));
    QTest::keyClick(child<QComboBox>("dbcb_prof2"), Qt::Key_Delete);
    EXPECT_EQ(child<QComboBox>("dbcb_prof2")->currentText(), "");
    click("bt_buscar");
    EXPECT_EQ(gridRows("DBG_producao"), 2);

    // Copied with the titles; the row's numero is neither shown nor copied.
    click("Button26");
    const QStringList lines = clipboardLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "data\tnome\tprocedimento\tvzub\tv_ret_p_zelpa\tqzub\tv_prof\tv_anest\tv_tot_zub\tloc_zub");
    EXPECT_TRUE(lines[1].startsWith("05/11/2020\t" + kAna + "\tCONSULTA\t1000\t")) << lines[1].toStdString();

    // A month without rows: empty sums, 0 in both labels.
    check("cb_dt_consulta", false);
    typeDate("mes_trab_c", QDate(2020, 10, 5));
    click("bt_buscar");
    EXPECT_EQ(gridRows("DBG_producao"), 0);
    EXPECT_EQ(text("DBEdit14"), "");
    EXPECT_EQ(text("Label300"), "0");
    EXPECT_EQ(text("lb_quant_proced"), "0");
}

// Now is 17/12/2020 09:30; the administrator (level 2) may delete rows worked
// after 18/12/2019 09:30.
TEST_F(QueriesScreenTest, TheDeleteOfTheChosenRowKeepsToTheWindow)
{
    const int inside = put(2, QDate(2019, 12, 19), "PVN - Pronto Atendimento Norte", "CONSULTA", 100, 1);
    const int outside = put(2, QDate(2019, 12, 18), "PVN - Pronto Atendimento Norte", "CIRURGIA", 300, 1);
    openScreen<TConsultarProducao>("Consultarprod", "pn_consultar_producao");
    typeDate("mes_trab_c", QDate(2019, 12, 1));
    choose("dbl_pagador_prod", kSantaHelena);
    choose("dbcb_loc", kPvn, 3);
    click("bt_buscar");
    ASSERT_EQ(gridRows("DBG_producao"), 2);
    ASSERT_EQ(text("Label300"), "400");

    clickRow("DBG_producao", "procedimento", "CIRURGIA");
    prompts->answers = {mrYes};
    click("Button4");
    EXPECT_EQ(prompts->shown, (QStringList{"question: Tem certeza de realizar a exclusão do procedimento " +
                                               QString::number(outside) + " ?",
                                           "message: Deleção não permitida"}));
    EXPECT_EQ(stored(), 2);

    // Cancel deletes nothing and reads the list again.
    prompts->clear();
    clickRow("DBG_producao", "procedimento", "CONSULTA");
    prompts->answers = {mrCancel};
    click("Button4");
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(gridRows("DBG_producao"), 2);

    clickRow("DBG_producao", "procedimento", "CONSULTA");
    prompts->clear();
    prompts->answers = {mrYes};
    click("Button4");
    EXPECT_EQ(prompts->messages, QStringList());
    EXPECT_EQ(count("select count(*) from zubernacolo where numero = ?", {inside}), 0);
    // Searched again: the sums follow.
    EXPECT_EQ(gridRows("DBG_producao"), 1);
    EXPECT_EQ(text("Label300"), "300");
}

// ---------------------------------------------------------------- earnings

class EarningsScreenTest : public QueriesScreenTest {
protected:
    void SetUp() override
    {
        QueriesScreenTest::SetUp();
        // Deposited in December 2020: Carlos (QK, a partner) twice, Juliana
        // (her own company) once; and one of Carlos' deposited in November.
        deposit(1, "CARLOS EDUARDO MENDES PEREIRA", QDate(2019, 9, 30), "PVN - Pronto Atendimento Norte", 870,
                QDate(2020, 12, 2)); // 1000 × 0.725 less 13: 712.00
        deposit(1, "CARLOS EDUARDO MENDES PEREIRA", QDate(2020, 10, 1), "Hospital Santa Helena", 1740,
                QDate(2020, 12, 3)); // 1450.00
        deposit(4, "JULIANA FERREIRA LIMA", QDate(2020, 10, 2), "Hospital Santa Helena", 500, QDate(2020, 12, 4));
        deposit(1, "CARLOS EDUARDO MENDES PEREIRA", QDate(2020, 9, 1), "PVN - Pronto Atendimento Norte", 870,
                QDate(2020, 11, 30));
        openScreen<TConsultarRendimentos>("consultarend", "pn_consultar_rendimentos");
    }
    static void deposit(int idNome, const char *nome, const QDate &data, const char *place, double vProf,
                        const QDate &deposited)
    {
        const bool carlos = idNome == 1;
        dbs->exec(dbs->clientDb(),
                  "insert into zubernacolo (id_nome, nome, data, loc_zub, v_prof, tx_zelpa, tx_total_ate_medico, "
                  "socio_zub, id_prest_zub, r_social_zub, id_prestador_pagador, data_deposito) "
                  "values (?, ?, ?, ?, ?, 13, 27.5, ?, ?, ?, '197', ?)",
                  {idNome, nome, data, place, vProf, carlos ? "s" : "n", carlos ? 114 : 202,
                   carlos ? "QK SERVIÇOS MÉDICOS LTDA" : "FERREIRA LIMA CIRURGIA LTDA", deposited});
    }
    void period(const char *from, const char *to)
    {
        typeDate(from, QDate(2020, 12, 1));
        typeDate(to, QDate(2020, 12, 31));
    }
};

TEST_F(EarningsScreenTest, TheThreeSearchesWithTheirSumsSortAndCopy)
{
    EXPECT_EQ(child<QStackedWidget>("pilha_rendimentos")->currentWidget()->objectName(), "pg_nenhuma");

    // By company: the group's companies only, or all of them.
    click("bt_rend_emp");
    EXPECT_EQ(child<QStackedWidget>("pilha_rendimentos")->currentWidget()->objectName(), "p_pesq_zub_emp");
    period("dtp_zub_emp_ini", "dtp_zub_emp_fin");
    choose("dbl_pagador_emp", kSantaHelena);
    click("bt_cons_zub_emp");
    ASSERT_EQ(gridRows("dbg_zub_emp"), 1);
    EXPECT_EQ(cell("dbg_zub_emp", 0, "s_dep_mais_impostos"), "2,610.00");
    check("cb_emp_soc", false);
    click("bt_cons_zub_emp");
    ASSERT_EQ(gridRows("dbg_zub_emp"), 2);
    EXPECT_EQ(cell("dbg_zub_emp", 0, "r_social_zub"), "FERREIRA LIMA CIRURGIA LTDA");
    // Another payer has none; every payer clears the payer box.
    choose("dbl_pagador_emp", kNossaSenhora, 2);
    click("bt_cons_zub_emp");
    EXPECT_EQ(gridRows("dbg_zub_emp"), 0);
    check("chb_todos_pag", true);
    click("bt_cons_zub_emp");
    EXPECT_EQ(gridRows("dbg_zub_emp"), 2);
    EXPECT_EQ(child<QComboBox>("dbl_pagador_emp")->currentText(), "");
    // A title click sorts; the next one the other way.
    auto *g = grid("dbg_zub_emp");
    const int col = g->columnOfField("r_social_zub");
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g->horizontalHeader()->sectionViewportPosition(col) + 5, 5));
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g->horizontalHeader()->sectionViewportPosition(col) + 5, 5));
    EXPECT_EQ(cell("dbg_zub_emp", 0, "r_social_zub"), "QK SERVIÇOS MÉDICOS LTDA");
    EXPECT_TRUE(g->isTitleBold(col));
    click("bt_copy_grid_zub_emp");
    EXPECT_EQ(clipboardLines().value(0), "data\tr_social_zub\timposto_total\ts_dep_mais_impostos");

    // One professional: 712.00 + 1450.00 deposited; the place filter by prefix.
    click("bt_rend_prof");
    period("dtp_zub_prof_ini", "dtp_zub_prof_fin");
    choose("dbc_prof_cons_zub", "CARLOS EDUARDO MENDES PEREIRA");
    click("bt_cons_zub_prof");
    ASSERT_EQ(gridRows("dbg_cons_zub_prof"), 2);
    EXPECT_EQ(cell("dbg_cons_zub_prof", 0, "s_deposito"), "712.00");
    EXPECT_EQ(cell("dbg_cons_zub_prof", 1, "s_deposito"), "1,450.00");
    // The net texts stand right-aligned, as the gross beside them.
    for (const char *field : {"s_deposito", "s_dep_mais_impostos"}) {
        zub::DbGrid *g = grid("dbg_cons_zub_prof");
        const int align = g->model()->index(0, g->columnOfField(field)).data(Qt::TextAlignmentRole).toInt();
        EXPECT_TRUE(align & Qt::AlignRight) << field;
    }
    EXPECT_EQ(cell("dbg_cons_zub_prof", 1, "s_dep_mais_impostos"), "1,740.00");
    EXPECT_EQ(text("lb_soma_rend_prof"), "Soma dos depositos: 2162");
    EXPECT_EQ(text("lb_bruto"), "Bruto: 2610");
    click("Button13");
    EXPECT_EQ(clipboardLines().value(0),
              "data do trabalho\tdata_deposito\tnome\tSoma de rendimento com impostos (bruto)\t"
              "Rendimento profissional (depósitos)\tLocal de zubernacolo\tRazão Social que faturou\tobservação");
    typeIn("ed_loc_zub_prof", "Hosp");
    click("bt_cons_zub_prof");
    EXPECT_EQ(gridRows("dbg_cons_zub_prof"), 1);
    // The prefix is a value: "%", "_" and an apostrophe match themselves.
    for (const char *hostile : {"%", "P_N", "Hosp' or '1'='1"}) {
        typeIn("ed_loc_zub_prof", hostile);
        click("bt_cons_zub_prof");
        EXPECT_EQ(gridRows("dbg_cons_zub_prof"), 0) << hostile;
        EXPECT_EQ(text("lb_soma_rend_prof"), "Soma dos depositos: 0");
    }

    // The professionals of QK: Carlos alone.
    click("bt_rend_emp_prof");
    period("dtp_prof_emp_ini", "dtp_prof_emp_fin");
    choose("dbc_prof_emp", "QK SERVIÇOS MÉDICOS LTDA", 2);
    click("bt_pesq_empr_prof");
    ASSERT_EQ(gridRows("dbg_rend_emp_prof"), 1);
    EXPECT_EQ(cell("dbg_rend_emp_prof", 0, "s_dep"), "2,162.00");
    EXPECT_EQ(text("lb_cont"), "1");
    EXPECT_EQ(text("ed_soma_col"), "2162");
    EXPECT_EQ(text("ed_dep_mais_imp"), "2620.61"); // 2162 / 0.825
    click("Button8");
    EXPECT_EQ(clipboardLines().value(0), "data\tr_social_zub\tcnpj_zub\tnome\tcpf\tSoma depositada");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
}

// The program's connection is killed from an admin session: the search is
// repeated on a new connection, and the screen says a reconnection is tried.
TEST_F(EarningsScreenTest, ASearchAfterTheConnectionWasKilled)
{
    click("bt_rend_emp");
    period("dtp_zub_emp_ini", "dtp_zub_emp_fin");
    check("chb_todos_pag", true);
    QSqlQuery q = runSql(dm->my_conexao_med, "select connection_id()", {});
    ASSERT_TRUE(q.next());
    dbs->exec(dbs->clientDb(), QString("kill %1").arg(q.value(0).toLongLong()));

    click("bt_cons_zub_emp");
    EXPECT_EQ(prompts->shown, QStringList{"message: Ocorreu um erro - será tentado a reconexão"});
    EXPECT_EQ(gridRows("dbg_zub_emp"), 1);
}

// ---------------------------------------------------------------- lists

TEST_F(QueriesScreenTest, TheProfessionalsOfACompanyAndOfASpecialty)
{
    openScreen<TListaProf>("Listaprofissionais1", "p_lista_prof");
    choose("dbc_lista_prof", "QK SERVIÇOS MÉDICOS LTDA", 2);
    EXPECT_EQ(text("dbt_cnpj_prest"), "09341725000118");
    EXPECT_EQ(text("dbt_id_prest"), "114");
    click("bt_lista_prof_emp");
    ASSERT_EQ(gridRows("dbg_lista_prof_emp"), 2);
    EXPECT_EQ(cell("dbg_lista_prof_emp", 0, "nome"), kAna);
    click("Button35");
    EXPECT_EQ(clipboardLines().value(0),
              "nome\tcrm\ttel1\ttel2\tcpf\tagencia\tconta\tnom_banco\tregistrado\tr_social\tcnpj_prest");

    dbs->exec(dbs->clientDb(), "update medicos set em_atividade_med = 'n' where numero = 5");
    openScreen<TListaProfEsp>("Listaprofissionaisporempresa1", "p_lista_prof_esp");
    choose("dbc_lista_prof_esp", "ANESTESIOLOGIA");
    click("bt_lista_prof_esp");
    EXPECT_EQ(text("lb_c_ativ"), "1");
    EXPECT_EQ(cell("db_lista_por_esp", 0, "nome"), kAna);
    check("cb_em_atividade", false);
    click("bt_lista_prof_esp");
    EXPECT_EQ(text("lb_c_ativ"), "1");
    EXPECT_EQ(cell("db_lista_por_esp", 0, "nome"), kRodrigo);
    // No password on the screen or in the copy.
    EXPECT_EQ(grid("db_lista_por_esp")->columnOfField("senha"), -1);
    click("Button30");
    EXPECT_FALSE(clipboardLines().value(0).contains("senha"));
    EXPECT_TRUE(clipboardLines().value(0).startsWith("numero\tlogin\tnome\tcrm\tnivel\t"));
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();

    // A list that cannot be read says so once, and counts nothing.
    dbs->exec(dbs->clientDb(), "alter table medicos rename column agenda_sms to agenda");
    click("bt_lista_prof_esp");
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].startsWith("A lista de profissionais não foi lida: ")) << prompts->errors[0].toStdString();
    EXPECT_EQ(text("lb_c_ativ"), "0");
    dbs->exec(dbs->clientDb(), "alter table medicos rename column agenda to agenda_sms");
}

// 197's staff of November 2020: Ana and Carlos; of May 2020: Carlos and
// Rodrigo. Carlos sits on 197's committee (demo data).
TEST_F(QueriesScreenTest, TheClinicalStaffAndItsChanges)
{
    put(2, QDate(2020, 11, 3), "PVN", "X", 1, 1);
    put(1, QDate(2020, 11, 4), "PVN", "X", 1, 1);
    put(1, QDate(2020, 5, 4), "PVN", "X", 1, 1);
    put(5, QDate(2020, 5, 5), "PVN", "X", 1, 1);
    dbs->exec(dbs->clientDb(), "update zubernacolo set nome = (select nome from medicos where numero = id_nome)");

    // A name filter typed on the companies register goes when the staff list opens.
    openScreen("deempresas1", "pn_empresas_cad");
    ui::type(child<QLineEdit>("ed_busca_emp"), "QK");
    ASSERT_EQ(dm->cds_cad_emp->recordCount(), 1);
    openScreen<TListaCorpoClinico>("Listadeprofissionaisdocorpoclnico1", "p_lista_corpo_clinico");
    EXPECT_EQ(dm->cds_cad_emp->recordCount(), count("select count(*) from prestador"));
    EXPECT_EQ(child<DatePicker>("dtp_corpo_clinico")->date(), QDate(2020, 11, 17));
    choose("dbl_corpo_clinico", kSantaHelena);
    click("bt_corpo_clinico");
    EXPECT_EQ(text("lb_c_clinico"), "2");
    EXPECT_EQ(cell("dbg_corpo_clinico", 0, "nome"), kAna);
    click("Button20");
    EXPECT_EQ(text("lb_c_clinico"), "1");
    EXPECT_EQ(cell("dbg_corpo_clinico", 0, "nome"), "CARLOS EDUARDO MENDES PEREIRA");
    click("bt_grade_corpo_clinico");
    EXPECT_EQ(clipboardLines(), (QStringList{"nome\tcrm\tespecialidade", "CARLOS EDUARDO MENDES PEREIRA\t112233\tCIRURGIA GERAL"}));

    openScreen<TListaAltClinico>("ListadealteraodocorpoclinicoparaCRM1", "pn_lista_alt_clinico");
    EXPECT_EQ(child<DatePicker>("dtp_lista_ant")->date(), QDate(2019, 12, 18));
    EXPECT_EQ(child<DatePicker>("dtp_lista_atual")->date(), QDate(2020, 9, 18));
    choose("dblc_alt_clin", kSantaHelena);
    typeDate("dtp_lista_ant", QDate(2020, 5, 1));
    typeDate("dtp_lista_atual", QDate(2020, 11, 1));
    click("Button12");
    EXPECT_EQ(text("lb_alt_clin_nr"), "1");
    EXPECT_EQ(cell("dbg_alt_clin", 0, "nome"), kAna);
    click("bt_lista_sairam");
    EXPECT_EQ(text("lb_alt_clin_nr"), "1");
    EXPECT_EQ(cell("dbg_alt_clin", 0, "Nome_que_saiu"), kRodrigo);
    click("Button17");
    EXPECT_EQ(clipboardLines().value(0), "Nome_que_saiu\tcrm\tcom_etic");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
}

} // namespace
