/*
 * Closes and reopens the screen's two data sets on each activation; this code writes nothing.
 */
#include "invoices/lanca_imposto.h"

#include "invoices/invoices_data.h"

namespace zub {

void TLancaImposto::activate()
{
    InvoicesData &d = invoicesData();
    for (ClientDataSet *ds : {d.cds_imp_notas, d.cds_tipoimposto}) {
        ds->close();
        ds->open();
    }
}

} // namespace zub
