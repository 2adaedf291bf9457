/*
 * Holds one declaration text per table as a namespace-scope inline QString, so every translation
 * unit shares a single object. Each text is a space-separated list of entries. An entry is a
 * column name, then a colon and a letter, sometimes with a number (s70, s14), then optional flags
 * such as key, auto, money or noupd. Every entry, the last included, is followed by a space. Names
 * keep the case they are written in (ID_BANCO, Id, Id_forma_pag).
 */
#pragma once
// Field declarations of the tables that datasets read whole ("select * from ...").
// Each is a declaration text for ClientDataSet::declare.
#include <QString>

namespace zub::tablefields {

// The table that master_sql::kSpecialties reads distinct especialidade values from. Its five foto
// entries all carry the letter b.
inline const QString medicos = QStringLiteral(
    "numero:i:key:auto nome:s70 login:s10 senha:s6 nivel:i crm:i crm_uf:s2 crm_dt_exp:d "
    "cns_prof:s30 cpf:s14 rg:s20 rg_data:d nasc_data:d nome_mae:s100 nat_med:s50 uf_nat_med:s2 "
    "email:s50 especialidade:s50 especialidade2:s50 especialidade3:s50 endereco:s50 cidade:s50 "
    "estado:s2 cep:i tel1:s12 tel2:s12 banco:s30 agencia:s10 conta:s20 socio:s1 desco:f "
    "desc_almoco:f em_atividade_med:s1 prop_cir:s1 prop_amb:s1 reqexames:s1 registrado:s1 "
    "agenda_sms:s1 cnpj_assoc:s15 id_emp_med_assoc:i nome_emp_assoc:s70 com_etic:i devicetk:s70 "
    "os:s10 foto:b foto_endereco:b foto_diploma:b foto_cedula_frente:b foto_cedula_verso:b ");

// Declared by the data module's cds_cad_emp. That dataset's query orders by r_social, and its
// update mode is ByKey; id_prest is the key entry here.
inline const QString prestador = QStringLiteral(
    "id_prest:i:key:auto r_social:s60 cnpj_prest:s14 end_prest:s260 mun_prest:s60 est_prest:s2 "
    "mun_cod:s10 est_cod:s10 cep_prest:s10 tipopessoa:s1 tipo_iss:s4 valor_iss_prof:f "
    "valor_iss_perc:f quant_de_prof:i imposto_total:f empresa_do_grupo:s1 simples:s1 pagador:s1 "
    "taxa_do_pagador:f tx_ate_medico:f abate_pis_cof:s1 informa_liq:s1 emite_nota_individual:s1 "
    "exige_nota_ind:s1 exige_lanc_ind:s1 tipo_deposito:s2 n_banco:i ag:s6 cc:s12 "
    "administrador:s60 email_copia:s70 cel_adm_1:l cel_adm_2:l mail_remet:s70 "
    "mail_remet_pass:s20 mail_remet_serv:s70 mail_remet_port:s4 passwd_certif:s10 "
    "inibe_pagi_liq_med:l inibe_pagi_bancos:l fisco:s1 ret_iss_como_tomador:f ");

// Read by master_sql::kBanks, which orders by nom_banco. valor_doc is the only entry in this file
// flagged money.
inline const QString cod_banco = QStringLiteral(
    "ID_BANCO:i:key:auto num_banco:s3 nom_banco:s50 valor_doc:f:money ");

// Read by master_sql::kPlaces, which orders by loc_local. The entries loc_zub and local_zub in
// other tables share its s40.
inline const QString local_zub = QStringLiteral(
    "id_local:i:key:auto loc_local:s40 cidade_local:s50 ");

inline const QString procedimentos = QStringLiteral(
    "num_proc:i:key:auto comp:d nomeprocedimento:s100 codigo:s14 tipo:s3 especialidade:s50 "
    "especialidade2:s50 valorbruto:f valorliquido:f valor_sus:f ret_tavolu:f desconto:f "
    "v_prof_tab:f v_anest_tab:f p_anest:f gr_anest:f v_compl:f v_cim:f v_faturado:f "
    "descricao:s500 conteudo:s255 cid:s12 diagnostico:s50 tipo_req:s4 apac_tipo:i "
    "apac_motsaida:i local_zub:s40 programa:s20 serv:s3 class:s3 qmax:i criador:s30 ");

// procedimento is declared s1140, the largest number in the file.
inline const QString zubernacolo = QStringLiteral(
    "numero:i:key:auto id_nome:i nome:s80 data:d procedimento:s1140 valor:f qzub:i vzub:f "
    "complzub:f compl_menos_reten:f reten:f v_menos_reten:f v_unit_com_compl:f tx_zelpa:f "
    "v_ret_p_zelpa:f tx_anest:f v_prof:f v_anest:f v_imp_prof:f v_imp_anest:f v_tot_zub:f "
    "iss_retido:f desc_n_socio:f desc_equipamento:f diarias_anest:f liquido_prof:f "
    "liquido_anest:f tx_total_ate_medico:f loc_zub:s40 muni_zub:s50 obs_zub:s100 socio_zub:s1 "
    "cnpj_zub:s15 r_social_zub:s80 id_prest_zub:i opta_simples:s1 id_prestador_pagador:s15 "
    "nom_prestador_pagador_zub:s60 pag_exige_lanc_ind:s1 pag_exige_nota_ind:s1 dt_solic_nota:d "
    "zub_dif:i data_deposito:d zub_id_nota:i zub_user:s10 zub_dt_lanc:t ");

// tem_img is the only entry in this file flagged noupd.
inline const QString contnotas = QStringLiteral(
    "id_cont:i:key:auto prestador_id_cont:i tomador_id_cont:i prestador_nom_cont:s80 "
    "prest_end_cont:s260 prest_mun_cont:s60 prest_cnpj_cont:s20 prest_tipo_iss_cont:s10 "
    "tomad_end_cont:s260 tomad_mun_cont:s60 tomad_cnpj_cont:s20 tomad_tipo_iss_cont:s10 "
    "prof_id_cont:i num_nota:s15 cod_nota:s44 descricao_nota:s160 os_nota:s10 emissao_cont:d "
    "compet_cont:d dt_trabalhos:d dt_solicitacao:d data_dep:d forma_pag:i banco_dep_cont:s50 "
    "vlr_bruto_cont:f vlr_ir_ret_cont:f vlr_pis_ret_cont:f vlr_confis_ret_cont:f "
    "vlr_csl_ret_cont:f vlr_liq_cont:f gera_cred_pis_cof:s1 loc_trabalhos:s11 vinc_not:l "
    "log_user:s20 nota_do_sistema:s1 status_nota:s30 zub_dif_cont:i fiscalizacao:s1 "
    "fisc_retirada:s1 vlr_errado:s1 img_nota:b tem_img:i:noupd ");

inline const QString acesso_prog_hist = QStringLiteral(
    "Id:i:key:auto nome_prog:s30 codigo_versao:s30 novidade:s255 dt_ocorrencia:t acao:s30 ");

inline const QString forma_pag = QStringLiteral(
    "Id_forma_pag:i:key:auto forma:s50 ");

// One of two declarations in this file with no key or auto entry; contnotas_status is the other.
inline const QString codrec_imp = QStringLiteral(
    "codrec:s10 desc_codrec:s255 ");

inline const QString cont_mail_notas = QStringLiteral(
    "Id_mail:i:key:auto sender:s100 remetente:s100 destino:s100 to_cc:s100 to_bcc:s100 "
    "assunto:s300 mensagem:m data_envio:t usuario:s50 loc_zub:s40 data_trab:d empresa:s100 ");

inline const QString imp_pg_empresa = QStringLiteral(
    "id_imp_pg:i:key:auto id_prest_imp_pg:i apuracao_imp_pg:d codrec_imp_pg:s10 "
    "numref_imp_pg:s30 dtvenc_imp_pg:d vprincipal_imp_pg:f multa_imp_pg:f juros_imp_pg:f "
    "voutros_imp:f liquido_imp_pg:f dtpagamento_imp_pg:d como_pagou_imp_pg:s50 ");

inline const QString prestador_ret = QStringLiteral(
    "id_prest_ret:i:key:auto id_prest:i compet_ret:d p_prest_ret:f ");

// A single entry and no key.
inline const QString contnotas_status = QStringLiteral(
    "nota_status:s30 ");

} // namespace zub::tablefields
