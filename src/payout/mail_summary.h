#pragma once
// What a mail run (invoice requests, payout statements) did, said once at its
// end: how many messages the servers accepted, which rows were not sent (for
// want of an address or of figures, or because the run was cancelled), which
// sends failed and why, which reached a server that never answered (they may
// have gone), and what else went wrong on the way (a log row, a text-message
// notice, addresses left out), and, when something was left unsent, how to send
// the rest.
#include <QString>
#include <QStringList>

#include "core/shell/mail.h"

namespace zub {

class MailRunSummary {
public:
    // What a row left out lacks: it goes only once the register is put right
    // and the list is generated again.
    enum class Lacks { Address, Figures };

    // button: the caption of the button that started the run (and finishes it).
    explicit MailRunSummary(const QString &button) : m_button(button) {}

    void sent() { ++m_sent; }
    // A row left out for what it lacks, and why ("sem e-mail cadastrado").
    void skipped(const QString &who, const QString &why, Lacks lacks = Lacks::Address)
    {
        leftOut(who, why);
        ++m_lacking[int(lacks)];
    }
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
        leftOut(who, why);
    }
    // A send that did not go, as a failure or as an unknown fate; one that
    // "Cancelar" abandoned before the server had it whole, as a row not sent.
    void notSent(const QString &who, const MailResult &r);
    // The addresses a send left out, as a note.
    void addressesLeftOut(const QString &who, const MailResult &r);

    int sentCount() const { return m_sent; }
    int skippedCount() const { return int(m_skipped.size()); }
    int failedCount() const { return int(m_failures.count()); }
    // Whether a row the run was given went unsent (left out, cancelled,
    // failed or of unknown fate).
    bool leftUnsent() const { return !m_skipped.isEmpty() || !m_failures.isEmpty() || !m_uncertain.isEmpty(); }

    // "Envio encerrado: 2 e-mail(s) enviado(s), 1 não enviado(s), 0 com falha."
    // ("Envio cancelado: …" for a run stopped early, with the count of messages
    // without an answer when there were any) and, on lines of their own, the
    // rows not sent, the failures, those without an answer and the notes; when
    // rows went unsent, how to send them: the run's button again for those
    // cancelled, failed or without an answer, and the register and a new list
    // for those that lack an address or figures.
    QString text() const;
    void show() const;

private:
    void leftOut(const QString &who, const QString &why) { m_skipped << who + QStringLiteral(": ") + why; }

    QString m_button;
    int m_sent = 0;
    int m_lacking[2] = {0, 0}; // by Lacks
    bool m_stopped = false;
    QStringList m_skipped;
    MailFailures m_failures;
    QStringList m_uncertain;
    QStringList m_notes;
};

} // namespace zub
