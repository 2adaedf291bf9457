// Deposit dates: the production rows behind one line of the deposit list with
// their net value, the date written on them or removed from them through the
// deposit-detail dialog, and the year's list of work without a deposit date
// with its copy.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "core/data/checkedwrite.h"
#include "core/data/fieldinput.h"
#include "core/kit/binders.h"
#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "payout/deposit_dates.h"
#include "payout/falta_data_deposito.h"
#include "payout/outputs_fixture.h"
#include "payout/payout_data.h"
#include "payout/u_dep.h"
#include "support/hostile.h"
#include "support/lostcommit.h"

using namespace zub;
using namespace depfix;
using outfix::OutputsTest;
namespace ui = zubtest::ui;

namespace {

// A production row of the deposit fixture (deposit_fixture.h).
Production prod(int professional, const QDate &date, const QString &place = kPlaceA, int payer = kPayer,
                const QVariant &request = QVariant(), const QVariant &deposit = QVariant())
{
    Production p;
    p.professional = professional;
    p.date = date;
    p.place = place;
    p.payer = payer;
    p.dtSolicNota = request;
    p.dataDeposito = deposit;
    return p;
}

// The net value of each kind of row, worked out by hand, and the request-date
// condition of a line: rows of 10/11/2020 at place A, one with request date
// 05/12/2020 and one without, besides rows the detail must never list.
class DepositDetailTest : public DepositDbTest {};

TEST_F(DepositDetailTest, ListsTheRowsOfALineWithTheirNetValue)
{
    const int partnerDated = insertProduction(dbs, prod(kPartner, QDate(2020, 11, 10), kPlaceA, kPayer, QDate(2020, 12, 5)));
    const int partnerUndated = insertProduction(dbs, prod(kPartner, QDate(2020, 11, 12)));
    const int other = insertProduction(dbs, prod(kOther, QDate(2020, 11, 10)));
    // Never listed: another place, another month, another payer.
    insertProduction(dbs, prod(kPartner, QDate(2020, 11, 10), kPlaceB));
    insertProduction(dbs, prod(kPartner, QDate(2020, 10, 31)));
    insertProduction(dbs, prod(kPartner, QDate(2020, 11, 10), kPlaceA, kOutside));

    DepositResult result;
    result.params = params(QDate(2020, 11, 20));
    ClientDataSet *line = scratchDataSet("linha", {}, "id_nome:i loc_zub:s40 dt_solic_nota:d");
    const struct {
        int professional;
        QVariant request;
        QList<int> rows;
        QStringList net;
    } cases[] = {
        // A partner's row after the firm's 13 % and the company's 27.5 %:
        // 1044 / 0.87 x 0.725 = 870.00.
        {kPartner, QVariant(), {partnerDated, partnerUndated}, {"870.00", "870.00"}},
        {kPartner, QDate(2020, 12, 5), {partnerDated}, {"870.00"}},
        // Anyone else's less 6.15 %: 400 - 24.60 = 375.40.
        {kOther, QVariant(), {other}, {"375.40"}},
        {kOther, QDate(2020, 12, 5), {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.professional).arg(c.request.toString()).toStdString());
        line->close();
        line->setSql(QStringLiteral("select %1 as id_nome, '%2' as loc_zub, %3 as dt_solic_nota")
                                  .arg(c.professional)
                                  .arg(kPlaceA)
                                  .arg(c.request.isNull() ? QStringLiteral("cast(null as date)")
                                                          : "'" + c.request.toDate().toString(Qt::ISODate) + "'"));
        line->open();
        loadDepositDetail(result, line->rowAt(0));
        ClientDataSet *rows = payoutData().cds_dt_dep;
        QList<int> numbers;
        QStringList net;
        for (int r = 0; r < rows->recordCount(); ++r) {
            numbers << rows->valueAt(r, "numero").toInt();
            net << rows->textAt(r, "Valor_liquido");
        }
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers, c.rows);
        EXPECT_EQ(net, c.net);
    }
    // Nothing listed: nothing written.
    EXPECT_TRUE(saveDepositDates(*payoutData().cds_dt_dep, QDate(2020, 12, 1)));
    EXPECT_EQ(count("select count(*) from zubernacolo where data_deposito is not null and data < '2021-01-01'"), 0);
}

class DepositDatesScreenTest : public OutputsTest {
protected:
    DbGrid *grid() { return child<DbGrid>("dbg_gera_ret"); }
    // Double-clicks a professional of the deposit list, as a user does.
    void doubleClickProfessional(const QString &name)
    {
        DbGrid *g = grid();
        int row = -1;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->model()->index(r, g->columnOfField("nome")).data().toString() == name)
                row = r;
        ASSERT_GE(row, 0) << name.toStdString();
        ui::doubleClickCell(g, row, "nome");
    }
    QString dateOf(int numero)
    {
        return dbs->scalar(dbs->clientDb(), "select data_deposito from zubernacolo where numero=?", {numero})
            .toDate()
            .toString(Qt::ISODate);
    }
};

TEST_F(DepositDatesScreenTest, TheDialogWritesAndRemovesTheDateOfExactlyItsRows)
{
    const int partnerB = insertProduction(dbs, prod(kPartner, QDate(2020, 11, 11), kPlaceB));
    runList();
    const int partnerA =
        dbs->scalar(dbs->clientDb(), "select numero from zubernacolo where id_nome=? and loc_zub=?", {kPartner, kPlaceA})
            .toInt();
    const int other = dbs->scalar(dbs->clientDb(), "select numero from zubernacolo where id_nome=?", {kOther}).toInt();

    // The run charged the partner a transfer fee at place A.
    const int fee = dbs->scalar(dbs->clientDb(), "select numero from zubernacolo where procedimento='doc'").toInt();
    ASSERT_GT(fee, 0);

    // Written: the dialog shows the partner's rows at place A (the work and
    // the fee line) with today's date proposed.
    bool shown = false;
    whenShown<Tdiscri_dep>("Descrição do zubernacolo/depositos", [&](Tdiscri_dep *d) {
        shown = true;
        auto *dbg = ui::find<DbGrid>(d, "dbg_discri_dep");
        ASSERT_EQ(dbg->model()->rowCount(), 2);
        const int work = dbg->model()->index(0, 0).data().toInt() == partnerA ? 0 : 1;
        EXPECT_EQ(dbg->model()->index(work, dbg->columnOfField("Valor_liquido")).data().toString(), "870.00");
        EXPECT_EQ(dbg->model()->index(work, dbg->columnOfField("Valor_liquido")).data(Qt::TextAlignmentRole).toInt(),
                  int(Qt::AlignRight | Qt::AlignVCenter));
        EXPECT_EQ(dbg->model()->headerData(0, Qt::Horizontal).toString(), "numero");
        auto *dtp = ui::find<DatePicker>(d, "dtp_alter_data_dep");
        EXPECT_EQ(dtp->date(), QDate(2020, 12, 17));
        // A text that is no date is refused and kept; nothing is written and the dialog stays.
        for (const zubtest::HostileText &h : zubtest::hostileTexts()) {
            SCOPED_TRACE(h.what);
            prompts->clear();
            ui::paste(dtp, h.text);
            ui::click(ui::find<QPushButton>(d, "bt_alter_data_dep"));
            EXPECT_TRUE(prompts->errors.contains(invalidValueMessage("Data de depósito", h.text)))
                << prompts->errors.join('\n').toStdString();
            EXPECT_EQ(dtp->text(), h.text);
            EXPECT_TRUE(d->isVisible());
        }
        EXPECT_EQ(count("select count(*) from zubernacolo where data_deposito is not null and data < '2021-01-01'"), 0);
        prompts->clear();
        ui::type(dtp, "05/12/2020");
        ui::click(ui::find<QPushButton>(d, "bt_alter_data_dep"));
    });
    doubleClickProfessional(kPartnerName);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(discri_dep()->isVisible());
    EXPECT_EQ(dateOf(partnerA), "2020-12-05");
    EXPECT_EQ(dateOf(fee), "2020-12-05");
    EXPECT_EQ(dateOf(partnerB), "");
    EXPECT_EQ(dateOf(other), "");
    // The list of professionals shows it at once.
    const int row = grid()->model()->index(1, grid()->columnOfField("nome")).data().toString() == kPartnerName ? 1 : 0;
    EXPECT_EQ(grid()->model()->index(row, grid()->columnOfField("data_deposito")).data().toString(), "05/12/2020");

    // Removed: the box hides the picker; the button beside it stays put.
    whenShown<Tdiscri_dep>("Descrição do zubernacolo/depositos", [&](Tdiscri_dep *d) {
        auto *box = ui::find<QCheckBox>(d, "chb_retira_data_dep");
        auto *button = ui::find<QPushButton>(d, "bt_alter_data_dep");
        const QPoint at = button->mapTo(d, QPoint(0, 0));
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(ui::find<DatePicker>(d, "dtp_alter_data_dep")->isVisible());
        QApplication::processEvents();
        EXPECT_EQ(button->mapTo(d, QPoint(0, 0)), at);
        ui::click(button);
    });
    doubleClickProfessional(kPartnerName);
    EXPECT_EQ(dateOf(partnerA), "");
    EXPECT_EQ(count("select count(*) from zubernacolo where data_deposito is not null and data < '2021-01-01'"), 0);

    // The box keeps its state from one showing to the next; a date for the
    // other professional is then written only when the box is cleared again.
    whenShown<Tdiscri_dep>("Descrição do zubernacolo/depositos", [&](Tdiscri_dep *d) {
        auto *box = ui::find<QCheckBox>(d, "chb_retira_data_dep");
        EXPECT_TRUE(box->isChecked());
        EXPECT_FALSE(ui::find<DatePicker>(d, "dtp_alter_data_dep")->isVisible());
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(ui::find<DatePicker>(d, "dtp_alter_data_dep")->isVisible());
        ui::click(ui::find<QPushButton>(d, "bt_alter_data_dep"));
    });
    doubleClickProfessional(kOtherName);
    EXPECT_EQ(dateOf(other), "2020-12-17");
    EXPECT_EQ(dateOf(partnerA), "");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
}

// The answer to the dates' commit lost: the rows read again say whether they
// hold the date, and that is what the user is told; when they cannot be read,
// that it is not known and where to look.
TEST_F(DepositDatesScreenTest, DatesWhoseCommitAnswerIsLostAreToldAsStored)
{
    runList();
    const int partnerA =
        dbs->scalar(dbs->clientDb(), "select numero from zubernacolo where id_nome=? and loc_zub=?", {kPartner, kPlaceA})
            .toInt();
    const struct {
        const char *what;
        zubtest::LostCommit::Plan plan;
        QStringList messages, errors;
    } cases[] = {
        {"the answer lost after the commit",
         {"update zubernacolo set data_deposito", true},
         {storedAfterLossMessage("a data de depósito está gravada")},
         {}},
        {"lost before the commit was sent", {"update zubernacolo set data_deposito", false}, {}, {}},
        {"the answer lost and no look-up",
         {"update zubernacolo set data_deposito", true, false, "select count(*) from zubernacolo"},
         {},
         {"A data de depósito pode não ter sido gravada: a conexão com o banco de dados foi perdida ao confirmar a "
          "gravação e os dados não puderam ser lidos de novo: não se sabe se ela foi feita. Abra o profissional na "
          "lista de depósitos de novo e confira a coluna do depósito.\nLost connection to server during query"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dbs->exec(dbs->clientDb(), "update zubernacolo set data_deposito = null");
        std::unique_ptr<zubtest::LostCommit> lost;
        whenShown<Tdiscri_dep>("Descrição do zubernacolo/depositos", [&](Tdiscri_dep *d) {
            prompts->clear();
            ui::type(ui::find<DatePicker>(d, "dtp_alter_data_dep"), "05/12/2020");
            lost = std::make_unique<zubtest::LostCommit>(c.plan);
            ui::click(ui::find<QPushButton>(d, "bt_alter_data_dep"));
        });
        doubleClickProfessional(kPartnerName);
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->lost(), 1);
        lost.reset();
        EXPECT_EQ(dateOf(partnerA), "2020-12-05");
        EXPECT_EQ(prompts->messages, c.messages);
        EXPECT_EQ(prompts->errors, c.errors);
    }
}

class MissingDatesScreenTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        insertRegisters(dbs);
        loginAsAdmin();
    }
    TFaltaDataDeposito *open() { return openScreen<TFaltaDataDeposito>("Faltadatadedepsito1", "pn_falta_data_deposito"); }
    DbGrid *grid() { return child<DbGrid>("dbg_falta_deposito"); }
    void click(const char *button) { ui::click(child<QPushButton>(button)); }
};

TEST_F(MissingDatesScreenTest, ListsTheYearsWorkWithoutADateOnceAndCopiesIt)
{
    // Listed: the partner's two identical rows of one day (once) and the
    // other's row, both of 2020 without a date.
    insertProduction(dbs, prod(kPartner, QDate(2020, 3, 2)));
    insertProduction(dbs, prod(kPartner, QDate(2020, 3, 2)));
    insertProduction(dbs, prod(kOther, QDate(2020, 11, 10), kPlaceB, kPayer, QDate(2020, 12, 5)));
    // Not listed: a date, the zero date, another year.
    insertProduction(dbs, prod(kOther, QDate(2020, 4, 1), kPlaceA, kPayer, QVariant(), QDate(2020, 5, 1)));
    insertProduction(dbs, prod(kOther, QDate(2020, 4, 2), kPlaceA, kPayer, QVariant(), QString("0000-00-00")));
    insertProduction(dbs, prod(kPartner, QDate(2019, 12, 31)));
    insertProduction(dbs, prod(kPartner, QDate(2021, 1, 1)));

    open();
    auto *year = child<QLineEdit>("ed_ano_dep");
    EXPECT_EQ(year->text(), "2020");
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_EQ(grid()->model()->headerData(0, Qt::Horizontal).toString(), "Data do trabalho");
    click("bt_falta_dep");
    ASSERT_EQ(grid()->model()->rowCount(), 2);
    click("bt_cg_falta_dep");
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "02/03/2020\tHOSPITAL TESTE A\t" + kPayerName + "\t" + kPartnerName + "\tCOLECISTECTOMIA TESTE\t\r\n" +
                  "10/11/2020\tHOSPITAL TESTE B\t" + kPayerName + "\t" + kOtherName + "\tCONSULTA TESTE\t05/12/2020\r\n");

    // A second click on a title sorts descending.
    grid()->sortByColumn(grid()->columnOfField("data"));
    grid()->sortByColumn(grid()->columnOfField("data"));
    EXPECT_EQ(grid()->model()->index(0, 0).data().toString(), "10/11/2020");

    // A year that is not four digits lists nothing, says so and stays as typed.
    QStringList typedYears{QStringLiteral("20x1"), QStringLiteral("20"), QStringLiteral("2020' or '1'='1")};
    for (const zubtest::HostileText &h : zubtest::hostileTexts())
        typedYears << h.text;
    for (const QString &typed : typedYears) {
        SCOPED_TRACE(typed.left(40).toStdString());
        prompts->clear();
        ui::paste(year, typed);
        click("bt_falta_dep");
        EXPECT_EQ(grid()->model()->rowCount(), 0);
        EXPECT_EQ(prompts->errors, QStringList{invalidValueMessage("Ano", typed)});
        EXPECT_EQ(year->text(), typed);
        EXPECT_TRUE(isMarkedRefused(year));
    }
    ui::type(year, "2021");
    click("bt_falta_dep");
    EXPECT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_FALSE(isMarkedRefused(year));

    // Coming back through the menu: this year again, and an empty grid.
    open();
    EXPECT_EQ(year->text(), "2020");
    EXPECT_EQ(grid()->model()->rowCount(), 0);
}

} // namespace
