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
    "select *,(valorbruto*((100-ret_tavolu)/100)) as valor_faturado from procedimentos use index(especialidade_comp) \n"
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
    "from zubernacolo use index(id_nome_data) \n"
    "where (id_nome = :id_nome) and (data >= :de and data < :ate) and (loc_zub = :loc_zub) \n"
    "and (id_prestador_pagador = :id_prestador_pagador) \n"
    "order by procedimento, numero";

// Locks a professional's row for a unit of work, so that two saves of the
// same professional wait for each other.
inline constexpr const char *kTravaProfissional = "select numero from medicos where numero = :numero for update";

// The payers of the production screens (the places, the companies and the
// specialties are the master lists of core/data/master_sql.h).
inline constexpr const char *kPagadores = "select * from prestador where pagador ='s' order by r_social";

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
inline constexpr const char *kMedTodos =
    "select medicos.numero, medicos.nome, medicos.cnpj_assoc, prestador.r_social, prestador.cnpj_prest \n"
    "from medicos left join prestador on medicos.cnpj_assoc=prestador.cnpj_prest \n"
    "where em_atividade_med='s' order by medicos.nome";
// The professionals of one specialty, active or not, with every column but
// the password.
inline constexpr const char *kListaProfEsp =
    "select numero, login, nome, crm, nivel, email, especialidade, especialidade2, especialidade3, endereco, "
    "cidade, estado, cep, cpf, prop_cir, prop_amb, socio, desco, desc_almoco, em_atividade_med, reqexames, "
    "cnpj_assoc, nome_mae, nasc_data, rg, rg_data, nat_med, uf_nat_med, conta, agencia, banco, tel1, tel2, "
    "cns_prof, registrado, agenda_sms \n"
    "from medicos where especialidade=:especialidade and em_atividade_med=:ativo order by nome";

// The procedure names of every price table, for the chooser of the production
// query.
inline constexpr const char *kProcedimentos = "select distinct nomeprocedimento from procedimentos order by nomeprocedimento";

// ---- the production query: a month (or a day, [:inicio, :fim)) of a payer

inline constexpr const char *kProducaoSomas =
    "select (sum(v_tot_zub)-sum(compl_menos_reten)) as tomc, sum(vzub) as v_s_ret, sum(v_menos_reten) as v_men_ret, "
    "sum(complzub) as compl, sum(compl_menos_reten) as compl_men_ret, sum(v_tot_zub) as total_zub, "
    "sum(v_prof) as prof_total, sum(v_anest) as anest_total, sum(v_ret_p_zelpa) as valor_p_zelpa, "
    "(sum(v_ret_p_zelpa)-(sum(v_ret_p_zelpa)*17.5/100)) as valor_p_zelpa_liq, "
    "sum(desc_n_socio) as soma_desc_n_socio, (sum(desc_n_socio)-(sum(desc_n_socio)*17.5/100)) as liq_soma_desc_n_soc \n"
    "from zubernacolo left join medicos on medicos.numero=zubernacolo.id_nome \n";
inline constexpr const char *kProducaoLinhas =
    "select data, medicos.nome, procedimento, vzub, qzub, v_prof, v_anest, v_ret_p_zelpa, v_tot_zub, loc_zub, "
    "zubernacolo.numero \n"
    "from zubernacolo left join medicos on medicos.numero=zubernacolo.id_nome \n";
// An empty specialty box stands for any specialty, none included.
inline constexpr const char *kProducaoCondicoes =
    "where (data >= :inicio and data < :fim) and (medicos.nome like :nome) and (id_prestador_pagador = :pagador) "
    "and (procedimento like :procedimento) "
    "and (:qualquer_especialidade = 1 or medicos.especialidade like :especialidade) "
    "and (loc_zub = :local1 or loc_zub = :local2) \n";
inline constexpr const char *kProducaoSomasFim = "group by month(data)";
inline constexpr const char *kProducaoLinhasFim = "order by medicos.nome, procedimento";
// Deletes a production row whose work date is still after :limite.
inline constexpr const char *kApagaNoPrazo = "delete from zubernacolo where numero = :numero and data > :limite";

// ---- earnings between two deposit dates (inclusive)

// The net deposit of the rows of a partner company by the rule of each row's
// work date, summed: 82.5 % of v_prof before the start of the group fee
// (:taxa_grupo_desde, its day before :vespera_taxa_grupo; both from
// firm_rules::kGroupFeeFrom); to 30/09/2019 v_prof grossed up by the row's fee
// and reduced by its tx_total_ate_medico, less 13; from 01/10/2019 the same
// without the 13. Other rows add nothing.
inline constexpr const char *kDepositoLiquido =
    "sum(( CASE   WHEN (zubernacolo.data < :taxa_grupo_desde and zubernacolo.socio_zub='s') THEN v_prof*.825  "
    "WHEN (zubernacolo.data > :vespera_taxa_grupo and zubernacolo.data <= '2019-09-30' and zubernacolo.socio_zub='s') "
    "THEN (v_prof/((100-tx_zelpa)/100)*((100-tx_total_ate_medico)/100))-13  "
    "WHEN (zubernacolo.data >= '2019-10-01' and zubernacolo.socio_zub='s') "
    "THEN v_prof/((100-tx_zelpa)/100)*((100-tx_total_ate_medico)/100)  END ))";

// By company: each company's sum of v_prof, of the group's companies only
// unless all are asked, of one payer unless all are asked.
inline constexpr const char *kRendEmpresas =
    "select data, r_social_zub, imposto_total, format((sum(v_prof)),2) as s_dep_mais_impostos \n"
    "from zubernacolo left join prestador on prestador.id_prest=zubernacolo.id_prest_zub \nwhere ";
inline constexpr const char *kRendEmpresasDoGrupo = "empresa_do_grupo ='s' and ";
inline constexpr const char *kRendPeriodo = "(data_deposito >= :de and data_deposito <= :ate) ";
inline constexpr const char *kRendDoPagador = "and (id_prestador_pagador = :pagador) ";
inline constexpr const char *kRendEmpresasFim = "\ngroup by zubernacolo.id_prest_zub order by r_social_zub, data";

// One professional's rows by work date, place and company; %1 is the net deposit.
inline constexpr const char *kRendProfissional =
    "select data, data_deposito, zubernacolo.nome, prestador.imposto_total, v_prof, v_anest, loc_zub, r_social_zub, "
    "obs_zub, sum(v_prof) as s_dep_mais_impostos, format(%1,2) as s_deposito, sum(v_anest) as s_anest \n"
    "from zubernacolo left join prestador on prestador.id_prest=zubernacolo.id_prest_zub \n"
    "where zubernacolo.id_nome = :id_nome and (data_deposito >= :de and data_deposito <= :ate) and loc_zub like :local \n"
    "group by data, zubernacolo.id_nome, loc_zub, zubernacolo.id_prest_zub order by data_deposito";

// The professionals of one company, one row each; %1 is the net deposit.
inline constexpr const char *kRendEmpresaProf =
    "select data, r_social_zub, cnpj_zub, zubernacolo.nome, cpf, tx_zelpa, v_prof, format(%1,2) as s_dep \n"
    "from zubernacolo left join medicos on medicos.numero=zubernacolo.id_nome \n"
    "where zubernacolo.id_prest_zub = :id_prest and (data_deposito >= :de and data_deposito <= :ate) \n"
    "group by zubernacolo.id_nome";
// The same list by value: %1 is the net deposit.
inline constexpr const char *kRendEmpresaProfPorValor = " order by %1";

// ---- professional lists

inline constexpr const char *kListaProf =
    "select nome, crm, tel1, tel2, cpf, agencia, conta, nom_banco, registrado, r_social, cnpj_prest \n"
    "from medicos left join prestador on prestador.cnpj_prest=medicos.cnpj_assoc \n"
    "left join cod_banco on cod_banco.num_banco=medicos.banco \n"
    "where cnpj_assoc = :cnpj order by nome";
// Who worked for a payer in a month: [:inicio, :fim).
inline constexpr const char *kCorpoClinico =
    "select distinct(zubernacolo.nome), crm, especialidade \n"
    "from zubernacolo join medicos on zubernacolo.id_nome=medicos.numero \n"
    "where data >= :inicio and data < :fim and id_prestador_pagador = :pagador order by nome";
// Who ever worked for a payer and sits on its ethics committee. The few
// members are read first, then each one's rows by id_nome: read the other way
// round, the payer's whole history (a fifth of the table) is scanned.
inline constexpr const char *kComissaoEtica =
    "select distinct(zubernacolo.nome), crm, especialidade \n"
    "from medicos straight_join zubernacolo on zubernacolo.id_nome=medicos.numero \n"
    "where id_prestador_pagador = :pagador and com_etic = :comissao order by nome";
inline constexpr const char *kEmpresasAltClin = "select id_prest,r_social from prestador order by r_social";
// Who worked for the payer in the current month and, by name, not in the
// earlier one.
inline constexpr const char *kEntraram =
    "select distinct(s1.nome), s1.crm, s1.especialidade from \n"
    "( select distinct(f1.nome), medicos.crm, medicos.especialidade from zubernacolo f1 \n"
    "  join medicos on medicos.numero=f1.id_nome \n"
    "  where f1.id_prestador_pagador = :pagador and f1.data >= :atual_inicio and f1.data < :atual_fim ) s1 \n"
    "where s1.nome not in ( select f2.nome from zubernacolo f2 join medicos on medicos.numero=f2.id_nome \n"
    "  where f2.id_prestador_pagador = :pagador and f2.data >= :anterior_inicio and f2.data < :anterior_fim \n"
    "  and f2.nome is not null ) \n"
    "order by s1.nome";
// Who worked for the payer in the earlier month and, by number, not in the
// current one, unless on its ethics committee (a professional on no
// committee is listed).
inline constexpr const char *kSairam =
    "select distinct(s1.nome) as Nome_que_saiu, s1.crm, com_etic from \n"
    "( select distinct(f1.nome), f1.id_nome, medicos.crm from zubernacolo f1 \n"
    "  join medicos on medicos.numero=f1.id_nome \n"
    "  where f1.id_prestador_pagador = :pagador and f1.data >= :anterior_inicio and f1.data < :anterior_fim ) s1 \n"
    "join medicos on medicos.numero=s1.id_nome \n"
    "where (medicos.com_etic is null or medicos.com_etic <> :comissao) \n"
    "and s1.id_nome not in ( select f2.id_nome from zubernacolo f2 \n"
    "  where f2.id_prestador_pagador = :pagador and f2.data >= :atual_inicio and f2.data < :atual_fim \n"
    "  and f2.id_nome is not null ) \n"
    "order by s1.nome";
// One professional's data.
inline constexpr const char *kDadosProf = "select * from medicos where numero=:numero  order by nome";


// ---- anesthetists: the statements of the two searches, one entry per era ----

// The professional's rows up to 31/05/2016: the net is the payer's imposto_total
// off the professional's value; the places are found anywhere in loc_zub.
inline constexpr const char *kProfessionalRowsTo2016 =
    "select data,zubernacolo.nome,(v_anest)as valor_anestesia,(v_prof) as valor_do_prof_bruto, "
    "(v_prof*((100-imposto_total)/100)) as v_prof_liquido, diarias_anest,procedimento,loc_zub,obs_zub,"
    "r_social_zub,cnpj_zub, zubernacolo.numero from zubernacolo "
    "left join medicos on zubernacolo.id_nome=medicos.numero "
    "left join prestador on prestador.id_prest=zubernacolo.id_prestador_pagador "
    "where (id_prestador_pagador = :pagador) and (data >= :inicio and data < :fim) "
    "and (zubernacolo.nome like :nome) and (loc_zub like :local1_parte or loc_zub like :local2_parte) "
    "and ( zubernacolo.nome<>'Caixa Anestesia' ) "
    "order by zubernacolo.nome,zubernacolo.procedimento";

// From 01/06/2016: each row's value grossed up by its fee and reduced by its
// tx_total_ate_medico; the places match exactly.
inline constexpr const char *kProfessionalRowsFrom2016 =
    "select data,zubernacolo.nome,(v_anest)as valor_anestesia,format((v_prof),2) as valor_do_prof_bruto, "
    "(v_prof/((100-tx_zelpa)/100)*((100-tx_total_ate_medico)/100)) as v_prof_liquido, "
    "diarias_anest,procedimento,loc_zub,obs_zub,r_social_zub,cnpj_zub, zubernacolo.numero from zubernacolo "
    "left join medicos on zubernacolo.id_nome=medicos.numero "
    "left join prestador on prestador.id_prest=zubernacolo.id_prestador_pagador "
    "where (id_prestador_pagador = :pagador) and (data >= :inicio and data < :fim) "
    "and (zubernacolo.nome like :nome) and (loc_zub = :local1 or loc_zub = :local2) "
    "order by zubernacolo.nome,zubernacolo.procedimento";

// The month totals of the payer at every place up to 31/05/2016.
inline constexpr const char *kProfessionalTotalsTo2016 =
    "select  procedimento,sum(v_anest)as anest_total, "
    "format((sum(v_anest)-(sum(v_anest)*tx_zelpa/100)),2) as sem_tx_zelpa, "
    "format((sum(v_anest)-(sum(v_anest)*12.12/100)) - ((sum(v_anest)-(sum(v_anest)*tx_zelpa/100))*17.5/100 ),2) "
    "as liquido_anest from zubernacolo  "
    "left join prestador on prestador.id_prest=zubernacolo.id_prestador_pagador "
    "where (id_prestador_pagador = :pagador) and (data >= :inicio and data < :fim) "
    "group by month(data)";

inline constexpr const char *kProfessionalTotalsFrom2016 =
    "select  procedimento,sum(v_anest)as anest_total, format((sum(v_anest)),2) as sem_tx_zelpa, "
    "format(sum(v_anest/((100-tx_zelpa)/100)*((100-tx_total_ate_medico)/100)),2) as liquido_anest "
    "from zubernacolo  left join prestador on prestador.id_prest=zubernacolo.id_prestador_pagador "
    "where (id_prestador_pagador = :pagador) and (data >= :inicio and data < :fim) "
    "and (loc_zub = :local1 or loc_zub = :local2) "
    "group by month(data)";

// Every professional's daily-rate rows at the two places. The statement was
// reworded on 01/09/2018 without changing which rows it finds, so two eras.
inline constexpr const char *kDailyRateRowsTo2016 =
    "select data,zubernacolo.nome,(v_anest)as valor_anestesia,(v_prof) as valor_do_prof_bruto,"
    "(v_prof*0.825) as v_prof_liquido, r_social_zub, cnpj_zub, diarias_anest,procedimento,loc_zub,obs_zub, "
    "zubernacolo.numero from zubernacolo left join medicos on zubernacolo.id_nome=medicos.numero "
    "where ((id_prestador_pagador = :pagador) and data >= :inicio and data < :fim) and (diarias_anest<>0) "
    "and (loc_zub like :local1_parte or loc_zub like :local2_parte) "
    "and ( zubernacolo.nome<>'Caixa Anestesia' ) "
    "order by zubernacolo.nome,zubernacolo.procedimento";

inline constexpr const char *kDailyRateRowsFrom2016 =
    "select data,zubernacolo.nome,(v_anest)as valor_anestesia,format((v_prof),2) as valor_do_prof_bruto, "
    "(v_prof/((100-tx_zelpa)/100)*((100-tx_total_ate_medico)/100)) as v_prof_liquido, r_social_zub, cnpj_zub, "
    "diarias_anest,procedimento,loc_zub,obs_zub, zubernacolo.numero from zubernacolo "
    "left join medicos on zubernacolo.id_nome=medicos.numero "
    "where ((id_prestador_pagador = :pagador) and data >= :inicio and data < :fim) and (diarias_anest<>0) "
    "and (loc_zub like :local1_parte or loc_zub like :local2_parte) "
    "and ( zubernacolo.nome<>'Caixa Anestesia' ) "
    "order by zubernacolo.nome,zubernacolo.procedimento";

// The daily-rate month totals: up to 31/05/2016 the total less 12.12 % reduced
// by 17.5 % of itself; from 01/06/2016 each row grossed up by its fee and
// reduced by its tx_total_ate_medico; from 01/09/2018 86.2 % of the total at
// the two places. The first two count every place.
inline constexpr const char *kDailyRateTotalsTo2016 =
    "select  procedimento,sum(v_anest)as anest_total, "
    "format((sum(v_anest)-(sum(v_anest)*12.12/100)),2) as sem_tx_zelpa, "
    "format((sum(v_anest)-(sum(v_anest)*12.12/100)) - ((sum(v_anest)-(sum(v_anest)*12.12/100))*17.5/100 ),2) "
    "as liquido_anest from zubernacolo "
    "where(id_prestador_pagador = :pagador) and (data >= :inicio and data < :fim) "
    "group by month(data)";

inline constexpr const char *kDailyRateTotalsFrom2016 =
    "select  procedimento,sum(v_anest)as anest_total, format((sum(v_anest)),2) as sem_tx_zelpa, "
    "format(sum(v_anest/((100-tx_zelpa)/100)*((100-tx_total_ate_medico)/100)),2) as liquido_anest "
    "from zubernacolo "
    "where(id_prestador_pagador = :pagador) and (data >= :inicio and data < :fim) "
    "group by month(data)";

inline constexpr const char *kDailyRateTotalsFrom2018 =
    "select  procedimento,sum(v_anest)as anest_total, format((sum(v_anest)),2) as sem_tx_zelpa, "
    "format(sum(v_anest*0.862),2) as liquido_anest from zubernacolo "
    "where(id_prestador_pagador = :pagador) and (data >= :inicio and data < :fim) "
    "and ((loc_zub like :local1_parte) or (loc_zub like :local2_parte)) "
    "group by month(data)";

// ---- on-call shifts ----

// The columns of the on-call month list's grid, in its order.
inline constexpr const char *kPlantoesListaColunas =
    "zubernacolo.numero,zubernacolo.nome,data,zub_dif,dt_solic_nota,procedimento,valor,qzub,vzub,v_prof,"
    "tx_zelpa,tx_total_ate_medico,complzub,reten,v_menos_reten,compl_menos_reten,tx_anest,v_anest,"
    "v_ret_p_zelpa,v_tot_zub,loc_zub,obs_zub,v_unit_com_compl,socio_zub,cnpj_zub,r_social_zub";

inline constexpr const char *kPlantoesListaCondicoes =
    " and (data >= :inicio and data < :fim) and (loc_zub = :local) and (id_prestador_pagador = :pagador) ";

// The month list by the name written on the production row, and by the name of
// the professional's registry entry. %1: the columns; %2: the conditions.
inline constexpr const char *kPlantoesLista =
    "select %1 from zubernacolo use index(data) "
    "where (zubernacolo.nome like :nome)%2 order by zubernacolo.nome";
inline constexpr const char *kPlantoesListaPorCadastro =
    "select %1 from zubernacolo use index(data) "
    "left join medicos on medicos.numero=zubernacolo.id_nome "
    "where (medicos.nome like :nome)%2 order by medicos.nome";

// The gross save: the same entry stored twice is one row. The guard reads the
// rows of the professional (index id_nome) under the insert's own locks.
// %1: the columns; %2: the same names joined by ",:" (one value each).
inline constexpr const char *kPlantaoInsereSemRepetir =
    "insert into zubernacolo (%1) select :%2 from dual where not exists ( "
    "select nome from zubernacolo where id_nome <=> :id_nome and data <=> :data and procedimento <=> :procedimento "
    "and valor <=> :valor and qzub <=> :qzub and v_prof <=> :v_prof "
    "and loc_zub <=> :loc_zub and id_prest_zub <=> :id_prest_zub "
    "and id_prestador_pagador <=> :id_prestador_pagador "
    "and dt_solic_nota <=> :dt_solic_nota and zub_dif <=> :zub_dif limit 1 )";

// ---- every entry form

// A production row with the listed columns. %1: the columns; %2: the same
// names joined by ",:" (one value each).
inline constexpr const char *kInsereLancamento = "insert into zubernacolo (%1) values (:%2)";
// The row the grid shows, by its key.
inline constexpr const char *kApagaLancamento = "delete from zubernacolo where numero = :numero";

} // namespace zub::production_sql
