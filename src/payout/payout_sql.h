#pragma once
// The statements of the payout screens. Values are named placeholders, bound
// when they run; a month or a year is a date range on the work date. The
// deposit run's statements depend on the work date's eras, the payer and the
// request-date filter: they are joined from the pieces at the end of this
// file (by deposit_run.cpp, fee_lines.cpp, deposit_lists.cpp and, for the
// deposit report, deposit_report_source.cpp).

namespace zub::payout_sql {

// The fee that payout charges: valor_doc of bank '1'.
inline constexpr const char *kDoc = "select * from cod_banco where num_banco = '1'";

// The invoice-request dates of a work month and payer, grouped by date and place.
inline constexpr const char *kDtSol =
    "select dt_solic_nota,id_prestador_pagador,r_social,concat(dt_solic_nota,'  -  ',loc_zub,'  -  ',"
    "r_social) as dt_sol_r\n"
    "from zubernacolo use index(pagador_data_loc) \n"
    "join prestador on prestador.id_prest=zubernacolo.id_prestador_pagador \n"
    "where dt_solic_nota is not null \n"
    "and data >= :trab_inicio and data < :trab_fim\n"
    "and id_prestador_pagador=:pag  \n"
    "group by dt_solic_nota,loc_zub\n"
    "order by loc_zub,dt_solic_nota";

// The distinct places of a work month and payer.
inline constexpr const char *kGeraLocais = "select distinct(loc_zub) \n"
                                           "from zubernacolo use index(pagador_data_loc) \n"
                                           "join prestador on prestador.id_prest=zubernacolo.id_prestador_pagador \n"
                                           "\n"
                                           "where data >= :trab_inicio and data < :trab_fim\n"
                                           "and id_prestador_pagador=:pag  \n"
                                           "order by loc_zub";

// The local_zub row of one place name.
inline constexpr const char *kLocMail = "select * from local_zub \n"
                                        "\n"
                                        "where\n"
                                        "loc_local=:loc\n"
                                        "\n"
                                        "order by loc_local";

// Production rows of a year without a deposit date, with their payer; rows of
// one place, payer, professional, procedure and work date show once. A row
// whose deposit date holds the zero date has one and is not listed.
inline constexpr const char *kFaltaDep =
    "select loc_zub,data,r_social as pagador,zubernacolo.nome as profisional,procedimento,dt_solic_nota "
    "from zubernacolo \n"
    "join prestador on prestador.id_prest=zubernacolo.id_prestador_pagador \n"
    "where data_deposito is null and data >= :ano_dep_inicio and data < :ano_dep_fim\n"
    "group by loc_zub,prestador.r_social,zubernacolo.nome,procedimento,data order by data";

// The production rows behind one line of the deposit list: one professional's
// rows of a month, payer and place, each with its net value (a partner's after
// the firm's fee and the company's share, anyone else's less 6.15 %). The
// request-date condition follows when the line has a request date.
inline constexpr const char *kDtDepHead =
    "select zubernacolo.numero ,zubernacolo.nome,qzub,loc_zub,r_social_zub,cnpj_zub,\n"
    "format (    \n"
    "    if  (zubernacolo.socio_zub='s', \n"
    "    ((sum(v_prof/((100-zubernacolo.tx_zelpa)/100) *((100-tx_total_ate_medico)/100))) ), \n"
    "    (( (sum(v_prof)-(sum(v_prof)*6.15/100))))      ),2)  \n"
    "    as Valor_liquido, \n"
    "data_deposito as deposito,obs_zub, procedimento \n"
    "from zubernacolo\n"
    "   join medicos on medicos.numero = zubernacolo.id_nome \n"
    "where data >= :mes_ini and data < :mes_fim\n"
    " and (id_prestador_pagador=:id_prest) \n"
    " and (zubernacolo.id_nome=:id_nome) \n"
    " and (loc_zub=:loc_dep1) \n";
inline constexpr const char *kDtDepRequest = " and (dt_solic_nota=:dt_solic) \n";
inline constexpr const char *kDtDepTail = " group by zubernacolo.numero order by procedimento";

// Writes one deposit date (or none: NULL) on production rows: the listed ones
// (kDepositDateListed and their numbers, one bound value each), or those of
// the deposit run (its conditions).
inline constexpr const char *kDepositDateWrite = "update zubernacolo set data_deposito=:data_deposito where ";
inline constexpr const char *kDepositDateListed = "numero in ";
// How many of those rows hold that date (NULL matching NULL), to learn whether
// a write whose commit's answer was lost is stored.
inline constexpr const char *kDepositDateCount =
    "select count(*) from zubernacolo where data_deposito <=> :data_deposito and numero in ";

// The procedures of every professional of a deposit list at one place, for
// the invoice requests (one statement for the whole run). The request-date
// condition follows when the run had one.
inline constexpr const char *kRunProceduresHead =
    "select zubernacolo.id_nome, procedimento from zubernacolo \n"
    "   join medicos on medicos.numero = zubernacolo.id_nome \n"
    "where data >= :mes_ini and data < :mes_fim\n"
    " and (id_prestador_pagador=:id_prest) \n"
    " and (loc_zub=:loc_dep1) \n";
inline constexpr const char *kRunProceduresTail = " group by zubernacolo.id_nome, procedimento order by procedimento";

// The payer's address, for the invoice requests and the invoices the system
// launches.
inline constexpr const char *kPayerAddress =
    "select end_prest,mun_prest,cnpj_prest,tipo_iss from prestador where id_prest=:id_prest";

// A system invoice already launched for the same company, payer, work month,
// place, professional, request date and differentiator (the oldest one).
inline constexpr const char *kSystemInvoiceFind =
    "select id_cont from contnotas use index (dt_trabalhos,prof_id_cont) \n"
    "where prestador_id_cont = :id_prest and tomador_id_cont = :id_tomad \n"
    " and dt_trabalhos >= :mes_ini and dt_trabalhos < :mes_fim and loc_trabalhos = :loc_trabalhos \n"
    " and prof_id_cont <=> :id_nome and dt_solicitacao = :dt_solic and zub_dif_cont <=> :zub_dif \n"
    "order by id_cont limit 1";

// A group company's invoice launched by the system, without number, issue
// date, deposit date or payment form until the invoice register completes it.
inline constexpr const char *kSystemInvoiceInsert =
    "insert into contnotas (tomador_id_cont,prestador_id_cont,prestador_nom_cont,emissao_cont,vlr_bruto_cont,"
    "vlr_ir_ret_cont,vlr_pis_ret_cont,vlr_confis_ret_cont,vlr_csl_ret_cont,vlr_liq_cont,banco_dep_cont,num_nota,"
    "cod_nota,descricao_nota,dt_trabalhos,data_dep,forma_pag,os_nota,compet_cont,gera_cred_pis_cof,loc_trabalhos,"
    "prest_end_cont,prest_mun_cont,prest_cnpj_cont,prest_tipo_iss_cont,tomad_end_cont,tomad_mun_cont,"
    "tomad_cnpj_cont,tomad_tipo_iss_cont,vinc_not,log_user,dt_solicitacao,prof_id_cont,zub_dif_cont,"
    "nota_do_sistema) values (:id_tomad,:id_prest,:nome_prest,NULL,:bru_nota,:ir_nota,:pis_nota,:cofins_nota,"
    ":cssll_nota,:liquido_nota,'','','',:descricao_nota,:dt_trab,NULL,0,'',:compet_cont,:gera_cred_pis_cof,"
    ":loc_trabalhos,:prest_end,:prest_muni,:prest_cnpj,:prest_tipo_iss,:tomad_end,:tomad_muni,:tomad_cnpj,"
    ":tomad_tipo_iss,0,:login,:dt_solic,:id_nome,:zub_dif,'s')";

// Links the production rows of a system invoice: every row of the company,
// payer, month, place, professional and request date...
inline constexpr const char *kSystemInvoiceLinkAll =
    "update zubernacolo set zub_id_nota = :id_cont \n"
    "where id_prest_zub = :id_prest and id_prestador_pagador = :pagador \n"
    " and data >= :mes_ini and data < :mes_fim and loc_zub = :loc1 and id_nome <=> :id_nome \n"
    " and dt_solic_nota = :dt_solic";
// ...or, for a payer that requires each launch on its own, the first row of
// that differentiator.
inline constexpr const char *kSystemInvoiceLinkOne =
    "update zubernacolo set zub_id_nota = :id_cont \n"
    "where id_prest_zub = :id_prest and id_prestador_pagador = :pagador \n"
    " and data >= :mes_ini and data < :mes_fim and loc_zub = :loc1 and id_nome <=> :id_nome \n"
    " and zub_dif <=> :zub_dif and dt_solic_nota = :dt_solic \n"
    "order by numero limit 1";

// Number and status of one invoice (the deposit report's invoice column).
inline constexpr const char *kNNot = "select num_nota,status_nota  \n"
                                     "from contnotas \n"
                                     "where \n"
                                     "id_cont=:ref_nota\n"
                                     "limit 1";

// The deposit report's two switches of a payer ('0': the section prints).
inline constexpr const char *kReportSwitches =
    "select inibe_pagi_liq_med, inibe_pagi_bancos from prestador where id_prest=:id_prest";

// A company's own mail account, read at the moment a mail goes out through it.
inline constexpr const char *kMailAccount =
    "select r_social, mail_remet, mail_remet_serv, mail_remet_pass from prestador where id_prest=:id_prest";

// The mail log of a month, newest first: each logged e-mail once for every
// company whose mailbox sent it (that company's account re-sends it), and not
// at all when no company has its sender's mailbox. The company's password is
// not listed: a re-send reads it (kMailAccount) when it sends.
inline constexpr const char *kLeMail =
    "select m.Id_mail, m.sender, m.remetente, m.destino, m.to_cc, m.to_bcc, m.assunto, m.mensagem, m.data_envio, "
    "m.usuario, m.loc_zub, m.data_trab, m.empresa, p.id_prest\n"
    "from cont_mail_notas m\n"
    "join prestador p on p.mail_remet=m.sender\n"
    "where m.data_envio >= :envio_inicio and m.data_envio < :envio_fim\n"
    "order by m.data_envio desc, m.Id_mail desc";

// One row of the mail log: an e-mail the server accepted.
inline constexpr const char *kInsertMailLog =
    "insert into cont_mail_notas (sender,destino,to_cc,to_bcc,assunto,mensagem,data_envio,loc_zub,data_trab,"
    "empresa,remetente,usuario) values (:sender,:destino,:to_cc,:to_bcc,:assunto,:mensagem,:data_envio,:loc_zub,"
    ":data_trab,:empresa,:remetente,:usuario)";

// ---- The deposit run
// Every statement of the run is built from the pieces below and binds the
// run's values (DepositParams::values()):
//   :mes_ini, :mes_fim   the work month as a date range (with the payer, one
//                        range of the index pagador_data_loc)
//   :pagador             the payer's id as text
//   :loc1 ... :loc7      places 1 to 7
//   :dt_solic            the request date, when that filter is on
//   :exige_lanc_ind      the payer's individual-launch flag
// A template's %1, %2, ... are filled with the pieces its comment names.

// The run's conditions. The month comes first after "where"; the others
// follow it, each with its own "and".
inline constexpr const char *kRunMonth = "(zubernacolo.data >= :mes_ini and zubernacolo.data < :mes_fim)";
inline constexpr const char *kRunMonthOfData = "(data >= :mes_ini and data < :mes_fim)";
inline constexpr const char *kRunWithholdingMonth = " and (compet_ret >= :mes_ini and compet_ret < :mes_fim) ";
inline constexpr const char *kRunPayer = " and (id_prestador_pagador = :pagador) ";
inline constexpr const char *kRunPlaces =
    " and  (loc_zub= :loc1 or loc_zub= :loc2 or loc_zub= :loc3 or loc_zub= :loc4 or loc_zub= :loc5 or "
    "loc_zub= :loc6 or loc_zub= :loc7)";
// Only when the run has a request date.
inline constexpr const char *kRunRequest = " and dt_solic_nota= :dt_solic ";

// The month's companies with production of the payer in the places (and on
// the request date, when asked), one row per company id; the conditions
// follow the head.
inline constexpr const char *kRunCompaniesHead =
    "select id_prest,r_social,cnpj_prest,empresa_do_grupo,data,r_social_zub,n_banco as n_banco_emp,ag as "
    "ag_emp,cc as cc_emp, opta_simples, sum(v_prof)as s_dep_mais_impostos,(sum(v_prof)-(sum(v_prof)*"
    "imposto_total/100))as soma_para_deposito "
    "from zubernacolo  USE INDEX (pagador_data_loc) left join prestador on "
    "prestador.id_prest=zubernacolo.id_prest_zub where ";
inline constexpr const char *kRunCompaniesTail = " group by prestador.id_prest order by r_social_zub,data";
// Professionals of the month whose rows name no registered company.
inline constexpr const char *kRunWithoutCompanyHead =
    "select distinct zubernacolo.nome "
    "from zubernacolo  USE INDEX (pagador_data_loc) left join prestador on "
    "prestador.id_prest=zubernacolo.id_prest_zub where ";
inline constexpr const char *kRunWithoutCompanyTail = " and prestador.id_prest is null order by zubernacolo.nome";

// The month's withholding percentages of every company, whichever payer wrote
// them, go before the run writes its own (many rows to a statement).
inline constexpr const char *kWithholdingsDelete =
    "delete from prestador_ret where (compet_ret >= :mes_ini and compet_ret < :mes_fim) or compet_ret = '0000-00-00'";
inline constexpr const char *kWithholdingsTable = "prestador_ret";
inline constexpr const char *kWithholdingsColumns = "id_prest,compet_ret,p_prest_ret";

// The run's deposit date goes on every row of the month (kDepositDateWrite,
// the month, the payer and the places), or only on those without one.
inline constexpr const char *kDepositDateUndated = " and (data_deposito IS NULL OR data_deposito = '0000-00-00')";

// ---- The deposit run's bank-transfer fee lines (fee_lines.cpp)
// A selection of the rows charged a fee line is one head (each ends where the
// month condition begins), the month, the places, the payer, the request date
// when the selection takes it, kFeePartnersOnly when it takes partners only,
// and one of the tails.

// Own bank differs from the company's bank (company by id).
inline constexpr const char *kFeeHead1 =
    "select distinct(zubernacolo.nome),id_nome,medicos.numero,loc_zub,dt_solic_nota,desc_almoco,socio, cnpj_assoc,"
    "zub_dif, r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,simples,tx_total_ate_medico,"
    "pag_exige_lanc_ind,pag_exige_nota_ind from zubernacolo USE INDEX (pagador_data_loc) left join medicos on "
    "medicos.numero=zubernacolo.id_nome left join prestador on medicos.id_emp_med_assoc=prestador.id_prest where "
    "( medicos.banco<>prestador.n_banco ) and  ";
inline constexpr const char *kFeeHead2 =
    "select zubernacolo.nome,id_nome,loc_zub,medicos.numero,dt_solic_nota,desc_almoco,socio, cnpj_assoc, "
    "zub_dif,r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,simples,tx_total_ate_medico,"
    "pag_exige_lanc_ind,pag_exige_nota_ind from zubernacolo USE INDEX (pagador_data_loc) left join medicos on "
    "medicos.numero=zubernacolo.id_nome left join prestador on medicos.id_emp_med_assoc=prestador.id_prest where "
    "medicos.banco<>prestador.n_banco and  ";
// As kFeeHead1, the company found by CNPJ.
inline constexpr const char *kFeeHead3 =
    "select distinct(zubernacolo.nome),id_nome,medicos.numero,loc_zub,desc_almoco,socio,cnpj_assoc,zub_dif, "
    "prestador.r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,simples,dt_solic_nota, "
    "tx_total_ate_medico,pag_exige_lanc_ind,pag_exige_nota_ind from zubernacolo USE INDEX (pagador_data_loc) left join "
    "medicos on medicos.numero=zubernacolo.id_nome left join prestador on "
    "medicos.cnpj_assoc=prestador.cnpj_prest where ( medicos.banco<>prestador.n_banco ) and  ";
// The company's bank differs from the payer's bank.
inline constexpr const char *kFeeHead4 =
    "select distinct(zubernacolo.nome),id_nome,medicos.numero,loc_zub,desc_almoco,socio,cnpj_assoc, "
    "prest.r_social,zubernacolo.id_prest_zub,prest.id_prest,prest.empresa_do_grupo,prest.simples,dt_solic_nota, "
    "tx_total_ate_medico,pag_exige_lanc_ind,pag_exige_nota_ind,socio_zub "
    "from zubernacolo USE INDEX (pagador_data_loc) left "
    "join medicos on medicos.numero=zubernacolo.id_nome left join prestador prest on "
    "medicos.id_emp_med_assoc=prest.id_prest left join prestador pag on zubernacolo.id_prestador_pagador=pag.id_prest "
    "where ( prest.n_banco<>pag.n_banco)  and  ";
inline constexpr const char *kFeeHead5 =
    "select distinct(zubernacolo.nome),id_nome,loc_zub,medicos.numero,dt_solic_nota,desc_almoco,socio, cnpj_assoc,"
    "zub_dif, r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,simples,tx_total_ate_medico,"
    "pag_exige_lanc_ind,pag_exige_nota_ind from zubernacolo USE INDEX (pagador_data_loc) left join medicos on "
    "medicos.numero=zubernacolo.id_nome left join prestador on medicos.id_emp_med_assoc=prestador.id_prest where "
    "( medicos.banco<>prestador.n_banco ) and  ";
inline constexpr const char *kFeeHead6 =
    "select zubernacolo.nome,id_nome,medicos.numero,loc_zub,dt_solic_nota,desc_almoco,socio, cnpj_assoc, "
    "zub_dif,r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,simples,tx_total_ate_medico,"
    "pag_exige_lanc_ind,pag_exige_nota_ind from zubernacolo USE INDEX (pagador_data_loc) left join medicos on "
    "medicos.numero=zubernacolo.id_nome left join prestador on medicos.id_emp_med_assoc=prestador.id_prest where "
    "medicos.banco<>prestador.n_banco and  ";
inline constexpr const char *kFeeHead7 =
    "select distinct(zubernacolo.nome),id_nome,medicos.numero,loc_zub,desc_almoco,socio,  cnpj_assoc, "
    "r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,dt_solic_nota,simples from zubernacolo USE INDEX "
    "(pagador_data_loc) left join medicos on medicos.numero=zubernacolo.id_nome left join prestador on "
    "medicos.id_emp_med_assoc=prestador.id_prest where ( medicos.banco<>prestador.n_banco ) and  ";
// No row: payers that require individual launch get no line in that regime.
inline constexpr const char *kFeeHead8 =
    "select distinct(zubernacolo.nome),id_nome,medicos.numero,dt_solic_nota,loc_zub,desc_almoco,socio,cnpj_assoc, "
    "r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,simples "
    "from zubernacolo USE INDEX (pagador_data_loc) left join "
    "medicos on medicos.numero=zubernacolo.id_nome left join prestador on medicos.id_emp_med_assoc=prestador.id_prest "
    "where ( 1=0 ) and  ";
// Own bank is not bank '1' (company by CNPJ).
inline constexpr const char *kFeeHead9 =
    "select distinct(zubernacolo.nome),id_nome,medicos.numero,loc_zub,desc_almoco,socio,cnpj_assoc, r_social,"
    "id_prest_zub,prestador.id_prest,empresa_do_grupo,simples,dt_solic_nota "
    "from zubernacolo USE INDEX (pagador_data_loc) left "
    "join medicos on medicos.numero=zubernacolo.id_nome left join prestador on "
    "medicos.cnpj_assoc=prestador.cnpj_prest where ( banco<>'1' and banco<>'1') and  ";

inline constexpr const char *kFeePartnersOnly = " and zubernacolo.socio_zub='s'";
inline constexpr const char *kFeeByName = " group by zubernacolo.nome  order by zubernacolo.nome";
inline constexpr const char *kFeeByNameDifPlace =
    " group by zubernacolo.nome,zubernacolo.zub_dif,loc_zub  order by zubernacolo.nome";
inline constexpr const char *kFeeByName2 = " group by zubernacolo.nome order by zubernacolo.nome";
inline constexpr const char *kFeeOrderOnly = " order by zubernacolo.nome";

// The fee lines of a regime go before it writes its own: those of the month,
// places and payer of the kinds %1 (then the month, the places and the payer,
// and kFeeUnsettled where lines already deposited stay).
inline constexpr const char *kFeeLinesDelete = "delete from zubernacolo   where  (%1) and ";
inline constexpr const char *kFeeKindsDocDoc2Docd = "procedimento='doc' or procedimento='doc2' or procedimento='docd'";
inline constexpr const char *kFeeKindsDocDoc2 = "procedimento='doc' or procedimento='doc2'";
inline constexpr const char *kFeeUnsettled = " and data_deposito is null ";

// The professionals with a 'doc' line in the month (then the month, the
// places and the payer).
inline constexpr const char *kFeeDocProfessionals =
    "select distinct id_nome from zubernacolo USE INDEX (pagador_data_loc)  where procedimento='doc' and ";

// The columns of a fee line: the lead, zub_dif where the line carries it, the
// middle, the payer's flags where it carries them, and the tail. A plain line
// is one row of a multi-row insert into kFeeLineTable.
inline constexpr const char *kFeeLineTable = "zubernacolo";
inline constexpr const char *kFeeLineLead = "id_nome,nome,data,procedimento,tx_zelpa,tx_total_ate_medico,v_prof";
inline constexpr const char *kFeeLineZubDif = "zub_dif";
inline constexpr const char *kFeeLineMiddle = "loc_zub,obs_zub,dt_solic_nota,socio_zub,cnpj_zub,opta_simples";
inline constexpr const char *kFeeLinePayerFlags = "pag_exige_lanc_ind,pag_exige_nota_ind";
inline constexpr const char *kFeeLineTail =
    "r_social_zub,id_prest_zub,id_prestador_pagador,nom_prestador_pagador_zub,zub_user,zub_dt_lanc";
// A guarded line is written only when no line of the same kind, professional,
// name, month, place 1, request date, company and payer exists. %1: the
// columns; %2: one kFeeLineValue a column, joined by commas; %3: kRunMonthOfData.
inline constexpr const char *kFeeLineGuardedInsert =
    "insert into zubernacolo (%1) select * from (select %2 ) as dt where not exists ( select nome from zubernacolo "
    "where  id_nome<=>:id_nome and nome<=>:nome and %3 and procedimento<=>:procedimento and loc_zub<=>:loc1 and "
    "dt_solic_nota<=>:dt_solic_nota and id_prest_zub<=>:id_prest_zub and id_prestador_pagador<=>:pagador  limit 1 )";
// %1: a column of the line.
inline constexpr const char *kFeeLineValue = ":%1 as %1";

// ---- The deposit run's four result lists (deposit_lists.cpp)
// Each list has its eras (deposit_eras.h). An era's select list is a column
// list: columns ("medicos.nome" is named "nome") and "expression as name",
// separated by commas. Every era of a list selects the union of its eras'
// columns, NULL where the era has none (kListNull), each named as the list
// names it (kListColumn), after kListSelect.
inline constexpr const char *kListSelect = "select %1 ";
inline constexpr const char *kListColumn = "%1 as %2";
inline constexpr const char *kListNull = "NULL as %1";

// A production value after the firm's fee and the company's share, with the
// row's own rates; the same summed over the rows.
inline constexpr const char *kNet = "v_prof/((100-tx_zelpa)/100)*((100-tx_total_ate_medico)/100)";
inline constexpr const char *kNetOfSum = "sum(v_prof)/((100-tx_zelpa)/100)*((100-tx_total_ate_medico)/100)";
// The invoice factor: 'doc' lines count nothing, 'doc2' lines their net value,
// the rest in full.
inline constexpr const char *kInvoiceFactor = "(case when procedimento='doc' then 0 when procedimento='doc2' then "
                                              "((100-tx_zelpa)/100)*((100-tx_total_ate_medico)/100) else 1 end)";
// The production less the company's withholding percentage.
inline constexpr const char *kLessWithholding = "(sum(v_prof)-(sum(v_prof)*p_prest_ret/100))";
// The four withholding rates of the company lists.
inline constexpr const char *kTaxes = "format(sum(v_prof)*0.65/100,2) as pis,format(sum(v_prof)*3/100,2) as cofins,"
                                      "format(sum(v_prof)*1/100,2) as cssll,format(sum(v_prof)*1.5/100,2) as ir";
// Invoice value and its net of the oldest eras: grossed back from the firm's
// fee when there is one.
inline constexpr const char *kOldInvoice =
    "format(if(tx_zelpa='0' or tx_zelpa is null,sum(v_prof),sum(v_prof)/((100-tx_zelpa)/100)*0.87),2)";
inline constexpr const char *kOldInvoiceNet = "format(if(tx_zelpa='0' or tx_zelpa is null,sum(v_prof)*0.9385,"
                                              "sum(v_prof)/((100-tx_zelpa)/100)*0.87*0.9385),2)";
// Keeps production rows with a positive value; fee lines always count.
inline constexpr const char *kPositive = " and (case when procedimento not like 'doc%' then v_prof>0 else 1=1 end) ";
// Texts of two decimals: %1 formatted; %1 summed and formatted; the sum of
// v_prof times %1, formatted.
inline constexpr const char *kFormat = "format(%1,2)";
inline constexpr const char *kFormatSum = "format(sum(%1),2)";
inline constexpr const char *kFormatByFactor = "format(sum(v_prof*%1),2)";
// The production summed, formatted.
inline constexpr const char *kInvoiceOfSum = "format(sum(v_prof),2)";

// -- Per professional (cds_gera_ret): the select list, kProfessionalFrom, the
// month, the request date (P1 and P2), the withholding month, the payer, the
// places, the era's grouping and kProfessionalOrder.
inline constexpr const char *kProfessionalFrom =
    "from zubernacolo  USE INDEX (pagador_data_loc) left join prestador on "
    "prestador.id_prest=zubernacolo.id_prest_zub left "
    "join prestador_ret on prestador.id_prest=prestador_ret.id_prest left join medicos on "
    "medicos.numero=zubernacolo.id_nome left join cod_banco on medicos.banco=cod_banco.num_banco where ";
// The professional's bank and the company's.
inline constexpr const char *kProfessionalBank =
    "data_deposito,v_imp_prof,cpf,nom_banco,banco,agencia,conta,desc_almoco,n_banco as n_banco_emp,ag as ag_emp,"
    "cc as cc_emp";
// P1 and P2. %1: kNet; %2: kLessWithholding; %3: nothing in P1, kFoldP2 in P2;
// %4: the invoice (kFormatByFactor of kInvoiceFactor in P1, kInvoiceOfSum in
// P2); %5: kInvoiceFactor; %6: kProfessionalBank.
inline constexpr const char *kProfessionalColumnsP1P2 =
    "medicos.nome,medicos.email,zubernacolo.socio_zub,empresa_do_grupo,procedimento,r_social_zub,r_social,"
    "medicos.registrado,cnpj_prest,loc_zub,p_prest_ret,vzub as valor_bruto,informa_liq,tx_zelpa,tx_total_ate_medico,"
    "administrador,email_copia,opta_simples,id_nome,id_prestador_pagador,zub_dif,dt_solic_nota,"
    "format(if(zubernacolo.socio_zub='s',sum(%1)%3,%2%3),2) as deposito,format(sum(%1),2) as liq_estimado,"
    "%4 as nota,format(sum(v_prof*%5)*0.9385,2) as nota_liquida,%6";
// The fold of P2: payers that require individual launch took the transfer fee
// off deposits made up to 19/12/2019 to another bank.
inline constexpr const char *kFoldP2 = "+(case when :exige_lanc_ind='s' and medicos.banco<>prestador.n_banco "
                                       "and data_deposito<='2019-12-19' then -13.00 else 0 end)";
// P3. %1: kNet; %2: kLessWithholding; %3: kProfessionalBank.
inline constexpr const char *kProfessionalColumnsP3 =
    "medicos.nome,empresa_do_grupo,procedimento,r_social_zub,r_social,medicos.registrado,cnpj_prest,loc_zub,"
    "p_prest_ret,vzub as valor_bruto,administrador,email,email_copia,informa_liq,id_nome,zubernacolo.socio_zub,"
    "id_prestador_pagador,zub_dif,dt_solic_nota,format(%2,2) as deposito,format(sum(%1),2) as liq_estimado,"
    "format(sum(v_prof),2) as nota,%3";
// P4. %1: kNet; %2: kLessWithholding; %3: kProfessionalBank.
inline constexpr const char *kProfessionalColumnsP4 =
    "medicos.nome,empresa_do_grupo,medicos.registrado,procedimento,zubernacolo.socio_zub,r_social_zub,r_social,"
    "cnpj_prest,loc_zub,p_prest_ret,vzub as valor_bruto,administrador,email_copia,medicos.email,informa_liq,"
    "id_prestador_pagador,zub_dif,dt_solic_nota,format(%2,2) as deposito,id_nome,format(sum(%1),2) as liq_estimado,"
    "format(sum(v_prof)-desc_almoco,2) as nota,%3";
// The groupings: P1 and P2 by name (by name, place and differentiator for a
// payer that requires individual launch), P3 by registration, name and
// company, P4 by row for such a payer and by name for any other.
inline constexpr const char *kProfessionalByName = " group by zubernacolo.nome ";
inline constexpr const char *kProfessionalByNamePlaceDif = " group by zubernacolo.nome,zubernacolo.loc_zub,zub_dif ";
inline constexpr const char *kProfessionalByRegistration = "group by registrado,medicos.nome,r_social ";
inline constexpr const char *kProfessionalByLaunch =
    "group by (case when :exige_lanc_ind ='s' then zubernacolo.numero else medicos.nome end ) ";
inline constexpr const char *kProfessionalOrder = "order by r_social_zub,zubernacolo.nome,data";

// -- Per billing place (cds_soma_dep_plant), the same in every era: the head,
// kProfessionalFrom, the month, the withholding month, the payer, the places
// and the tail.
inline constexpr const char *kPlaceListHead =
    "select medicos.nome,r_social_zub,loc_zub,p_prest_ret,sum(vzub) as total_bruto,sum(v_menos_reten) as "
    "v_menos_ret,format(( (sum(v_prof)-(sum(v_prof)*p_prest_ret/100))-desc_almoco),2)as deposito,v_imp_prof,cpf,"
    "nom_banco,banco,agencia,conta,desc_almoco ";
inline constexpr const char *kPlaceListTail = " group by loc_zub";

// -- Invoices of the group's companies (cds_gera_ret2).
// A company invoice names one professional and one differentiator: those of
// its production row with the lowest numero, the same whatever order the
// server reads the rows in. kFirstRowTagged tags the value of the column
// zubernacolo.%1 with its row's numero; kFirstRowValue (of the tagged min) is
// that value, NULL when the row's value is NULL; kFirstRowNumber casts it.
inline constexpr const char *kFirstRowTagged =
    "min(concat(lpad(zubernacolo.numero,11,'0'),if(zubernacolo.%1 is null,'n',concat('v',zubernacolo.%1))))";
inline constexpr const char *kFirstRowValue = "if(substring(%1,12,1)='v',substring(%1,13),null)";
inline constexpr const char *kFirstRowNumber = "cast(%1 as signed)";
// G1 to G4. %1: the first row's nome; %2: its id_nome; %3: its zub_dif; %4: the
// professional's bank (kGroupProfessionalBank in G1 to G3, nothing in G4); %5:
// the era's invoice columns; %6: kTaxes; %7: the deposit of the era.
inline constexpr const char *kGroupColumnsG1G4 =
    "%1 as nome,min(zubernacolo.numero) as zub_num,%2 as id_nome,prest.n_banco,prest.ag,prest.id_prest,"
    "prest.end_prest,prest.mun_prest,prest.cc,prest.cnpj_prest,data,r_social_zub,loc_zub,prest.imposto_total,%4,"
    "id_prestador_pagador,prest.tipo_iss,prest.abate_pis_cof,tx_zelpa,tx_total_ate_medico,prest.empresa_do_grupo,"
    "prest.administrador,prest.email_copia,prest.cel_adm_1,prest.cel_adm_2,opta_simples,pag.exige_nota_ind,"
    "prest.emite_nota_individual,zub_id_nota,pag.exige_lanc_ind,dt_solic_nota,%3 as zub_dif,pag_exige_lanc_ind,"
    "email,%5,%6,%7 as soma_para_deposito";
inline constexpr const char *kGroupProfessionalBank = "med.banco,med.agencia,med.conta";
// The invoice columns: G1 with the ISS withheld, G2 (%1: kInvoiceFactor each),
// G3 and G4.
inline constexpr const char *kGroupInvoiceG1 =
    "iss_retido,format(sum(v_prof*%1),2) as nota,format(sum(v_prof*%1)*(0.9385-iss_retido/100),2) as liquido_nota";
inline constexpr const char *kGroupInvoiceG2 =
    "format(sum(v_prof*%1),2) as nota,format(sum(v_prof*%1)*0.9385,2) as liquido_nota";
inline constexpr const char *kGroupInvoiceG3G4 = "format(sum(v_prof),2) as nota,format(sum(v_prof)*0.9385,2) as "
                                                 "liquido_nota";
// The deposit of G3 (%1: kNetOfSum): payers that require individual launch
// took the transfer fee off deposits to another bank. G1 and G2 deposit
// kFormatSum of kNet, G4 kFormat of kNetOfSum.
inline constexpr const char *kGroupDepositG3 =
    "format(%1+(case when pag.exige_lanc_ind='s' and med.banco<>prest.n_banco then -13.00 else 0 end),2)";
// G5. %1: the first row's nome; %2: kOldInvoice; %3: kOldInvoiceNet.
inline constexpr const char *kGroupColumnsG5 =
    "%1 as nome,min(zubernacolo.numero) as zub_num,n_banco,ag,cc,prestador.cnpj_prest,data,r_social_zub,loc_zub,"
    "imposto_total,id_prestador_pagador,tx_zelpa,empresa_do_grupo,cel_adm_1,cel_adm_2,dt_solic_nota,%2 as nota,"
    "%3 as liquido_nota,format(sum(v_prof)-(sum(v_prof)*imposto_total/100),2) as soma_para_deposito";
// G6. %1: the first row's nome; %2: its id_nome; %3: kOldInvoice; %4:
// kOldInvoiceNet; %5: kNetOfSum.
inline constexpr const char *kGroupColumnsG6 =
    "%1 as nome,min(zubernacolo.numero) as zub_num,%2 as id_nome,data,prestador.cnpj_prest,prestador.n_banco,"
    "prestador.ag,prestador.cc,empresa_do_grupo,procedimento,r_social_zub,r_social,med.registrado,loc_zub,"
    "p_prest_ret,vzub as valor_bruto,format(sum(v_prof)-(sum(v_prof)*p_prest_ret/100)-desc_almoco,2) as deposito,"
    "data_deposito,v_imp_prof,cpf,nom_banco,med.banco,med.agencia,med.conta,desc_almoco,prestador.n_banco as "
    "n_banco_emp,prestador.ag as ag_emp,prestador.cc as cc_emp,dt_solic_nota,opta_simples,tx_zelpa,"
    "tx_total_ate_medico,%3 as nota,%4 as liquido_nota,format(%5,2) as soma_para_deposito";
// G1 to G4: kGroupFrom, the month, the request date (G1 to G3), the payer, the
// places, kPositive and the grouping. G1 to G3 group by invoice
// (kGroupByInvoice: %1 is what makes one invoice of a payer that requires
// individual launch), G4 by company.
inline constexpr const char *kGroupFrom =
    "from zubernacolo USE INDEX (pagador_data_loc) left join prestador prest on "
    "prest.id_prest=zubernacolo.id_prest_zub left "
    "join prestador pag on pag.id_prest=zubernacolo.id_prestador_pagador left join medicos med on "
    "med.numero=zubernacolo.id_nome where prest.empresa_do_grupo='s' and ";
inline constexpr const char *kGroupByInvoice =
    "group by (case when pag.exige_lanc_ind='s' then %1 when pag.exige_nota_ind='s' then zubernacolo.nome when "
    "prest.emite_nota_individual='s' then zubernacolo.nome else r_social_zub end ) order by r_social_zub,data";
inline constexpr const char *kGroupInvoiceOfNamePlaceDif = "concat(zubernacolo.nome,zubernacolo.loc_zub, "
                                                           "zubernacolo.zub_dif)";
inline constexpr const char *kGroupInvoiceOfRow = "zubernacolo.numero";
inline constexpr const char *kGroupByCompany =
    "group by prest.r_social order by zubernacolo.r_social_zub,zubernacolo.data";
// G5 and G6 read the month's percentage row only: joining every month's row
// would repeat each production row once per month of the company's history.
// The month's rows are read once, as a table of their own (grouped by their
// key, which keeps every row and keeps the server from folding them back into
// the join, where it would read each company's whole history once per
// production row). G5: kOldGroupFrom, kOldGroupOnly, the month, the payer,
// the places and kByCompanyOld; G6: kOldGroupFrom, the month, the withholding
// month, the payer, the places and kOldGroupByProcedure.
inline constexpr const char *kOldGroupFrom =
    "from zubernacolo  USE INDEX (pagador_data_loc) left join prestador on "
    "prestador.id_prest=zubernacolo.id_prest_zub left join (select * from prestador_ret "
    "where (compet_ret >= :mes_ini and compet_ret < :mes_fim) group by id_prest_ret) prestador_ret on "
    "prestador.id_prest=prestador_ret.id_prest left join medicos med on med.numero=zubernacolo.id_nome left join "
    "cod_banco on med.banco=cod_banco.num_banco where ";
inline constexpr const char *kOldGroupOnly = "procedimento<>'doc' and empresa_do_grupo='s' and ";
inline constexpr const char *kOldGroupByProcedure = " group by procedimento,r_social order by r_social_zub,data";
inline constexpr const char *kByCompanyOld = " group by r_social order by r_social_zub,data";

// -- Invoices of outside companies (cds_gera_ret3).
// E1 to E3. %1: zub_dif (nothing in E3); %2: kTaxes; %3: the net of a company
// outside the Simples (kOutsideNetE1 in E1, kOutsideNet after).
inline constexpr const char *kOutsideColumns =
    "zubernacolo.nome,prest.n_banco,prest.ag,prest.cc,prest.cnpj_prest,data,r_social_zub,loc_zub,"
    "prest.imposto_total,id_prestador_pagador,tx_zelpa,tx_total_ate_medico,prest.empresa_do_grupo,"
    "prest.administrador,prest.email_copia,prest.cel_adm_1,prest.cel_adm_2,opta_simples,pag.exige_nota_ind,"
    "prest.emite_nota_individual,%1,format(sum(v_prof),2) as nota,%2,case when opta_simples='s' then "
    "format(sum(v_prof),2) when opta_simples='n' then %3 else '0.00' end as liquido_nota,"
    "format(sum(v_prof)-(sum(v_prof)*prest.imposto_total/100),2) as soma_para_deposito";
inline constexpr const char *kOutsideDif = "zub_dif";
inline constexpr const char *kOutsideNetE1 = "if(tx_zelpa='0' or tx_zelpa is null,format(sum(v_prof)*0.9385,2),"
                                             "format(sum(v_prof)*(0.9385-iss_retido/100),2))";
inline constexpr const char *kOutsideNet = "format(sum(v_prof)*0.9385,2)";
// E4. %1: kOldInvoice; %2: kOldInvoiceNet.
inline constexpr const char *kOutsideColumnsE4 =
    "n_banco,ag,cc,data,prestador.cnpj_prest,r_social_zub,loc_zub,imposto_total,id_prestador_pagador,tx_zelpa,"
    "id_prest_zub,empresa_do_grupo,%1 as nota,%2 as liquido_nota,"
    "format(sum(v_prof)-(sum(v_prof)*imposto_total/100),2) as soma_para_deposito";
// E1 to E3: kOutsideFrom, the month, the request date (E1 and E2), the payer,
// the places, kPositive and the grouping (by invoice in E1 and E2, by company
// in E3). E4: kOldOutsideFrom, the month, the payer, the places and
// kByCompanyOld.
inline constexpr const char *kOutsideFrom =
    "from zubernacolo use index (pagador_data_loc) left join prestador prest on "
    "prest.id_prest=zubernacolo.id_prest_zub left "
    "join prestador pag on pag.id_prest=zubernacolo.id_prestador_pagador where prest.empresa_do_grupo='n' and ";
inline constexpr const char *kOutsideByInvoice =
    "group by (case when pag.exige_nota_ind='s' then zubernacolo.nome when prest.emite_nota_individual='s' then "
    "zubernacolo.nome else r_social_zub end ) order by r_social_zub,data";
inline constexpr const char *kOutsideByCompany = "group by prest.r_social order by r_social_zub,data";
inline constexpr const char *kOldOutsideFrom = "from zubernacolo use index (pagador_data_loc) left join prestador on "
                                               "prestador.id_prest=zubernacolo.id_prest_zub where "
                                               "empresa_do_grupo='n' and ";

// ---- The deposit report's readings of a run (deposit_report_source.cpp)
// The banks of the month's professionals of the payer in the places: the
// head, the month, the payer, the places and the tail.
inline constexpr const char *kReportBanksHead =
    "select distinct banco, nom_banco from zubernacolo left join medicos on "
    "medicos.nome=zubernacolo.nome left join cod_banco on medicos.banco=cod_banco.num_banco where ";
inline constexpr const char *kReportBanksTail = " order by banco";
// Number and status of the listed invoices (their ids follow, one bound value
// each).
inline constexpr const char *kReportInvoices = "select id_cont, num_nota, status_nota from contnotas where id_cont in ";

} // namespace zub::payout_sql
