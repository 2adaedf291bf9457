/*
 * Maps an invoice row's PDF flag and system-launch flag to a grid colour. invoiceRowColour reads
 * both fields from the row and passes them through corNota and then corDaNota.
 */
#include "invoices/invoice_grid.h"

#include "core/data/dataset.h"

namespace zub {

CorNota corNota(const QVariant &temNota, const QString &notaDoSistema)
{
    // A null tem_nota with any flag text other than "n" or "s" falls through to green.
    if (temNota.isNull() && notaDoSistema == QLatin1String("n"))
        return CorNota::Vermelho;
    if (temNota.isNull() && notaDoSistema == QLatin1String("s"))
        return CorNota::Roxo;
    return CorNota::Verde;
}

QColor corDaNota(CorNota cor)
{
    switch (cor) {
    case CorNota::Vermelho:
        return QColor(255, 0, 0);
    case CorNota::Roxo:
        return QColor(128, 0, 128);
    case CorNota::Verde:
        break;
    }
    return QColor(0, 128, 0);
}

QColor invoiceRowColour(const ClientDataSet *ds, int row)
{
    static const QString kTem = QStringLiteral("tem_nota");
    static const QString kSistema = QStringLiteral("nota_do_sistema");
    // Returns an invalid QColor when the list lacks tem_nota or the row is past the end.
    if (ds->fieldIndex(kTem) < 0 || row >= ds->recordCount())
        return QColor();
    return corDaNota(corNota(ds->valueAt(row, kTem), ds->textAt(row, kSistema)));
}

} // namespace zub
