// The fiscal analysis and the tax positions of the firms, through the main
// window, over invoices of March 2020 whose figures are worked out by hand:
//
//  issued by ZELPA (19):  Z1 to 197, 10000.00, 'n'; Z2 to 771, 5000.00, 's',
//                         issued on 01/04 (competence March)
//  received by ZELPA:     R1 from 601 (allows the PIS/COFINS credit) 1000.00,
//                         withheld IR 15, PIS 6.50, COFINS 30, CSLL 10, settled 31/03;
//                         R2 from 202 (no credit) 2000.00, IR 30, PIS 13, COFINS 60,
//                         CSLL 20, settled 01/04; R3 from 202 500.00, IR 7.50,
//                         PIS 3.25, COFINS 15, CSLL 5, 's'; R4 from 601 in April
//  QK (114):              Q1 issued to 197, 8000.00; received Q2 from 601 1200.00
//                         (IR 18, PIS 7.80, COFINS 36, CSLL 12), Q3 from 202 800.00
//                         (IR 12, PIS 5.20, COFINS 24, CSLL 8)
//  D'ÁVILA (602):         D1 issued to 197, 700.005; received D2 from 201, 300.004
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QApplication>

#include "core/base/shared.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/kit/dbgrid.h"
#include "invoices/analise_fiscal.h"
#include "invoices/invoices_data.h"
#include "support/shellfixture.h"
#include "support/ui.h"

using namespace zub;
namespace ui = zubtest::ui;

namespace {

const char *kDavila = "D'ÁVILA CLÍNICA LTDA";

class AnaliseFiscalTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        db = dbs->clientDb();
        dbs->exec(db, "delete from contnotas");
        dbs->exec(db, "insert into prestador (id_prest, r_social, cnpj_prest, empresa_do_grupo, abate_pis_cof) values "
                      "(601, 'CONTABIL CREDITO LTDA', '60160160000160', 'n', 's'), "
                      "(602, ?, '60260260000126', 'n', 'n')",
                  {QString::fromUtf8(kDavila)});
        nota("Z1", 19, 197, 10000, {0, 0, 0, 0}, "2020-03-05", "2020-03-06", "n");
        nota("Z2", 19, 771, 5000, {0, 0, 0, 0}, "2020-03-20", "2020-04-01", "s");
        nota("R1", 601, 19, 1000, {15, 6.5, 30, 10}, "2020-03-10", "2020-03-10", "n", "2020-03-31");
        nota("R2", 202, 19, 2000, {30, 13, 60, 20}, "2020-03-15", "2020-03-15", "n", "2020-04-01");
        nota("R3", 202, 19, 500, {7.5, 3.25, 15, 5}, "2020-03-31", "2020-03-31", "s");
        nota("R4", 601, 19, 300, {0, 0, 0, 0}, "2020-04-01", "2020-04-01", "n");
        nota("Q1", 114, 197, 8000, {0, 0, 0, 0}, "2020-03-12", "2020-03-12", "n");
        nota("Q2", 601, 114, 1200, {18, 7.8, 36, 12}, "2020-03-14", "2020-03-14", "n");
        nota("Q3", 202, 114, 800, {12, 5.2, 24, 8}, "2020-03-16", "2020-03-16", "n");
        nota("D1", 602, 197, 700.005, {0, 0, 0, 0}, "2020-03-18", "2020-03-18", "n");
        nota("D2", 201, 602, 300.004, {0, 0, 0, 0}, "2020-03-19", "2020-03-19", "n");
        loginAsAdmin();
        openScreen<TAnaliseFiscal>("Anlisefiscal1", "pn_analisefiscal");
        periodo("01/03/2020", "31/03/2020");
    }
    struct Ret {
        double ir, pis, cofins, csll;
    };
    void nota(const char *num, int emissor, int tomador, double bruto, Ret r, const char *compet, const char *emissao,
              const char *sistema, const char *quitada = nullptr)
    {
        dbs->exec(db,
                  "insert into contnotas (num_nota, prestador_id_cont, tomador_id_cont, vlr_bruto_cont, "
                  "vlr_ir_ret_cont, vlr_pis_ret_cont, vlr_confis_ret_cont, vlr_csl_ret_cont, vlr_liq_cont, "
                  "compet_cont, emissao_cont, nota_do_sistema, data_dep, loc_trabalhos) "
                  "values (?,?,?,?,?,?,?,?,?,?,?,?,?,'2')",
                  {num, emissor, tomador, bruto, r.ir, r.pis, r.cofins, r.csll,
                   bruto - r.ir - r.pis - r.cofins - r.csll, compet, emissao, sistema,
                   quitada ? QVariant(QString::fromLatin1(quitada)) : QVariant()});
    }
    template <typename T> T *w(const char *name) { return ui::find<T>(win.get(), QString::fromLatin1(name)); }
    QString texto(const char *label) { return w<QLabel>(label)->text(); }
    void clica(const char *button) { ui::click(w<QAbstractButton>(button)); }
    void periodo(const QString &ini, const QString &fim)
    {
        ui::type(w<QLineEdit>("me_per_ini"), ini);
        ui::type(w<QLineEdit>("me_per_fin"), fim);
    }
    // A column of the list, in its order.
    QStringList coluna(const char *field)
    {
        QStringList out;
        const ClientDataSet *ds = invoicesData().cds_anafis;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->textAt(r, QLatin1String(field));
        return out;
    }
    QStringList numeros() { return coluna("num_nota"); }
    QString db;
};

// The billing firm's position step by step to the grand total; the type of
// invoice and the group change it, the grouping of the list does not.
TEST_F(AnaliseFiscalTest, ZelpaPositionToTheGrandTotal)
{
    struct Case {
        const char *what;
        const char *tipo;
        bool agrupa, grupo;
        QStringList lista;
        const char *quant, *despesa, *total, *t5952, *t1708, *saldo, *pisProv, *cofProv, *pisDev, *cofDev, *final,
            *grande, *bruto;
    } cases[] = {
        // Received 3500 (5952: 46.50 + 93 + 23.25; 1708: 15 + 30 + 7.50), issued 15000,
        // provisions 247.50 and 1140, credits on R1's 1000: 16.50 and 76.
        {"todas", "rg_tipo_analise_todas", false, false, {"R1", "R2", "R3"},
         "3", "3,500.00", "15,000.00", "162.75", "52.5", "11,500", "247.5", "1,140", "231", "1,064", "10,205", "R$ 1,810.25", "3500"},
        // The same sums with one row per issuer.
        {"agrupada", "rg_tipo_analise_todas", true, false, {"CONTABIL CREDITO LTDA", "FERREIRA LIMA CIRURGIA LTDA"},
         "3", "3,500.00", "15,000.00", "162.75", "52.5", "11,500", "247.5", "1,140", "231", "1,064", "10,205", "R$ 1,810.25", "3500"},
        // Issued only by hand: Z2 and R3 leave.
        {"emitidas", "rg_tipo_analise_emitidas", false, false, {"R1", "R2"},
         "2", "3,000.00", "10,000.00", "139.5", "45", "7,000", "165", "760", "148.5", "684", "6,167.5", "R$ 1,217.00", "3000"},
        // Only issuers of the group: nothing received, the firm (of the group) issued 15000.
        {"grupo", "rg_tipo_analise_todas", false, true, {},
         "0", "0.00", "15,000.00", "", "", "15,000", "247.5", "1,140", "247.5", "1,140", "13,612.5", "R$ 1,687.50", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ui::click(w<QRadioButton>(c.tipo));
        w<QCheckBox>("chb_gp_zelpa")->setChecked(c.agrupa);
        w<QCheckBox>("chb_grupo")->setChecked(c.grupo);
        clica("btn_nota_para_zelpa");
        EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
        // One row per invoice, or per issuer (in name order) when grouped.
        if (c.agrupa) {
            EXPECT_EQ(coluna("Emissor"), c.lista);
        } else {
            QStringList n = numeros();
            n.sort();
            EXPECT_EQ(n, c.lista);
        }
        EXPECT_EQ(texto("Label196"), "Dadas para ZELPA");
        EXPECT_EQ(shared().nomenotas, "Zelpa tomadas");
        EXPECT_EQ(texto("dbt_ana_quant_notas"), c.quant);
        EXPECT_EQ(texto("db_desp_zelpa"), c.despesa);
        EXPECT_EQ(texto("dbt_total_zub_zelpa"), c.total);
        EXPECT_EQ(texto("lb_5952"), c.t5952);
        EXPECT_EQ(texto("lb_1708"), c.t1708);
        EXPECT_EQ(texto("lb_saldo_zelpa"), c.saldo);
        EXPECT_EQ(texto("lb_pis_prov"), c.pisProv);
        EXPECT_EQ(texto("lb_cofins_prov"), c.cofProv);
        EXPECT_EQ(texto("lb_pis_devido"), c.pisDev);
        EXPECT_EQ(texto("lb_cof_devido"), c.cofDev);
        EXPECT_EQ(texto("lb_saldo_final"), c.final);
        EXPECT_EQ(texto("lb_tot_imp"), c.grande);
        EXPECT_EQ(w<QLineEdit>("ed_total_bruto")->text(), c.bruto);
    }
}

// On the smallest screen the firm uses the screen fits without scrolling, with
// its figures filled, and the invoice viewer takes the room beside them: at
// least half the page's height, its controls above it.
TEST_F(AnaliseFiscalTest, TheViewerTakesHalfThePageOnASmallScreen)
{
    win->resize(1366, 698);
    clica("btn_nota_para_zelpa");
    QApplication::processEvents();
    auto *area = win->findChild<QScrollArea *>("sa_paineis");
    QWidget *page = win->screen("pn_analisefiscal");
    EXPECT_LE(page->height(), area->viewport()->height());
    QWidget *viewer = w<QWidget>("pdfv_anafis");
    EXPECT_GE(viewer->height(), page->height() / 2);
    EXPECT_GE(viewer->width(), 300);
    const QRect inPage(viewer->mapTo(page, QPoint(0, 0)), viewer->size());
    EXPECT_LE(inPage.bottom(), page->height());
    EXPECT_GT(inPage.top(), w<QWidget>("Button45")->mapTo(page, QPoint(0, 0)).y());
}

// QK's position ignores the type of invoice; the chosen company's balance
// rounds each gross first and leaves the PIS/COFINS labels as they were.
TEST_F(AnaliseFiscalTest, QkAndChosenCompanyPositions)
{
    ui::click(w<QRadioButton>("rg_tipo_analise_sistema"));
    clica("bt_notas_p_qk");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    // Received 2000 (5952: 55.80 + 37.20; 1708: 30), issued 8000, provisions 132
    // and 608, credits on Q2's 1200: 19.80 and 91.20.
    EXPECT_EQ(numeros(), (QStringList{"Q2", "Q3"}));
    EXPECT_EQ(texto("Label196"), "Dadas para QK");
    EXPECT_EQ(shared().nomenotas, "QK tomadas");
    EXPECT_EQ(texto("lb_5952"), "93");
    EXPECT_EQ(texto("lb_1708"), "30");
    EXPECT_EQ(texto("lb_saldo_zelpa"), "6,000");
    EXPECT_EQ(texto("lb_pis_devido"), "112.2");
    EXPECT_EQ(texto("lb_cof_devido"), "516.8");
    EXPECT_EQ(texto("lb_saldo_final"), "5,371");
    EXPECT_EQ(texto("lb_tot_imp"), "R$ 912.00");

    ui::pick(w<QComboBox>("dbl_emp_nota"), QString::fromUtf8(kDavila));
    clica("Button16");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(numeros(), QStringList{"D2"});
    EXPECT_EQ(texto("Label196"), QString::fromUtf8("Dadas paraD'ÁVILA CLÍNICA LTDA"));
    EXPECT_EQ(shared().nomenotas, QString::fromUtf8("D'ÁVILA CLÍNICA LTDA tomadas"));
    // 700.005 → 700.01 less 300.004 → 300.00.
    EXPECT_EQ(texto("lb_saldo_zelpa"), "400.01");
    EXPECT_EQ(texto("lb_pis_devido"), "112.2");
    EXPECT_EQ(texto("lb_saldo_final"), "5,371");
    EXPECT_EQ(texto("lb_tot_imp"), "R$ 912.00");
}

// The issued lists with their count and gross, the list of every company by
// type, the sums per issuer, and the boundaries of each date column.
TEST_F(AnaliseFiscalTest, ListsOfThePeriod)
{
    clica("bt_not_pela_zelpa");
    EXPECT_EQ(numeros(), (QStringList{"Z1", "Z2"}));
    EXPECT_EQ(texto("Label195"), "Emitidas pela Zelpa");
    EXPECT_EQ(shared().nomenotas, "Zelpa emitidas");
    EXPECT_EQ(texto("dbt_ana_quant_notas"), "2");
    EXPECT_EQ(texto("dbt_total_zub_zelpa"), "15,000.00");
    EXPECT_EQ(w<QLineEdit>("ed_total_bruto")->text(), "15000");

    clica("bt_notas_emit_qk");
    EXPECT_EQ(numeros(), QStringList{"Q1"});
    EXPECT_EQ(texto("dbt_total_zub_zelpa"), "8,000.00");

    // "Do Sistema" over every company; the gross sum is left as it was.
    ui::click(w<QRadioButton>("rg_tipo_analise_sistema"));
    clica("bt_lista_notas_todas_emp");
    EXPECT_EQ(numeros(), (QStringList{"Z2", "R3"}));
    EXPECT_EQ(shared().nomenotas, "TODAS");
    EXPECT_EQ(w<QLineEdit>("ed_total_bruto")->text(), "8000");

    // Two invoices of one company add up in its row.
    clica("bt_somatorio");
    const ClientDataSet *ds = invoicesData().cds_anafis;
    ASSERT_TRUE(const_cast<ClientDataSet *>(ds)->locate("Emissor", "FERREIRA LIMA CIRURGIA LTDA"));
    EXPECT_DOUBLE_EQ(ds->value("vl_bruto_total").toDouble(), 3300);
    EXPECT_NEAR(ds->value("IMP5952_total").toDouble(), 93 + 23.25 + 37.2, 1e-9);

    // Each date column's last day is in, the next month's first day out.
    ui::click(w<QRadioButton>("rg_tipo_analise_todas"));
    struct Case {
        const char *radio;
        QStringList lista;
    } cases[] = {
        {"rd_analise_compet", {"Z1", "R1", "Q1", "Q2", "R2", "Q3", "D1", "D2", "Z2", "R3"}},
        {"rd_analise_emissao", {"Z1", "R1", "Q1", "Q2", "R2", "Q3", "D1", "D2", "R3"}},
        {"rd_analise_quitacao", {"R1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.radio);
        ui::click(w<QRadioButton>(c.radio));
        clica("bt_lista_notas_todas_emp");
        EXPECT_EQ(numeros(), c.lista);
    }
}

// A company named with an apostrophe lists its invoices by its CNPJ and by its
// name; the file name follows the same choice; the filter works on the
// columns the list has; an invalid period stops before any statement.
TEST_F(AnaliseFiscalTest, CompanyListsFilterAndInvalidPeriod)
{
    ui::pick(w<QComboBox>("dblu_anal_emp"), QString::fromUtf8(kDavila));
    clica("bt_lista_emp_acima");
    EXPECT_EQ(numeros(), QStringList{"D1"});
    EXPECT_EQ(shared().nomenotas, QString::fromUtf8(kDavila));
    EXPECT_EQ(w<QLineEdit>("ed_total_bruto")->text(), "700.01");

    ui::pick(w<QComboBox>("dbl_emp_nota"), QString::fromUtf8(kDavila));
    clica("Button54");
    // This list carries no invoice number.
    EXPECT_EQ(coluna("Emissor"), QStringList{QString::fromUtf8(kDavila)});
    EXPECT_EQ(texto("Label195"), QString::fromUtf8("Emitidas pelaD'ÁVILA CLÍNICA LTDA"));
    EXPECT_EQ(texto("dbt_ana_quant_notas"), "1");

    clica("bt_lista_notas_todas_emp");
    ui::type(w<QLineEdit>("ed_fil_anafis"), "ferreira");
    EXPECT_EQ(numeros(), (QStringList{"R2", "Q3", "R3"}));
    // A list without tomador and loc_local: the filter left on uses Emissor alone.
    clica("bt_somatorio");
    ASSERT_EQ(invoicesData().cds_anafis->recordCount(), 1);
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    ui::type(w<QLineEdit>("ed_fil_anafis"), "");

    clica("bt_not_pela_zelpa");
    const QStringList antes = numeros();
    periodo("31/02/2020", "31/03/2020");
    clica("bt_notas_emit_qk");
    EXPECT_EQ(prompts->errors, QStringList{"'31/02/2020' não é uma data válida"});
    EXPECT_EQ(numeros(), antes);
    EXPECT_EQ(texto("lb_1708"), "0");
}

// The count and sums read after an issued list fail with the connection lost
// on every try: the error is said and no figure of the earlier list stays.
TEST_F(AnaliseFiscalTest, FiguresThatFailLeaveNoneOfTheLastList)
{
    clica("bt_not_pela_zelpa");
    EXPECT_EQ(texto("dbt_ana_quant_notas"), "2");
    EXPECT_EQ(texto("dbt_total_zub_zelpa"), "15,000.00");
    DbConnection::setFaultHookForTests([](const QString &sql, const QVariantList &, bool answered) {
        if (!answered && sql.contains("count(*) as qt_notas"))
            throw DbError("Lost connection to server during query", 2013, DbError::Kind::ConnectionLost);
    });
    clica("bt_notas_emit_qk");
    DbConnection::setFaultHookForTests(nullptr);
    EXPECT_EQ(numeros(), QStringList{"Q1"});
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].startsWith("Os totais das notas não foram lidos")) << prompts->errors[0].toStdString();
    EXPECT_EQ(texto("dbt_ana_quant_notas"), "");
    EXPECT_EQ(texto("dbt_total_zub_zelpa"), "");
}

} // namespace
