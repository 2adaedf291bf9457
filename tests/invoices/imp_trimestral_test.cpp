// The quarterly tax and the distribution of the year through the main window:
// the figures of the presumed profit worked out by hand, the additional tax on
// both sides of its threshold, the totals, the years accepted, and the one
// result both grids show.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "core/kit/dbgrid.h"
#include "invoices/distribuicao_ano.h"
#include "invoices/imp_trimestral.h"
#include "invoices/invoice_fixture.h"
#include "invoices/invoices_data.h"
#include "support/shellfixture.h"
#include "support/ui.h"

using namespace zub;
using invfix::Nota;
namespace ui = zubtest::ui;

namespace {

const QStringList kColunas = {"empresa",     "zubernacolo", "ISStotal",   "IRmenosretido",     "adicional",
                              "IRapagar",    "CSSLLapagar", "percentual", "Todosimptrimestre", "Sobraliquida"};

class ImpTrimestralTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        invfix::clearNotas(dbs);
        loginAsAdmin();
    }
    // An invoice of a company in a competence month (the gross split in two
    // invoices, so that the sum is what counts).
    void bruto(int prestador, const QDate &compet, double valor)
    {
        invfix::insertNota(dbs, {.prestador = prestador, .tomador = 197, .compet = compet, .valor = valor / 2});
        invfix::insertNota(dbs, {.prestador = prestador, .tomador = 197, .compet = compet, .valor = valor / 2});
    }
    void trimestre(const QString &trim, const QString &ano)
    {
        openScreen<TImpTrimestral>("I1", "pn_imp_trimestral");
        auto *cb = ui::find<QComboBox>(win.get(), "cb_trim_imp");
        ui::type(cb, trim);
        ui::type(ui::find<QLineEdit>(win.get(), "ed_ano_imp"), ano);
        ui::click(ui::find<QPushButton>(win.get(), "Button48"));
    }
    QList<QStringList> linhas(const QStringList &cols) const
    {
        QList<QStringList> out;
        const ClientDataSet *t = invoicesData().cds_trim;
        for (int r = 0; r < t->recordCount(); ++r) {
            QStringList l;
            for (const QString &c : cols)
                l << t->textAt(r, c);
            out << l;
        }
        return out;
    }
    QString label(const char *name) const { return ui::find<QLabel>(win.get(), name)->text(); }
    QStringList totais() const
    {
        return {label("lb_total_ir"), label("lb_total_cssll"), label("lb_total_adicional"), label("lb_total_imp_trim")};
    }
};

// The figures worked out by hand for one company in a quarter, also at the
// additional tax's threshold (a presumed profit of 60000: a gross of 187500).
TEST_F(ImpTrimestralTest, OneCompanysQuarterAsWorkedOutByHand)
{
    const struct {
        double gross;
        QStringList row;
        QStringList totals; // income tax, CSLL, additional tax, income tax + CSLL
    } cases[] = {
        {100000,
         {"QK SERVIÇOS MÉDICOS LTDA", "100,000.00", "2,000.00", "3,300.00", "0.00", "3,300.00", "1,880.00", "13.33",
          "13,330.00", "86,670.00"},
         {"3,300.00", "1,880.00", ".00", "5,180.00"}},
        {250000,
         {"QK SERVIÇOS MÉDICOS LTDA", "250,000.00", "5,000.00", "8,250.00", "2,000.00", "10,250.00", "4,700.00",
          "14.13", "35,325.00", "214,675.00"},
         {"10,250.00", "4,700.00", "2,000.00", "14,950.00"}},
        {187500,
         {"QK SERVIÇOS MÉDICOS LTDA", "187,500.00", "3,750.00", "6,187.50", "0.00", "6,187.50", "3,525.00", "13.33",
          "24,993.75", "162,506.25"},
         {"6,187.50", "3,525.00", ".00", "9,712.50"}},
        {187510,
         {"QK SERVIÇOS MÉDICOS LTDA", "187,510.00", "3,750.20", "6,187.83", "0.32", "6,188.15", "3,525.19", "13.33",
          "24,995.40", "162,514.60"},
         {"6,188.15", "3,525.19", ".32", "9,713.34"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gross);
        invfix::clearNotas(dbs);
        // The quarter's first and last days count; the days around it do not.
        bruto(114, {2020, 1, 1}, c.gross - 1000);
        bruto(114, {2020, 3, 31}, 1000);
        bruto(114, {2020, 4, 1}, 77777);
        bruto(114, {2019, 12, 31}, 55555);
        // Not a company of the group.
        bruto(201, {2020, 2, 1}, 99999);
        trimestre("1", "2020");
        EXPECT_EQ(linhas(kColunas), QList<QStringList>{c.row});
        EXPECT_EQ(totais(), c.totals);
    }
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
}

TEST_F(ImpTrimestralTest, TwoCompaniesAndTheirTotals)
{
    bruto(114, {2020, 7, 15}, 100000);
    bruto(19, {2020, 9, 1}, 250000);
    trimestre("3", "2020");
    EXPECT_EQ(linhas({"empresa", "IRapagar", "adicional", "CSSLLapagar"}),
              (QList<QStringList>{{"QK SERVIÇOS MÉDICOS LTDA", "3,300.00", "0.00", "1,880.00"},
                                  {"ZELPA GESTÃO E FATURAMENTO MÉDICO LTDA", "10,250.00", "2,000.00", "4,700.00"}}));
    // Income tax with its additional part, CSLL, the additional tax, and income tax plus CSLL.
    EXPECT_EQ(totais(), (QStringList{"13,550.00", "6,580.00", "2,000.00", "20,130.00"}));
    // The grid shows the amounts right-aligned where the screen says.
    auto *grid = ui::find<DbGrid>(win.get(), "dbg_imp_trim");
    const auto align = [&](const char *f) {
        return grid->model()->data(grid->model()->index(0, grid->columnOfField(f)), Qt::TextAlignmentRole).toInt() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align("Sobraliquida"), Qt::AlignRight);
    EXPECT_EQ(align("empresa"), Qt::AlignLeft);

    // A quarter without invoices, and a text that names no quarter: nothing.
    for (const char *q : {"4", "x"}) {
        trimestre(q, "2020");
        EXPECT_EQ(invoicesData().cds_trim->recordCount(), 0) << q;
        EXPECT_EQ(totais(), (QStringList{".00", ".00", ".00", ".00"})) << q;
    }
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();

    // A year that is not four digits is refused before anything is asked.
    for (const char *ano : {"20", "2020' or '1", "２０２０", ""}) {
        prompts->clear();
        trimestre("3", ano);
        EXPECT_EQ(prompts->errors, QStringList{"Ano inválido"}) << ano;
    }
}

TEST_F(ImpTrimestralTest, TheYearAddsTheQuartersSurplusesAndSharesTheGrid)
{
    bruto(114, {2020, 2, 1}, 100000);   // surplus 86,670.00
    bruto(114, {2020, 8, 1}, 250000);   // surplus 214,675.00
    bruto(201, {2020, 5, 1}, 100000);   // not of the group: 86,670.00
    bruto(114, {2019, 12, 31}, 100000); // another year
    openScreen<TDistribuicaoAno>("Lucrodoano1", "pn_distribuicao_ano");
    auto *ano = ui::find<QComboBox>(win.get(), "cb_dist_ano");
    EXPECT_EQ(ano->currentText(), "2020");
    EXPECT_EQ(ano->itemText(0), "2012");
    EXPECT_EQ(ano->itemText(ano->count() - 1), "2020");
    ui::click(ui::find<QPushButton>(win.get(), "Button60"));
    EXPECT_EQ(linhas({"empresa", "Sobra"}), (QList<QStringList>{{"QK SERVIÇOS MÉDICOS LTDA", "301345"}}));
    // The grid shows the company and its surplus to the cent.
    auto *anoGrid = ui::find<DbGrid>(win.get(), "dbg_dist_ano");
    EXPECT_EQ(anoGrid->model()->columnCount(), 2);
    EXPECT_EQ(anoGrid->model()->data(anoGrid->model()->index(0, 1)).toString(), "301345.00");
    ui::click(ui::find<QCheckBox>(win.get(), "chb_dist_ano"));
    ui::click(ui::find<QPushButton>(win.get(), "Button60"));
    EXPECT_EQ(linhas({"empresa", "Sobra"}), (QList<QStringList>{{"ALMEIDA COSTA ORTOPEDIA LTDA", "86670"},
                                                               {"QK SERVIÇOS MÉDICOS LTDA", "301345"}}));
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();

    // The quarterly grid shows the same result: the company, and empty figures.
    openScreen<TImpTrimestral>("I1", "pn_imp_trimestral");
    auto *grid = ui::find<DbGrid>(win.get(), "dbg_imp_trim");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0)).toString(), "ALMEIDA COSTA ORTOPEDIA LTDA");
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, grid->columnOfField("Sobraliquida"))).toString(), "");

    // Years from 2012 to the current one; anything else is refused without a statement.
    openScreen<TDistribuicaoAno>("Lucrodoano1", "pn_distribuicao_ano");
    for (const char *y : {"2011", "2021", "2020' or '1", "abc", ""}) {
        prompts->clear();
        ui::type(ano, y);
        ui::click(ui::find<QPushButton>(win.get(), "Button60"));
        EXPECT_EQ(prompts->messages, QStringList{"Escolha um ano entre 2012 e 2020"}) << y;
        EXPECT_TRUE(prompts->errors.isEmpty()) << y;
    }
    ui::type(ano, "2012");
    ui::click(ui::find<QPushButton>(win.get(), "Button60"));
    EXPECT_EQ(invoicesData().cds_trim->recordCount(), 0);
}

} // namespace
