// The deposit report read from a real run: the lists' rows, the month's banks
// and the register's invoices that the group's rows link to, then printed.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "payout/deposit_fixture.h"
#include "payout/deposit_report_source.h"
#include "support/pdftext.h"
#include "support/qtprint.h"

using namespace zub;
using namespace depfix;

namespace {

// Adds nothing to DepositDbTest: its registers, fixed clock and logged-in admin are all the run
// below needs.
class DepositReportSourceTest : public DepositDbTest {};

// The path is production rows, then the run, then readDepositResult, then the printed PDF. One
// register invoice is linked to a row and another is not, so the test checks that only the link
// travels through to the company page.
TEST_F(DepositReportSourceTest, RunsListsBanksAndLinkedInvoicesReachThePrintedReport)
{
    const QDate work(2020, 11, 10);
    Production p;
    p.date = work;
    // Kept because the invoice link is written on this numero.
    const int partnerRow = insertProduction(dbs, p);
    p.professional = kOther;
    insertProduction(dbs, p);
    // Both invoices are register invoices, but only '4321' gets linked; '9999' shows that an
    // unlinked invoice is never loaded.
    dbs->exec(dbs->clientDb(), "insert into contnotas (num_nota, status_nota, nota_do_sistema) values "
                               "('4321', 'PAGA', 's'), ('9999', 'OUTRA', 's')");
    const QString invoice = dbs->scalar(dbs->clientDb(), "select id_cont from contnotas where num_nota='4321'").toString();
    dbs->exec(dbs->clientDb(), "update zubernacolo set zub_id_nota=? where numero=?", {invoice, partnerRow});

    const DepositParams params = this->params(work);
    // On a refusal the prompts shown are printed, which says which guard stopped the run.
    ASSERT_EQ(runDepositList(params), DepositOutcome::Ran) << prompts->shown.join('\n').toStdString();

    DepositReportInput in;
    readDepositResult(*depositResult(), in);
    EXPECT_EQ(in.payerId, QString::number(kPayer));
    // Seven place slots. params() asks for place A only, so the other six come back as empty
    // strings.
    EXPECT_EQ(in.places, (QStringList{kPlaceA, "", "", "", "", "", ""}));
    EXPECT_EQ(in.mes_trabalho, "2020-11");
    // params() leaves the request-date box unchecked, and that state is read back as false.
    EXPECT_FALSE(in.requestDateChecked);

    ASSERT_EQ(in.professionals.size(), 2);
    QStringList names, banks;
    for (const DepositReportProfessional &r : in.professionals)
        names << r.nome + ":" + r.banco;
    for (const DepositReportBank &b : in.banks)
        banks << b.banco;
    // Each professional comes with the bank number of their own row: 1 for the non-partner and 237
    // for the partner.
    EXPECT_EQ(names, (QStringList{kOtherName + ":1", kPartnerName + ":237"}));
    EXPECT_EQ(banks, (QStringList{"1", "237"}));
    // Only the partner's row belongs to the group company. The non-partner's row lands in the
    // outside list under the outside company's name.
    ASSERT_EQ(in.groupInvoices.size(), 1);
    EXPECT_EQ(in.groupInvoices[0].zub_id_nota, invoice);
    ASSERT_EQ(in.outsideInvoices.size(), 1);
    EXPECT_EQ(in.outsideInvoices[0].r_social_zub, kOutsideName);
    // Only the invoice a group row links to is read, keyed by its id_cont, so '9999' is absent.
    EXPECT_EQ(in.invoices.size(), 1);
    EXPECT_EQ(in.invoices.value(invoice).num_nota, "4321");
    EXPECT_EQ(in.invoices.value(invoice).status_nota, "PAGA");

    // The payer switches and text are set by hand to "0", the value under which both the
    // professionals' page and the banks' page print, giving three pages.
    in.inibe_pagi_liq_med = "0";
    in.inibe_pagi_bancos = "0";
    in.payerText = kPayerName;
    QTemporaryDir dir;
    ASSERT_TRUE(depositReport(in).writePdf(dir.filePath("r.pdf")));
    const QStringList pages = zubtest::pdfPages(dir.filePath("r.pdf"));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(kPartnerName));
    // Index 1 is the partner, by the order checked above. Its deposit text as the run computed it
    // is what page 0 must show.
    EXPECT_TRUE(pages[0].contains(in.professionals[1].deposito));
    EXPECT_TRUE(pages[2].contains("4321"));
    EXPECT_TRUE(pages[2].contains("PAGA"));
    EXPECT_FALSE(pages[2].contains("9999"));
}

} // namespace
