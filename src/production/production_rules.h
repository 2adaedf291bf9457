#pragma once
// Fixed figures of the production screens (the dated fee rules of the surgeon
// form are in surgeon_fees.h; the firm's rules that other groups share too, in
// core/base/firm_rules.h).
#include <QString>

namespace zub::production_rules {

// The fee percent of a company of the group from firm_rules::kGroupFeeFrom on,
// written as the surgeon and anesthetist saves have always stored it.
inline const QString kGroupFee = QStringLiteral("13.000");

// The month's gross less the payer's 3 % retention, as the form's third sum shows it.
inline constexpr double kGrossAfterRetention = 0.97;
// The first visit after the main window was shown puts the work date this many days back.
inline constexpr int kFirstVisitDaysBack = 30;

// The production query deletes rows whose work date lies within this many
// days: an office user (level 0) the last 60, anyone else the last 365.
inline constexpr int kDeleteWindowOffice = 60;
inline constexpr int kDeleteWindowOthers = 365;

// The staff-changes list opens on the month a year back against the month
// 90 days back.
inline constexpr int kStaffEarlierDaysBack = 365;
inline constexpr int kStaffCurrentDaysBack = 90;

// The approximate gross of a company's deposits: the total over 0.825, the
// part left after the estimated 17.5 % of taxes.
inline constexpr double kNetOfEstimatedTaxes = 0.825;

} // namespace zub::production_rules
