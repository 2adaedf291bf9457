#pragma once
// What must hold for anything the invoice import makes of a file, whatever the
// file: it is either mapped or refused with a message, never both or neither,
// and what is mapped fits the record it goes into. Shared by the replay test
// and the fuzzing harness.
#include "invoices/invoice_xml.h"
#include "invoices/xml_paths.h"

#include <cmath>

namespace zubtest {

// An empty text when the outcome is sound, else what is wrong with it.
inline QString brokenInvariant(const zub::invoice_xml::Mapped &m)
{
    using namespace zub::invoice_xml;
    if (m.invoice.has_value() == !m.error.isEmpty())
        return m.invoice ? QStringLiteral("mapped and refused at once")
                         : QStringLiteral("refused without a message");
    if (!m.invoice)
        return QString();
    const InvoiceFields &n = m.invoice->nota;
    if (n.num_nota.isEmpty() || characterCount(n.num_nota) > width::num_nota)
        return QStringLiteral("num_nota empty or too long");
    if (characterCount(n.cod_nota) > width::cod_nota)
        return QStringLiteral("cod_nota too long");
    if (characterCount(n.descricao_nota) > width::descricao_nota)
        return QStringLiteral("descricao_nota over its width");
    if (!n.emissao_cont.isValid() || !n.compet_cont.isValid() || !n.dt_trabalhos.isValid())
        return QStringLiteral("a date is missing");
    for (double v : {n.vlr_bruto_cont, n.vlr_ir_ret_cont, n.vlr_pis_ret_cont, n.vlr_confis_ret_cont,
                     n.vlr_csl_ret_cont, n.vlr_liq_cont})
        if (!std::isfinite(v) || v < 0)
            return QStringLiteral("an amount is not a finite, non-negative number");
    if (m.invoice->prestador.simples.isEmpty() || m.invoice->tomador.simples.isEmpty())
        return QStringLiteral("simples not set");
    return QString();
}

} // namespace zubtest
