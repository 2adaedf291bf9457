#pragma once
// What a mail run (invoice requests, payout statements) did, said once at its
// end: how many messages the servers accepted, which rows were not sent for
// want of an address or of figures, which sends failed and why, and what else
// went wrong on the way (a log row, a text-message notice).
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
    // Another line for the end (a log row not written, a notice not sent).
    void note(const QString &line) { m_notes << line; }

    int sentCount() const { return m_sent; }
    int skippedCount() const { return int(m_skipped.size()); }
    int failedCount() const { return int(m_failures.count()); }

    // "Envio encerrado: 2 e-mail(s) enviado(s), 1 não enviado(s), 0 com falha."
    // and, on lines of their own, the rows not sent, the failures and the notes.
    QString text() const;
    void show() const;

private:
    int m_sent = 0;
    QStringList m_skipped;
    MailFailures m_failures;
    QStringList m_notes;
};

} // namespace zub
