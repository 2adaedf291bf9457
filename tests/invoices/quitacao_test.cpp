// The settlement screen through the main window: the search by issue period
// with the taker and issuer boxes, the names looked up without the register,
// storing the date with and without a payment form, clearing it, and a store
// the server refuses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "invoices/data_quitacao.h"
#include "invoices/invoice_fixture.h"
#include "invoices/invoices_data.h"
#include "support/shellfixture.h"
#include "support/ui.h"

using namespace zub;
using invfix::Nota;
namespace ui = zubtest::ui;

namespace {

class QuitacaoTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        invfix::clearNotas(dbs);
        // The clock stands on 17/12/2020: the default period is December 2020.
        // ALMEIDA COSTA (201) is the first company by name, so the default taker.
        dez1 = nota({.prestador = 19, .tomador = 201, .num = "1", .emissao = {2020, 12, 1}, .valor = 100, .loc = "2"});
        dez31 = nota({.prestador = 114, .tomador = 201, .num = "2", .emissao = {2020, 12, 31}, .valor = 200});
        nota({.prestador = 19, .tomador = 201, .num = "3", .emissao = {2020, 11, 30}, .valor = 300});
        nota({.prestador = 19, .tomador = 201, .num = "4", .emissao = {2021, 1, 1}, .valor = 400});
        outro = nota({.prestador = 19, .tomador = 197, .num = "5", .emissao = {2020, 12, 10}, .valor = 500,
                      .formaPag = 2});
        loginAsAdmin();
        openScreen<TDataQuitacao>("pn_quita", "pn_data_quitacao");
        grid = ui::find<DbGrid>(win.get(), "dbg_dt_quitacao");
    }
    int nota(Nota n) { return invfix::insertNota(dbs, n); }
    void click(const char *name) { ui::click(ui::find<QAbstractButton>(win.get(), name)); }
    QStringList nums() const
    {
        QStringList out;
        const ClientDataSet *q = invoicesData().cds_quit;
        for (int r = 0; r < q->recordCount(); ++r)
            out << q->textAt(r, "num_nota");
        out.sort();
        return out;
    }
    QVariantList row(int id) const
    {
        return dbs->rows(dbs->clientDb(), "select data_dep, forma_pag from contnotas where id_cont=?", {id}).first();
    }
    int forma(const char *name) const
    {
        return dbs->scalar(dbs->clientDb(), "select Id_forma_pag from forma_pag where forma=?", {name}).toInt();
    }
    void choose(int id) { ui::clickCell(grid, invoicesData().cds_quit->locate("id_cont", id) ? invoicesData().cds_quit->recNo() : -1, "num_nota"); }

    int dez1 = 0, dez31 = 0, outro = 0;
    DbGrid *grid = nullptr;
};

TEST_F(QuitacaoTest, SearchesTheIssuePeriodOfTheChosenTakerAndIssuer)
{
    EXPECT_EQ(ui::find<DatePicker>(win.get(), "dtp_q_ini")->text(), "01/12/2020");
    EXPECT_EQ(ui::find<DatePicker>(win.get(), "dtp_q_fim")->text(), "31/12/2020");
    EXPECT_EQ(ui::find<DatePicker>(win.get(), "dtp_dt_quit")->text(), "17/12/2020");
    EXPECT_EQ(ui::find<QComboBox>(win.get(), "dbl_q_tomad")->currentText(), "ALMEIDA COSTA ORTOPEDIA LTDA");
    EXPECT_FALSE(invoicesData().cds_quit->isActive());

    // Both ends of the period count.
    click("Button19");
    EXPECT_EQ(nums(), (QStringList{"1", "2"}));
    // The names come without the register having been opened.
    ASSERT_TRUE(invoicesData().cds_quit->locate("id_cont", dez1));
    EXPECT_EQ(invoicesData().cds_quit->text("lk_tomad"), "ALMEIDA COSTA ORTOPEDIA LTDA");
    EXPECT_EQ(invoicesData().cds_quit->text("lk_prest"), QStringLiteral("ZELPA GESTÃO E FATURAMENTO MÉDICO LTDA"));
    EXPECT_EQ(invoicesData().cds_quit->text("lk_loc"), "Hospital Santa Helena");
    EXPECT_EQ(grid->model()->data(grid->model()->index(invoicesData().cds_quit->recNo(), grid->columnOfField("lk_tomad")))
                  .toString(),
              "ALMEIDA COSTA ORTOPEDIA LTDA");

    // And the issuer.
    ui::click(ui::find<QCheckBox>(win.get(), "chb_q_prest"));
    ui::pick(ui::find<QComboBox>(win.get(), "dbl_q_prest"), "QK SERVIÇOS MÉDICOS LTDA");
    click("Button19");
    EXPECT_EQ(nums(), QStringList{"2"});

    // Another taker and a wider period; the issuer box unchecked.
    ui::click(ui::find<QCheckBox>(win.get(), "chb_q_prest"));
    ui::pick(ui::find<QComboBox>(win.get(), "dbl_q_tomad"), "HOSPITAL SANTA HELENA DE VALINHOS LTDA");
    click("Button19");
    EXPECT_EQ(nums(), QStringList{"5"});
    EXPECT_EQ(invoicesData().cds_quit->text("lk_forma_pa"), "Boleto");

    // No taker either: every invoice issued in the period.
    ui::click(ui::find<QCheckBox>(win.get(), "chb_q_tomad"));
    ui::type(ui::find<DatePicker>(win.get(), "dtp_q_ini"), "30/11/2020");
    ui::type(ui::find<DatePicker>(win.get(), "dtp_q_fim"), "01/01/2021");
    click("Button19");
    EXPECT_EQ(nums(), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
}

TEST_F(QuitacaoTest, StoresTheDateWithAPaymentFormAndClearsIt)
{
    ui::click(ui::find<QCheckBox>(win.get(), "chb_q_tomad"));
    click("Button19");
    choose(dez1);
    // Without a payment form nothing is written.
    click("Button18");
    EXPECT_EQ(prompts->messages, QStringList{"Escolha uma forma de pagamento"});
    EXPECT_TRUE(row(dez1).at(0).isNull());
    prompts->clear();

    ui::pick(ui::find<QComboBox>(win.get(), "dbl_forma_pag"), "Pix");
    ui::type(ui::find<DatePicker>(win.get(), "dtp_dt_quit"), "05/12/2020");
    ui::tab(ui::find<DatePicker>(win.get(), "dtp_dt_quit"));
    click("Button18");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(row(dez1), (QVariantList{QDate(2020, 12, 5), forma("Pix")}));
    // The list stays on the invoice.
    EXPECT_EQ(invoicesData().cds_quit->asInteger("id_cont"), dez1);
    EXPECT_EQ(invoicesData().cds_quit->text("lk_forma_pa"), "Pix");

    // An invoice whose payment form is recorded needs no new choice.
    choose(outro);
    ui::type(ui::find<DatePicker>(win.get(), "dtp_dt_quit"), "11/12/2020");
    click("Button18");
    EXPECT_EQ(row(outro), (QVariantList{QDate(2020, 12, 11), 2}));

    // Clearing asks first; Cancel changes nothing, here or in the list.
    choose(dez1);
    prompts->answers.push_back(mrCancel);
    click("Button21");
    EXPECT_EQ(prompts->shown, QStringList{QStringLiteral("question: Deletar data de depósito da nota : %1 ?").arg(dez1)});
    EXPECT_EQ(row(dez1).at(0), QDate(2020, 12, 5));
    EXPECT_EQ(invoicesData().cds_quit->asInteger("id_cont"), dez1);
    prompts->answers.push_back(mrYes);
    click("Button21");
    EXPECT_TRUE(row(dez1).at(0).isNull());
    EXPECT_EQ(row(dez1).at(1), forma("Pix"));
    // The list stands on its last row afterwards.
    EXPECT_EQ(invoicesData().cds_quit->recNo(), invoicesData().cds_quit->recordCount() - 1);
    // An invoice with no date still asks and stores none.
    choose(dez31);
    prompts->answers.push_back(mrYes);
    click("Button21");
    EXPECT_TRUE(row(dez31).at(0).isNull());
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
}

// A payment form chosen for one invoice and left without its date is never
// stored with another invoice's settlement: moving off it asks; No (Enter)
// stays on it, Yes gives it up, and the other invoice's store writes that one
// alone.
TEST_F(QuitacaoTest, APaymentFormLeftWithoutItsDateIsNeverStoredUnseen)
{
    ui::click(ui::find<QCheckBox>(win.get(), "chb_q_tomad"));
    click("Button19");
    ClientDataSet *q = invoicesData().cds_quit;
    // One click of the mouse on an invoice's row, whatever comes of it.
    const auto clica = [&](int id) {
        for (int r = 0; r < q->recordCount(); ++r)
            if (q->valueAt(r, "id_cont").toInt() == id)
                ui::clickCellOnce(grid, r, "num_nota");
    };
    choose(dez1);
    ui::pick(ui::find<QComboBox>(win.get(), "dbl_forma_pag"), "Pix");
    const QString pergunta = "question: A quitação escolhida para esta nota não foi gravada. Deseja descartá-la ?";
    // Enter gives the answer that keeps it.
    prompts->answers.push_back(zubtest::ScriptedPrompts::kPressEnter);
    clica(dez31);
    EXPECT_EQ(prompts->shown, QStringList{pergunta});
    EXPECT_EQ(q->asInteger("id_cont"), dez1);
    EXPECT_EQ(q->text("lk_forma_pa"), "Pix");

    prompts->clear();
    prompts->answers.push_back(mrYes);
    clica(dez31);
    EXPECT_EQ(prompts->shown, QStringList{pergunta});
    EXPECT_EQ(q->asInteger("id_cont"), dez31);
    prompts->clear();
    ui::pick(ui::find<QComboBox>(win.get(), "dbl_forma_pag"), "Boleto");
    ui::type(ui::find<DatePicker>(win.get(), "dtp_dt_quit"), "11/12/2020");
    click("Button18");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(row(dez31), (QVariantList{QDate(2020, 12, 11), forma("Boleto")}));
    EXPECT_TRUE(row(dez1).at(0).isNull());
    EXPECT_TRUE(row(dez1).at(1).isNull());
}

TEST_F(QuitacaoTest, AStoreThatCannotBeDoneIsReportedAndKept)
{
    ui::click(ui::find<QCheckBox>(win.get(), "chb_q_tomad"));
    click("Button19");
    choose(outro);
    // Another office settles the same invoice meanwhile.
    dbs->exec(dbs->clientDb(), "update contnotas set data_dep='2020-12-09' where id_cont=?", {outro});
    ui::type(ui::find<DatePicker>(win.get(), "dtp_dt_quit"), "11/12/2020");
    click("Button18");
    EXPECT_EQ(prompts->errors.size(), 1) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(row(outro).at(0), QDate(2020, 12, 9));
    EXPECT_TRUE(invoicesData().cds_quit->hasChanges());
}

} // namespace
