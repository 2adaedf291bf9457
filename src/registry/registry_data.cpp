/*
 * Creates the datasets and data sources of the registers group when the data module builds it:
 * each dataSet() cursor gets a DataSource for widget binding, while the list() cursors for
 * lookups, the CPF check and the newest month get none.
 */
#include "registry/registry_data.h"

#include "core/data/master_sql.h"
#include "core/data/tablefields.h"
#include "registry/registry_sql.h"

namespace zub {

namespace {

// The price-table list, in the column order of the month's grid.
const char *kVisFields = "num_proc:i:key:auto:ro nomeprocedimento:s100 valorbruto:f:money valorliquido:f:money "
                         "desconto:f:money tipo:s3 especialidade:s50 especialidade2:s50 descricao:s500 codigo:s14 "
                         "cid:s12 diagnostico:s50 tipo_req:s4 apac_tipo:i apac_motsaida:i v_compl:f:money p_anest:f "
                         "v_cim:f:money gr_anest:f ret_tavolu:f local_zub:s40 programa:s20 serv:s3 class:s3 qmax:i "
                         "comp:d criador:s30 conteudo:s255 valor_sus:f:money v_faturado:f:money v_prof_tab:f:money "
                         "v_anest_tab:f:money";

} // namespace

RegistryData::RegistryData(Tdm *owner) : DataGroup(owner)
{
    namespace tf = tablefields;
    namespace sql = registry_sql;

    cds_banco = dataSet("cds_banco", master_sql::kBanks, tf::cod_banco);
    ds_banco = source(cds_banco);
    cds_loc_zub = dataSet("cds_loc_zub", master_sql::kPlaces, tf::local_zub);
    cds_loc_zub->setUpdateMode(UpdateMode::ByKey);
    ds_loc_zub = source(cds_loc_zub);
    cds_esp = list("cds_esp", master_sql::kSpecialties, "especialidade:s50");

    cds_cad_prof = dataSet("cds_cad_prof", sql::kCadProf, tf::medicos);
    cds_cad_prof->setUpdateMode(UpdateMode::ByKey);
    // Changes are written to medicos, the table the cursor selects from.
    cds_cad_prof->setUpdateTable("medicos");
    // Marks the numero column read-only in the field definition.
    cds_cad_prof->fieldDef("numero")->readOnly = true;
    ds_cad_prof = source(cds_cad_prof);
    cds = list("cds", sql::kProfPorCpf, "numero:i:key nome:s70 cpf:s14");

    cds_vis = dataSet("cds_vis", sql::kTabelaDoMes, kVisFields);
    cds_vis->setUpdateMode(UpdateMode::ByKey);
    // Changes are written back to procedimentos, keyed by num_proc.
    cds_vis->setUpdateTable("procedimentos");
    ds_vis = source(cds_vis);
    // The single column matches the ultima_comp alias of its query.
    cds_lista_comp = list("cds_lista_comp", sql::kUltimaCompetencia, "ultima_comp:d");
}

// Fetches the group from the global data module, so dm must already exist.
RegistryData &registryData() { return dm->group<RegistryData>(); }

} // namespace zub
