// The invoice files read and mapped for the import: every layout quirk of the
// sample files in tests/data/xml (written for these tests from the public
// ABRASF and NF-e layouts), the files refused with a message, the values that
// are missing or unreadable, the widths of the columns, and a replay of the
// samples and of every input the fuzzer kept in tests/data/xml-corpus.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <utility>
#include <vector>

#include "invoice_xml_invariants.h"
#include "invoices/invoice_xml.h"
#include "invoices/xml_paths.h"

using namespace zub::invoice_xml;

namespace {

QString samplePath(const QString &name)
{
    // Builds the path of a file in the xml sample folder; ZUB_TEST_DATA_DIR must expand to a
    // string literal, because it is joined to "/xml/" by literal concatenation at compile time.
    return QStringLiteral(ZUB_TEST_DATA_DIR "/xml/") + name;
}

QByteArray sample(const QString &name)
{
    QFile f(samplePath(name));
    // A sample that cannot be opened is a non-fatal failure, so the other cases of the calling
    // test still run and report their own mismatches.
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing sample " << qPrintable(name);
    return f.readAll();
}

// A sample with some of its text changed: each pair is a pattern (a regular
// expression, '.' also matching line breaks) and what replaces it.
QByteArray tweaked(const QString &name, const std::vector<std::pair<QString, QString>> &changes)
{
    QString text = QString::fromUtf8(sample(name));
    for (const auto &[pattern, replacement] : changes) {
        // DotMatchesEverythingOption lets a lazy pattern such as
        // "<Discriminacao>.*?</Discriminacao>" span an element written over several lines,
        // stopping at the first closing tag.
        const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
        // Fails when a pattern matches nothing, so an edited sample cannot quietly turn a case
        // into a check of the untouched file.
        EXPECT_TRUE(text.contains(re)) << qPrintable(pattern);
        // replace changes every match, not only the first, so a pattern that also occurs elsewhere
        // in the sample is altered there too.
        text.replace(re, replacement);
    }
    return text.toUtf8();
}

Mapped importAs(bool product, const QByteArray &xml)
{
    // Sends the bytes to the product (NF-e) or the service (NFS-e) import, so one table of cases
    // can mix both kinds.
    return product ? importProductXml(xml) : importServiceXml(xml);
}

// The only sample without items; the mapping test expects noItem to be set for this file alone.
const QString kSemItens = QStringLiteral("nfe-2.00-demi-sem-itens.xml");

TEST(InvoiceXml, EachLayoutMapsIntoTheInvoiceRecord)
{
    // One row per sample with what the import must produce for it; amounts are compared as
    // doubles, and simples is the flag expected on both the issuer and the taker.
    const struct {
        const char *file;
        const char *num, *cod;
        QDate emissao, compet;
        double gross, ir, pis, cofins, csll, net;
        const char *descricao;
        const char *issuerId, *issuerName, *takerId, *takerName;
        const char *simples;
    } cases[] = {
        // 1.0 alone; the RPS number (555) and the street numbers are other
        // elements named Numero.
        {"nfse-1.00.xml", "2871", "A7K2-M9QX", {2023, 4, 3}, {2023, 3, 31},
         12500, 187.50, 81.25, 375, 125, 11731.25,
         "Servicos medicos de anestesiologia prestados em marco de 2023",
         "11222333000181", "Clinica Anestesica Serra Azul Ltda",
         "44555666000172", "Hospital Sao Lucas do Vale S/A", "n"},
        // 1.0 in a city's answer list, with prefixes, in ISO-8859-1, with
        // character references; no withholdings; a person as taker.
        {"nfse-1.00-lista.xml", "1903", "77310", {2022, 11, 30}, {2022, 11, 1},
         214.99, 0, 0, 0, 0, 214.99, "Consulta médica ambulatorial & retorno",
         "07888999000150", "Consultório Dr. Pires ME", "52998224725", "Maria José Ferreira", "s"},
        // 2.03 alone: the declaration holds competence, service and Tomador; the
        // net is among the invoice's values; the description is cut at 80.
        {"nfse-2.03.xml", "202400000000418", "9F3B1C7D2", {2024, 2, 29}, {2024, 1, 31},
         8400, 126, 54.60, 252, 84, 7617.60,
         "Honorarios medicos de cirurgia geral e videolaparoscopia realizados no centro ci",
         "33444555000190", "Grupo Cirurgico Horizonte S/S", "66777888000102", "D'Ávila Serviços Ltda", "s"},
        // 2.04 in a list of two: the first is read; its taker is TomadorServico.
        {"nfse-2.04-lista.xml", "60", "XK81P", {2023, 12, 1}, {2023, 11, 30},
         215, 3.23, 1.40, 6.45, 2.15, 201.77, "Plantao medico de 12 horas",
         "22333444000105", "Plantonistas Unidos Sociedade Simples",
         "55666777000133", "Santa Casa de Misericordia de Campo Claro", "n"},
        // 4.00 authorised: the whole key, dhEmi's own date (late evening, a day
        // earlier than in UTC), the total vNF (vBC is 0.00), the first item.
        {"nfe-4.00-proc.xml", "4521", "41230599888777000160550010000045211123456781", {2023, 5, 31}, {2023, 5, 31},
         500, 0, 0, 0, 0, 500, "Luva cirurgica esteril 7,5 - caixa com 50 pares",
         "99888777000160", "Distribuidora de Material Hospitalar Boa Saude Ltda",
         "11222333000181", "Clinica Anestesica Serra Azul Ltda", "n"},
        // 3.10 bare NFe: vNF 400.00 where vBC is 380.00; a person as buyer.
        {"nfe-3.10.xml", "97", "35160888777666000149550010000000971876543219", {2016, 8, 15}, {2016, 8, 15},
         400, 0, 0, 0, 0, 400, "Toner para impressora laser, rendimento 2.000 paginas",
         "88777666000149", "Papelaria e Informatica Campinas Eireli", "52998224725", "Maria José Ferreira", "n"},
        // dEmi of the older files, and no item at all.
        {"nfe-2.00-demi-sem-itens.xml", "1234", "35120377666555000128550010000012341000111226", {2012, 3, 9}, {2012, 3, 9},
         1650, 0, 0, 0, 0, 1650, "",
         "77666555000128", "Comercio de Gases Medicinais Ltda", "33444555000190", "Grupo Cirurgico Horizonte S/S", "n"},
    };
    // SCOPED_TRACE adds the file name to every failure inside the loop, so a mismatch points at
    // its sample.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromLatin1(c.file);
        // A prefix test on the file name picks the import: "nfse-..." does not start with "nfe",
        // so only the NF-e samples go to the product import.
        const bool product = file.startsWith(QLatin1String("nfe"));
        const Mapped m = product ? importProductFile(samplePath(file)) : importServiceFile(samplePath(file));
        // A sample that fails to map stops the test here and prints the importer's message,
        // because the checks below dereference the invoice.
        ASSERT_TRUE(m.invoice) << qPrintable(m.error);
        const ImportedInvoice &inv = *m.invoice;
        const InvoiceFields &n = inv.nota;
        EXPECT_EQ(inv.kind, product ? InvoiceKind::Product : InvoiceKind::Service);
        EXPECT_EQ(n.num_nota, QString::fromUtf8(c.num));
        EXPECT_EQ(n.cod_nota, QString::fromUtf8(c.cod));
        EXPECT_EQ(n.emissao_cont, c.emissao);
        EXPECT_EQ(n.compet_cont, c.compet);
        // dt_trabalhos must equal the competence date for every layout, including the NF-e files,
        // where competence is the issue date.
        EXPECT_EQ(n.dt_trabalhos, c.compet);
        EXPECT_DOUBLE_EQ(n.vlr_bruto_cont, c.gross);
        EXPECT_DOUBLE_EQ(n.vlr_ir_ret_cont, c.ir);
        EXPECT_DOUBLE_EQ(n.vlr_pis_ret_cont, c.pis);
        EXPECT_DOUBLE_EQ(n.vlr_confis_ret_cont, c.cofins);
        EXPECT_DOUBLE_EQ(n.vlr_csl_ret_cont, c.csll);
        // The net is compared with the table, not recomputed: for nfse-1.00 it equals 12500 −
        // (187.50 + 81.25 + 375 + 125) = 11731.25, but for nfse-2.03 8400 − 516.60 = 7883.40 while
        // the expected net is 7617.60.
        EXPECT_DOUBLE_EQ(n.vlr_liq_cont, c.net);
        EXPECT_EQ(n.descricao_nota, QString::fromUtf8(c.descricao));
        // noItem must be true for kSemItens and false for every other sample.
        EXPECT_EQ(n.noItem, file == kSemItens);
        EXPECT_EQ(inv.prestador.cnpj_prest, QString::fromUtf8(c.issuerId));
        EXPECT_EQ(inv.prestador.r_social, QString::fromUtf8(c.issuerName));
        EXPECT_EQ(inv.tomador.cnpj_prest, QString::fromUtf8(c.takerId));
        EXPECT_EQ(inv.tomador.r_social, QString::fromUtf8(c.takerName));
        EXPECT_EQ(inv.prestador.simples, QString::fromLatin1(c.simples));
        EXPECT_EQ(inv.tomador.simples, QString::fromLatin1(c.simples));
    }
}

TEST(InvoiceXml, NewCompaniesKeepTheDocumentsTexts)
{
    const Mapped service = importServiceFile(samplePath(QStringLiteral("nfse-2.03.xml")));
    ASSERT_TRUE(service.invoice) << qPrintable(service.error);
    const CompanyRow &taker = service.invoice->tomador;
    EXPECT_EQ(taker.r_social, QStringLiteral("D'Ávila Serviços Ltda"));
    EXPECT_EQ(taker.end_prest, QStringLiteral("Travessa São João d'El-Rei s/n Bloco B - Água Verde"));
    EXPECT_EQ(taker.mun_cod, QStringLiteral("4106902"));
    // The service taker's city name holds no value at all, although its city code is filled; the
    // NF-e issuer below does have a city.
    EXPECT_FALSE(taker.mun_prest.has_value());
    EXPECT_EQ(taker.est_prest, QStringLiteral("PR"));
    EXPECT_EQ(taker.cep_prest, QStringLiteral("80240000"));
    EXPECT_EQ(service.invoice->prestador.end_prest,
              QStringLiteral("Rua Padre Anchieta 77 Conj. 1204 - Bigorrilho"));

    const Mapped product = importProductFile(samplePath(QStringLiteral("nfe-4.00-proc.xml")));
    ASSERT_TRUE(product.invoice) << qPrintable(product.error);
    const CompanyRow &issuer = product.invoice->prestador;
    EXPECT_EQ(issuer.end_prest, QStringLiteral("Rodovia do Cafe km 4 Galpao 2 - Cidade Industrial"));
    EXPECT_EQ(issuer.mun_prest, QStringLiteral("Curitiba"));
    EXPECT_EQ(issuer.mun_cod, QStringLiteral("4106902"));
    // The postal code keeps its leading zero: it is a text, not a number.
    EXPECT_EQ(product.invoice->tomador.cep_prest, QStringLiteral("01310100"));
    // The double space fits an address built as street, number and complement joined by single
    // spaces, then " - " and the district: here the complement is empty.
    EXPECT_EQ(product.invoice->tomador.end_prest, QStringLiteral("Rua das Acacias 410  - Centro"));

    // A buyer without an address block still gets the address's separators.
    const Mapped bare = importProductFile(samplePath(kSemItens));
    ASSERT_TRUE(bare.invoice) << qPrintable(bare.error);
    // The same joining with every part empty gives "" + " " + "" + " " + "" + " - " + "", which is
    // three spaces, a dash and a space.
    EXPECT_EQ(bare.invoice->tomador.end_prest, QStringLiteral("   - "));
    // Comparing the optional city with an empty QString passes only if it holds a value, so the
    // bare NF-e buyer gets an empty city rather than none, unlike the service taker above.
    EXPECT_EQ(bare.invoice->tomador.mun_prest, QString());
}

TEST(InvoiceXml, FilesThatAreNotReadableInvoicesAreRefusedWithAMessage)
{
    // 100,000 nested x elements inside Nfse; the case expects a plain refusal as not an NFS-e,
    // inside the time limit, rather than a stall.
    QByteArray deep = "<CompNfse><Nfse>";
    for (int i = 0; i < 100000; ++i)
        deep += "<x>";
    for (int i = 0; i < 100000; ++i)
        deep += "</x>";
    deep += "</Nfse></CompNfse>";

    // Each case names the import used and a fragment the error must contain; the external-entity
    // sample goes to both imports, so each one is shown to refuse a DOCTYPE.
    const struct {
        const char *name;
        bool product;
        QByteArray xml;
        const char *message;
    } cases[] = {
        {"DOCTYPE naming external entities", false, sample(QStringLiteral("doctype-entidade-externa.xml")), "DOCTYPE"},
        {"the same to the product import", true, sample(QStringLiteral("doctype-entidade-externa.xml")), "DOCTYPE"},
        {"an internal entity that expands a billion times", false,
         "<?xml version=\"1.0\"?><!DOCTYPE CompNfse [<!ENTITY a \"aaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
         "<CompNfse>&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;</CompNfse>",
         "DOCTYPE"},
        {"truncated", false, sample(QStringLiteral("nfse-truncada.xml")), "incompleto"},
        {"another layout", false, sample(QStringLiteral("outro-layout.xml")), "não é uma NFS-e"},
        {"an NF-e to the service import", false, sample(QStringLiteral("nfe-4.00-proc.xml")), "não é uma NFS-e"},
        {"an NFS-e to the product import", true, sample(QStringLiteral("nfse-2.03.xml")), "não é uma NF-e"},
        {"empty", false, "  \n", "vazio"},
        {"not XML", true, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n", "não é um XML válido"},
        {"an entity the file does not define", false,
         tweaked(QStringLiteral("nfse-1.00.xml"), {{QStringLiteral("Sala 3"), QStringLiteral("Sala&nbsp;3")}}),
         "não é um XML válido"},
        {"a second document after the first", true, sample(QStringLiteral("nfe-3.10.xml")) + "<NFe/>",
         "não é um XML válido"},
        {"bytes outside the declared encoding", false,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CompNfse>\xe9\xff</CompNfse>", "não é um XML válido"},
        {"an NFe without infNFe", true, "<nfeProc><NFe><Signature/></NFe></nfeProc>", "não é uma NF-e"},
        {"deep nesting", false, deep, "não é uma NFS-e"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        // Only the import call is timed; the samples were read from disk when the table was built.
        const Mapped m = importAs(c.product, c.xml);
        // Linear work is well under this even on a loaded machine; a reader
        // that does more per element the deeper it stands would take minutes.
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_FALSE(m.invoice);
        // The internal-entity case expects the DOCTYPE message too, so a DOCTYPE is refused
        // whatever its entities expand to; "&nbsp;" fails as invalid XML because XML predefines
        // only amp, lt, gt, quot and apos.
        EXPECT_TRUE(m.error.contains(QString::fromUtf8(c.message))) << qPrintable(m.error);
        // Nothing of a refused file leaks into the message.
        EXPECT_FALSE(m.error.contains(QLatin1String("root:"))) << qPrintable(m.error);
    }
}

TEST(InvoiceXml, FilesOverTenMegabytesAndMissingFilesAreNotRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray xml = sample(QStringLiteral("nfse-1.00.xml"));
    // The padding makes the file exactly size bytes: xml.size(), plus 4 for "<!--", plus a run of
    // size − xml.size() − 7 x's, plus 3 for "-->".
    const auto write = [&](const QString &name, qint64 size) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // A comment after the document keeps it a valid invoice.
        f.write(xml + "<!--" + QByteArray(size - xml.size() - 7, 'x') + "-->");
        return f.fileName();
    };
    // A file of exactly kMaxXmlFileSize bytes is still read; one byte more is refused with a
    // message that names the file.
    const Mapped atLimit = importServiceFile(write(QStringLiteral("no-limite.xml"), kMaxXmlFileSize));
    EXPECT_TRUE(atLimit.invoice) << qPrintable(atLimit.error);
    const Mapped over = importServiceFile(write(QStringLiteral("grande.xml"), kMaxXmlFileSize + 1));
    EXPECT_FALSE(over.invoice);
    EXPECT_TRUE(over.error.contains(QStringLiteral("grande.xml tem mais de 10 MB"))) << qPrintable(over.error);
    // A path that does not exist yields no invoice and a message naming the file.
    const Mapped missing = importProductFile(dir.filePath(QStringLiteral("nao-existe.xml")));
    EXPECT_FALSE(missing.invoice);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("Não foi possível abrir o arquivo nao-existe.xml")))
        << qPrintable(missing.error);
}

TEST(InvoiceXml, MissingOrUnreadableValuesRefuseTheImportNamingThem)
{
    const QString v10 = QStringLiteral("nfse-1.00.xml"), v203 = QStringLiteral("nfse-2.03.xml"),
                  nfe = QStringLiteral("nfe-4.00-proc.xml");
    // Every fragment listed must appear in the error; in the second case the three gaps come out
    // in one message, in the order issue date, competence, gross, and an empty self-closing
    // ValorServicos counts as missing.
    const struct {
        const char *name;
        bool product;
        QByteArray xml;
        // The fragments show three message shapes: "O arquivo não traz:" for absent values, "Valor
        // inválido em" followed by the raw text, and "Texto longo demais em" with the column
        // width; the 2.03 number has exactly 15 digits, so a 16th is refused.
        QStringList message;
    } cases[] = {
        // The RPS's own Numero is not taken for the missing invoice number.
        {"number", false, tweaked(v10, {{QStringLiteral("<Numero>2871</Numero>"), QString()}}),
         {QStringLiteral("O arquivo não traz: número da nota (Numero)."), QStringLiteral("A nota não foi importada.")}},
        {"issue date, competence and gross together", false,
         tweaked(v10, {{QStringLiteral("<DataEmissao>.*?</DataEmissao>"), QString()},
                       {QStringLiteral("<Competencia>.*?</Competencia>"), QString()},
                       {QStringLiteral("<ValorServicos>.*?</ValorServicos>"), QStringLiteral("<ValorServicos/>")}}),
         {QStringLiteral("data de emissão (DataEmissao), competência (Competencia), "
                         "valor dos serviços (ValorServicos)")}},
        {"net of 2.0x", false, tweaked(v203, {{QStringLiteral("<ValorLiquidoNfse>7617.60</ValorLiquidoNfse>"), QString()}}),
         {QStringLiteral("valor líquido (ValorLiquidoNfse)")}},
        {"competence without a day", false,
         tweaked(v203, {{QStringLiteral("<Competencia>2024-01-31"), QStringLiteral("<Competencia>2024-01")}}),
         {QStringLiteral("Valor inválido em competência (Competencia): 2024-01")}},
        {"an issue date that does not exist", false,
         tweaked(v10, {{QStringLiteral("2023-04-03T09:41:12"), QStringLiteral("2023-02-30T09:41:12")}}),
         {QStringLiteral("Valor inválido em data de emissão (DataEmissao): 2023-02-30T09:41:12")}},
        {"an amount with a decimal comma", false,
         tweaked(v10, {{QStringLiteral("<ValorIr>187.50"), QStringLiteral("<ValorIr>1.187,50")}}),
         {QStringLiteral("Valor inválido em ValorIr: 1.187,50")}},
        {"a negative gross", false,
         tweaked(v10, {{QStringLiteral("<ValorServicos>12500"), QStringLiteral("<ValorServicos>-12500")}}),
         {QStringLiteral("Valor inválido em valor dos serviços (ValorServicos): -12500.00")}},
        {"a number longer than its column", false,
         tweaked(v203, {{QStringLiteral("<Numero>202400000000418"), QStringLiteral("<Numero>2024000000004180")}}),
         {QStringLiteral("Texto longo demais em número da nota (Numero): no máximo 15 caracteres")}},
        {"a code longer than its column", false,
         tweaked(v10, {{QStringLiteral("A7K2-M9QX"), QString(45, QLatin1Char('K'))}}),
         {QStringLiteral("Texto longo demais em código de verificação (CodigoVerificacao): no máximo 44 caracteres")}},
        {"a number with letters", true, tweaked(nfe, {{QStringLiteral("<nNF>4521"), QStringLiteral("<nNF>45A1")}}),
         {QStringLiteral("Valor inválido em número da nota (nNF): 45A1")}},
        {"a short access key", true,
         tweaked(nfe, {{QStringLiteral("Id=\"NFe412305"), QStringLiteral("Id=\"NFe4123")}}),
         {QStringLiteral("Valor inválido em chave de acesso (Id de infNFe): NFe4123")}},
        {"no total", true, tweaked(nfe, {{QStringLiteral("<vNF>500.00</vNF>"), QString()}}),
         {QStringLiteral("O arquivo não traz: valor total da nota (vNF).")}},
        {"no issue date", true, tweaked(QStringLiteral("nfe-3.10.xml"), {{QStringLiteral("<dhEmi>.*?</dhEmi>"), QString()}}),
         {QStringLiteral("O arquivo não traz: data de emissão (dhEmi ou dEmi).")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Among the unreadable values, 2023-02-30 is a date that does not exist and 2024-01 lacks
        // its day; the sample's Id is "NFe" followed by the 44-digit key kept in cod_nota, and cut
        // to "NFe4123" it is refused.
        const Mapped m = importAs(c.product, c.xml);
        EXPECT_FALSE(m.invoice);
        for (const QString &part : c.message)
            EXPECT_TRUE(m.error.contains(part)) << qPrintable(m.error);
    }
}

TEST(InvoiceXml, OptionalAndVariantElementsStillMap)
{
    const QString v10 = QStringLiteral("nfse-1.00.xml"), v203 = QStringLiteral("nfse-2.03.xml");
    const struct {
        const char *name;
        QByteArray xml;
        std::function<void(const ImportedInvoice &)> check;
    } cases[] = {
        {"withholdings left out or empty read as 0",
         tweaked(v10, {{QStringLiteral("<ValorIr>187.50</ValorIr>"), QString()},
                       {QStringLiteral("<ValorCsll>125.00</ValorCsll>"), QString()},
                       {QStringLiteral("<ValorPis>81.25</ValorPis>"), QStringLiteral("<ValorPis>  </ValorPis>")}}),
         [](const ImportedInvoice &inv) {
             // A whitespace-only ValorPis reads as 0, just like a removed ValorIr or ValorCsll,
             // and these comparisons are exact.
             EXPECT_EQ(inv.nota.vlr_ir_ret_cont, 0);
             EXPECT_EQ(inv.nota.vlr_csl_ret_cont, 0);
             EXPECT_EQ(inv.nota.vlr_pis_ret_cont, 0);
             EXPECT_DOUBLE_EQ(inv.nota.vlr_confis_ret_cont, 375);
             // The net stays 11731.25 with IR and CSLL gone, so it is not gross minus the
             // withholdings read.
             EXPECT_DOUBLE_EQ(inv.nota.vlr_liq_cont, 11731.25);
         }},
        {"competence as date and time with a zone",
         tweaked(v203, {{QStringLiteral("<Competencia>2024-01-31"), QStringLiteral("<Competencia>2024-01-31T00:00:00-03:00")}}),
         [](const ImportedInvoice &inv) { EXPECT_EQ(inv.nota.compet_cont, QDate(2024, 1, 31)); }},
        {"issuer identified only in the declaration",
         tweaked(v203, {{QStringLiteral("<IdentificacaoPrestador>.*?</IdentificacaoPrestador>"), QString()}}),
         [](const ImportedInvoice &inv) { EXPECT_EQ(inv.prestador.cnpj_prest, QStringLiteral("33444555000190")); }},
        {"description in CDATA, spread over lines",
         tweaked(v10, {{QStringLiteral("<Discriminacao>.*?</Discriminacao>"),
                        QStringLiteral("<Discriminacao>\n  <![CDATA[Plantão <b>noturno</b>]]>\n</Discriminacao>")}}),
         [](const ImportedInvoice &inv) {
             // Markup inside CDATA stays as literal text, and the line breaks and spaces around
             // the CDATA section are dropped.
             EXPECT_EQ(inv.nota.descricao_nota, QStringLiteral("Plantão <b>noturno</b>"));
         }},
        {"a taker without identification",
         tweaked(v10, {{QStringLiteral("<IdentificacaoTomador>.*?</IdentificacaoTomador>"), QString()}}),
         [](const ImportedInvoice &inv) {
             // A taker with no identification block is still imported: the tax number is empty and
             // the name is still mapped.
             EXPECT_EQ(inv.tomador.cnpj_prest, QString());
             EXPECT_EQ(inv.tomador.r_social, QStringLiteral("Hospital Sao Lucas do Vale S/A"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case here goes through the service import and must map; only then does its own
        // check run.
        const Mapped m = importServiceXml(c.xml);
        ASSERT_TRUE(m.invoice) << qPrintable(m.error);
        c.check(*m.invoice);
    }
}

TEST(InvoiceXml, CompanyValuesLongerThanTheirColumnsAreNamed)
{
    const Mapped service = importServiceFile(samplePath(QStringLiteral("nfse-2.03.xml")));
    const Mapped product = importProductFile(samplePath(QStringLiteral("nfe-4.00-proc.xml")));
    ASSERT_TRUE(service.invoice && product.invoice);
    // An empty string means every company value fits its column; both unmodified samples must pass
    // before single fields are stretched.
    EXPECT_EQ(companyWidthProblem(*service.invoice, CompanyRole::Issuer), QString());
    EXPECT_EQ(companyWidthProblem(*product.invoice, CompanyRole::Taker), QString());

    // 59 letters and a character outside the basic plane: 60 characters.
    const QString sixty = QString(59, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    // Messages name the role by the invoice's kind, prestador and tomador for services, fornecedor
    // and comprador for products, and each cites the source element and the column width.
    const struct {
        const char *name;
        // base refers to the Mapped results above, which outlive the table.
        const Mapped &base;
        CompanyRole role;
        std::function<void(CompanyRow &)> change;
        const char *message; // empty: it fits
    } cases[] = {
        {"a name of 60 characters fits", service, CompanyRole::Taker, [&](CompanyRow &r) { r.r_social = sixty; }, ""},
        {"61 do not", service, CompanyRole::Taker, [&](CompanyRow &r) { r.r_social = sixty + QLatin1Char('b'); },
         "Texto longo demais em razão social do tomador (RazaoSocial): no máximo 60 caracteres"},
        {"a buyer's name", product, CompanyRole::Taker, [](CompanyRow &r) { r.r_social = QString(61, QLatin1Char('x')); },
         "razão social do comprador (xNome): no máximo 60"},
        {"an issuer's address", service, CompanyRole::Issuer,
         [](CompanyRow &r) { r.end_prest = QString(261, QLatin1Char('r')); },
         "endereço do prestador (Endereco, Numero, Complemento e Bairro): no máximo 260"},
        {"a supplier's city", product, CompanyRole::Issuer, [](CompanyRow &r) { r.mun_prest = QString(61, QLatin1Char('c')); },
         "município do fornecedor (xMun): no máximo 60"},
        {"a state", service, CompanyRole::Taker, [](CompanyRow &r) { r.est_prest = QStringLiteral("PRR"); },
         "estado do tomador (Uf): no máximo 2"},
        {"a postal code", product, CompanyRole::Issuer, [](CompanyRow &r) { r.cep_prest = QStringLiteral("81460-000-0"); },
         "CEP do fornecedor (CEP): no máximo 10"},
        {"a tax number with punctuation", service, CompanyRole::Issuer,
         [](CompanyRow &r) { r.cnpj_prest = QStringLiteral("33.444.555/0001-90"); },
         "CNPJ/CPF do prestador (Cnpj ou Cpf): no máximo 14"},
        {"a city code", service, CompanyRole::Issuer, [](CompanyRow &r) { r.mun_cod = QStringLiteral("41069020000"); },
         "código do município do prestador (CodigoMunicipio): no máximo 10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits a copy, so every change starts from the unchanged sample.
        ImportedInvoice inv = *c.base.invoice;
        c.change(c.role == CompanyRole::Issuer ? inv.prestador : inv.tomador);
        const QString problem = companyWidthProblem(inv, c.role);
        // Checks the first character of the C string, so "" takes the expect-no-problem branch.
        if (*c.message == 0)
            EXPECT_EQ(problem, QString());
        else
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.message))) << qPrintable(problem);
    }

    // The description is cut at 80 characters, never inside a character.
    ServiceDocument doc;
    // mapServiceDocument takes element texts that are already read and skips XML parsing; only the
    // number, the two dates and the two values are set, and the mapping must succeed with them.
    doc.Numero = QStringLiteral("1");
    doc.DataEmissao = doc.Competencia = QStringLiteral("2024-01-02");
    doc.ValorServicos = doc.ValorLiquidoNfse = QStringLiteral("10");
    // 79 letters plus the two-unit character make 80 characters in 81 QChars; the expected
    // description keeps that character whole and drops "tail", where a cut at 80 QChars would
    // split it.
    doc.Discriminacao = QString(79, QLatin1Char('d')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("tail");
    const Mapped cut = mapServiceDocument(doc);
    ASSERT_TRUE(cut.invoice) << qPrintable(cut.error);
    EXPECT_EQ(cut.invoice->nota.descricao_nota, QString(79, QLatin1Char('d')) + QString::fromUtf8("\xF0\x9F\x98\x80"));
}

TEST(InvoiceXml, QuestionsAndDuplicateKeyComeFromTheDocument)
{
    const Mapped service = importServiceFile(samplePath(QStringLiteral("nfse-2.03.xml")));
    const Mapped product = importProductFile(samplePath(QStringLiteral("nfe-4.00-proc.xml")));
    ASSERT_TRUE(service.invoice && product.invoice);
    // For a service invoice the question shows number and code and names the taker after
    // "Empresa"; for a product it names the issuer and shows the code with its "NFe" prefix.
    EXPECT_EQ(duplicateQuestion(*service.invoice),
              QStringLiteral("Esta nota da empresa 202400000000418  cod: 9F3B1C7D2\nEmpresa : D'Ávila Serviços Ltda"
                             " ja pode ter sido lancada. Deseja cadastrar ?"));
    EXPECT_EQ(duplicateQuestion(*product.invoice),
              QStringLiteral("Esta nota da empresa Distribuidora de Material Hospitalar Boa Saude Ltda num: 4521"
                             "  - cod: NFe41230599888777000160550010000045211123456781\n"
                             " ja pode ter sido lancada. Deseja cadastrar ?"));
    EXPECT_EQ(missingCompanyQuestion(*service.invoice, CompanyRole::Taker),
              QStringLiteral("D'Ávila Serviços Ltda nao existe como tomador de servico. Deseja cadastrar ?"));
    EXPECT_EQ(missingCompanyQuestion(*product.invoice, CompanyRole::Issuer),
              QStringLiteral("Distribuidora de Material Hospitalar Boa Saude Ltda nao existe como Fornecedor."
                             " Deseja cadastrar ?"));

    // The key holds the code without the "NFe" prefix shown in the question, along with the
    // number, the issuer's tax number and the issue date.
    const DuplicateKey key = duplicateKey(*product.invoice);
    EXPECT_EQ(key.nxml, QStringLiteral("4521"));
    EXPECT_EQ(key.cxml, QStringLiteral("41230599888777000160550010000045211123456781"));
    EXPECT_EQ(key.cnpjxml, QStringLiteral("99888777000160"));
    EXPECT_EQ(key.exml, QDate(2023, 5, 31));
}

// Every sample and every input the fuzzer kept, through both imports: each is
// mapped or refused with a message, at once.
TEST(InvoiceXmlReplay, SamplesAndFuzzCorpusAreMappedOrRefused)
{
    QStringList files;
    // Both the samples and the fuzzer's kept inputs; each folder is listed by name, so every run
    // goes through the files in the same order.
    for (const char *folder : {"/xml", "/xml-corpus"}) {
        QDir dir(QStringLiteral(ZUB_TEST_DATA_DIR) + QLatin1String(folder));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    // A floor on the count, so a wrong data directory that lists nothing cannot pass with no
    // checks run.
    ASSERT_GE(files.size(), 10);
    for (const QString &path : files) {
        SCOPED_TRACE(qPrintable(path));
        // Each file goes through both imports, so every sample also reaches the import it does not
        // belong to and exercises its refusal path.
        for (const bool product : {false, true}) {
            QElapsedTimer clock;
            clock.start();
            const Mapped m = product ? importProductFile(path) : importServiceFile(path);
            // Two seconds per import for any kept input, tighter than the ten allowed in the
            // refusal test.
            EXPECT_LT(clock.elapsed(), 2000);
            // An empty string from brokenInvariant counts as success; anything else is printed as
            // the failure.
            const QString broken = zubtest::brokenInvariant(m);
            EXPECT_TRUE(broken.isEmpty()) << qPrintable(broken);
        }
    }
}

} // namespace
