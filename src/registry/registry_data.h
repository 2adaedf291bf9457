#pragma once
// The data of the registers: banks, places, specialties, the professionals
// register and the price tables. (The company master is the data module's own,
// shared with the other groups.)
#include "core/data/u_dm.h"

namespace zub {

class RegistryData : public DataGroup {
    Q_OBJECT
public:
    explicit RegistryData(Tdm *owner);

    ClientDataSet *cds_banco;
    DataSource *ds_banco;
    ClientDataSet *cds_loc_zub;
    DataSource *ds_loc_zub;
    ClientDataSet *cds_esp;
    // The professionals register, stored by key alone.
    ClientDataSet *cds_cad_prof;
    DataSource *ds_cad_prof;
    // A professional by CPF (the register's duplicate check).
    ClientDataSet *cds;
    // One competence month's price table, and the newest month that has one.
    ClientDataSet *cds_vis;
    DataSource *ds_vis;
    ClientDataSet *cds_lista_comp;
};

RegistryData &registryData();

} // namespace zub
