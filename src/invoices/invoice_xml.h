#pragma once
// Service (NFS-e) and product (NF-e) invoice files read into the values the
// invoice import needs, and those values mapped into the new invoice record and
// into the company rows that the import registers. Free of widgets and of the
// database: the register's import asks the questions, looks the companies up
// and writes; this only reads and maps.
//
// Service invoices follow the ABRASF layouts 1.0 (CompNfse/Nfse/InfNfse) and
// 2.0x (the same, with the competence, service and taker inside
// DeclaracaoPrestacaoServico/InfDeclaracaoPrestacaoServico), alone or inside the
// lists of a city's answer. Product invoices follow the NF-e layouts 3.10 and
// 4.00, authorised (nfeProc/NFe/infNFe) or bare (NFe/infNFe); the issue date is
// ide/dhEmi, or ide/dEmi in older files.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace zub::invoice_xml {

// Widths of the columns that the import fills (characters). A value that does
// not fit refuses the import with a message that names it; only the
// description is cut, to what the register keeps of it.
namespace width {
inline constexpr int num_nota = 15;
inline constexpr int cod_nota = 44; // a whole NF-e access key
inline constexpr int descricao_nota = 80;
inline constexpr int r_social = 60;
inline constexpr int cnpj_prest = 14;
inline constexpr int end_prest = 260;
inline constexpr int mun_prest = 60;
inline constexpr int est_prest = 2;
inline constexpr int mun_cod = 10;
inline constexpr int cep_prest = 10;
} // namespace width

// ---- The values read from the files, as written in them ----------------------
// Each is the element's text with the blanks around it removed; a missing or
// empty element gives an empty text.

struct ServiceAddress {
    QString Endereco, Numero, Complemento, Bairro, CodigoMunicipio, UF, CEP;
};

struct ServiceParty {
    QString RazaoSocial;
    QString CpfCnpj; // the CNPJ, or the CPF of a person
    ServiceAddress Endereco;
};

struct ServiceDocument {
    QString Numero, CodigoVerificacao;
    QString DataEmissao; // date and time
    QString Competencia; // begins "yyyy-mm-dd"
    QString OptanteSimplesNacional; // "1" yes, "2" no
    QString Discriminacao;
    QString ValorServicos, ValorIr, ValorPis, ValorCofins, ValorCsll, ValorLiquidoNfse;
    ServiceParty PrestadorServico, Tomador;
};

struct ProductAddress {
    QString xLgr, nro, xCpl, xBairro, cMun, xMun, UF, CEP;
};

struct ProductParty {
    QString CNPJCPF; // CNPJ, or CPF of a person
    QString xNome;
    ProductAddress ender; // enderEmit, enderDest
};

struct ProductDocument {
    QString Id;   // infNFe's Id: "NFe" and the 44-digit access key
    QString nNF;
    QString dEmi; // ide/dhEmi, or ide/dEmi in files before 3.10
    QString vNF;  // the document's total
    bool hasItem = false; // at least one det
    QString xProd; // of the first item
    ProductParty Emit, Dest;
};

// A read document, or the Portuguese message that says why the file was refused.
template <class Document>
struct Read {
    std::optional<Document> document;
    QString error;
};

Read<ServiceDocument> readServiceDocument(const QByteArray &xml);
Read<ProductDocument> readProductDocument(const QByteArray &xml);

// ---- What the import writes ---------------------------------------------------

enum class InvoiceKind { Service, Product };
enum class CompanyRole { Issuer, Taker };

// The fields of the new invoice record (`cds_not`, table contnotas).
struct InvoiceFields {
    QString num_nota;
    QString cod_nota;
    QDate emissao_cont, compet_cont, dt_trabalhos;
    double vlr_bruto_cont = 0;
    double vlr_ir_ret_cont = 0, vlr_pis_ret_cont = 0, vlr_confis_ret_cont = 0,
           vlr_csl_ret_cont = 0;
    double vlr_liq_cont = 0;
    QString descricao_nota;
    // A product invoice without items: the description stays empty and the
    // import says "Nao importou descricao".
    bool noItem = false;
};

// A row of prestador for an issuer or taker that is not registered yet. The
// import adds what the user answers (tipopessoa 'j' or 'f') and pagador 's'.
struct CompanyRow {
    QString r_social;
    QString end_prest;
    QString mun_cod;
    std::optional<QString> mun_prest; // written by the product import only
    QString est_prest;
    QString cnpj_prest; // also the tax number the look-up searches
    QString cep_prest;
    QString simples;
};

struct ImportedInvoice {
    InvoiceKind kind = InvoiceKind::Service;
    InvoiceFields nota;
    CompanyRow prestador; // the issuer
    CompanyRow tomador;   // the taker
    // The document's own identification, as the duplicate question shows it:
    // the verification code of a service invoice, the whole infNFe Id of a
    // product invoice.
    QString documentCode;
};

// Maps a read document as the import's table says. A missing number, issue
// date, competence or gross (or, for a service invoice, net) is reported and
// nothing is mapped; a missing withholding is 0. A value that is there but
// cannot be read (an amount, a date), and a number or code longer than its
// column, are refused with a message that names them.
struct Mapped {
    std::optional<ImportedInvoice> invoice;
    QString error;
};
Mapped mapServiceDocument(const ServiceDocument &doc);
Mapped mapProductDocument(const ProductDocument &doc);

// A file read and mapped in one step: what the two import buttons call.
Mapped importServiceXml(const QByteArray &xml);
Mapped importProductXml(const QByteArray &xml);
Mapped importServiceFile(const QString &path);
Mapped importProductFile(const QString &path);

// The message that refuses registering a company whose values do not fit
// their columns (the first field that does not fit), or an empty text.
QString companyWidthProblem(const ImportedInvoice &invoice, CompanyRole role);

// ---- The import's texts ---------------------------------------------------------

// The parameters of the duplicate look-up of the register's data module.
struct DuplicateKey {
    QString nxml;    // the number
    QString cxml;    // the code, the whole access key for a product invoice
    QString cnpjxml; // the issuer's tax number
    QDate exml;      // the issue date
};
DuplicateKey duplicateKey(const ImportedInvoice &invoice);

// The question asked when the look-up finds the invoice.
QString duplicateQuestion(const ImportedInvoice &invoice);
// The question asked when the issuer or taker is not registered.
QString missingCompanyQuestion(const ImportedInvoice &invoice, CompanyRole role);
// The question that chooses 'j' (Yes) or 'f' (No) for a new company.
QString isCompanyQuestion(const QString &r_social);
// The message of a company insert (or its re-lookup) that failed.
QString companyInsertFailed(InvoiceKind kind, CompanyRole role);
// The message of a product invoice without items.
QString noDescriptionMessage();

} // namespace zub::invoice_xml
