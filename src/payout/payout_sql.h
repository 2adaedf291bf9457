#pragma once
// The fixed statements of the payout screens. (The deposit run builds its own
// from dated pieces: deposit_sql.h, deposit_lists.h, fee_lines.h.) Values are
// named placeholders, bound when they run; a month or a year is a date range
// on the work date.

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

// Writes one deposit date (or none: NULL) on listed production rows; the
// numbers follow as one bound value each.
inline constexpr const char *kDepositDateWrite = "update zubernacolo set data_deposito=:data_deposito where numero in ";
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

} // namespace zub::payout_sql
