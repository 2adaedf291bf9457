#pragma once
// Payout statements: after a deposit run, each partner professional of the run's
// list (socio_zub 's') receives by e-mail, from the consultancy's account, a
// statement of the month: where and for whom the work was done, the invoice
// value split into the withholdings on the invoice, the other taxes and the
// administrative cost, and the net amount deposited with the bank details.
// Statements leave no row in the mail log; the run writes one access-log row.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/data/dataset.h"
#include "core/kit/longrun.h"

namespace zub {

// One professional of the run's per-professional list.
struct StatementRow {
    QString socio_zub, nome, email, loc_zub, r_social_zub, zub_dif, nota, p_prest_ret, deposito;
    QString nom_banco, agencia, conta, id_prestador_pagador;
    static StatementRow fromRow(const ClientDataSet::RowRef &row);
    // The row's key in the run's record of statements sent (deposit_result.h).
    QString sentKey() const;
};

// The shares of the invoice value a statement shows, in per cent.
struct StatementShares {
    double withheld = 0; // the company's withholding percentage
    double taxes = 0;    // the quarterly taxes and ISSQN
    double cost = 0;     // what remains after them and the deposit
};

// The shares of a row; none when its invoice value is zero, empty or no number,
// or its withholding percentage is empty (the statement is then not sent).
std::optional<StatementShares> statementShares(const StatementRow &row);

// The 15 lines of a statement; values are HTML-escaped.
QStringList statementBody(const StatementRow &row, const StatementShares &shares, const QString &payer,
                          const QDate &workDate);
QString statementSubject(const QDate &workDate, const QString &place, const QString &city);
// The consultancy's mailbox a statement goes from.
QString statementMailbox(const StatementRow &row);

struct StatementRunInput {
    QString event; // the clicked button's caption, for the access log
    LongRunView view;
    // Shows the recipients dialog with one caption per partner professional
    // and returns the rows to send to.
    std::function<QList<int>(const QStringList &captions)> choose;
};

// Sends the statements of the last deposit run, offering only the partners
// whose statement has not gone yet. True when nothing the run was given is left
// unsent (the caller then hides its button); false when it was stopped before
// anything was sent, and when it was cancelled or a statement did not go
// (failed, of unknown fate, or left out for want of an address or figures):
// the button then offers the rest.
bool runPayoutStatements(const StatementRunInput &in);

} // namespace zub
