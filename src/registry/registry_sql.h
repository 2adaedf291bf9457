#pragma once
// The statements of the registers: professionals, companies, banks, places and
// the price tables. Values are named placeholders, bound when they run.
#include <QString>

namespace zub::registry_sql {

// The banks, places and specialties are the master lists of core/data/master_sql.h.
inline constexpr const char *kIncluiLocal = "insert into local_zub (loc_local) values (:loc_local)";

// The professionals register's own cursor over every professional.
inline constexpr const char *kCadProf = "select * from medicos  order by nome";
// A professional by CPF, the stored CPF compared without its punctuation.
inline constexpr const char *kProfPorCpf =
    "select * from medicos where REPLACE(REPLACE(cpf,'.', ''),'-', '')=:cpf";
// The company chosen for a professional, read by its id when the register stores it.
inline constexpr const char *kEmpresaDoProf = "select cnpj_prest, r_social from prestador where id_prest=:id_prest";

// One competence month's price table (see price_table.h).
inline constexpr const char *kTabelaDoMes = " select * from procedimentos where comp >= :inicio and comp < :fim"
                                            " and especialidade <> '' order by especialidade,nomeprocedimento";
inline constexpr const char *kUltimaCompetencia = "select max(comp)as ultima_comp from procedimentos";
inline constexpr const char *kMesTemTabela = "select 1 from procedimentos where comp >= :inicio and comp < :fim"
                                             " and especialidade <> '' limit 1";
inline constexpr const char *kApagaMes = "delete from procedimentos where comp >= :inicio and comp < :fim";
// The last key of a month before a replacement deletes its rows, and the
// month after a copy: how many of the rows this copy wrote (keys :primeiro to
// :ultimo, dated :comp_nova) are there, and how many rows the replacement
// deleted (keys up to :antes) are left. What tells a copy whose commit's
// answer was lost as stored or not, whatever another office adds meanwhile.
inline constexpr const char *kUltimoDoMes =
    "select coalesce(max(num_proc), 0) from procedimentos where comp >= :inicio and comp < :fim";
inline constexpr const char *kMesDepoisDaCopia =
    "select coalesce(sum(num_proc >= :primeiro and num_proc <= :ultimo and comp = :comp_nova), 0),"
    " coalesce(sum(num_proc <= :antes), 0) from procedimentos where comp >= :inicio and comp < :fim";
inline constexpr const char *kApagaProcedimento = " delete from procedimentos where num_proc =:num_proc";

// ---- copying a month's table into another month

// The rows of a month that a copy takes: those with a specialty whose name
// begins neither with "dif" nor with "complemento".
#define ZUB_LINHAS_DA_COPIA                                                                                      \
    " from procedimentos where comp >= :origem_inicio and comp < :origem_fim"                                    \
    " and especialidade <> ''"                                                                                   \
    " and nomeprocedimento not like 'dif%'"                                                                      \
    " and nomeprocedimento not like 'complemento%'"
// The columns that every copy carries unchanged from its source row.
#define ZUB_COLUNAS_COPIADAS                                                                                     \
    "nomeprocedimento,valorbruto,valorliquido,v_prof_tab,v_anest_tab,desconto,tipo,especialidade,"               \
    "especialidade2,descricao,codigo,cid,diagnostico,tipo_req,apac_tipo,apac_motsaida,v_compl,p_anest,v_cim,"    \
    "gr_anest,ret_tavolu,local_zub,programa,serv,`class`,qmax"

inline constexpr const char *kContaLinhasDaCopia = "select count(*)" ZUB_LINHAS_DA_COPIA;
// The copy into new rows dated :comp_nova. The first creation of a month
// leaves criador, conteudo and valor_sus at the table's defaults; replacing or
// adding to a month that already has rows also writes the acting user's login
// (:criador) and the source rows' conteudo and valor_sus.
inline constexpr const char *kCopiaMes = "insert into procedimentos (" ZUB_COLUNAS_COPIADAS ",comp) select "
                                         ZUB_COLUNAS_COPIADAS ",:comp_nova" ZUB_LINHAS_DA_COPIA;
inline constexpr const char *kCopiaMesComCriador =
    "insert into procedimentos (" ZUB_COLUNAS_COPIADAS ",comp,criador,conteudo,valor_sus) select "
    ZUB_COLUNAS_COPIADAS ",:comp_nova,:criador,conteudo,valor_sus" ZUB_LINHAS_DA_COPIA;
#undef ZUB_LINHAS_DA_COPIA
#undef ZUB_COLUNAS_COPIADAS

} // namespace zub::registry_sql
