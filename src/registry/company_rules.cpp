/*
 * Validation rules for the company register: two mobile numbers are checked in order, the first
 * failure picks a message, and a separate pair of functions refuses a blank company name.
 */
#include "registry/company_rules.h"

namespace zub {

bool celularValido(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("0"))
        return true;
    if (text.size() != 11)
        return false;
    // Only the ASCII digits 0–9 pass, so "11987654321" is accepted, while "(11)98765432" and
    // "1198765 432" are refused.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

CelularFalho verificaCelulares(const QString &cel1, const QString &cel2)
{
    // The second number is checked only when the first passes, so at most one failure is reported.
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
    // Nenhum falls through to an empty message.
    return QString();
}

// The name is trimmed first, so a name made of blanks alone counts as missing.
bool temRazaoSocial(const QString &r_social) { return !r_social.trimmed().isEmpty(); }

QString mensagemSemRazaoSocial() { return QStringLiteral("Informe a razão social da empresa antes de gravar."); }

} // namespace zub
