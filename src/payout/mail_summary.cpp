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
    // The rows of the list not sent are offered again by the same button; those
    // that lack something would be left out again until a new list reads the
    // register anew, and a new list offers every row again.
    const int lacking = m_lacking[int(Lacks::Address)] + m_lacking[int(Lacks::Figures)];
    if (m_skipped.size() > lacking || !m_failures.isEmpty() || !m_uncertain.isEmpty())
        out += QStringLiteral("\nPara enviar o que faltou, clique de novo em \"%1\": só os não enviados serão "
                              "oferecidos.")
                   .arg(m_button);
    if (!m_uncertain.isEmpty())
        out += QStringLiteral(" Os que ficaram sem resposta do servidor também serão oferecidos; confira se "
                              "chegaram antes de enviá-los de novo.");
    QStringList fixes;
    if (m_lacking[int(Lacks::Address)] > 0)
        fixes << QStringLiteral("Os não enviados por falta de e-mail válido só poderão ser enviados depois que o "
                                "e-mail for cadastrado e a lista for gerada de novo em \"Gerar lista de depositos\".");
    if (m_lacking[int(Lacks::Figures)] > 0)
        fixes << QStringLiteral("Os não enviados por falta de valores válidos só poderão ser enviados depois que "
                                "os lançamentos forem corrigidos e a lista for gerada de novo em \"Gerar lista de depositos\".");
    if (!fixes.isEmpty())
        out += u'\n' + fixes.join(u'\n') + QStringLiteral(" A lista nova oferece todos outra vez: desmarque os já enviados.");
    return out;
}

void MailRunSummary::show() const { prompts().message(text()); }

} // namespace zub
