#pragma once
// What a mail run (invoice requests, payout statements) did, said once at its
// end: how many messages the servers accepted, which rows were not sent (for
// want of an address or of figures, or because the run was cancelled), which
// sends failed and why, which reached a server that never answered (they may
// have gone), and what else went wrong on the way (a log row, a text-message
// notice, addresses left out).
#include <QString>
#include <QStringList>

#include "core/shell/mail.h"

namespace zub {

class MailRunSummary {
public:
    void sent() { ++m_sent; }
    // A row left out, and why ("sem e-mail cadastrado").
    void skipped(const QString &who, const QString &why) { m_skipped << who + QStringLiteral(": ") + why; }
    void failed(const QString &who, const QString &reason) { m_failures.add(who, reason); }
    // A message the server got whole but never answered for.
    void uncertain(const QString &who, const QString &reason) { m_uncertain << who + QStringLiteral(": ") + reason; }
    // Another line for the end (a log row not written, a notice not sent).
    void note(const QString &line) { m_notes << line; }
    // The run stopped before its end (the user cancelled it, or the program is
    // closing) and left work undone.
    void stopped() { m_stopped = true; }
    // A row the cancelled run leaves unsent: the run stopped, and the row is named.
    void cancelled(const QString &who, const QString &why = QStringLiteral("envio cancelado"))
    {
        stopped();
        skipped(who, why);
    }
    // A send that did not go, as a failure or as an unknown fate; one that
    // "Cancelar" abandoned before the server had it whole, as a row not sent.
    void notSent(const QString &who, const MailResult &r);
    // The addresses a send left out, as a note.
    void addressesLeftOut(const QString &who, const MailResult &r);

    int sentCount() const { return m_sent; }
    int skippedCount() const { return int(m_skipped.size()); }
    int failedCount() const { return int(m_failures.count()); }

    // "Envio encerrado: 2 e-mail(s) enviado(s), 1 não enviado(s), 0 com falha."
    // ("Envio cancelado: …" for a run stopped early, with the count of messages
    // without an answer when there were any) and, on lines of their own, the
    // rows not sent, the failures, those without an answer and the notes.
    QString text() const;
    void show() const;

private:
    int m_sent = 0;
    bool m_stopped = false;
    QStringList m_skipped;
    MailFailures m_failures;
    QStringList m_uncertain;
    QStringList m_notes;
};

} // namespace zub
