// The deposit report as printed: a small deposit list of our own drawn to PDF
// and read back as text: the professionals with their split transfers and
// total, the banks, the group's and the outside companies' invoices with the
// register's number and status, the grand sums, the fee and the version, the
// payer's switches, the request date, and the page header of a long report.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "payout/deposit_report.h"
#include "support/pdftext.h"
#include "support/qtprint.h"

using namespace zub;
using namespace zubtest;

namespace {

// Every row shares one CPF, agency and account, so the row pattern in the first test finds each
// line by those fixed columns. The bank name follows the number (1, 237, anything else), and the
// company is "CLINICA" plus the first word of the name.
DepositReportProfessional professional(const QString &nome, const QString &banco, const QString &deposito,
                                       const QString &dataDeposito = "10/12/2020")
{
    const QString bankName = banco == "1" ? "BANCO DO BRASIL" : banco == "237" ? "BRADESCO" : "ITAU";
    return {nome, "11144477735", bankName, banco, "1234", "56789-0", deposito, "CLINICA " + nome.section(' ', 0, 0),
            "11222333000181", dataDeposito};
}

// The six professionals cover the amount edge cases: ordinary, zero, twice 90,000 exactly,
// 90,000.01, negative, and the limit itself. Bank 999 has no deposits. Group invoice 77 is in the
// register, 88 is not, and register entry 99 is linked by no row.
DepositReportInput fixture()
{
    DepositReportInput in;
    in.payerId = "630";
    in.inibe_pagi_liq_med = "0";
    in.inibe_pagi_bancos = "0";
    in.exige_lanc_ind = "n";
    in.payerText = "HOSPITAL PAGADOR TESTE";
    // Only the filled slots reach the heading, joined by a blank: "HOSPITAL A HOSPITAL B".
    in.places = {"HOSPITAL A", "HOSPITAL B", "", "", "", "", ""};
    in.mes_trabalho = "2020-11";
    in.requestDateChecked = true;
    in.requestDate = QDate(2020, 12, 5);
    in.professionals = {
        professional("ANA LIMA", "1", "1,234.56"),
        professional("BRUNO ZERO", "1", "0.00"),
        professional("CARLA DOBRO", "237", "180,000.00"),
        professional("DANIEL CENTAVO", "237", "90,000.01", ""),
        professional("EVA TARIFA", "1", "-13.00"),
        professional("FABIO LIMITE", "341", "90,000.00"),
    };
    in.banks = {{"1", "BANCO DO BRASIL"}, {"237", "BRADESCO"}, {"341", "ITAU"}, {"999", "BANCO SEM DEPOSITO"}};
    in.groupInvoices = {
        {"GRUPO UM LTDA", "ANA LIMA", "1", "0001", "12345", "11222333000181", "1,000.00", "938.50", "77",
         "05/12/2020", "237", "4321", "999-1", "870.00", "13"},
        {"GRUPO DOIS LTDA", "CARLA DOBRO", "237", "0002", "54321", "22333444000155", "2,000.50", "1,877.47", "88",
         "05/12/2020", "1", "1111", "222-2", "1,740.44", "13"},
    };
    in.outsideInvoices = {{"EXTERNA TRES LTDA", "EVA TARIFA", "341", "0003", "777", "33444555000166", "500.00",
                           "469.25", "n"}};
    in.invoices = {{"77", {"NF-1234", "EMITIDA"}}, {"99", {"NF-9999", "CANCELADA"}}};
    // Printed on the fee line as "R$ 8.50".
    in.transferFee = 8.5;
    in.userName = "Maria Operadora";
    in.caption = "Zubernacolo 20.12.17.1";
    // A fixed print time makes the page header compare exactly.
    in.printedAt = QDateTime(QDate(2020, 12, 17), QTime(9, 30));
    return in;
}

class DepositReportTest : public ::testing::Test {
protected:
    // The report's pages as text.
    QStringList pages(const DepositReportInput &in)
    {
        const QString file = write(in);
        return pdfPages(file);
    }
    QString write(const DepositReportInput &in)
    {
        // The counter gives each report of a test its own file (r1.pdf, r2.pdf, ...) inside the
        // fixture's temporary folder.
        const QString file = dir.filePath(QStringLiteral("r%1.pdf").arg(++n));
        QString error;
        // A failed write fails the test, but the path is still returned, so the caller reads
        // whatever is there.
        EXPECT_TRUE(depositReport(in).writePdf(file, &error)) << error.toStdString();
        return file;
    }
    // The words of the line of a page that holds `word` (its first one), left to
    // right: those whose boxes share most of their height with its box (a text
    // drawn smaller to fit its column stands on the same line).
    static QStringList lineOf(const QList<PdfWord> &page, const QString &word)
    {
        // The anchor is the first word with exactly this text. No such word gives an empty list.
        auto it = std::find_if(page.begin(), page.end(), [&](const PdfWord &w) { return w.text == word; });
        if (it == page.end())
            return {};
        QList<PdfWord> line;
        for (const PdfWord &w : page) {
            // Vertical overlap of the two boxes. An anchor from 10 to 20 and a word from 12 to 18
            // share 6, more than 0.6 × 6, so they share a line. A word from 18 to 28 shares 2,
            // less than 6, so it does not.
            const double shared = std::min(w.yMax, it->yMax) - std::max(w.yMin, it->yMin);
            if (shared > 0.6 * std::min(w.yMax - w.yMin, it->yMax - it->yMin))
                line << w;
        }
        // Sorted by left edge, so the list reads like the printed line.
        std::sort(line.begin(), line.end(), [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
        QStringList out;
        for (const PdfWord &w : line)
            out << w.text;
        return out;
    }
    // Index of the first line the pattern matches anywhere in, or -1 when none does.
    static int firstIndex(const QStringList &lines, const QString &pattern)
    {
        const QRegularExpression re(pattern);
        for (int i = 0; i < lines.size(); ++i)
            if (re.match(lines[i]).hasMatch())
                return i;
        return -1;
    }
    // Lines with every run of blanks made one.
    static QStringList simple(const QString &text)
    {
        QStringList out;
        // QString::simplified also trims the ends, so an empty or blank-only line becomes "". The
        // tests use those empty entries to find section breaks.
        for (const QString &l : text.split('\n'))
            out << l.simplified();
        return out;
    }
    static QStringList matching(const QStringList &lines, const QString &pattern)
    {
        const QRegularExpression re(pattern);
        QStringList out;
        for (const QString &l : lines)
            if (re.match(l).hasMatch())
                out << l;
        return out;
    }
    QTemporaryDir dir;
    int n = 0;
};

// Reads page 0 as simplified lines and as word boxes. The boxes check the column header, whose
// words may be drawn at different sizes.
TEST_F(DepositReportTest, ProfessionalsWithTransfersSplitAt90000AndTheirTotal)
{
    const QString file = write(fixture());
    const QStringList p = pdfPages(file);
    ASSERT_EQ(p.size(), 3);
    const QStringList s = simple(p[0]);
    const QList<PdfWord> words = pdfWords(file).value(0);

    EXPECT_TRUE(s.contains("Lista para depósito(Profissionais)"));
    EXPECT_TRUE(s.contains("TRABALHOS EM: HOSPITAL A HOSPITAL B NO MÊS: 2020-11"));
    EXPECT_TRUE(s.contains("Data de solicitacao: 05-12-2020"));
    EXPECT_TRUE(s.contains("Pagador : HOSPITAL PAGADOR TESTE"));
    EXPECT_EQ(lineOf(words, "Nome"), (QStringList{"Nome", "CPF", "Banco", "Num.Banco", "Agencia", "Conta", "Valor",
                                                  "Empresa", "CNPJ", "Data", "dep"}));

    // Lines split from one deposit print without thousands separators ("90000.00", ".01"). A
    // single line keeps the listed text, as "1,234.56" and "90,000.00" show.
    struct Case {
        const char *name;
        QStringList amounts; // column "Valor" of its lines, in order
    } cases[] = {
        {"ANA LIMA", {"1,234.56"}},
        {"BRUNO ZERO", {}},                        // "0.00": neither printed nor counted
        {"CARLA DOBRO", {"90000.00", "90000.00"}}, // an exact multiple: no transfer of zero
        {"DANIEL CENTAVO", {"90000.00", ".01"}},
        {"EVA TARIFA", {"-13.00"}},
        {"FABIO LIMITE", {"90,000.00"}}, // the limit itself stays one line, as listed
    };
    // The capture groups are the name, an optional second bank word, and the Valor column. The
    // bank name is one word optionally followed by " DO BRASIL", then the bank number, the
    // fixture's agency and account, the amount, and then the company, which always begins
    // "CLINICA".
    const QRegularExpression row("^(.+) 11144477735 \\S+( DO BRASIL)? \\d+ 1234 56789-0 (\\S+) CLINICA ");
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        QStringList amounts;
        for (const QString &l : s) {
            const QRegularExpressionMatch m = row.match(l);
            if (m.hasMatch() && m.captured(1) == k.name)
                amounts << m.captured(3);
        }
        EXPECT_EQ(amounts, k.amounts);
    }
    // A split group stands between empty lines.
    for (const char *name : {"CARLA DOBRO", "DANIEL CENTAVO"}) {
        SCOPED_TRACE(name);
        const int first = firstIndex(s, QStringLiteral("^%1 ").arg(name));
        ASSERT_GT(first, 0);
        EXPECT_EQ(s[first - 1], "");
        int next = first + 1;
        while (next < s.size() && (s[next].startsWith(QString(name) + ' ') || s[next] == "___________________"))
            ++next; // (a line to write the date on is read apart from its row)
        EXPECT_EQ(s.value(next, "<end>"), "");
    }
    // The deposit date, or a line to write it on.
    EXPECT_EQ(matching(s, "^ANA LIMA .* 10/12/2020$").size(), 1);
    // The 90,000.01 row has an empty date and is split into two lines, so two blank date lines are
    // drawn. That count shows each split line gets its own.
    EXPECT_EQ(std::count_if(words.begin(), words.end(), [](const PdfWord &w) { return w.text == "___________________"; }),
              2);
    // 1,234.56 + 180,000.00 + 90,000.01 − 13.00 + 90,000.00
    EXPECT_EQ(matching(s, "^Trabalhos de HOSPITAL A HOSPITAL B ref a trabalhos de 2020-11 Soma do total dos "
                          "depósitos: R\\$ 361,221.57$")
                  .size(),
              1);
}

// Each bank sums its professionals' deposits. Bank 1: 1,234.56 + 0.00 − 13.00 = 1221.56. Bank 237:
// 180,000.00 + 90,000.01 = 270000.01. Bank 999 has no deposit and prints ".00".
TEST_F(DepositReportTest, BanksAddUpTheirProfessionalsDeposits)
{
    const QStringList s = simple(pages(fixture())[1]);
    EXPECT_TRUE(s.contains("Lista para depósito separada por banco"));
    EXPECT_TRUE(s.contains("Trabalhos de HOSPITAL A HOSPITAL B ref a trabalhos de 2020-11"));
    EXPECT_TRUE(s.contains("Num Banco BANCO VALOR"));
    EXPECT_TRUE(s.contains("1 BANCO DO BRASIL 1221.56"));
    EXPECT_TRUE(s.contains("237 BRADESCO 270000.01"));
    EXPECT_TRUE(s.contains("341 ITAU 90000.00"));
    EXPECT_TRUE(s.contains("999 BANCO SEM DEPOSI .00")); // a name longer than its column is cut at it
    EXPECT_TRUE(s.contains("Trabalhos de HOSPITAL A HOSPITAL B ref a trabalhos de 2020-11 Somatório dos bancos : R$ "
                           "361,221.57"));
    EXPECT_TRUE(s.contains("Total GERAL : R$ 361,221.57"));
}

// Checks the company page's columns, the register lookup, the running numbers and every sum. Gross
// of the group invoices: 1,000.00 + 2,000.50 = 3,000.50. Professionals' deposits: 870.00 +
// 1,740.44 = 2,610.44. Net: 938.50 + 1,877.47 + 469.25 = 3,285.22. Gross with the outside invoice:
// 3,000.50 + 500.00 = 3,500.50.
TEST_F(DepositReportTest, CompanyInvoicesWithTheRegistersNumberAndTheGrandSums)
{
    DepositReportInput in = fixture();
    const QString file = write(in);
    const QStringList s = simple(pdfPages(file).value(2));
    const QList<PdfWord> words = pdfWords(file).value(2);
    EXPECT_TRUE(s.contains("Lista para depósito por Empresas"));
    // The group header, as word boxes left to right. The number and status columns belong to the
    // register's invoice.
    EXPECT_EQ(lineOf(words, "Nome"), (QStringList{"Empresa", "Nome", "Banco", "agencia", "Conta", "CNPJ", "VL", "NOTA",
                                                  "VL", "Dep(-6.15)(-iss)", "Num.", "nota", "Dt", "solicit",
                                                  "Status"}));
    EXPECT_TRUE(s.contains("Profissional Banco prof Ag Prof Conta Prof Liquido Prof dt trasnf Prof"));
    // Invoice 77 is in the register; 88 is not.
    EXPECT_TRUE(s.contains("1-GRUPO UM LTDA ANA LIMA 1 0001 12345 11222333000181 1,000.00 938.50 NF-1234 05/12/2020 "
                           "EMITIDA"));
    // Invoice 88 is not in the register, so its line has no number and no status. 99 is linked by
    // no row, and without "s" in exige_lanc_ind no ">>" line appears.
    EXPECT_TRUE(s.contains("2-GRUPO DOIS LTDA CARLA DOBRO 237 0002 54321 22333444000155 2,000.50 1,877.47 05/12/2020"));
    EXPECT_TRUE(matching(s, "NF-9999|CANCELADA|>>").isEmpty());
    EXPECT_TRUE(s.contains("Somatório bruto das notas das empresas acima : R$ 3,000.50"));
    EXPECT_TRUE(s.contains("Somatório de depositos aos profissionais acima : R$ 2,610.44"));
    // The outside company goes on with the running number.
    EXPECT_EQ(lineOf(words, "Profissinal"), (QStringList{"Empresa", "Profissinal", "Banco", "agencia", "Conta", "CNPJ",
                                                         "VL", "NOTA", "VL", "Dep(-6.15)(-iss)", "Num.", "nota"}));
    // The outside line ends with its own "n" column and then the running number 3, which continues
    // the two group lines.
    EXPECT_EQ(lineOf(words, "3-EXTERNA"), (QStringList{"3-EXTERNA", "TRES", "LTDA", "EVA", "TARIFA", "341", "0003", "777",
                                                       "33444555000166", "500.00", "469.25", "n", "3"}));
    EXPECT_TRUE(s.contains("Somatório de depositos (liquido da nota) das empresas : R$ 3,285.22"));
    EXPECT_TRUE(s.contains("Somatório de BRUTO das notas : R$ 3,500.50"));
    // The fee and, on its line, the version in small print.
    EXPECT_TRUE(s.contains("DOC/TED : R$ 8.50 versão: 20.12.17.1"));

    // A payer that launches every row: a second line per invoice with the professional's side.
    in.exige_lanc_ind = "s";
    const QStringList s2 = simple(pages(in)[2]);
    // With "s", each group invoice gets a second line with the professional's bank, agency,
    // account, deposit and fee, and a blank date to fill in.
    EXPECT_TRUE(s2.contains(">> ANA LIMA 237 4321 999-1 870.00 13 % ___/___/___"));
    EXPECT_TRUE(s2.contains(">> CARLA DOBRO 1 1111 222-2 1,740.44 13 % ___/___/___"));

    // No invoice at all: the sums print, the fee does not.
    in.groupInvoices.clear();
    in.outsideInvoices.clear();
    const QStringList s3 = simple(pages(in)[2]);
    EXPECT_TRUE(s3.contains("Somatório bruto das notas das empresas acima : R$ .00"));
    EXPECT_TRUE(s3.contains("Somatório de BRUTO das notas : R$ .00"));
    EXPECT_TRUE(matching(s3, "DOC/TED").isEmpty());
    EXPECT_EQ(matching(s3, "^versão: 20.12.17.1$").size(), 1);
}

// Only "0" prints a section, and anything else hides it. The page count is always the company
// page's index plus one, because the company section is last.
TEST_F(DepositReportTest, PayerSwitchesChooseTheSectionsAndWhereEachBegins)
{
    struct Case {
        const char *professionals, *banks;
        int bankPage, companyPage; // 0-based; -1: not printed
        const char *grandTotal;
    } cases[] = {
        {"0", "0", 1, 2, "Total GERAL : R$ 361,221.57"},
        {"1", "0", 0, 1, "Total GERAL : R$"}, // no professionals: the total is empty
        {"0", "1", -1, 1, nullptr},
        {"1", "1", -1, 0, nullptr},
        {"", "", -1, 0, nullptr}, // an empty switch is not "0"
    };
    // Every case starts from the full fixture, so the professionals' total stays 361,221.57
    // whenever it is printed.
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.professionals) + "/" + k.banks);
        DepositReportInput in = fixture();
        in.inibe_pagi_liq_med = k.professionals;
        in.inibe_pagi_bancos = k.banks;
        const QStringList p = pages(in);
        ASSERT_EQ(p.size(), k.companyPage + 1);
        const bool withProfessionals = QString(k.professionals) == "0";
        EXPECT_EQ(p[0].contains("Lista para depósito(Profissionais)"), withProfessionals);
        if (k.bankPage >= 0) {
            EXPECT_TRUE(p[k.bankPage].contains("Lista para depósito separada por banco"));
            EXPECT_TRUE(simple(p[k.bankPage]).contains(k.grandTotal));
        } else {
            EXPECT_FALSE(p.join("").contains("separada por banco"));
        }
        EXPECT_TRUE(p[k.companyPage].contains("Lista para depósito por Empresas"));
        // Alone on page 0, the company title follows the page header after one or more empty
        // lines, checked line by line.
        if (k.companyPage == 0) { // right below the header, after an empty line
            const QStringList s = simple(p[0]);
            const int title = s.indexOf("Lista para depósito por Empresas");
            ASSERT_GE(title, 2);
            EXPECT_TRUE(s[0].startsWith("Página 1 de 1"));
            for (int i = 1; i < title; ++i)
                EXPECT_EQ(s[i], "");
        }
    }
}

// The date shows on page 0, and in the group invoice's line, only when the box is checked and the
// payer is not 114 or 19. The checked 630 case is the only one of the four that shows it.
TEST_F(DepositReportTest, RequestDateOnlyWhenAskedAndNotForTheFirmsOwnPayers)
{
    struct Case {
        const char *payer;
        bool checked;
        bool shown;
    } cases[] = {{"630", true, true}, {"630", false, false}, {"114", true, false}, {"19", true, false}};
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.payer) + (k.checked ? " checked" : ""));
        DepositReportInput in = fixture();
        in.payerId = k.payer;
        in.requestDateChecked = k.checked;
        const QStringList p = pages(in);
        // The heading's date is in day-month-year with dashes; the invoice column keeps the row's
        // own "05/12/2020".
        EXPECT_EQ(p[0].contains("Data de solicitacao: 05-12-2020"), k.shown);
        EXPECT_EQ(p[2].contains("Data de solicitacao: 05-12-2020"), k.shown);
        // With the date shown, the row's date column sits between the register number and the
        // status. Without it, the number is followed directly by the status.
        EXPECT_EQ(matching(simple(p[2]), "^1-GRUPO UM LTDA .* NF-1234 05/12/2020 EMITIDA$").size(), k.shown ? 1 : 0);
        EXPECT_EQ(matching(simple(p[2]), "^1-GRUPO UM LTDA .* NF-1234 EMITIDA$").size(), k.shown ? 0 : 1);
    }
}

// 150 professionals and 150 group invoices span at least six pages. Each page's first line carries
// its number and the final page count. Counting rows across all pages shows none is lost or
// repeated at a break.
TEST_F(DepositReportTest, LongReportNumbersEveryPageAndBreaksBeforeTheBottom)
{
    DepositReportInput in = fixture();
    in.professionals.clear();
    in.groupInvoices.clear();
    for (int i = 1; i <= 150; ++i) {
        const QString nome = QStringLiteral("PROF%1 TESTE").arg(i, 3, 10, QChar('0'));
        in.professionals << professional(nome, "1", "1,000.00");
        in.groupInvoices << DepositReportGroupInvoice{QStringLiteral("EMPRESA%1").arg(i), nome, "1", "0001", "1",
                                                      "11222333000181", "100.00", "93.85", "", "", "", "", "",
                                                      "90.00", "13"};
    }
    // The totals confirm the sums: 150 × 1,000.00 = 150,000 and 150 × 100.00 = 15,000.00.
    const QStringList p = pages(in);
    ASSERT_GE(p.size(), 6);
    int professionals = 0;
    int companies = 0;
    for (int i = 0; i < p.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QStringList s = simple(p[i]);
        EXPECT_EQ(s.value(0), QStringLiteral("Página %1 de %2 - data: 17/12/2020 - Hora: 09:30 - por: Maria Operadora")
                                  .arg(i + 1)
                                  .arg(p.size()));
        professionals += matching(s, "^PROF\\d+ TESTE 11144477735 ").size();
        companies += matching(s, "^\\d+-EMPRESA\\d+ PROF").size();
    }
    EXPECT_EQ(professionals, 150);
    EXPECT_EQ(companies, 150);
    EXPECT_TRUE(p.join("").contains("Soma do total dos depósitos: R$ 150,000"));
    EXPECT_TRUE(simple(p.join("\n")).contains("Somatório bruto das notas das empresas acima : R$ 15,000.00"));
}

TEST_F(DepositReportTest, TotalThatWouldEndAPageGoesOnTheNextUnderItsOwnHeading)
{
    // Somewhere in this range the last professional leaves fewer than four
    // lines on the first page: the total then opens the next page.
    int opened = 0;
    // Each professional adds 100.00, so the total is count × 100. When page 2 opens with the month
    // heading, it must repeat the column header and show the total with no professional rows. The
    // expected text is built from the count's digits: 45 gives "R$ 4,5" followed by "00".
    for (int count = 38; count <= 48; ++count) {
        SCOPED_TRACE(count);
        DepositReportInput in = fixture();
        in.professionals.clear();
        for (int i = 0; i < count; ++i)
            in.professionals << professional(QStringLiteral("PROF%1 TESTE").arg(i), "1", "100.00");
        const QStringList p = pages(in);
        const QStringList s = simple(p.value(1));
        const int heading = s.indexOf("Lista para depósito - TRABALHOS DO MES DE: HOSPITAL A HOSPITAL B ref a "
                                      "trabalhos de 2020-11");
        const int total = firstIndex(s, "Soma do total dos depósitos: R\\$ ");
        // A count whose total fits under its rows leaves page 2 without that heading and is
        // skipped. At least one count in the range must open the next page.
        if (heading < 0)
            continue; // the total stayed with the rows
        ++opened;
        EXPECT_EQ(matching(s, "^PROF\\d+ TESTE").size(), 0);
        EXPECT_GT(firstIndex(s, "^Nome CPF Banco"), heading);
        EXPECT_GT(total, firstIndex(s, "^Nome CPF Banco"));
        EXPECT_TRUE(s[total].endsWith(QStringLiteral("R$ %1,%2").arg(count / 10).arg(count % 10) + "00")) // 4,200
            << s[total].toStdString();
    }
    EXPECT_GT(opened, 0);
}

// No two texts of a page are drawn over each other, however long the names,
// the places and the payer: every word's box on the PDF stands clear of every
// other's. A name longer than its column is cut at the column.
TEST_F(DepositReportTest, NoTwoTextsOfAPageOverlap)
{
    // Overlong payer, places, names, bank and company texts, plus the ">>" lines from "s", are
    // added to the fixture, still filling three pages.
    DepositReportInput in = fixture();
    in.exige_lanc_ind = "s";
    in.payerText = "ASSOCIACAO BENEFICENTE DO HOSPITAL DE CARIDADE NOSSA SENHORA DAS GRACAS";
    in.places = {"CENTRO CIRURGICO NOSSA SENHORA", "PVN - PRONTO ATENDIMENTO NORTE", "", "", "", "", ""};
    in.professionals << DepositReportProfessional{"MARIA APARECIDA DOS SANTOS FERREIRA DA SILVA", "11144477735",
                                                  "BANCO COOPERATIVO SICREDI S.A.", "748", "12345", "1234567890-1",
                                                  "89,999.99", "QK SERVIÇOS MÉDICOS LTDA", "09341725000118", ""};
    in.groupInvoices << DepositReportGroupInvoice{
        "QK SERVIÇOS MÉDICOS E HOSPITALARES LTDA", "MARIA APARECIDA DOS SANTOS FERREIRA", "748", "12345",
        "1234567890-1", "09341725000118", "88,888.88", "83,422.22", "77", "05/12/2020", "748", "12345",
        "1234567890-1", "77,333.33", "13.5"};
    in.outsideInvoices << DepositReportOutsideInvoice{
        "ALMEIDA COSTA ORTOPEDIA E TRAUMATOLOGIA LTDA", "RODRIGO ALMEIDA COSTA DE OLIVEIRA", "748", "12345",
        "1234567890-1", "09341725000118", "88,888.88", "83,422.22", "n"};
    in.invoices.insert("77", {"202000000012345", "CANCELADA"});
    const QString file = write(in);
    const QList<QList<PdfWord>> pages = pdfWords(file);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p) {
        const QList<PdfWord> &words = pages[p];
        for (int i = 0; i < words.size(); ++i)
            for (int j = i + 1; j < words.size(); ++j) {
                const PdfWord &a = words[i], &b = words[j];
                // Boxes of neighbouring lines may touch; a shared strip of
                // half a point either way is an overlap.
                const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
                const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
                EXPECT_FALSE(across > 0.5 && down > 0.5)
                    << "page " << p + 1 << ": \"" << a.text.toStdString() << "\" over \"" << b.text.toStdString()
                    << "\"";
            }
    }
}

// A malformed amount makes writePdf return false, with an error quoting the value, and leaves no
// file behind.
TEST_F(DepositReportTest, AnAmountThatIsNotANumberStopsTheReport)
{
    DepositReportInput in = fixture();
    in.outsideInvoices[0].nota = "12,3x";
    QString error;
    EXPECT_FALSE(depositReport(in).writePdf(dir.filePath("x.pdf"), &error));
    EXPECT_EQ(error, "Valor inválido no relatório de depósitos: \"12,3x\"");
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));

    // A value the list leaves NULL prints empty and adds nothing.
    in = fixture();
    // With group invoice 2's deposit cleared, only invoice 1's 870.00 is added to the
    // professionals' sum.
    in.groupInvoices[1].soma_para_deposito.clear();
    EXPECT_TRUE(simple(pages(in)[2]).contains("Somatório de depositos aos profissionais acima : R$ 870.00"));
}

TEST(DepositReportFileName, PlaceMonthAndPayerWithoutPathCharacters)
{
    EXPECT_EQ(depositReportFileName("HOSPITAL A", "2020-11", "CLINICA X S/A"), "HOSPITAL A 2020-11 - CLINICA X S-A");
    EXPECT_EQ(depositReportFileName("UTI\\2:*?", "2020-11", "A<B>|\"C\"\n"), "UTI-2--- 2020-11 - A-B---C--");
}

} // namespace
