#pragma once
// Fixed figures, companies and name patterns of the invoice and fiscal screens,
// and the arithmetic of the register's withholdings.
#include <QString>

#include <optional>

namespace zub::invoices_rules {

// ---- register: federal withholdings of a service invoice ----------------------

// Below this gross value an invoice "Com Retenções" withholds nothing.
inline constexpr double kRetencaoMinima = 215.00;
inline constexpr double kIrPercent = 1.5;
inline constexpr double kPisRetPercent = 0.65;
inline constexpr double kCofinsRetPercent = 3.0;
inline constexpr double kCsllRetPercent = 1.0;

// The items of the "Retenções" group, in order.
enum class Retencao { Com = 0, Sem = 1, SoIr = 2 };

struct Retencoes {
    double ir = 0, pis = 0, cofins = 0, csll = 0;
    double liquido = 0; // gross less the four, not rounded again
};

// The withholdings and the net of a gross value typed into the gross edit;
// nothing when the text is "0", empty or one blank, or is not a number.
std::optional<Retencoes> calculaRetencoes(const QString &brutoTexto, Retencao r);

// ---- fiscal analysis and tax positions --------------------------------------

// The billing firm and the group's firm QK, as rows of prestador.
inline constexpr int kIdZelpa = 19;
inline constexpr int kIdQk = 114;
// How their own issued invoices are recognised, by the issuer's name.
inline constexpr const char *kZelpaNome = "%zelpa%";
inline constexpr const char *kQkNome = "QK serv%";

// PIS and COFINS on the gross value: the provision on what a firm issued and
// the credit on what it received from companies that allow it.
inline constexpr double kPisPercent = 1.65;
inline constexpr double kCofinsPercent = 7.6;
// The ISS term of the grand total, on the issued gross value.
inline constexpr double kIssPercent = 2.0;

// The figures a firm's tax position is worked out from (sums over no rows are 0).
struct PosicaoFirma {
    double brutoProprio = 0;   // gross of the firm's own issued invoices
    double bruto = 0;          // gross of the invoices it received
    double pisProvisao = 0, cofinsProvisao = 0; // on brutoProprio
    double pisCredito = 0, cofinsCredito = 0;   // on what it received with credit
    double imp5952 = 0, imp1708 = 0;            // withheld on what it received
};
struct ResultadoPosicao {
    double saldo = 0;         // issued less received, not rounded
    double pisDevido = 0, cofinsDevido = 0;
    double saldoFinal = 0;
    double totalImpostos = 0; // ISS on the issued gross, the dues and the withholdings
};
ResultadoPosicao calculaPosicaoFirma(const PosicaoFirma &p);
// The chosen company's balance: each gross rounded to the cent, then subtracted.
double saldoEmpresa(double brutoProprio, double bruto);

} // namespace zub::invoices_rules
