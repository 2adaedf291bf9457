#pragma once
// The data of the production screens: the professionals with their companies,
// the eleven procedure lists of a competence month, a professional's rows of a
// month, the payers, places and companies they choose from, and the lists of
// the queries.
#include <array>

#include "core/data/u_dm.h"

namespace zub {

class ProductionData : public DataGroup {
    Q_OBJECT
public:
    explicit ProductionData(Tdm *owner);

    static constexpr int kProcRows = 11;

    ClientDataSet *cds_med;
    // Procedure lists 1 to 11 (index 0 to 10) and their data sources.
    std::array<ClientDataSet *, kProcRows> cds_proc_cir{};
    std::array<DataSource *, kProcRows> ds_proc{};
    // The surgeon form's month list.
    ClientDataSet *cds_zub;
    DataSource *ds_zub;
    ClientDataSet *cds_pagador;
    // Places: cds_loc for the surgeon form's place box, cds_loc2 beside it.
    ClientDataSet *cds_loc;
    ClientDataSet *cds_loc2;
    // Places of the anesthetist and on-call screens.
    ClientDataSet *cds_loc_zub;
    ClientDataSet *cds_loc_zub_2;
    // The production query's company list: its data change runs the deposit
    // screen's handler, as the company master's does.
    ClientDataSet *cds_emp_prod;
    DataSource *ds_emp_prod;
    ClientDataSet *cds_med_todos;
    ClientDataSet *cds_lista_prof_esp;
    ClientDataSet *cds_dados_prof;
};

ProductionData &productionData();

} // namespace zub
