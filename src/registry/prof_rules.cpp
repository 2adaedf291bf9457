/*
 * Removes a CPF's dots and hyphens so CPFs can be compared, and builds passwords one random
 * alphabet character at a time.
 */
#include "registry/prof_rules.h"

#include <QRandomGenerator>

namespace zub::prof {

QString normalisedCpf(const QString &typed)
{
    QString s = typed;
    s.remove(u'.');
    s.remove(u'-');
    return s;
}

QString generatePassword()
{
    const QString alphabet = QString::fromLatin1(kPasswordAlphabet);
    QString out;
    out.reserve(kPasswordLength);
    QRandomGenerator *rng = QRandomGenerator::system();
    for (int i = 0; i < kPasswordLength; ++i)
        out += alphabet.at(int(rng->bounded(quint32(alphabet.size()))));
    return out;
}

} // namespace zub::prof
