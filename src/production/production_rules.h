#pragma once
// Fixed figures of the production screens (the dated fee rules of the surgeon
// form are in surgeon_fees.h).

namespace zub::production_rules {

// The month's gross less the payer's 3 % retention, as the form's third sum shows it.
inline constexpr double kGrossAfterRetention = 0.97;
// The first visit after the main window was shown puts the work date this many days back.
inline constexpr int kFirstVisitDaysBack = 30;

} // namespace zub::production_rules
