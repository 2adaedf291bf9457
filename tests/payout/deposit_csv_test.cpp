// The CSV of the group companies' invoices, byte for byte.
#include <gtest/gtest.h>

#include "payout/deposit_csv.h"

using namespace zub;

namespace {

// Builds one invoice with fixed bank, branch, account and CNPJ, so only company, name, invoice and
// net differ between rows; zub_id_nota is filled so that the expected text shows it is left out of
// the file.
DepositReportGroupInvoice row(const QString &empresa, const QString &nome, const QString &nota,
                              const QString &liquido)
{
    DepositReportGroupInvoice r;
    r.r_social_zub = empresa;
    r.nome = nome;
    r.n_banco = "237";
    r.ag = "0001";
    r.cc = "12345-6";
    r.cnpj_prest = "11222333000181";
    r.nota = nota;
    r.liquido_nota = liquido;
    r.zub_id_nota = "77"; // not a column of the file
    return r;
}

// Each of the eight column names is followed by a semicolon, including the last, and the line ends
// in CRLF.
const QByteArray kHeader = "r_social_zub;nome;n_banco;ag;cc;cnpj_prest;nota;liquido_nota;\r\n";

TEST(DepositCsv, HeaderAloneForNoInvoice) { EXPECT_EQ(depositCsv({}), kHeader); }

TEST(DepositCsv, EveryFieldEndsInSemicolonEveryLineInCrLfAccentsInWindows1252)
{
    // A default-constructed invoice still gives a full line: eight empty fields, so eight
    // semicolons.
    DepositReportGroupInvoice empty;
    const QByteArray csv = depositCsv({row("CLÍNICA SÃO JOSÉ LTDA", "JOÃO AÇAÍ", "1,234.56", "1,158.64"),
                                       row("GRUPO € LTDA", "Ωmega", "0.00", "0.00"), empty});
    EXPECT_EQ(csv, kHeader +
                       "CL\xCDNICA S\xC3O JOS\xC9 LTDA;JO\xC3O A\xC7\x41\xCD;237;0001;12345-6;11222333000181;1,234.56;"
                       "1,158.64;\r\n"
                       "GRUPO \x80 LTDA;?mega;237;0001;12345-6;11222333000181;0.00;0.00;\r\n"
                       ";;;;;;;;\r\n");
}

TEST(DepositCsv, AFieldWithSemicolonQuoteOrLineBreakStaysOneField)
{
    // Each field holding a semicolon, a quote, CR or LF is wrapped in quotes, with inner quotes
    // doubled and line breaks kept; the fixed bank fields stay bare on the same line.
    const QByteArray csv = depositCsv({row("CLINICA A;B", "JOSE \"ZE\" SILVA", "1,0\r\n00.00", "X\nY")});
    EXPECT_EQ(csv, kHeader + "\"CLINICA A;B\";\"JOSE \"\"ZE\"\" SILVA\";237;0001;12345-6;11222333000181;"
                             "\"1,0\r\n00.00\";\"X\nY\";\r\n");
}

} // namespace
