#pragma once
// The statements of the four result lists of the deposit run. Each list has
// its eras (deposit_eras.h); every era of a list returns the same columns (the
// union of its eras' columns, NULL where an era has no value), so readers can
// read any era by the same names. Amount columns are MySQL format(x,2) texts.
#include <QString>

#include "payout/deposit_eras.h"

namespace zub {

struct DepositParams;

// Per professional (cds_gera_ret).
QString professionalListSql(const DepositParams &p);
// Per billing place (cds_soma_dep_plant), the same in every era.
QString placeListSql();
// Invoices of the group's companies (cds_gera_ret2).
QString groupCompanyListSql(const DepositParams &p);
// Invoices of outside companies (cds_gera_ret3).
QString outsideCompanyListSql(const DepositParams &p);

} // namespace zub
