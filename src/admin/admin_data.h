#pragma once
// The data of the users and version-history screens.
#include "core/data/u_dm.h"

namespace zub {

class AdminData : public DataGroup {
    Q_OBJECT
public:
    explicit AdminData(Tdm *owner);

    // This program's rows of the version history.
    ClientDataSet *cds_versao;
    DataSource *ds_versao;
};

// The data object over the data module in force.
AdminData &adminData();

} // namespace zub
