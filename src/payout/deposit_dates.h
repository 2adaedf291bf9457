#pragma once
// Deposit dates outside the deposit run: the production rows behind one line of
// the run's per-professional list, with the date written on all of them or
// removed from all of them. (The run itself stamps a whole month, deposit_run.h.)
#include <QDate>
#include <optional>

#include "core/data/dataset.h"

namespace zub {

struct DepositResult;

// Lists in cds_dt_dep the production rows of the professional of `line` (a row
// of the run's per-professional list) in the run's month, payer and the line's
// place; when the line has a request date, only the rows of that date. Throws
// DbError.
void loadDepositDetail(const DepositResult &result, const ClientDataSet::RowRef &line);

// Writes `date` as the deposit date of every row listed in `rows` (their
// numero), or removes it (NULL) when there is none, in one statement, and
// tells the user what came of it: "Não foi gravada data de deposito" with its
// cause; after a lost answer to its commit, what the rows hold (see
// checkedwrite.h). Nothing listed writes nothing. Returns whether the dates
// are stored.
bool saveDepositDates(const ClientDataSet &rows, const std::optional<QDate> &date);

} // namespace zub
