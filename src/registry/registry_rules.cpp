/*
 * Validates a company's two administrator mobile numbers and its legal name before the company is
 * stored, turning each failure into the message shown; the prof part strips CPF punctuation and
 * draws random passwords.
 */
#include "registry/registry_rules.h"

#include <QRandomGenerator>

namespace zub {

bool celularValido(const QString &text)
{
    // Accepted before the length test, since "0" has one character and would otherwise fail it.
    if (text.isEmpty() || text == QLatin1String("0"))
        return true;
    if (text.size() != 11)
        return false;
    // Only ASCII digits pass: "(11)98765-4321" fails on its first character, and so would an
    // 11-character text containing a blank.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

CelularFalho verificaCelulares(const QString &cel1, const QString &cel2)
{
    // Checked first, so when both numbers fail only Administrador is reported.
    if (!celularValido(cel1))
        return CelularFalho::Administrador;
    if (!celularValido(cel2))
        return CelularFalho::Copia;
    return CelularFalho::Nenhum;
}

QString mensagemCelular(CelularFalho falho)
{
    switch (falho) {
    case CelularFalho::Administrador:
        return QStringLiteral("O numero do celular do administrador parece estar faltando digito ou fora do padrão. "
                              "Deve conter o DDD+numero.");
    case CelularFalho::Copia:
        return QStringLiteral("O numero do celular do amdministrador COPIA parece estar faltando digito ou fora do "
                              "padrão. Deve conter o DDD+numero.");
    case CelularFalho::Nenhum:
        break;
    }
    return QString();
}

// trimmed() drops leading and trailing whitespace, so "  " counts as no name.
bool temRazaoSocial(const QString &r_social) { return !r_social.trimmed().isEmpty(); }

QString mensagemSemRazaoSocial() { return QStringLiteral("Informe a razão social da empresa antes de gravar."); }

} // namespace zub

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
