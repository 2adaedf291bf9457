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

// Production rows of a year without a deposit date, with their payer, once per
// place and work date. A row whose deposit date was cleared to the zero date
// has one and is not listed.
inline constexpr const char *kFaltaDep =
    "select loc_zub,data,r_social as pagador,zubernacolo.nome as profisional,dt_solic_nota,"
    "procedimento from zubernacolo \n"
    "join prestador on prestador.id_prest=zubernacolo.id_prestador_pagador \n"
    "where data_deposito is null and data >= :ano_dep_inicio and data < :ano_dep_fim\n"
    "group by loc_zub,data order by loc_zub";

// Net deposit per procedure of one month, payer, professional, place and request date.
inline constexpr const char *kDtDep =
    "select zubernacolo.numero ,zubernacolo.nome,qzub,loc_zub,r_social_zub,cnpj_zub,\n"
    "\n"
    "format (    \n"
    "    if  (zubernacolo.socio_zub='s', \n"
    "    ((sum(v_prof/((100-zubernacolo.tx_zelpa)/100) *((100-tx_total_ate_medico)/100))) ), \n"
    "    (( (sum(v_prof)-(sum(v_prof)*6.15/100))))      ),2)  \n"
    "    as Valor_liquido, \n"
    "data_deposito as deposito,obs_zub, procedimento \n"
    "\n"
    "from zubernacolo\n"
    "   join medicos on medicos.numero = zubernacolo.id_nome \n"
    "\n"
    "where data >= :mes_inicio and data < :mes_fim\n"
    " and (id_prestador_pagador=:id_prest) \n"
    " and (zubernacolo.id_nome=:id_nome) \n"
    "and (loc_zub=:loc_dep1 )             #or loc_zub=:loc_dep2 or loc_zub=:loc_dep3 or loc_zub=:loc_dep4 "
    "or loc_zub=:loc_dep5 or loc_zub=:loc_dep6 or loc_zub=:loc_dep7) \n"
    "and (dt_solic_nota=:dt_solic)\n"
    "#and (zub_dif=:dif)\n"
    "\n"
    "group by procedimento \n"
    "order by procedimento";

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
