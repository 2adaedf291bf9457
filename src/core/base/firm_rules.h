#pragma once
// The firm's rules that screens of several groups apply: its own companies,
// the day the group companies' fee began, and what a login's level opens.
// Each is written here once; a group's own figures stay in its <group>_rules.h.
#include <QDate>

namespace zub::firm_rules {

// The billing firm itself and the group's firm QK, as rows of prestador.
inline constexpr int kBillingFirm = 19;
inline constexpr int kFirmQK = 114;

// From this work date on the group companies pay the firm's fixed fee; the
// production forms, the earnings queries and the deposit list's eras all
// change on it.
inline const QDate kGroupFeeFrom{2016, 6, 1};

// The levels of a login (zub_user.nivel): an office user sees the restricted
// menu and deletes within the shorter window; from kFullAccessLevel on every
// menu and list is open.
inline constexpr int kOfficeLevel = 0;
inline constexpr int kFullAccessLevel = 1;

} // namespace zub::firm_rules
