// libFuzzer harness for the invoice XML readers: every input goes through the
// service and the product import, and the outcome must be sound (mapped or
// refused with a message, and a mapped invoice fits its record). Built and run
// by scripts/fuzz-xml.sh, never by the normal build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "invoice_xml_invariants.h"

using namespace zub::invoice_xml;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const bool product : {false, true}) {
        const Mapped m = product ? importProductXml(xml) : importServiceXml(xml);
        const QString broken = zubtest::brokenInvariant(m);
        if (!broken.isEmpty()) {
            std::fprintf(stderr, "%s import: %s\n", product ? "product" : "service", qPrintable(broken));
            std::abort();
        }
        if (m.invoice) {
            // The texts the import shows are built from the same values.
            for (const CompanyRole role : {CompanyRole::Issuer, CompanyRole::Taker}) {
                (void)companyWidthProblem(*m.invoice, role);
                (void)missingCompanyQuestion(*m.invoice, role);
            }
            (void)duplicateQuestion(*m.invoice);
        }
    }
    return 0;
}
