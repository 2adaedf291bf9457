// Datasets of the professionals register and the price tables.
#include "core/data/tablefields.h"
#include "core/data/u_dm.h"
#include "registry/price_table.h"

namespace zub {

namespace {

// The price-table list, in the column order of the month's grid.
const char *kVisFields = "num_proc:i:key:auto:ro nomeprocedimento:s100 valorbruto:f valorliquido:f desconto:f "
                         "tipo:s3 especialidade:s50 especialidade2:s50 descricao:s500 codigo:s14 cid:s12 "
                         "diagnostico:s50 tipo_req:s4 apac_tipo:i apac_motsaida:i v_compl:f p_anest:f v_cim:f "
                         "gr_anest:f ret_tavolu:f local_zub:s40 programa:s20 serv:s3 class:s3 qmax:i comp:d "
                         "criador:s30 conteudo:s255 valor_sus:f v_faturado:f v_prof_tab:f v_anest_tab:f";

} // namespace

void Tdm::declareProfessionalDataSets()
{
    namespace tf = tablefields;

    // The register's own cursor over every professional; stored by key alone.
    ClientDataSet *cadProf = addDataSet(
        "cds_cad_prof", addQuery("m_sq_cad_prof", my_conexao_med, "select * from medicos  order by nome"), tf::medicos);
    cadProf->setUpdateMode(UpdateMode::ByKey);
    cadProf->setUpdateTable("medicos");
    cadProf->fieldDef("numero")->readOnly = true;

    // The general-purpose dataset; the register looks CPFs up through it,
    // comparing the stored CPF without its punctuation.
    ClientDataSet *general =
        addDataSet("cds",
                   addQuery("m_sq", my_conexao_med,
                            "select * from medicos where REPLACE(REPLACE(cpf,'.', ''),'-', '')=:cpf"),
                   "numero:i:key nome:s70 cpf:s14", "ds");
    general->setReadOnly(true);

    // The company chosen for a professional, read by its id when the register stores it.
    addQuery("m_sq_emp_prof", my_conexao_med, "select cnpj_prest, r_social from prestador where id_prest=:id_prest");

    ClientDataSet *profCons = addDataSet(
        "cds_prof_cons", addQuery("m_sq_prof_cons", my_conexao_med, "select * from medicos  order by nome"),
        tf::medicos);
    profCons->setUpdateMode(UpdateMode::ByKey);
    profCons->setUpdateTable("medicos");

    ClientDataSet *listaEsp = addDataSet(
        "cds_lista_prof_esp",
        addQuery("m_sq_lista_prof_esp", my_conexao_med,
                 "select * from medicos  where especialidade=:especialidade and em_atividade_med=:ativo order by nome"),
        tf::medicos);
    listaEsp->setUpdateMode(UpdateMode::ByKey);
    listaEsp->setUpdateTable("medicos");

    // Active professionals with their company (by CNPJ), for the choosers of the
    // queries and lists.
    ClientDataSet *medTodos = addDataSet(
        "cds_med_todos",
        addQuery("m_sq_med_todos", my_conexao_med,
                 "select * from medicos left join prestador on medicos.cnpj_assoc=prestador.cnpj_prest "
                 "where em_atividade_med='s' order by nome"),
        tf::medicos + " r_social:s60:noupd cnpj_prest:s14:noupd");
    medTodos->setReadOnly(true);

    // One competence month's price table; the screen sets the month.
    ClientDataSet *vis = addDataSet("cds_vis", addQuery("m_vis", my_conexao_med, price_table::kListSql), kVisFields);
    vis->setUpdateMode(UpdateMode::ByKey);
    vis->setUpdateTable("procedimentos");
    // The data module's after-scroll hook of the list, which the price-table
    // screen listens to so its competence picker follows the current row.
    connect(vis, &ClientDataSet::afterScroll, this, &Tdm::cds_visAfterScroll);

    ClientDataSet *listaComp = addDataSet(
        "cds_lista_comp",
        addQuery("m_sq_lista_comp", my_conexao_med, "select max(comp)as ultima_comp from procedimentos"),
        "ultima_comp:d");
    listaComp->setReadOnly(true);
}

} // namespace zub
