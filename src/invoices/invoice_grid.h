#pragma once
// The colour of an invoice row in the register, the fiscal analysis and the
// inspection lists: red when its PDF is missing, purple when the system
// launched it and its PDF is missing, green otherwise (the PDF is stored, or
// the flag holds anything else).
#include <QColor>
#include <QString>
#include <QVariant>

namespace zub {

class ClientDataSet;

enum class CorNota { Vermelho, Roxo, Verde };
CorNota corNota(const QVariant &temNota, const QString &notaDoSistema);
QColor corDaNota(CorNota cor);

// For DbGrid::setRowColour over a list that carries tem_nota and nota_do_sistema.
QColor invoiceRowColour(const ClientDataSet *ds, int row);

} // namespace zub
