#pragma once
// Fixed figures and companies of the payout screens (the dated rules of the
// deposit list are in deposit_eras.h; the firm's own companies in
// core/base/firm_rules.h).
#include <QString>

#include "core/base/firm_rules.h"

namespace zub::payout_rules {

// The percentage withheld from an outside company that does not opt for the
// Simples, and from a group company under the itemised rates.
inline constexpr double kWithholdingPercent = 6.15;

// Transfers above this amount, in cents (90,000.00), are split into transfers
// of this amount and the rest.
inline constexpr qint64 kSplitCents = 9000000;

// Regime B also charges 'doc2' lines to this payer.
inline constexpr int kPayerWithDoc2InRegimeB = 264;

// The invoice requests list each professional's procedures for the places
// whose name starts with this.
inline const QString kProcedureListPlacePrefix = QStringLiteral("PVN");

// The payout statements go from the consultancy's second mailbox for this
// payer, from its first for every other.
inline constexpr int kPayerOfSecondMailbox = 771;
// The taxes a statement shows as a share of the invoice value (quarterly CSLL
// and IR, and ISSQN), in per cent.
inline constexpr double kStatementTaxPercent = 7.18;

inline bool isGroupFirm(int payerId)
{
    return payerId == firm_rules::kBillingFirm || payerId == firm_rules::kFirmQK;
}

// The billing firm itself and the group's firm QK are never listed by request date.
inline bool listsNoRequestDates(const QString &payerId)
{
    return payerId == QString::number(firm_rules::kBillingFirm) || payerId == QString::number(firm_rules::kFirmQK);
}

} // namespace zub::payout_rules
