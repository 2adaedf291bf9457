#pragma once
// A write whose commit answer was lost (DbError::Kind::Uncertain) is never
// repeated blindly and never reported as failed when it is stored: what it
// writes is looked up, and the user is told which it is.
#include <functional>

namespace zub {

// Runs write (one statement, or a unit of work). When the answer to its
// commit was lost, isStored looks up whether what it writes is in the
// database: found, the write counts as done and the user is told that the
// connection fell and the write was found stored; not found, or when the
// look-up fails too, DbError of kind Uncertain says which. Any other failure of
// write is thrown as it is.
void runCheckingCommit(const std::function<void()> &write, const std::function<bool()> &isStored);

} // namespace zub
