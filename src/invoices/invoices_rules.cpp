/*
 * Pure calculations for the invoice screens: withholdings and net from a typed gross, and the
 * firm's balance and tax totals from its period sums. Percentages and the withholding minimum are
 * named constants.
 */
#include "invoices/invoices_rules.h"

#include "core/base/helpers.h"
#include "core/data/fieldinput.h"

namespace zub::invoices_rules {

std::optional<Retencoes> calculaRetencoes(const QString &brutoTexto, Retencao r)
{
    // Empty text, a single blank and "0" give no result, as does text that parseTypedNumber
    // rejects; "0.00" is not caught by this test.
    if (brutoTexto == QLatin1String("0") || brutoTexto.isEmpty() || brutoTexto == QLatin1String(" "))
        return std::nullopt;
    double bruto = 0;
    // A text that is no number is refused by the gross edit itself.
    if (!parseTypedNumber(brutoTexto, &bruto))
        return std::nullopt;
    Retencoes out;
    // Each withholding is rounded to cents on its own; the net is the unrounded gross minus these
    // rounded values.
    const auto pct = [bruto](double percent) { return TBRound(bruto * percent / 100, 2); };
    switch (r) {
    case Retencao::Com:
        if (bruto >= kRetencaoMinima) {
            out.ir = pct(kIrPercent);
            out.pis = pct(kPisRetPercent);
            out.cofins = pct(kCofinsRetPercent);
            out.csll = pct(kCsllRetPercent);
        }
        break;
    case Retencao::Sem:
        break;
    case Retencao::SoIr:
        // No lower limit for the income tax alone.
        out.ir = pct(kIrPercent);
        break;
    }
    // With Sem, or with Com below kRetencaoMinima, every withholding stays 0, so a gross of 1000
    // gives a net of 1000.
    out.liquido = bruto - out.ir - out.pis - out.cofins - out.csll;
    return out;
}

ResultadoPosicao calculaPosicaoFirma(const PosicaoFirma &p)
{
    ResultadoPosicao r;
    r.saldo = p.brutoProprio - p.bruto;
    // Due is provision less credit, and goes negative when credits exceed provisions.
    r.pisDevido = p.pisProvisao - p.pisCredito;
    r.cofinsDevido = p.cofinsProvisao - p.cofinsCredito;
    r.saldoFinal = r.saldo - r.pisDevido - r.cofinsDevido;
    r.totalImpostos = p.brutoProprio * kIssPercent / 100 + r.cofinsDevido + r.pisDevido + p.imp5952 + p.imp1708;
    return r;
}

// Rounds each side to cents before subtracting: 1500.004 and 200.001 give 1500.00 − 200.00 =
// 1300.00.
double saldoEmpresa(double brutoProprio, double bruto) { return TBRound(brutoProprio, 2) - TBRound(bruto, 2); }

} // namespace zub::invoices_rules
