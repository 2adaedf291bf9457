#pragma once
// Bank-transfer fee lines: a professional paid into another bank than the one
// the payout comes from is charged the transfer fee as a production line of
// its own in zubernacolo ('doc', 'doc2' or 'docd', v_prof minus the fee). Which
// lines are written depends on the fee regimes of the work date (deposit_eras.h),
// the contract's fee mode, the payer and its individual-launch flag.
#include <QVariantMap>
#include <optional>

namespace zub {

struct DepositParams;
class LongRunScope;

// Writes the month's fee lines for the run's payer and places (inside the run's
// transaction, under the lock of the payer's month that the run took before
// its first read: its "only where none exists" checks see what any other
// program stored). fee is valor_doc of bank '1'. Returns the fee when a regime
// applied to the work date, nothing otherwise. Throws DbError naming nothing:
// the caller says which step failed.
std::optional<double> writeFeeLines(const DepositParams &p, double fee, LongRunScope &progress);

// The fee of one line: the fee grossed up by the company's share when partner
// is true, so that the line nets to minus the fee in the result lists; the
// plain fee otherwise. The value is what its 15-digit general-format text reads.
double feeLineValue(double fee, double txTotalAteMedico, bool partner);

} // namespace zub
