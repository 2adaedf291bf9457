/*
 * Creates the version-history dataset and its source when the group is built; adminData() returns
 * the group the data module dm holds.
 */
#include "admin/admin_data.h"

#include "admin/admin_sql.h"
#include "core/data/tablefields.h"

namespace zub {

AdminData::AdminData(Tdm *owner) : DataGroup(owner)
{
    cds_versao = list("cds_versao", admin_sql::kVersao, tablefields::acesso_prog_hist);
    ds_versao = source(cds_versao);
}

AdminData &adminData() { return dm->group<AdminData>(); }

} // namespace zub
