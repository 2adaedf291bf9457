#pragma once
// The CSV of the invoices expected from the group's companies: one line of
// column names and one line per invoice, eight fields, every field followed by
// ";" and every line by CR LF, in the Windows-1252 code page that spreadsheets
// on the firm's machines read (characters it lacks become '?'). A field that
// holds ";", a quote or a line break is put in quotes with its quotes doubled,
// so it stays one field; every other field is written as it stands.
#include <QByteArray>
#include <QList>
#include <QString>

#include "payout/deposit_report.h"

namespace zub {

QByteArray depositCsv(const QList<DepositReportGroupInvoice> &rows);

// Writes that CSV to `path` (its folder made when missing), replacing an
// existing file only once the new one is whole. False with the reason for the
// user when the file cannot be written.
bool writeDepositCsv(const QString &path, const QList<DepositReportGroupInvoice> &rows, QString *error);

} // namespace zub
