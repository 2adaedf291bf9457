#pragma once
// A combo box with a fixed list of texts on a field of a data source: it shows
// the stored value and stores the chosen text (the register's level 0 to 9, the
// price table's request type and kind).
#include <QObject>
#include <QStringList>

class QComboBox;

namespace zub {

class DataSource;

QObject *bindFixedCombo(QComboBox *box, DataSource *ds, const QString &field, const QStringList &items);

} // namespace zub
