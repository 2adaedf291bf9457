#include "payout/mail_summary.h"

#include "core/base/prompts.h"

namespace zub {

QString MailRunSummary::text() const
{
    QString out = QStringLiteral("Envio encerrado: %1 e-mail(s) enviado(s), %2 não enviado(s), %3 com falha.")
                      .arg(m_sent)
                      .arg(m_skipped.size())
                      .arg(m_failures.count());
    if (!m_skipped.isEmpty())
        out += QStringLiteral("\nNão enviados:\n") + m_skipped.join(u'\n');
    if (!m_failures.isEmpty())
        out += u'\n' + m_failures.text();
    if (!m_notes.isEmpty())
        out += u'\n' + m_notes.join(u'\n');
    return out;
}

void MailRunSummary::show() const { prompts().message(text()); }

} // namespace zub
