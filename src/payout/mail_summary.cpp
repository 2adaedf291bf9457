#include "payout/mail_summary.h"

#include "core/base/prompts.h"

namespace zub {

void MailRunSummary::notSent(const QString &who, const MailResult &r)
{
    // A message abandoned by "Cancelar" stops the run; unless the server had
    // got it whole, it is one more message not sent.
    if (r.cancelled && !r.uncertain)
        return cancelled(who, r.error);
    if (r.cancelled)
        stopped();
    if (r.uncertain)
        uncertain(who, r.error);
    else
        failed(who, r.error);
}

void MailRunSummary::addressesLeftOut(const QString &who, const MailResult &r)
{
    if (!r.skipped.isEmpty())
        note(who + QStringLiteral(": ") + skippedAddressesText(r.skipped));
}

QString MailRunSummary::text() const
{
    QString out = (m_stopped ? QStringLiteral("Envio cancelado: ") : QStringLiteral("Envio encerrado: ")) +
                  QStringLiteral("%1 e-mail(s) enviado(s), %2 não enviado(s), %3 com falha")
                      .arg(m_sent)
                      .arg(m_skipped.size())
                      .arg(m_failures.count());
    if (!m_uncertain.isEmpty())
        out += QStringLiteral(", %1 sem resposta do servidor").arg(m_uncertain.size());
    out += u'.';
    if (!m_skipped.isEmpty())
        out += QStringLiteral("\nNão enviados:\n") + m_skipped.join(u'\n');
    if (!m_failures.isEmpty())
        out += u'\n' + m_failures.text();
    if (!m_uncertain.isEmpty())
        out += QStringLiteral("\nSem resposta do servidor:\n") + m_uncertain.join(u'\n');
    if (!m_notes.isEmpty())
        out += u'\n' + m_notes.join(u'\n');
    return out;
}

void MailRunSummary::show() const { prompts().message(text()); }

} // namespace zub
