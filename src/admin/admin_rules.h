#pragma once
// Fixed figures of the users screen (the levels every group shares are in
// core/base/firm_rules.h).

namespace zub::admin_rules {

// Only a user of exactly this level adds users; the screen offers the button
// from this level up.
inline constexpr int kUserAdminLevel = 2;

// What a new user starts with: its level, and the days back within which it
// may delete production rows.
inline constexpr int kNewUserLevel = 1;
inline constexpr int kNewUserChangeDays = 1000;

} // namespace zub::admin_rules
