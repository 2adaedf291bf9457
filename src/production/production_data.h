#pragma once
// The data of the production screens: the professionals with their companies,
// the eleven procedure lists of a competence month, a professional's rows of a
// month, the payers, places and companies they choose from, and the lists of
// the queries.
#include <array>
#include <functional>
#include <optional>

#include "core/data/checkedwrite.h"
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
    // The anesthetist form: its professionals, its detail list (one
    // professional's rows, or every daily-rate row, of a month) and the month
    // totals; both lists take the statement of the search and era in force.
    ClientDataSet *cds_lista_anest;
    ClientDataSet *cds_s_anest;
    DataSource *ds_s_anest;
    ClientDataSet *cds_zub_anest;
    DataSource *ds_zub_anest;
    // The on-call form: its professionals and the month's entries.
    ClientDataSet *cds_med_pl;
    ClientDataSet *cds_zub_plant;
    DataSource *ds_zub_plant;
    // The production query's company list: its data change runs the deposit
    // screen's handler, as the company master's does.
    ClientDataSet *cds_emp_prod;
    DataSource *ds_emp_prod;
    // Active professionals, specialties and procedure names of the choosers.
    ClientDataSet *cds_med_todos;
    ClientDataSet *cds_esp;
    ClientDataSet *cds_proced;
    // The production query: the sums and the rows of a search.
    ClientDataSet *cds_s2;
    DataSource *ds_s2;
    ClientDataSet *cds_cons;
    DataSource *ds_cons;
    // Earnings by company, of one professional, of a company's professionals.
    ClientDataSet *cds_cons_zub_emp;
    DataSource *ds_cons_zub_emp;
    ClientDataSet *cds_cons_zub_prof;
    DataSource *ds_cons_zub_prof;
    ClientDataSet *cds_prof_emp;
    DataSource *ds_prof_emp;
    // The professional lists: by company, by specialty, the clinical staff and
    // its changes (whose two searches give different columns).
    ClientDataSet *cds_lista_prof;
    DataSource *ds_lista_prof;
    ClientDataSet *cds_lista_prof_esp;
    DataSource *ds_lista_prof_esp;
    ClientDataSet *cds_c_clin;
    DataSource *ds_c_clin;
    ClientDataSet *cds_emp_alt_clin;
    ClientDataSet *cds_alt_clin;
    DataSource *ds_alt_clin;
    ClientDataSet *cds_dados_prof;
};

ProductionData &productionData();

// Reads a list again (its choosers keep their choice), unless it holds work
// typed on another screen and not stored (reopenUnlessPending); a failure is
// said, naming the list. False when it could not be read.
bool reopenList(ClientDataSet *ds);
// Whether a list is open and stands on a row.
bool hasCurrentRow(const ClientDataSet *ds);
// Deletes the production row of this numero, after the list's question was
// answered: a failure says "Procedimento não Deletado.... tente novamente.",
// a row that was already gone is said so. False when the delete failed. When
// the answer to the commit is lost, the row is looked for: gone, it is said
// deleted; still there, the delete runs once more (see checkedwrite.h).
bool deleteProductionRow(const QVariant &numero);
// The same with the delete statement `sql` (bound with `values`, which hold
// the numero) and its own failure message.
bool deleteProductionRow(const QVariant &numero, const QString &sql, const QVariantMap &values,
                         const QString &failed);

// Stores one production row: `insert` runs its insert in the write's unit and
// returns the rows it inserted (0 when its guard found the row there already).
// When the answer to the commit is lost, the row is looked for by the key the
// insert got and every value it wrote (values, the entry's moment among them),
// and the user is told what is stored. Returns the rows inserted, or nullopt
// when nothing is stored or that is not known (the user was told).
std::optional<int> storeProductionRow(const CheckedWriteTexts &texts, const QVariantMap &values,
                                      const std::function<int()> &insert);

} // namespace zub
