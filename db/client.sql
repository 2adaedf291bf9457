-- Client database of Zubernacolo: one per contract, all business data.
--
-- Registers (professionals, companies, banks, billing places, price tables),
-- production, payout, invoices, taxes paid, the mail log, the access log and
-- the version history. The program creates no table or index itself, so
-- everything it reads and every index that its statements name in USE INDEX
-- must be here. Every index is also in db/client-upgrade.sql, which brings
-- databases made before it was added up to date.
--
-- Decisions kept in this file:
-- * Strict mode. The server refuses a text longer than its column instead of
--   cutting it. Where the program copies a value from a wider column, or
--   builds a text from several columns, the receiving column has the width of
--   what it receives. Every such widening is noted beside its column and
--   listed here:
--     zubernacolo.procedimento          300 -> 1140 (eleven procedure names of
--                                       100 joined by " // ")
--     zubernacolo.nom_prestador_pagador_zub  50 -> 60 (the payer's r_social)
--     procedimentos.local_zub           20 -> 40 (a place name, loc_local)
--     prestador.end_prest               60 -> 260 (the invoice import joins
--                                       street, number, complement and district)
--     prestador.mun_prest               30 -> 60 (the product-invoice import
--                                       writes the document's city name)
--     contnotas.prestador_nom_cont      50 -> 80 (system invoices copy the
--                                       production row's r_social_zub)
--     contnotas.descricao_nota          80 -> 160 (system invoices write a fixed
--                                       text, the place and the professional's name)
--     contnotas.prest_end_cont, tomad_end_cont   100 -> 260 (end_prest)
--     contnotas.prest_mun_cont, tomad_mun_cont   50 -> 60 (mun_prest)
--     contnotas.loc_trabalhos           3 -> 11 (local_zub.id_local as text)
--     contnotas.vinc_not                INT -> BIGINT (a linked invoice's
--                                       number, up to 15 digits)
--     contnotas.cod_nota                10 -> 44 (the whole access key of a
--                                       product invoice, which the XML import
--                                       stores and its duplicate test compares)
--     cont_mail_notas.loc_zub           30 -> 40 (a place name)
--     cont_mail_notas.assunto           150 -> 300 (the request subject holds
--                                       company, place and city, and every
--                                       re-send puts "FW:" in front)
--     cont_mail_notas.mensagem          MEDIUMTEXT (the HTML body of a request,
--                                       one block per professional, and a re-send
--                                       adds a line in front of the stored body)
-- * Defaults. Flags that lists test for 'n' (empresa_do_grupo,
--   nota_do_sistema) are NOT NULL DEFAULT 'n'. Amounts that a sum or a row
--   expression reads on rows written without them default to 0, because one
--   NULL turns a whole expression NULL. Production rows are written by four
--   screens and the fee-line step, each naming other columns, so the summed
--   columns of zubernacolo default to 0. iss_retido is NOT NULL DEFAULT 0
--   because the company invoice lists subtract it from a rate. Every other
--   column, amounts included, is nullable with NULL as default, so that the
--   inserts that leave it out still work.
-- * No foreign keys: several links join a number to a text (payer id, place
--   id, bank number), and old rows must keep loading.
-- * zub_user also lives here with the login database's definition: adding a
--   user and changing a password write through the client connection.
-- * The statements are written so that a loader may split the file at every
--   line that ends in a semicolon.

-- ---------------------------------------------------------------------------
-- Registers
-- ---------------------------------------------------------------------------

-- The professionals. cnpj_assoc and id_emp_med_assoc both name the
-- professional's company (by CNPJ and by id). banco holds a cod_banco.num_banco.
CREATE TABLE medicos (
  numero INT NOT NULL AUTO_INCREMENT,
  nome VARCHAR(70) NULL DEFAULT NULL,
  login VARCHAR(10) NULL DEFAULT NULL,
  senha VARCHAR(6) NULL DEFAULT NULL,
  nivel INT NULL DEFAULT NULL,
  crm INT NULL DEFAULT NULL,
  crm_uf VARCHAR(2) NULL DEFAULT NULL,
  crm_dt_exp DATE NULL DEFAULT NULL,
  cns_prof VARCHAR(30) NULL DEFAULT NULL,
  cpf VARCHAR(14) NULL DEFAULT NULL,
  rg VARCHAR(20) NULL DEFAULT NULL,
  rg_data DATE NULL DEFAULT NULL,
  nasc_data DATE NULL DEFAULT NULL,
  nome_mae VARCHAR(100) NULL DEFAULT NULL,
  nat_med VARCHAR(50) NULL DEFAULT NULL,
  uf_nat_med VARCHAR(2) NULL DEFAULT NULL,
  email VARCHAR(50) NULL DEFAULT NULL,
  especialidade VARCHAR(50) NULL DEFAULT NULL,
  especialidade2 VARCHAR(50) NULL DEFAULT NULL,
  especialidade3 VARCHAR(50) NULL DEFAULT NULL,
  endereco VARCHAR(50) NULL DEFAULT NULL,
  cidade VARCHAR(50) NULL DEFAULT NULL,
  estado VARCHAR(2) NULL DEFAULT NULL,
  cep INT NULL DEFAULT NULL,
  tel1 VARCHAR(12) NULL DEFAULT NULL,
  tel2 VARCHAR(12) NULL DEFAULT NULL,
  banco VARCHAR(30) NULL DEFAULT NULL,
  agencia VARCHAR(10) NULL DEFAULT NULL,
  conta VARCHAR(20) NULL DEFAULT NULL,
  socio VARCHAR(1) NULL DEFAULT NULL,
  desco DOUBLE NULL DEFAULT NULL,
  -- no screen writes it and the deposit lists subtract it from a sum
  desc_almoco DOUBLE NULL DEFAULT 0,
  em_atividade_med VARCHAR(1) NULL DEFAULT NULL,
  prop_cir VARCHAR(1) NULL DEFAULT NULL,
  prop_amb VARCHAR(1) NULL DEFAULT NULL,
  reqexames VARCHAR(1) NULL DEFAULT NULL,
  registrado VARCHAR(1) NULL DEFAULT NULL,
  agenda_sms VARCHAR(1) NULL DEFAULT NULL,
  cnpj_assoc VARCHAR(15) NULL DEFAULT NULL,
  id_emp_med_assoc INT NULL DEFAULT NULL,
  nome_emp_assoc VARCHAR(70) NULL DEFAULT NULL,
  com_etic INT NULL DEFAULT NULL,
  devicetk VARCHAR(70) NULL DEFAULT NULL,
  os VARCHAR(10) NULL DEFAULT NULL,
  foto LONGBLOB NULL DEFAULT NULL,
  foto_endereco LONGBLOB NULL DEFAULT NULL,
  foto_diploma LONGBLOB NULL DEFAULT NULL,
  foto_cedula_frente LONGBLOB NULL DEFAULT NULL,
  foto_cedula_verso LONGBLOB NULL DEFAULT NULL,
  PRIMARY KEY (numero),
  KEY nome (nome),
  KEY cnpj_assoc (cnpj_assoc)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The companies in every role: the professionals' companies, the payers
-- (pagador 's'), the firms of the group (empresa_do_grupo 's') and the issuers
-- and takers of invoices. Row 19 is the billing firm itself, row 114 the firm
-- QK of the group.
CREATE TABLE prestador (
  id_prest INT NOT NULL AUTO_INCREMENT,
  r_social VARCHAR(60) NULL DEFAULT NULL,
  cnpj_prest VARCHAR(14) NULL DEFAULT NULL,
  -- widened from 60: the invoice import writes street, number, complement
  -- and district in one text
  end_prest VARCHAR(260) NULL DEFAULT NULL,
  -- widened from 30: the product-invoice import writes the document's city
  -- name, up to 60 characters
  mun_prest VARCHAR(60) NULL DEFAULT NULL,
  est_prest VARCHAR(2) NULL DEFAULT NULL,
  mun_cod VARCHAR(10) NULL DEFAULT NULL,
  est_cod VARCHAR(10) NULL DEFAULT NULL,
  -- written only by the invoice import: postal code digits and 'j' or 'f'
  cep_prest VARCHAR(10) NULL DEFAULT NULL,
  tipopessoa VARCHAR(1) NULL DEFAULT NULL,
  tipo_iss VARCHAR(4) NULL DEFAULT NULL,
  valor_iss_prof DOUBLE NULL DEFAULT 0,
  valor_iss_perc DOUBLE NULL DEFAULT 0,
  quant_de_prof INT NULL DEFAULT NULL,
  imposto_total DOUBLE NULL DEFAULT 0,
  empresa_do_grupo VARCHAR(1) NOT NULL DEFAULT 'n',
  simples VARCHAR(1) NULL DEFAULT NULL,
  pagador VARCHAR(1) NULL DEFAULT NULL,
  taxa_do_pagador DOUBLE NULL DEFAULT 0,
  -- the company form proposes 27.50 for a new company, the invoice import
  -- proposes nothing
  tx_ate_medico DOUBLE NULL DEFAULT 0,
  abate_pis_cof VARCHAR(1) NULL DEFAULT NULL,
  informa_liq VARCHAR(1) NULL DEFAULT NULL,
  emite_nota_individual VARCHAR(1) NULL DEFAULT NULL,
  exige_nota_ind VARCHAR(1) NULL DEFAULT NULL,
  exige_lanc_ind VARCHAR(1) NULL DEFAULT NULL,
  tipo_deposito VARCHAR(2) NULL DEFAULT NULL,
  n_banco INT NULL DEFAULT NULL,
  ag VARCHAR(6) NULL DEFAULT NULL,
  cc VARCHAR(12) NULL DEFAULT NULL,
  administrador VARCHAR(60) NULL DEFAULT NULL,
  email_copia VARCHAR(70) NULL DEFAULT NULL,
  cel_adm_1 BIGINT NULL DEFAULT NULL,
  cel_adm_2 BIGINT NULL DEFAULT NULL,
  mail_remet VARCHAR(70) NULL DEFAULT NULL,
  mail_remet_pass VARCHAR(20) NULL DEFAULT NULL,
  mail_remet_serv VARCHAR(70) NULL DEFAULT NULL,
  mail_remet_port VARCHAR(4) NULL DEFAULT NULL,
  passwd_certif VARCHAR(10) NULL DEFAULT NULL,
  -- report switches of a payer: 0 prints the page, so a new payer gets every
  -- page
  inibe_pagi_liq_med BIGINT NULL DEFAULT 0,
  inibe_pagi_bancos BIGINT NULL DEFAULT 0,
  fisco VARCHAR(1) NULL DEFAULT NULL,
  ret_iss_como_tomador DOUBLE NULL DEFAULT 0,
  PRIMARY KEY (id_prest),
  KEY r_social (r_social),
  KEY cnpj_prest (cnpj_prest)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The banks. The row whose num_banco is '1' holds the transfer fee that the
-- deposit list charges.
CREATE TABLE cod_banco (
  ID_BANCO INT NOT NULL AUTO_INCREMENT,
  num_banco VARCHAR(3) NULL DEFAULT NULL,
  nom_banco VARCHAR(50) NULL DEFAULT NULL,
  valor_doc DOUBLE NULL DEFAULT NULL,
  PRIMARY KEY (ID_BANCO),
  KEY num_banco (num_banco)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The billing places. Production rows carry the name, invoices the id.
CREATE TABLE local_zub (
  id_local INT NOT NULL AUTO_INCREMENT,
  loc_local VARCHAR(40) NULL DEFAULT NULL,
  cidade_local VARCHAR(50) NULL DEFAULT NULL,
  PRIMARY KEY (id_local),
  KEY loc_local (loc_local)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The price tables: one set of rows per competence month, comp being the
-- first day of that month.
CREATE TABLE procedimentos (
  num_proc INT NOT NULL AUTO_INCREMENT,
  comp DATE NULL DEFAULT NULL,
  nomeprocedimento VARCHAR(100) NULL DEFAULT NULL,
  codigo VARCHAR(14) NULL DEFAULT NULL,
  tipo VARCHAR(3) NULL DEFAULT NULL,
  especialidade VARCHAR(50) NULL DEFAULT NULL,
  especialidade2 VARCHAR(50) NULL DEFAULT NULL,
  valorbruto DOUBLE NULL DEFAULT NULL,
  valorliquido DOUBLE NULL DEFAULT NULL,
  valor_sus DOUBLE NULL DEFAULT NULL,
  ret_tavolu DOUBLE NULL DEFAULT NULL,
  desconto DOUBLE NULL DEFAULT NULL,
  v_prof_tab DOUBLE NULL DEFAULT NULL,
  v_anest_tab DOUBLE NULL DEFAULT NULL,
  p_anest DOUBLE NULL DEFAULT NULL,
  gr_anest DOUBLE NULL DEFAULT NULL,
  v_compl DOUBLE NULL DEFAULT NULL,
  v_cim DOUBLE NULL DEFAULT NULL,
  v_faturado DOUBLE NULL DEFAULT NULL,
  descricao VARCHAR(500) NULL DEFAULT NULL,
  conteudo VARCHAR(255) NULL DEFAULT NULL,
  cid VARCHAR(12) NULL DEFAULT NULL,
  diagnostico VARCHAR(50) NULL DEFAULT NULL,
  tipo_req VARCHAR(4) NULL DEFAULT NULL,
  apac_tipo INT NULL DEFAULT NULL,
  apac_motsaida INT NULL DEFAULT NULL,
  -- widened from 20: the price-table screen stores a place name (loc_local,
  -- 40) here
  local_zub VARCHAR(40) NULL DEFAULT NULL,
  programa VARCHAR(20) NULL DEFAULT NULL,
  serv VARCHAR(3) NULL DEFAULT NULL,
  class VARCHAR(3) NULL DEFAULT NULL,
  qmax INT NULL DEFAULT NULL,
  criador VARCHAR(30) NULL DEFAULT NULL,
  PRIMARY KEY (num_proc),
  KEY especialidade (especialidade),
  -- the production form's first procedure list: one specialty of one month
  KEY especialidade_comp (especialidade, comp),
  KEY comp (comp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Production and payout
-- ---------------------------------------------------------------------------

-- The production: one row per entry of one professional on one work date,
-- and the bank-transfer fee lines of the deposit list (procedimento 'doc',
-- 'doc2' or 'docd' with a negative v_prof). The company and payer columns are
-- copies taken at entry time.
--
-- Defaults: the surgeon, anesthetist and on-call screens and the fee-line
-- step each name a different set of columns, and the production queries and
-- deposit lists add up vzub, complzub, compl_menos_reten, v_menos_reten,
-- v_ret_p_zelpa, v_prof, v_anest, v_imp_prof, v_tot_zub, desc_n_socio and
-- qzub over all of them, so those default to 0. zub_dif defaults to 0 because
-- the company invoice list groups by a concat of name, place and zub_dif,
-- and a NULL there would merge professionals into one invoice. The remaining
-- amounts keep NULL.
CREATE TABLE zubernacolo (
  numero INT NOT NULL AUTO_INCREMENT,
  id_nome INT NULL DEFAULT NULL,
  nome VARCHAR(80) NULL DEFAULT NULL,
  data DATE NULL DEFAULT NULL,
  -- widened from 300: a surgeon entry joins up to eleven procedure names of
  -- 100 characters with " // " (11 x 100 + 10 x 4)
  procedimento VARCHAR(1140) NULL DEFAULT NULL,
  valor DOUBLE NULL DEFAULT NULL,
  qzub INT NULL DEFAULT 0,
  vzub DOUBLE NULL DEFAULT 0,
  complzub DOUBLE NULL DEFAULT 0,
  compl_menos_reten DOUBLE NULL DEFAULT 0,
  reten DOUBLE NULL DEFAULT NULL,
  v_menos_reten DOUBLE NULL DEFAULT 0,
  v_unit_com_compl DOUBLE NULL DEFAULT NULL,
  tx_zelpa DOUBLE NULL DEFAULT NULL,
  v_ret_p_zelpa DOUBLE NULL DEFAULT 0,
  tx_anest DOUBLE NULL DEFAULT NULL,
  v_prof DOUBLE NULL DEFAULT 0,
  v_anest DOUBLE NULL DEFAULT 0,
  v_imp_prof DOUBLE NULL DEFAULT 0,
  v_imp_anest DOUBLE NULL DEFAULT NULL,
  v_tot_zub DOUBLE NULL DEFAULT 0,
  iss_retido DOUBLE NOT NULL DEFAULT 0,
  desc_n_socio DOUBLE NULL DEFAULT 0,
  desc_equipamento DOUBLE NULL DEFAULT NULL,
  diarias_anest DOUBLE NULL DEFAULT NULL,
  liquido_prof DOUBLE NULL DEFAULT NULL,
  liquido_anest DOUBLE NULL DEFAULT NULL,
  tx_total_ate_medico DOUBLE NULL DEFAULT NULL,
  loc_zub VARCHAR(40) NULL DEFAULT NULL,
  muni_zub VARCHAR(50) NULL DEFAULT NULL,
  obs_zub VARCHAR(100) NULL DEFAULT NULL,
  socio_zub VARCHAR(1) NULL DEFAULT NULL,
  cnpj_zub VARCHAR(15) NULL DEFAULT NULL,
  r_social_zub VARCHAR(80) NULL DEFAULT NULL,
  id_prest_zub INT NULL DEFAULT NULL,
  opta_simples VARCHAR(1) NULL DEFAULT NULL,
  -- the payer's id_prest written as text
  id_prestador_pagador VARCHAR(15) NULL DEFAULT NULL,
  -- widened from 50: the production screens and the fee lines copy the
  -- payer's r_social (60) here
  nom_prestador_pagador_zub VARCHAR(60) NULL DEFAULT NULL,
  pag_exige_lanc_ind VARCHAR(1) NULL DEFAULT NULL,
  pag_exige_nota_ind VARCHAR(1) NULL DEFAULT NULL,
  dt_solic_nota DATE NULL DEFAULT NULL,
  zub_dif INT NULL DEFAULT 0,
  data_deposito DATE NULL DEFAULT NULL,
  zub_id_nota INT NULL DEFAULT NULL,
  zub_user VARCHAR(10) NULL DEFAULT NULL,
  zub_dt_lanc DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (numero),
  KEY data (data),
  KEY solic (data, id_prestador_pagador, dt_solic_nota),
  KEY id_nome (id_nome),
  -- one professional's month: the production form's month list and the
  -- deposit-date list of one professional
  KEY id_nome_data (id_nome, data),
  -- one payer's month, and its places: every read and write of the deposit
  -- run, the places and request dates of the deposit screen
  KEY pagador_data_loc (id_prestador_pagador, data, loc_zub),
  KEY data_deposito (data_deposito),
  -- one professional's deposits between two dates: the earnings of one
  -- professional
  KEY id_nome_deposito (id_nome, data_deposito),
  -- one company's deposits between two dates: the earnings of a company's
  -- professionals
  KEY empresa_deposito (id_prest_zub, data_deposito),
  -- the work of a period without a deposit date
  KEY deposito_data (data_deposito, data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The withholding percentage of each company for a competence month,
-- rewritten by every deposit-list run. The run writes 'yyyy-mm-dd', matches
-- LIKE 'yyyy-mm%' and also deletes rows stored with the zero date
-- '0000-00-00', which the server accepts (no NO_ZERO_DATE in its mode).
-- The row has its own key, which nothing reads. The run's delete finds the
-- month's rows (and the zero date's) by compet_ret alone.
CREATE TABLE prestador_ret (
  id_prest_ret INT NOT NULL AUTO_INCREMENT,
  id_prest INT NULL DEFAULT NULL,
  compet_ret DATE NULL DEFAULT NULL,
  p_prest_ret DOUBLE NULL DEFAULT NULL,
  PRIMARY KEY (id_prest_ret),
  KEY id_prest_compet (id_prest, compet_ret),
  KEY compet_ret (compet_ret)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Invoices and taxes
-- ---------------------------------------------------------------------------

-- The fiscal documents. The issuer (prestador_...) and taker (tomad...)
-- columns ending in _cont are copies taken when the invoice is saved or
-- launched. nota_do_sistema is 's' for an invoice that the deposit list
-- launched and whose PDF is not stored yet. Invoices entered by hand or
-- imported keep the default 'n'.
CREATE TABLE contnotas (
  id_cont INT NOT NULL AUTO_INCREMENT,
  prestador_id_cont INT NULL DEFAULT NULL,
  tomador_id_cont INT NULL DEFAULT NULL,
  -- widened from 50: the invoice screen copies the issuer's r_social (60),
  -- the system invoices the production row's r_social_zub (80)
  prestador_nom_cont VARCHAR(80) NULL DEFAULT NULL,
  -- addresses and cities are copies of prestador.end_prest and mun_prest and
  -- have their widths (widened from 100 and 50)
  prest_end_cont VARCHAR(260) NULL DEFAULT NULL,
  prest_mun_cont VARCHAR(60) NULL DEFAULT NULL,
  prest_cnpj_cont VARCHAR(20) NULL DEFAULT NULL,
  prest_tipo_iss_cont VARCHAR(10) NULL DEFAULT NULL,
  tomad_end_cont VARCHAR(260) NULL DEFAULT NULL,
  tomad_mun_cont VARCHAR(60) NULL DEFAULT NULL,
  tomad_cnpj_cont VARCHAR(20) NULL DEFAULT NULL,
  tomad_tipo_iss_cont VARCHAR(10) NULL DEFAULT NULL,
  prof_id_cont INT NULL DEFAULT NULL,
  -- text: numbers longer than ten digits and leading zeros are kept
  num_nota VARCHAR(15) NULL DEFAULT NULL,
  -- widened from 10: a product invoice's whole 44-digit access key
  cod_nota VARCHAR(44) NULL DEFAULT NULL,
  -- widened from 80: a system invoice writes "Servicos medicos prestados em: ",
  -- the place (40), " - por: " and the professional's name (80)
  descricao_nota VARCHAR(160) NULL DEFAULT NULL,
  os_nota VARCHAR(10) NULL DEFAULT NULL,
  emissao_cont DATE NULL DEFAULT NULL,
  compet_cont DATE NULL DEFAULT NULL,
  dt_trabalhos DATE NULL DEFAULT NULL,
  dt_solicitacao DATE NULL DEFAULT NULL,
  data_dep DATE NULL DEFAULT NULL,
  forma_pag INT NULL DEFAULT NULL,
  banco_dep_cont VARCHAR(50) NULL DEFAULT NULL,
  vlr_bruto_cont DOUBLE NULL DEFAULT NULL,
  vlr_ir_ret_cont DOUBLE NULL DEFAULT NULL,
  vlr_pis_ret_cont DOUBLE NULL DEFAULT NULL,
  vlr_confis_ret_cont DOUBLE NULL DEFAULT NULL,
  vlr_csl_ret_cont DOUBLE NULL DEFAULT NULL,
  vlr_liq_cont DOUBLE NULL DEFAULT NULL,
  gera_cred_pis_cof VARCHAR(1) NULL DEFAULT NULL,
  -- widened from 3: local_zub.id_local written as text
  loc_trabalhos VARCHAR(11) NULL DEFAULT NULL,
  -- widened from INT: the link stores another invoice's num_nota, up to
  -- 15 digits
  vinc_not BIGINT NULL DEFAULT NULL,
  log_user VARCHAR(20) NULL DEFAULT NULL,
  nota_do_sistema VARCHAR(1) NOT NULL DEFAULT 'n',
  status_nota VARCHAR(30) NULL DEFAULT NULL,
  zub_dif_cont INT NULL DEFAULT NULL,
  fiscalizacao VARCHAR(1) NULL DEFAULT NULL,
  fisc_retirada VARCHAR(1) NULL DEFAULT NULL,
  vlr_errado VARCHAR(1) NULL DEFAULT NULL,
  -- the whole PDF of the invoice
  img_nota LONGBLOB NULL DEFAULT NULL,
  -- 1 when img_nota holds a PDF: kept by the triggers below on every write, so
  -- that the invoice lists tell which invoices have their PDF without reading
  -- the PDFs themselves (asking img_nota itself reads every one of them)
  tem_img TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (id_cont),
  KEY compet_cont (compet_cont),
  KEY emit_cont (emissao_cont),
  KEY dt_trabalhos (dt_trabalhos),
  -- the fiscal lists by settlement date ("Quitação(caixa)")
  KEY data_dep (data_dep),
  KEY prof_id_cont (prof_id_cont),
  KEY prestador_id_cont (prestador_id_cont),
  KEY tomador_id_cont (tomador_id_cont),
  -- one issuer's or one taker's invoices of a period, by each date a period
  -- is read on: the fiscal analysis lists and tax positions
  KEY emissor_compet_cont (prestador_id_cont, compet_cont),
  KEY emissor_emit_cont (prestador_id_cont, emissao_cont),
  KEY emissor_data_dep (prestador_id_cont, data_dep),
  KEY tomador_compet_cont (tomador_id_cont, compet_cont),
  KEY tomador_emit_cont (tomador_id_cont, emissao_cont),
  KEY tomador_data_dep (tomador_id_cont, data_dep)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TRIGGER contnotas_tem_img_ins BEFORE INSERT ON contnotas FOR EACH ROW SET NEW.tem_img = (NEW.img_nota IS NOT NULL);
CREATE TRIGGER contnotas_tem_img_upd BEFORE UPDATE ON contnotas FOR EACH ROW SET NEW.tem_img = (NEW.img_nota IS NOT NULL);

-- Payment forms of the settlement screen, listed by forma.
CREATE TABLE forma_pag (
  Id_forma_pag INT NOT NULL AUTO_INCREMENT,
  forma VARCHAR(50) NULL DEFAULT NULL,
  PRIMARY KEY (Id_forma_pag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Invoice status names.
CREATE TABLE contnotas_status (
  nota_status VARCHAR(30) NOT NULL,
  PRIMARY KEY (nota_status)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Federal tax revenue codes and their descriptions.
CREATE TABLE codrec_imp (
  codrec VARCHAR(10) NOT NULL,
  desc_codrec VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (codrec)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Taxes paid by the companies: company, period, revenue code, reference
-- number, due date, principal, fine, interest, other values, net, payment date
-- and how it was paid.
CREATE TABLE imp_pg_empresa (
  id_imp_pg INT NOT NULL AUTO_INCREMENT,
  id_prest_imp_pg INT NULL DEFAULT NULL,
  apuracao_imp_pg DATE NULL DEFAULT NULL,
  codrec_imp_pg VARCHAR(10) NULL DEFAULT NULL,
  numref_imp_pg VARCHAR(30) NULL DEFAULT NULL,
  dtvenc_imp_pg DATE NULL DEFAULT NULL,
  vprincipal_imp_pg DOUBLE NULL DEFAULT NULL,
  multa_imp_pg DOUBLE NULL DEFAULT NULL,
  juros_imp_pg DOUBLE NULL DEFAULT NULL,
  voutros_imp DOUBLE NULL DEFAULT NULL,
  liquido_imp_pg DOUBLE NULL DEFAULT NULL,
  dtpagamento_imp_pg DATE NULL DEFAULT NULL,
  como_pagou_imp_pg VARCHAR(50) NULL DEFAULT NULL,
  PRIMARY KEY (id_imp_pg),
  KEY id_prest_imp_pg (id_prest_imp_pg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Logs and version history
-- ---------------------------------------------------------------------------

-- One row per invoice-request e-mail sent or re-sent. sender is joined with
-- prestador.mail_remet by the mail log screen.
CREATE TABLE cont_mail_notas (
  Id_mail INT NOT NULL AUTO_INCREMENT,
  sender VARCHAR(100) NULL DEFAULT NULL,
  -- the payer's name (60)
  remetente VARCHAR(100) NULL DEFAULT NULL,
  -- the company's administrator address (60) and copy address (70)
  destino VARCHAR(100) NULL DEFAULT NULL,
  to_cc VARCHAR(100) NULL DEFAULT NULL,
  to_bcc VARCHAR(100) NULL DEFAULT NULL,
  -- widened from 150: the subject names the company (80), the place (40) and
  -- its city (50), and every re-send puts "FW:" in front of it
  assunto VARCHAR(300) NULL DEFAULT NULL,
  -- the HTML body: one block per professional of the invoice, and a re-send
  -- adds a line in front, so it is a long text
  mensagem MEDIUMTEXT NULL DEFAULT NULL,
  data_envio DATETIME NULL DEFAULT NULL,
  usuario VARCHAR(50) NULL DEFAULT NULL,
  -- widened from 30: the place name (loc_local, 40)
  loc_zub VARCHAR(40) NULL DEFAULT NULL,
  data_trab DATE NULL DEFAULT NULL,
  -- the company's r_social_zub (80)
  empresa VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (Id_mail),
  KEY data_envio (data_envio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Access log, insert only, same definition as in the login database. Every
-- value arrives as quoted text. evento holds a button's caption or, at logoff,
-- the whole window caption (contract name of up to 100 characters, the login
-- and the version), so it gets 255. data arrives as 'yyyy-mm-dd hh:nn'.
-- The log has its own key, which nothing reads.
CREATE TABLE acesso_zub (
  id_acesso INT NOT NULL AUTO_INCREMENT,
  login_zub VARCHAR(10) NULL DEFAULT NULL,
  nome_zub VARCHAR(40) NULL DEFAULT NULL,
  maq_user VARCHAR(64) NULL DEFAULT NULL,
  maq_name VARCHAR(64) NULL DEFAULT NULL,
  maq_ip VARCHAR(45) NULL DEFAULT NULL,
  ip_publico VARCHAR(255) NULL DEFAULT NULL,
  localidade VARCHAR(20) NULL DEFAULT NULL,
  software VARCHAR(30) NULL DEFAULT NULL,
  evento VARCHAR(255) NULL DEFAULT NULL,
  extr VARCHAR(255) NULL DEFAULT NULL,
  data DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (id_acesso)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The version history that the "Versoes" screen lists for 'zubernacolo'.
CREATE TABLE acesso_prog_hist (
  Id INT NOT NULL AUTO_INCREMENT,
  nome_prog VARCHAR(30) NULL DEFAULT NULL,
  codigo_versao VARCHAR(30) NULL DEFAULT NULL,
  novidade VARCHAR(255) NULL DEFAULT NULL,
  dt_ocorrencia DATETIME NULL DEFAULT NULL,
  acao VARCHAR(30) NULL DEFAULT NULL,
  PRIMARY KEY (Id),
  KEY nome_prog (nome_prog)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kept with the same columns as in the login database. Nothing reads it.
CREATE TABLE acesso_programas (
  Id INT NOT NULL AUTO_INCREMENT,
  nome_prog VARCHAR(30) NULL DEFAULT NULL,
  codigo_versao VARCHAR(30) NULL DEFAULT NULL,
  novidade VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Users, same definition as in the login database: the users screen adds
-- users and changes passwords through the client connection. A login is not
-- declared unique: the add statement itself writes nothing when the login is
-- already taken.
CREATE TABLE zub_user (
  id_user INT NOT NULL AUTO_INCREMENT,
  login VARCHAR(10) NULL DEFAULT NULL,
  nome VARCHAR(40) NULL DEFAULT NULL,
  senha VARCHAR(8) NULL DEFAULT NULL,
  nivel INT NULL DEFAULT NULL,
  -- the contract, zub_contrato.contr_id written as text
  id_zub_contr VARCHAR(2) NULL DEFAULT NULL,
  -- days back within which the user may delete production rows
  tempo_alteracao INT NULL DEFAULT NULL,
  PRIMARY KEY (id_user),
  KEY login (login)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Tables that the data module declares and no screen reads
-- ---------------------------------------------------------------------------

-- Daily rates of anesthesia per professional and day, listed by data.
CREATE TABLE dias_anestesia (
  id_dias_anest INT NOT NULL AUTO_INCREMENT,
  id_nome INT NULL DEFAULT NULL,
  nome VARCHAR(80) NULL DEFAULT NULL,
  data DATE NULL DEFAULT NULL,
  diarias DOUBLE NULL DEFAULT NULL,
  loc_zub VARCHAR(40) NULL DEFAULT NULL,
  PRIMARY KEY (id_dias_anest),
  KEY data (data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Payouts: who received how much, where and for which works.
CREATE TABLE repasse (
  id_rep INT NOT NULL AUTO_INCREMENT,
  nome_rep VARCHAR(80) NULL DEFAULT NULL,
  banco_rep VARCHAR(30) NULL DEFAULT NULL,
  ag_rep VARCHAR(10) NULL DEFAULT NULL,
  conta_rep VARCHAR(20) NULL DEFAULT NULL,
  cpf_cnpj_rep VARCHAR(18) NULL DEFAULT NULL,
  valor_rep DOUBLE NULL DEFAULT NULL,
  data_rep DATE NULL DEFAULT NULL,
  imp_ret_rep DOUBLE NULL DEFAULT NULL,
  tx_zelpa_ret_rep DOUBLE NULL DEFAULT NULL,
  empresa_para_rep VARCHAR(80) NULL DEFAULT NULL,
  almoco_disc_rep DOUBLE NULL DEFAULT NULL,
  data_nota_emp_rep DATE NULL DEFAULT NULL,
  data_trabalhos_rep DATE NULL DEFAULT NULL,
  PRIMARY KEY (id_rep),
  KEY data_rep (data_rep)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
