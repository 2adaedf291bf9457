-- Demo rows of the client database: the registers that every screen needs,
-- a price table for the current month, the small lookup tables and a short
-- version history. No production, invoices or mail log: those are made by
-- using the program.
--
-- The loader defines the session variables used below before it runs this
-- file (@admin_pass, @office_pass and the demo database settings). No
-- password is written here: the professionals' own six-character passwords
-- are drawn at random when the rows are loaded, and the companies' mail
-- accounts are left empty.
--
-- Names, tax numbers and addresses are invented. CPFs and CNPJs carry valid
-- check digits.

SET NAMES utf8mb4;

-- The same two users as in the login database (the users screen writes here).
INSERT INTO zub_user (login, nome, senha, nivel, id_zub_contr, tempo_alteracao)
VALUES
  ('admin', 'Administrador', @admin_pass, 2, '1', 1000),
  ('escr', 'Escritório', @office_pass, 0, '1', 1000);

-- Banks. Number '1' carries the transfer fee that the deposit list charges.
INSERT INTO cod_banco (num_banco, nom_banco, valor_doc)
VALUES
  ('1', 'Banco do Brasil', 13.00),
  ('237', 'Bradesco', 10.50),
  ('341', 'Itaú Unibanco', 9.90);

-- Billing places. A place whose name starts with "PVN" gets the procedure
-- list in the invoice-request e-mails.
INSERT INTO local_zub (id_local, loc_local, cidade_local)
VALUES
  (1, 'PVN - Pronto Atendimento Norte', 'Campinas'),
  (2, 'Hospital Santa Helena', 'Valinhos'),
  (3, 'Centro Cirúrgico Nossa Senhora', 'Sumaré');

-- Companies, with the ids that the program names: 19 is the billing firm
-- itself, 114 the firm QK of the group, 197 and 771 payers. 201 to 203 are
-- the companies of three professionals. The mail accounts stay empty; each
-- company's administrator has two mobile numbers (area code and number) for
-- the text-message notices.
INSERT INTO prestador
  (id_prest, r_social, cnpj_prest, end_prest, mun_prest, est_prest, tipo_iss, valor_iss_prof, valor_iss_perc,
   quant_de_prof, imposto_total, empresa_do_grupo, simples, pagador, taxa_do_pagador, tx_ate_medico,
   abate_pis_cof, informa_liq, emite_nota_individual, exige_nota_ind, exige_lanc_ind, tipo_deposito,
   n_banco, ag, cc, administrador, email_copia, cel_adm_1, cel_adm_2,
   mail_remet, mail_remet_pass, mail_remet_serv, mail_remet_port, passwd_certif,
   inibe_pagi_liq_med, inibe_pagi_bancos, ret_iss_como_tomador)
VALUES
  (19, 'ZELPA GESTÃO E FATURAMENTO MÉDICO LTDA', '12045678000170',
   'AV. BRASIL 1500 SALA 804 - CENTRO', 'Campinas', 'SP', 'perc', 0, 2.00,
   3, 16.33, 's', 'n', 'n', 0, 27.50,
   'n', 'n', 'n', 'n', 'n', 'pj',
   1, '3412', '45871-2', 'financeiro.zelpa@example.com', 'copia.zelpa@example.com', 19981527734, 19992416650,
   '', '', '', '', '',
   0, 0, 0),
  (114, 'QK SERVIÇOS MÉDICOS LTDA', '09341725000118',
   'RUA BARÃO DE JAGUARA 920 - CENTRO', 'Campinas', 'SP', 'prof', 60.00, 0,
   2, 16.33, 's', 'n', 'n', 0, 27.50,
   's', 'n', 'n', 'n', 'n', 'pj',
   1, '3412', '60233-9', 'administracao.qk@example.com', '', 19983305127, 19996148823,
   '', '', '', '', '',
   0, 0, 0),
  (197, 'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '27461839000183',
   'RUA DOS IMIGRANTES 455 - JARDIM AMÉRICA', 'Valinhos', 'SP', 'perc', 0, 2.00,
   0, 0, 'n', 'n', 's', 12.00, 27.50,
   'n', 'n', 'n', 'n', 'n', 'pj',
   1, '1120', '10045-7', 'contas.santahelena@example.com', '', 19974418260, 19988730415,
   '', '', '', '', '',
   0, 0, 2.00),
  (771, 'ASSOCIAÇÃO BENEFICENTE NOSSA SENHORA DAS GRAÇAS', '31572064000190',
   'AV. REBOUÇAS 3300 - PARQUE SÃO JOSÉ', 'Sumaré', 'SP', 'perc', 0, 2.00,
   0, 0, 'n', 'n', 's', 10.00, 27.50,
   'n', 'n', 'n', 's', 's', 'pj',
   237, '2231', '77810-4', 'tesouraria.nsgracas@example.com', '', 19971845539, 19991672208,
   '', '', '', '', '',
   0, 0, 0),
  (201, 'ALMEIDA COSTA ORTOPEDIA LTDA', '41827395000188',
   'RUA CONCEIÇÃO 233 SALA 12 - CAMBUÍ', 'Campinas', 'SP', 'perc', 0, 3.00,
   1, 6.00, 'n', 's', 'n', 0, 27.50,
   'n', 's', 'n', 'n', 'n', 'pj',
   237, '0456', '11324-0', 'contato.almeidacosta@example.com', '', 19997305184, 19982260497,
   '', '', '', '', '',
   0, 0, 0),
  (202, 'FERREIRA LIMA CIRURGIA LTDA', '52739146000157',
   'AV. JÚLIO DE MESQUITA 801 - CAMBUÍ', 'Campinas', 'SP', 'prof', 85.00, 0,
   1, 16.33, 'n', 'n', 'n', 0, 27.50,
   'n', 'n', 's', 'n', 'n', 'pj',
   341, '0789', '22871-5', 'adm.ferreiralima@example.com', 'contador.ferreiralima@example.com', 19994413076, 19987559312,
   '', '', '', '', '',
   0, 0, 0),
  (203, 'TAVARES NUNES ANESTESIA LTDA', '63810427000175',
   'RUA CAMPOS SALES 610 - CENTRO', 'Valinhos', 'SP', 'perc', 0, 2.00,
   1, 16.33, 'n', 'n', 'n', 0, 27.50,
   'n', 'n', 'n', 'n', 'n', 'pj',
   1, '1120', '30557-1', 'financeiro.tavaresnunes@example.com', '', 19993268851, 19975047163,
   '', '', '', '', '',
   0, 0, 0);

-- Professionals. Two partners work through QK (114), three through their own
-- companies. Each professional's bank is chosen so that some differ from the
-- company's bank, which is what makes the deposit list write fee lines.
INSERT INTO medicos
  (numero, nome, senha, nivel, crm, crm_uf, crm_dt_exp, cpf, rg, rg_data, nasc_data, nome_mae,
   nat_med, uf_nat_med, email, especialidade, especialidade2, endereco, cidade, estado, cep, tel1, tel2,
   banco, agencia, conta, socio, desco, desc_almoco, em_atividade_med, prop_cir, prop_amb,
   reqexames, registrado, agenda_sms, cnpj_assoc, id_emp_med_assoc, nome_emp_assoc, com_etic)
VALUES
  (1, 'CARLOS EDUARDO MENDES PEREIRA', UPPER(SUBSTRING(MD5(RAND()), 1, 6)), 0, 112233, 'SP', '2004-02-16',
   '284.615.379-55', '23456789X', '1995-07-10', '1978-05-22', 'MARIA HELENA MENDES',
   'CAMPINAS', 'SP', 'carlos.mendes@example.com', 'CIRURGIA GERAL', NULL,
   'RUA SACRAMENTO 540', 'CAMPINAS', 'SP', 13010210, '1932345678', '19991234567',
   '341', '0789', '51234-6', 's', 13.00, 0, 's', 's', 'n',
   'n', 's', 'n', '09341725000118', 114, 'QK SERVIÇOS MÉDICOS LTDA', 197),
  (2, 'ANA PAULA RIBEIRO SANTOS', UPPER(SUBSTRING(MD5(RAND()), 1, 6)), 0, 123456, 'SP', '2008-03-03',
   '371.028.564-07', '34567890', '1999-01-20', '1982-11-03', 'TEREZA RIBEIRO SANTOS',
   'SOROCABA', 'SP', 'ana.ribeiro@example.com', 'ANESTESIOLOGIA', NULL,
   'AV. NORTE SUL 1200 APTO 52', 'CAMPINAS', 'SP', 13025320, '1932876543', '19992345678',
   '1', '3412', '71456-0', 's', 13.00, 0, 's', 's', 'n',
   'n', 's', 'n', '09341725000118', 114, 'QK SERVIÇOS MÉDICOS LTDA', NULL),
  (3, 'MARCOS VINICIUS ALMEIDA COSTA', UPPER(SUBSTRING(MD5(RAND()), 1, 6)), 0, 134567, 'SP', '2010-08-12',
   '459.173.620-25', '45678901', '2001-04-18', '1984-02-14', 'LUCIA ALMEIDA COSTA',
   'PIRACICABA', 'SP', 'marcos.costa@example.com', 'ORTOPEDIA', NULL,
   'RUA CONCEIÇÃO 233', 'CAMPINAS', 'SP', 13010050, '1933214567', '19993456789',
   '237', '0456', '11324-0', 'n', 14.70, 0, 's', 's', 's',
   'n', 's', 'n', '41827395000188', 201, 'ALMEIDA COSTA ORTOPEDIA LTDA', NULL),
  (4, 'JULIANA FERREIRA LIMA', UPPER(SUBSTRING(MD5(RAND()), 1, 6)), 0, 145678, 'SP', '2012-01-25',
   '532.864.097-74', '56789012', '2003-09-09', '1987-07-30', 'CLAUDIA FERREIRA LIMA',
   'CAMPINAS', 'SP', 'juliana.lima@example.com', 'CIRURGIA GERAL', NULL,
   'RUA GUILHERME DA SILVA 310', 'CAMPINAS', 'SP', 13024060, '1932558899', '19994567890',
   '1', '3412', '83390-1', 'n', 14.70, 0, 's', 's', 'n',
   'n', 's', 'n', '52739146000157', 202, 'FERREIRA LIMA CIRURGIA LTDA', NULL),
  (5, 'RODRIGO TAVARES NUNES', UPPER(SUBSTRING(MD5(RAND()), 1, 6)), 0, 156789, 'SP', '2013-06-17',
   '618.290.435-60', '67890123', '2004-12-01', '1986-09-08', 'SANDRA TAVARES NUNES',
   'VALINHOS', 'SP', 'rodrigo.nunes@example.com', 'ANESTESIOLOGIA', NULL,
   'RUA CAMPOS SALES 610', 'VALINHOS', 'SP', 13270010, '1938695522', '19995678901',
   '1', '1120', '30557-1', 'n', 14.70, 0, 's', 'n', 'n',
   'n', 's', 'n', '63810427000175', 203, 'TAVARES NUNES ANESTESIA LTDA', NULL);

-- The price table of the current competence month, so that the production
-- screens always have prices to offer. Billed value is valorbruto less
-- ret_tavolu percent, and v_prof_tab and v_anest_tab split it after the
-- firm's 13 percent.
SET @comp = DATE_FORMAT(CURDATE(), '%Y-%m-01');

INSERT INTO procedimentos
  (comp, nomeprocedimento, codigo, tipo, especialidade, valorbruto, valorliquido, valor_sus, ret_tavolu,
   desconto, v_prof_tab, v_anest_tab, p_anest, gr_anest, v_compl, v_cim, v_faturado, descricao, tipo_req,
   criador)
VALUES
  (@comp, 'COLECISTECTOMIA VIDEOLAPAROSCOPICA', '31005470', 'ch', 'CIRURGIA GERAL', 1800.00, 1620.00, 540.00, 10.00, 0.00, 986.58, 422.82, 30.00, 3.00, 0.00, 0.00, 1620.00, 'Retirada da vesicula biliar por videolaparoscopia', '', 'admin'),
  (@comp, 'HERNIOPLASTIA INGUINAL UNILATERAL', '31009220', 'ch', 'CIRURGIA GERAL', 1200.00, 1080.00, 360.00, 10.00, 0.00, 657.72, 281.88, 30.00, 2.00, 0.00, 0.00, 1080.00, 'Correcao de hernia inguinal de um lado', '', 'admin'),
  (@comp, 'APENDICECTOMIA', '31003079', 'ch', 'CIRURGIA GERAL', 1350.00, 1215.00, 405.00, 10.00, 0.00, 739.93, 317.12, 30.00, 2.00, 0.00, 0.00, 1215.00, 'Retirada do apendice', '', 'admin'),
  (@comp, 'EXERESE DE LIPOMA', '30101930', 'a', 'CIRURGIA GERAL', 350.00, 315.00, 105.00, 10.00, 0.00, 274.05, 0.00, 0.00, 0.00, 0.00, 0.00, 315.00, 'Retirada de lipoma em ambulatorio', '', 'admin'),
  (@comp, 'CONSULTA EM CIRURGIA GERAL', '10101012', 'o', 'CIRURGIA GERAL', 150.00, 150.00, 45.00, 0.00, 0.00, 130.50, 0.00, 0.00, 0.00, 0.00, 0.00, 150.00, 'Consulta em consultorio', '', 'admin'),
  (@comp, 'ARTROSCOPIA DE JOELHO', '30733050', 'ch', 'ORTOPEDIA', 2400.00, 2160.00, 720.00, 10.00, 0.00, 1315.44, 563.76, 30.00, 3.00, 0.00, 0.00, 2160.00, 'Artroscopia diagnostica e terapeutica do joelho', '', 'admin'),
  (@comp, 'REDUCAO INCRUENTA DE FRATURA DO RADIO', '30725120', 'cha', 'ORTOPEDIA', 600.00, 540.00, 180.00, 10.00, 0.00, 375.84, 93.96, 20.00, 1.00, 0.00, 0.00, 540.00, 'Reducao sem abertura com imobilizacao gessada', '', 'admin'),
  (@comp, 'INFILTRACAO ARTICULAR', '20103220', 'a', 'ORTOPEDIA', 220.00, 198.00, 66.00, 10.00, 0.00, 172.26, 0.00, 0.00, 0.00, 0.00, 0.00, 198.00, 'Infiltracao de articulacao em ambulatorio', '', 'admin'),
  (@comp, 'CONSULTA EM ORTOPEDIA', '10101020', 'o', 'ORTOPEDIA', 150.00, 150.00, 45.00, 0.00, 0.00, 130.50, 0.00, 0.00, 0.00, 0.00, 0.00, 150.00, 'Consulta em consultorio', '', 'admin'),
  (@comp, 'CONSULTA PRE-ANESTESICA', '10101039', 'a', 'ANESTESIOLOGIA', 120.00, 120.00, 36.00, 0.00, 0.00, 104.40, 0.00, 0.00, 0.00, 0.00, 0.00, 120.00, 'Avaliacao antes da anestesia', '', 'admin'),
  (@comp, 'ANESTESIA GERAL PORTE 3', '31602010', 'o', 'ANESTESIOLOGIA', 900.00, 810.00, 270.00, 10.00, 0.00, 704.70, 0.00, 0.00, 3.00, 0.00, 0.00, 810.00, 'Anestesia geral para cirurgia de porte 3', '', 'admin'),
  (@comp, 'SEDACAO PARA EXAME ENDOSCOPICO', '31602029', 'o', 'ANESTESIOLOGIA', 400.00, 360.00, 120.00, 10.00, 0.00, 313.20, 0.00, 0.00, 1.00, 0.00, 0.00, 360.00, 'Sedacao durante endoscopia', '', 'admin'),
  (@comp, 'BLOQUEIO ANESTESICO REGIONAL', '31602037', 'a', 'ANESTESIOLOGIA', 500.00, 450.00, 150.00, 10.00, 0.00, 391.50, 0.00, 0.00, 1.00, 0.00, 0.00, 450.00, 'Bloqueio de plexo ou neuroeixo', '', 'admin');

-- Payment forms of the settlement screen.
INSERT INTO forma_pag (forma)
VALUES
  ('Depósito'),
  ('Boleto'),
  ('Pix'),
  ('Transferência');

-- Invoice status names.
INSERT INTO contnotas_status (nota_status)
VALUES
  ('Emitida'),
  ('Paga'),
  ('Cancelada'),
  ('Pendente');

-- Federal tax revenue codes.
INSERT INTO codrec_imp (codrec, desc_codrec)
VALUES
  ('2089', 'IRPJ - Lucro presumido'),
  ('2372', 'CSLL - Lucro presumido'),
  ('8109', 'PIS - Faturamento, regime cumulativo'),
  ('2172', 'COFINS - Faturamento, regime cumulativo'),
  ('5952', 'Retenção de CSLL, COFINS e PIS sobre serviços tomados'),
  ('1708', 'IRRF - Serviços profissionais prestados por pessoa jurídica');

-- Version history shown by the "Versões" screen.
INSERT INTO acesso_prog_hist (nome_prog, codigo_versao, novidade, dt_ocorrencia, acao)
VALUES
  ('zubernacolo', '20.10.5.1', 'Reenvio de e-mails de solicitação de notas pelo registro de envios',
   '2020-10-05 09:00:00', 'inclusão'),
  ('zubernacolo', '20.11.20.1', 'Lançamento das notas das empresas geridas a partir da lista de depósitos',
   '2020-11-20 10:30:00', 'inclusão'),
  ('zubernacolo', '20.12.17.1', 'Taxa de transferência bancária conforme o modo do contrato',
   '2020-12-17 08:45:00', 'alteração');
