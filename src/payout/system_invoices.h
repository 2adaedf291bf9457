#pragma once
// System invoices: for each group-company invoice of the last deposit run, the
// launch records the invoice in the invoice register (contnotas, marked
// nota_do_sistema 's') unless one with the same company, payer, work month,
// place, professional, request date and differentiator is there already, and
// points the month's production rows of that invoice to it (zub_id_nota).
//
// Each invoice is one unit of work: its check, its insert and its link are
// stored together or not at all, and the check runs under a named lock of the
// payer's month, so two programs launching the same month never both insert an
// invoice.
#include <QDate>
#include <QString>
#include <QVariantMap>

#include "core/data/checkedwrite.h"
#include "core/data/dataset.h"
#include "core/kit/longrun.h"

namespace zub {

struct DepositParams;

// The values of one invoice, by the names of the statements in payout_sql.h
// (kSystemInvoiceFind, kSystemInvoiceInsert, kSystemInvoiceLink*).
struct SystemInvoice {
    QString company;   // how the user knows it (r_social_zub)
    bool linkOne = false; // the payer requires each launch on its own: one production row is linked
    QVariantMap values;
    // Amount texts of the list ("1,234.56") become numbers; an empty one is NULL.
    static SystemInvoice fromRow(const ClientDataSet::RowRef &row, const DepositParams &params,
                                 const QVariantMap &shared);
};

// The lock a launch holds, one invoice at a time, for its payer and month
// (values as SystemInvoice holds them).
QString systemInvoiceLockKey(const QVariantMap &values);

// What launching one row's invoice came to.
struct LaunchedInvoice {
    int id = 0;            // its id_cont (the existing one when it was launched before)
    bool inserted = false; // false: it was launched before
    // Whether it was found stored after the answer to the commit was lost.
    WriteOutcome outcome = WriteOutcome::Stored;
};

// Launches the invoice of one row in its own unit of work. When the answer to
// the commit is lost, the invoice and its links are looked for (see
// checkedwrite.h). Throws DbError.
LaunchedInvoice launchSystemInvoice(const SystemInvoice &invoice);

struct SystemInvoiceInput {
    QString event;    // the clicked button's caption, for the access log
    QDate competence; // the competence picker
    LongRunView view;
};

// Launches the invoices of the last deposit run and ends by saying how many it
// launched, or that it launched none and why. True when every invoice was
// launched or found launched before (the caller then hides its button).
bool launchSystemInvoices(const SystemInvoiceInput &in);

} // namespace zub
