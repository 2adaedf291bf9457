#pragma once
// The statements of the production screens. Values are named placeholders,
// bound when they run; a month (or a day) is a date range on the work date.

namespace zub::production_sql {

// Professionals with a specialty, each with the company it works through.
inline constexpr const char *kMed =
    "select medicos.numero, medicos.nome, medicos.especialidade, medicos.desco, medicos.socio, "
    "medicos.cnpj_assoc, prestador.id_prest, prestador.r_social, prestador.empresa_do_grupo, "
    "prestador.tx_ate_medico, prestador.simples \n"
    "from medicos join prestador on medicos.id_emp_med_assoc = prestador.id_prest \n"
    "where medicos.especialidade is not null order by medicos.nome";

// The competence month is the range [:comp_de, :comp_ate).
// Row 1 lists the procedures of the professional's own specialty.
inline constexpr const char *kProcRow1 =
    "select *,(valorbruto*((100-ret_tavolu)/100)) as valor_faturado from procedimentos use index(especialidade) \n"
    "where ((especialidade = :especialidade) and (comp >= :comp_de and comp < :comp_ate)) \n"
    "order by nomeprocedimento";
// Rows 2 to 11 list every surgical, ambulatory and other procedure of the month.
inline constexpr const char *kProcRows =
    "select *,(valorbruto*((100-ret_tavolu)/100)) as valor_faturado  from procedimentos \n"
    "where ((tipo='ch' or tipo='a' or tipo='o' or tipo='cha') and (especialidade<>'') and "
    "(comp >= :comp_de and comp < :comp_ate) ) \n"
    "order by nomeprocedimento";

// One professional's rows of a month (or of a day: the range [:de, :ate)) at a
// place for a payer.
inline constexpr const char *kZub =
    "select numero, id_nome, nome, data, procedimento, valor, vzub, qzub, v_menos_reten, v_tot_zub, v_prof, "
    "loc_zub, tx_zelpa, desc_equipamento, v_ret_p_zelpa, tx_anest, v_anest, obs_zub, socio_zub, cnpj_zub, "
    "r_social_zub, data_deposito, id_prestador_pagador, tx_total_ate_medico, opta_simples, dt_solic_nota \n"
    "from zubernacolo use index(data) \n"
    "where (id_nome = :id_nome) and (data >= :de and data < :ate) and (loc_zub = :loc_zub) \n"
    "and (id_prestador_pagador = :id_prestador_pagador) \n"
    "order by procedimento, numero";

// Locks a professional's row for a unit of work, so that two saves of the
// same professional wait for each other.
inline constexpr const char *kTravaProfissional = "select numero from medicos where numero = :numero for update";

inline constexpr const char *kApagaProducao = "delete from zubernacolo where numero = :numero";

// The payers, the places and the companies of the production screens.
inline constexpr const char *kPagadores = "select * from prestador where pagador ='s' order by r_social";
inline constexpr const char *kLocais = "select * from local_zub \norder by loc_local";
inline constexpr const char *kLocaisZub = "select * from local_zub order by loc_local";
inline constexpr const char *kEmpresas = "select * from prestador order by r_social";

// The anesthetist form's professionals: every professional with the company
// whose CNPJ is the professional's cnpj_assoc (none when no company has it).
inline constexpr const char *kListaAnest =
    "select medicos.numero, medicos.nome, medicos.desco, medicos.cnpj_assoc, prestador.id_prest, "
    "prestador.r_social, prestador.empresa_do_grupo, prestador.tx_ate_medico, prestador.simples \n"
    "from medicos left join prestador on medicos.cnpj_assoc=prestador.cnpj_prest \n"
    "order by medicos.nome";

// The on-call form's professionals: the active ones with the company they
// work through.
inline constexpr const char *kMedPl =
    "select medicos.numero, medicos.nome, medicos.cnpj_assoc, prestador.id_prest, prestador.r_social, "
    "prestador.empresa_do_grupo, prestador.simples \n"
    "from medicos join prestador on medicos.id_emp_med_assoc=prestador.id_prest \n"
    "where em_atividade_med='s' order by medicos.nome";

// Active professionals with their company (by CNPJ), for the choosers of the
// queries and lists.
inline constexpr const char *kMedTodos = "select * from medicos left join prestador on "
                                         "medicos.cnpj_assoc=prestador.cnpj_prest "
                                         "where em_atividade_med='s' order by nome";
// The professionals of one specialty, active or not.
inline constexpr const char *kListaProfEsp =
    "select * from medicos  where especialidade=:especialidade and em_atividade_med=:ativo order by nome";
// One professional's data.
inline constexpr const char *kDadosProf = "select * from medicos where numero=:numero  order by nome";

} // namespace zub::production_sql
