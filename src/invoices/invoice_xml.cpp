/*
 * Reads service invoices (CompNfse, in both the 1.0 layout and the 2.0x declaration layout) and
 * product invoices (NFe) into documents of raw texts, by asking readDocument for a fixed list of
 * paths. It then maps those texts into an ImportedInvoice of typed fields. Mapping checks required
 * values, number and date forms, and column widths, and gathers what fails in Problems, so that
 * each import returns either an invoice or one message. The import functions chain file reading,
 * document reading and mapping, stopping at the first error. The rest builds the duplicate key and
 * the questions and messages the import shows for an invoice and its companies.
 */
#include "invoices/invoice_xml.h"

#include "invoices/xml_paths.h"

#include <QRegularExpression>

#include <cmath>
#include <initializer_list>

namespace zub::invoice_xml {

namespace {

// This is added to the end of every error text, so each message tells the user that nothing was
// imported.
const QString kNotImported = QStringLiteral("A nota não foi importada.");

// ---- Paths of the service layouts, below CompNfse ------------------------------

const QString kInf = QStringLiteral("Nfse/InfNfse");
// The 2.0x layouts keep the service data in this declaration inside InfNfse. Its presence is what
// readServiceDocument uses to tell the layouts apart.
const QString kDecl = kInf + QStringLiteral("/DeclaracaoPrestacaoServico/InfDeclaracaoPrestacaoServico");
// These amounts are listed under both layout bases. ValorLiquidoNfse of 2.0x is read from
// ValoresNfse instead.
const QStringList kAmounts = {QStringLiteral("ValorServicos"), QStringLiteral("ValorIr"),
                              QStringLiteral("ValorPis"),      QStringLiteral("ValorCofins"),
                              QStringLiteral("ValorCsll"),     QStringLiteral("ValorLiquidoNfse")};
const QStringList kAddress = {QStringLiteral("Endereco"),        QStringLiteral("Numero"),
                              QStringLiteral("Complemento"),     QStringLiteral("Bairro"),
                              QStringLiteral("CodigoMunicipio"), QStringLiteral("Uf"),
                              QStringLiteral("Cep")};

// Where an issuer or taker block may carry its tax number: inside CpfCnpj
// (Cnpj or Cpf), or as Cnpj of its own in the issuer block of layout 1.0.
QStringList taxIdPaths(const QString &identification)
{
    // The order matters: firstText takes the first non-empty path, so Cnpj wins over Cpf, and the
    // 1.0 issuer's own Cnpj comes last.
    return {identification + QStringLiteral("/CpfCnpj/Cnpj"),
            identification + QStringLiteral("/CpfCnpj/Cpf"),
            identification + QStringLiteral("/Cnpj")};
}

// The paths of one party block (PrestadorServico, TomadorServico, Tomador).
QStringList partyPaths(const QString &block, const QString &identification)
{
    // The block itself is listed with its fields. readServiceDocument asks has() of a 2.0x taker
    // block to choose between Tomador and TomadorServico.
    QStringList out{block, block + QStringLiteral("/RazaoSocial")};
    for (const QString &e : kAddress)
        out << block + QStringLiteral("/Endereco/") + e;
    out << taxIdPaths(block + QLatin1Char('/') + identification);
    return out;
}

// The taker of layout 2.0x is Tomador in some versions, TomadorServico in
// others; of layout 1.0, TomadorServico.
const QStringList kTakerBlocks20 = {kDecl + QStringLiteral("/Tomador"),
                                    kDecl + QStringLiteral("/TomadorServico")};

const DocumentPaths &servicePaths()
{
    // Built once, on the first call. Paths for every layout are listed, because the layout is
    // known only after the document is read.
    static const DocumentPaths paths = [] {
        QStringList p{kInf, kDecl};
        for (const char *e : {"Numero", "CodigoVerificacao", "DataEmissao"})
            p << kInf + QLatin1Char('/') + QLatin1String(e);
        // 1.0: everything in InfNfse; 2.0x: the declaration's part in it, the
        // net among the invoice's own values.
        for (const QString &base : {kInf, kDecl}) {
            p << base + QStringLiteral("/Competencia") << base + QStringLiteral("/OptanteSimplesNacional")
              << base + QStringLiteral("/Servico/Discriminacao");
            for (const QString &a : kAmounts)
                p << base + QStringLiteral("/Servico/Valores/") + a;
        }
        p << kInf + QStringLiteral("/ValoresNfse/ValorLiquidoNfse");
        p << partyPaths(kInf + QStringLiteral("/PrestadorServico"), QStringLiteral("IdentificacaoPrestador"));
        // The 2.0x issuer carries only its tax number in the declaration. Its name and address
        // still come from PrestadorServico.
        p << taxIdPaths(kDecl + QStringLiteral("/Prestador"));
        p << partyPaths(kInf + QStringLiteral("/TomadorServico"), QStringLiteral("IdentificacaoTomador"));
        for (const QString &block : kTakerBlocks20)
            p << partyPaths(block, QStringLiteral("IdentificacaoTomador"));
        return DocumentPaths(QStringLiteral("CompNfse"), p);
    }();
    return paths;
}

// The first non-empty text among several paths.
QString firstText(const DocumentValues &v, const QStringList &paths)
{
    // Absent and empty paths are treated alike. If none has text, the result is empty.
    for (const QString &p : paths) {
        const QString t = v.text(p);
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

// The tax number may come from paths outside the block, as with the 2.0x Prestador, so the caller
// passes them in.
ServiceParty serviceParty(const DocumentValues &v, const QString &block, const QStringList &taxIds)
{
    ServiceParty party;
    party.RazaoSocial = v.text(block + QStringLiteral("/RazaoSocial"));
    party.CpfCnpj = firstText(v, taxIds);
    const auto at = [&](const char *e) { return v.text(block + QStringLiteral("/Endereco/") + QLatin1String(e)); };
    party.Endereco = {at("Endereco"), at("Numero"), at("Complemento"), at("Bairro"),
                      at("CodigoMunicipio"), at("Uf"), at("Cep")};
    return party;
}

// ---- Paths of the product layouts, below NFe -----------------------------------

const QString kInfNFe = QStringLiteral("infNFe");

QStringList productPartyPaths(const QString &block, const QString &address)
{
    // For the tax number, name and eight address fields of emit or dest, the address fields sit
    // under the given address element.
    QStringList out;
    for (const char *e : {"CNPJ", "CPF", "xNome"})
        out << block + QLatin1Char('/') + QLatin1String(e);
    for (const char *e : {"xLgr", "nro", "xCpl", "xBairro", "cMun", "xMun", "UF", "CEP"})
        out << block + QLatin1Char('/') + address + QLatin1Char('/') + QLatin1String(e);
    return out;
}

const DocumentPaths &productPaths()
{
    static const DocumentPaths paths = [] {
        // The Id attribute is listed with '@', and det is listed so that its presence can be
        // tested. dhEmi comes before dEmi, and readProductDocument takes the first one with text.
        QStringList p{kInfNFe, kInfNFe + QStringLiteral("@Id")};
        for (const char *e : {"ide/nNF", "ide/dhEmi", "ide/dEmi", "det", "det/prod/xProd", "total/ICMSTot/vNF"})
            p << kInfNFe + QLatin1Char('/') + QLatin1String(e);
        p << productPartyPaths(kInfNFe + QStringLiteral("/emit"), QStringLiteral("enderEmit"));
        p << productPartyPaths(kInfNFe + QStringLiteral("/dest"), QStringLiteral("enderDest"));
        return DocumentPaths(QStringLiteral("NFe"), p);
    }();
    return paths;
}

ProductParty productParty(const DocumentValues &v, const QString &block, const QString &address)
{
    const QString b = kInfNFe + QLatin1Char('/') + block + QLatin1Char('/');
    const auto at = [&](const char *e) { return v.text(b + address + QLatin1Char('/') + QLatin1String(e)); };
    ProductParty party;
    party.CNPJCPF = firstText(v, {b + QStringLiteral("CNPJ"), b + QStringLiteral("CPF")});
    party.xNome = v.text(b + QStringLiteral("xNome"));
    party.ender = {at("xLgr"), at("nro"), at("xCpl"), at("xBairro"), at("cMun"), at("xMun"), at("UF"), at("CEP")};
    return party;
}

// ---- Reading values -------------------------------------------------------------

// A text as a message shows it: long ones cut, so that a message stays readable.
QString shown(const QString &text)
{
    // Example: a 50-character value shows its first 40 characters and an ellipsis. Lengths are
    // measured with characterCount.
    return characterCount(text) > 40 ? leftCharacters(text, 40) + QStringLiteral("…") : text;
}

QString invalid(const QString &caption, const QString &text)
{
    return QStringLiteral("Valor inválido em %1: %2\n%3").arg(caption, shown(text), kNotImported);
}

// Collects what a mapping finds wrong: the missing values are told together,
// the first unreadable value alone.
struct Problems {
    // Captions of required values that were absent, in the order they were checked.
    QStringList missing;
    // Only the first failure message is kept; later ones are dropped.
    QString first;

    void fail(const QString &message)
    {
        if (first.isEmpty())
            first = message;
    }
    QString message() const
    {
        // When any value is missing, the list of missing values is all that is shown, even if some
        // other value also failed.
        if (!missing.isEmpty())
            return QStringLiteral("O arquivo não traz: %1.\n%2")
                .arg(missing.join(QStringLiteral(", ")), kNotImported);
        return first;
    }
    bool any() const { return !missing.isEmpty() || !first.isEmpty(); }
};

// An amount as the layouts write it: digits with an optional point and
// decimals, no sign, no thousands separator. A missing amount is `absent` when
// one is allowed, else it is reported.
double amount(Problems &p, const QString &text, const QString &caption, std::optional<double> absent)
{
    // An empty text gives the allowed default, or is listed as missing and gives 0. Anything else
    // must be digits with optional decimals: "1500.00" gives 1500, while "1,500.00", "-3", ".5"
    // and "12." are reported as invalid and give 0.
    if (text.isEmpty()) {
        if (absent)
            return *absent;
        p.missing << caption;
        return 0;
    }
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    bool ok = false;
    // The isfinite test also rejects a digit string too long to convert to a finite value.
    const double v = decimal.match(text).hasMatch() ? text.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(v)) {
        p.fail(invalid(caption, text));
        return 0;
    }
    return v;
}

// A date from the first ten characters "yyyy-mm-dd" of a date or date-and-time
// text ("2024-03-05", "2024-03-05T10:20:00-03:00"); the time, if any, is left
// out. Years the database cannot hold are refused.
QDate date(Problems &p, const QString &text, const QString &caption)
{
    if (text.isEmpty()) {
        p.missing << caption;
        return QDate();
    }
    // Four, two and two digits, then the end or one of T, space, sign or Z followed by anything,
    // even a newline. "2024-03-05T10:20:00-03:00" passes, but "05/03/2024" and "2024-3-5" fail.
    static const QRegularExpression form(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})([T +\\-Z].*)?$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(text);
    QDate d;
    if (m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A form that matches but is not a real day, such as "2024-02-30", fails here, as does a year
    // below 1000, such as "0999-01-01".
    if (!d.isValid() || d.year() < 1000) {
        p.fail(invalid(caption, text));
        return QDate();
    }
    return d;
}

void checkWidth(Problems &p, const QString &text, int maximum, const QString &caption)
{
    // An overlong text is reported through fail, so only the first overlong one appears, and only
    // when nothing is missing.
    if (characterCount(text) > maximum)
        p.fail(QStringLiteral("Texto longo demais em %1: no máximo %2 caracteres\n%3")
                   .arg(caption)
                   .arg(maximum)
                   .arg(kNotImported));
}

QString joinAddress(const QString &street, const QString &number, const QString &complement,
                    const QString &district)
{
    // The separators are always inserted. Example: "Rua A", "10", "" and "Centro" give "Rua A 10
    // - Centro".
    return street + QLatin1Char(' ') + number + QLatin1Char(' ') + complement + QStringLiteral(" - ") + district;
}

// The two columns of the import's table of new companies.
CompanyRow serviceCompany(const ServiceParty &party, const QString &simples)
{
    const ServiceAddress &e = party.Endereco;
    // The service layouts carry no town name, so mun_prest is left empty. The simplified-regime
    // flag comes from the document.
    return {.r_social = party.RazaoSocial,
            .end_prest = joinAddress(e.Endereco, e.Numero, e.Complemento, e.Bairro),
            .mun_cod = e.CodigoMunicipio,
            .mun_prest = std::nullopt,
            .est_prest = e.UF,
            .cnpj_prest = party.CpfCnpj,
            .cep_prest = e.CEP,
            .simples = simples};
}

CompanyRow productCompany(const ProductParty &party)
{
    const ProductAddress &e = party.ender;
    return {.r_social = party.xNome,
            .end_prest = joinAddress(e.xLgr, e.nro, e.xCpl, e.xBairro),
            .mun_cod = e.cMun,
            .mun_prest = e.xMun,
            .est_prest = e.UF,
            .cnpj_prest = party.CNPJCPF,
            .cep_prest = e.CEP,
            .simples = QStringLiteral("n")};
}

QString roleName(InvoiceKind kind, CompanyRole role)
{
    // These words fill the width captions: the service roles for service invoices, and supplier
    // and buyer for product invoices.
    if (kind == InvoiceKind::Service)
        return role == CompanyRole::Issuer ? QStringLiteral("prestador") : QStringLiteral("tomador");
    return role == CompanyRole::Issuer ? QStringLiteral("fornecedor") : QStringLiteral("comprador");
}

} // namespace

// ---- Readers ----------------------------------------------------------------------

Read<ServiceDocument> readServiceDocument(const QByteArray &xml)
{
    Read<ServiceDocument> out;
    const DocumentPaths &paths = servicePaths();
    const DocumentValues v = readDocument(paths, xml, &out.error);
    // If readDocument fails, its message is returned and no document is set, so the import stops
    // there.
    if (!out.error.isEmpty())
        return out;
    if (!v.found() || !v.has(kInf)) {
        out.error = QStringLiteral("O arquivo não é uma NFS-e no padrão ABRASF: não traz "
                                   "CompNfse/Nfse/InfNfse.\n%1")
                        .arg(kNotImported);
        return out;
    }
    // The layout is chosen by whether the declaration exists. Competence, regime, description and
    // amounts are then all read under that base.
    const bool v20 = v.has(kDecl);
    const QString base = v20 ? kDecl : kInf;
    const QString valores = base + QStringLiteral("/Servico/Valores/");

    ServiceDocument d;
    d.Numero = v.text(kInf + QStringLiteral("/Numero"));
    d.CodigoVerificacao = v.text(kInf + QStringLiteral("/CodigoVerificacao"));
    d.DataEmissao = v.text(kInf + QStringLiteral("/DataEmissao"));
    d.Competencia = v.text(base + QStringLiteral("/Competencia"));
    d.OptanteSimplesNacional = v.text(base + QStringLiteral("/OptanteSimplesNacional"));
    d.Discriminacao = v.text(base + QStringLiteral("/Servico/Discriminacao"));
    d.ValorServicos = v.text(valores + QStringLiteral("ValorServicos"));
    d.ValorIr = v.text(valores + QStringLiteral("ValorIr"));
    d.ValorPis = v.text(valores + QStringLiteral("ValorPis"));
    d.ValorCofins = v.text(valores + QStringLiteral("ValorCofins"));
    d.ValorCsll = v.text(valores + QStringLiteral("ValorCsll"));
    d.ValorLiquidoNfse = v20 ? v.text(kInf + QStringLiteral("/ValoresNfse/ValorLiquidoNfse"))
                             : v.text(valores + QStringLiteral("ValorLiquidoNfse"));

    const QString issuer = kInf + QStringLiteral("/PrestadorServico");
    QStringList issuerIds = taxIdPaths(issuer + QStringLiteral("/IdentificacaoPrestador"));
    // The 2.0x paths come after the 1.0 ones, so a number under IdentificacaoPrestador wins over
    // the declaration's Prestador.
    if (v20)
        issuerIds << taxIdPaths(kDecl + QStringLiteral("/Prestador"));
    d.PrestadorServico = serviceParty(v, issuer, issuerIds);

    QString taker = kInf + QStringLiteral("/TomadorServico");
    if (v20)
        taker = v.has(kTakerBlocks20.at(0)) ? kTakerBlocks20.at(0) : kTakerBlocks20.at(1);
    d.Tomador = serviceParty(v, taker, taxIdPaths(taker + QStringLiteral("/IdentificacaoTomador")));

    out.document = d;
    return out;
}

Read<ProductDocument> readProductDocument(const QByteArray &xml)
{
    Read<ProductDocument> out;
    const DocumentValues v = readDocument(productPaths(), xml, &out.error);
    if (!out.error.isEmpty())
        return out;
    if (!v.found() || !v.has(kInfNFe)) {
        out.error = QStringLiteral("O arquivo não é uma NF-e: não traz NFe/infNFe.\n%1").arg(kNotImported);
        return out;
    }
    const QString i = kInfNFe + QLatin1Char('/');
    ProductDocument d;
    d.Id = v.text(kInfNFe + QStringLiteral("@Id"));
    d.nNF = v.text(i + QStringLiteral("ide/nNF"));
    d.dEmi = firstText(v, {i + QStringLiteral("ide/dhEmi"), i + QStringLiteral("ide/dEmi")});
    d.vNF = v.text(i + QStringLiteral("total/ICMSTot/vNF"));
    // This records whether the invoice has any det element at all. mapProductDocument turns it
    // into noItem.
    d.hasItem = v.has(i + QStringLiteral("det"));
    d.xProd = v.text(i + QStringLiteral("det/prod/xProd"));
    d.Emit = productParty(v, QStringLiteral("emit"), QStringLiteral("enderEmit"));
    d.Dest = productParty(v, QStringLiteral("dest"), QStringLiteral("enderDest"));
    out.document = d;
    return out;
}

// ---- Mapping ----------------------------------------------------------------------

Mapped mapServiceDocument(const ServiceDocument &d)
{
    Problems p;
    ImportedInvoice inv;
    inv.kind = InvoiceKind::Service;
    InvoiceFields &n = inv.nota;

    // Every value is checked before returning, so all missing values are listed together. An empty
    // number is both listed as missing and passed to the width check.
    n.num_nota = d.Numero;
    if (n.num_nota.isEmpty())
        p.missing << QStringLiteral("número da nota (Numero)");
    checkWidth(p, n.num_nota, width::num_nota, QStringLiteral("número da nota (Numero)"));
    n.cod_nota = d.CodigoVerificacao;
    checkWidth(p, n.cod_nota, width::cod_nota, QStringLiteral("código de verificação (CodigoVerificacao)"));
    inv.documentCode = d.CodigoVerificacao;

    n.emissao_cont = date(p, d.DataEmissao, QStringLiteral("data de emissão (DataEmissao)"));
    n.compet_cont = date(p, d.Competencia, QStringLiteral("competência (Competencia)"));
    // On service invoices, the work date is the competence.
    n.dt_trabalhos = n.compet_cont;

    n.vlr_bruto_cont = amount(p, d.ValorServicos, QStringLiteral("valor dos serviços (ValorServicos)"), {});
    // IR, PIS, COFINS and CSLL default to 0 when absent but are still reported when malformed. The
    // gross and net amounts are required.
    n.vlr_ir_ret_cont = amount(p, d.ValorIr, QStringLiteral("ValorIr"), 0.0);
    n.vlr_pis_ret_cont = amount(p, d.ValorPis, QStringLiteral("ValorPis"), 0.0);
    n.vlr_confis_ret_cont = amount(p, d.ValorCofins, QStringLiteral("ValorCofins"), 0.0);
    n.vlr_csl_ret_cont = amount(p, d.ValorCsll, QStringLiteral("ValorCsll"), 0.0);
    n.vlr_liq_cont = amount(p, d.ValorLiquidoNfse, QStringLiteral("valor líquido (ValorLiquidoNfse)"), {});

    // An overlong description is cut to fit instead of being refused.
    n.descricao_nota = leftCharacters(d.Discriminacao, width::descricao_nota);

    // The value "2" gives "n". Any other value, including an absent one, gives "s". Issuer and
    // taker both get the same flag.
    const QString simples = d.OptanteSimplesNacional == QLatin1String("2") ? QStringLiteral("n") : QStringLiteral("s");
    inv.prestador = serviceCompany(d.PrestadorServico, simples);
    inv.tomador = serviceCompany(d.Tomador, simples);

    if (p.any())
        return {std::nullopt, p.message()};
    return {inv, QString()};
}

Mapped mapProductDocument(const ProductDocument &d)
{
    Problems p;
    ImportedInvoice inv;
    inv.kind = InvoiceKind::Product;
    InvoiceFields &n = inv.nota;

    // The number must be digits only, which is checked only when it is present. The width is
    // checked either way.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    n.num_nota = d.nNF;
    if (n.num_nota.isEmpty())
        p.missing << QStringLiteral("número da nota (nNF)");
    else if (!digits.match(n.num_nota).hasMatch())
        p.fail(invalid(QStringLiteral("número da nota (nNF)"), n.num_nota));
    checkWidth(p, n.num_nota, width::num_nota, QStringLiteral("número da nota (nNF)"));

    // The Id is "NFe" and the 44 digits of the access key, which is kept whole.
    inv.documentCode = d.Id;
    // An empty Id leaves cod_nota empty without any error. Otherwise cod_nota holds only the 44
    // digits, while documentCode keeps the whole Id.
    if (!d.Id.isEmpty()) {
        static const QRegularExpression key(QStringLiteral("^NFe([0-9]{44})$"));
        const QRegularExpressionMatch m = key.match(d.Id);
        if (m.hasMatch())
            n.cod_nota = m.captured(1);
        else
            p.fail(invalid(QStringLiteral("chave de acesso (Id de infNFe)"), d.Id));
    }

    n.emissao_cont = date(p, d.dEmi, QStringLiteral("data de emissão (dhEmi ou dEmi)"));
    // A product invoice has no competence of its own, so competence and work date both take the
    // issue date.
    n.compet_cont = n.emissao_cont;
    n.dt_trabalhos = n.emissao_cont;

    // Gross and net are the document's total: the ICMS base is 0 on every
    // invoice of a supplier under the simplified regime.
    n.vlr_bruto_cont = amount(p, d.vNF, QStringLiteral("valor total da nota (vNF)"), {});
    n.vlr_liq_cont = n.vlr_bruto_cont;

    n.noItem = !d.hasItem;
    n.descricao_nota = leftCharacters(d.xProd, width::descricao_nota);

    inv.prestador = productCompany(d.Emit);
    inv.tomador = productCompany(d.Dest);

    if (p.any())
        return {std::nullopt, p.message()};
    return {inv, QString()};
}

// A reading error is passed through unchanged, and mapping runs only on a document that was read.
Mapped importServiceXml(const QByteArray &xml)
{
    const Read<ServiceDocument> r = readServiceDocument(xml);
    if (!r.document)
        return {std::nullopt, r.error};
    return mapServiceDocument(*r.document);
}

Mapped importProductXml(const QByteArray &xml)
{
    const Read<ProductDocument> r = readProductDocument(xml);
    if (!r.document)
        return {std::nullopt, r.error};
    return mapProductDocument(*r.document);
}

Mapped importServiceFile(const QString &path)
{
    // The file's own error stops the import before anything is parsed.
    const FileBytes f = readXmlFile(path);
    if (!f.error.isEmpty())
        return {std::nullopt, f.error};
    return importServiceXml(f.data);
}

Mapped importProductFile(const QString &path)
{
    const FileBytes f = readXmlFile(path);
    if (!f.error.isEmpty())
        return {std::nullopt, f.error};
    return importProductXml(f.data);
}

// The companies' widths are checked apart from mapping. Captions name the role and the elements of
// the invoice kind. The town has no service element, and on service invoices it is empty and never
// too long. All fitting gives an empty text.
QString companyWidthProblem(const ImportedInvoice &inv, CompanyRole role)
{
    const bool service = inv.kind == InvoiceKind::Service;
    const CompanyRow &row = role == CompanyRole::Issuer ? inv.prestador : inv.tomador;
    const QString who = roleName(inv.kind, role);
    const auto caption = [&](const char *what, const char *serviceElements, const char *productElements) {
        return QStringLiteral("%1 do %2 (%3)")
            .arg(QString::fromUtf8(what), who, QString::fromUtf8(service ? serviceElements : productElements));
    };
    Problems p;
    checkWidth(p, row.r_social, width::r_social, caption("razão social", "RazaoSocial", "xNome"));
    checkWidth(p, row.cnpj_prest, width::cnpj_prest, caption("CNPJ/CPF", "Cnpj ou Cpf", "CNPJ ou CPF"));
    checkWidth(p, row.end_prest, width::end_prest,
               caption("endereço", "Endereco, Numero, Complemento e Bairro", "xLgr, nro, xCpl e xBairro"));
    checkWidth(p, row.mun_cod, width::mun_cod, caption("código do município", "CodigoMunicipio", "cMun"));
    checkWidth(p, row.mun_prest.value_or(QString()), width::mun_prest, caption("município", "", "xMun"));
    checkWidth(p, row.est_prest, width::est_prest, caption("estado", "Uf", "UF"));
    checkWidth(p, row.cep_prest, width::cep_prest, caption("CEP", "Cep", "CEP"));
    return p.message();
}

// ---- Texts --------------------------------------------------------------------------

DuplicateKey duplicateKey(const ImportedInvoice &inv)
{
    // Two invoices are treated as the same when their number, code, issuer tax number and issue
    // date all match. The code is the verification code for service invoices and the 44-digit key
    // for product invoices.
    return {inv.nota.num_nota, inv.nota.cod_nota, inv.prestador.cnpj_prest, inv.nota.emissao_cont};
}

QString duplicateQuestion(const ImportedInvoice &inv)
{
    // The service question names the taker, while the product question names the issuer. Both show
    // documentCode, which for product invoices is the whole Id.
    if (inv.kind == InvoiceKind::Service)
        return QStringLiteral("Esta nota da empresa ") + inv.nota.num_nota + QStringLiteral("  cod: ")
            + inv.documentCode + QLatin1Char('\n') + QStringLiteral("Empresa : ") + inv.tomador.r_social
            + QStringLiteral(" ja pode ter sido lancada. Deseja cadastrar ?");
    return QStringLiteral("Esta nota da empresa ") + inv.prestador.r_social + QStringLiteral(" num: ")
        + inv.nota.num_nota + QStringLiteral("  - cod: ") + inv.documentCode + QLatin1Char('\n')
        + QStringLiteral(" ja pode ter sido lancada. Deseja cadastrar ?");
}

QString missingCompanyQuestion(const ImportedInvoice &inv, CompanyRole role)
{
    const bool issuer = role == CompanyRole::Issuer;
    const QString &name = issuer ? inv.prestador.r_social : inv.tomador.r_social;
    if (inv.kind == InvoiceKind::Service)
        return name + (issuer ? QStringLiteral(" nao existe como prestador de servico. Deseja cadastrar ?")
                              : QStringLiteral(" nao existe como tomador de servico. Deseja cadastrar ?"));
    return name + (issuer ? QStringLiteral(" nao existe como Fornecedor. Deseja cadastrar ?")
                          : QStringLiteral(" nao existe como comprador. Deseja cadastrar ?"));
}

QString isCompanyQuestion(const QString &r_social)
{
    return r_social + QStringLiteral(" E uma empresa ?");
}

QString companyInsertFailed(InvoiceKind kind, CompanyRole role)
{
    // The taker message is the same for both kinds. Only the issuer's message depends on the kind.
    if (role == CompanyRole::Taker)
        return QStringLiteral("Nao cadastrou tomador novo .... ");
    return kind == InvoiceKind::Service ? QStringLiteral("Nao cadastrou Prestador novo .... ")
                                        : QStringLiteral("Nao cadastrou prestador/fornedor novo .... ");
}

QString noDescriptionMessage()
{
    return QStringLiteral("Nao importou descricao");
}

} // namespace zub::invoice_xml
