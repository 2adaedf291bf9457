-- Demo price tables for recording surgeon and ambulatory production: the
-- table of the month before the current one (where the production form opens
-- its work date on the first visit) and two more procedures for the current
-- month, whose other procedures are in client-demo.sql. Months are counted
-- from the day the demo is loaded.
--
-- Billed value is valorbruto less ret_tavolu percent; v_prof_tab and
-- v_anest_tab split it by p_anest after the firm's 13 percent, rounded to
-- cents. The previous month's prices are a little lower than the current ones.

SET NAMES utf8mb4;

SET @prev = DATE_FORMAT(CURDATE() - INTERVAL 1 MONTH, '%Y-%m-01');
SET @cur = DATE_FORMAT(CURDATE(), '%Y-%m-01');

INSERT INTO procedimentos
  (comp, nomeprocedimento, codigo, tipo, especialidade, valorbruto, valorliquido, valor_sus, ret_tavolu,
   desconto, v_prof_tab, v_anest_tab, p_anest, gr_anest, v_compl, v_cim, v_faturado, descricao, tipo_req,
   criador)
VALUES
  (@prev, 'COLECISTECTOMIA VIDEOLAPAROSCOPICA', '31005470', 'ch', 'CIRURGIA GERAL', 1730.00, 1557.00, 519.00, 10.00, 0.00, 948.21, 406.38, 30.00, 3.00, 0.00, 0.00, 1557.00, 'Retirada da vesicula biliar por videolaparoscopia', '', 'admin'),
  (@prev, 'HERNIOPLASTIA INGUINAL UNILATERAL', '31009220', 'ch', 'CIRURGIA GERAL', 1150.00, 1035.00, 345.00, 10.00, 0.00, 630.32, 270.14, 30.00, 2.00, 0.00, 0.00, 1035.00, 'Correcao de hernia inguinal de um lado', '', 'admin'),
  (@prev, 'APENDICECTOMIA', '31003079', 'ch', 'CIRURGIA GERAL', 1300.00, 1170.00, 390.00, 10.00, 0.00, 712.53, 305.37, 30.00, 2.00, 0.00, 0.00, 1170.00, 'Retirada do apendice', '', 'admin'),
  (@prev, 'DRENAGEM DE ABSCESSO', '30101611', 'cha', 'CIRURGIA GERAL', 480.00, 432.00, 144.00, 10.00, 0.00, 300.67, 75.17, 20.00, 1.00, 0.00, 0.00, 432.00, 'Drenagem de abscesso com anestesia local e sedacao', '', 'admin'),
  (@prev, 'EXERESE DE LIPOMA', '30101930', 'a', 'CIRURGIA GERAL', 340.00, 306.00, 102.00, 10.00, 0.00, 266.22, 0.00, 0.00, 0.00, 0.00, 0.00, 306.00, 'Retirada de lipoma em ambulatorio', '', 'admin'),
  (@prev, 'CONSULTA EM CIRURGIA GERAL', '10101012', 'o', 'CIRURGIA GERAL', 140.00, 140.00, 42.00, 0.00, 0.00, 121.80, 0.00, 0.00, 0.00, 0.00, 0.00, 140.00, 'Consulta em consultorio', '', 'admin'),
  (@prev, 'ARTROSCOPIA DE JOELHO', '30733050', 'ch', 'ORTOPEDIA', 2300.00, 2070.00, 690.00, 10.00, 0.00, 1260.63, 540.27, 30.00, 3.00, 0.00, 0.00, 2070.00, 'Artroscopia diagnostica e terapeutica do joelho', '', 'admin'),
  (@prev, 'REDUCAO INCRUENTA DE FRATURA DO RADIO', '30725120', 'cha', 'ORTOPEDIA', 580.00, 522.00, 174.00, 10.00, 0.00, 363.31, 90.83, 20.00, 1.00, 0.00, 0.00, 522.00, 'Reducao sem abertura com imobilizacao gessada', '', 'admin'),
  (@prev, 'INFILTRACAO ARTICULAR', '20103220', 'a', 'ORTOPEDIA', 210.00, 189.00, 63.00, 10.00, 10.00, 164.43, 0.00, 0.00, 0.00, 0.00, 0.00, 189.00, 'Infiltracao de articulacao em ambulatorio', '', 'admin'),
  (@prev, 'CONSULTA EM ORTOPEDIA', '10101020', 'o', 'ORTOPEDIA', 140.00, 140.00, 42.00, 0.00, 0.00, 121.80, 0.00, 0.00, 0.00, 0.00, 0.00, 140.00, 'Consulta em consultorio', '', 'admin'),
  (@prev, 'CONSULTA PRE-ANESTESICA', '10101039', 'a', 'ANESTESIOLOGIA', 115.00, 115.00, 34.50, 0.00, 0.00, 100.05, 0.00, 0.00, 0.00, 0.00, 0.00, 115.00, 'Avaliacao antes da anestesia', '', 'admin'),
  (@prev, 'ANESTESIA GERAL PORTE 3', '31602010', 'o', 'ANESTESIOLOGIA', 860.00, 774.00, 258.00, 10.00, 0.00, 673.38, 0.00, 0.00, 3.00, 0.00, 0.00, 774.00, 'Anestesia geral para cirurgia de porte 3', '', 'admin'),
  (@prev, 'SEDACAO PARA EXAME ENDOSCOPICO', '31602029', 'o', 'ANESTESIOLOGIA', 385.00, 346.50, 115.50, 10.00, 0.00, 301.46, 0.00, 0.00, 1.00, 0.00, 0.00, 346.50, 'Sedacao durante endoscopia', '', 'admin'),
  (@prev, 'BLOQUEIO ANESTESICO REGIONAL', '31602037', 'a', 'ANESTESIOLOGIA', 480.00, 432.00, 144.00, 10.00, 0.00, 375.84, 0.00, 0.00, 1.00, 0.00, 0.00, 432.00, 'Bloqueio de plexo ou neuroeixo', '', 'admin'),
  -- The current month also has these two; the previous month lacks the
  -- second, so a row that chose it is cleared when the work date moves back.
  (@cur, 'DRENAGEM DE ABSCESSO', '30101611', 'cha', 'CIRURGIA GERAL', 500.00, 450.00, 150.00, 10.00, 0.00, 313.20, 78.30, 20.00, 1.00, 0.00, 0.00, 450.00, 'Drenagem de abscesso com anestesia local e sedacao', '', 'admin'),
  (@cur, 'TENOTOMIA PERCUTANEA', '30732037', 'ch', 'ORTOPEDIA', 900.00, 810.00, 270.00, 10.00, 15.00, 493.29, 211.41, 30.00, 2.00, 0.00, 0.00, 810.00, 'Secao de tendao por via percutanea', '', 'admin');

-- Anesthetists' and on-call production of the previous month, so that their
-- forms (and the queries) list rows on the demo data. Each row holds what its
-- form's save writes, column by column. They are at the emergency unit (PVN),
-- apart from the places whose deposit list the payout demo shows.
--
-- Anesthetists, payer 197, daily value 450: Ana Paula (partner of QK, a group
-- company) 10 daily rates: net 4500, v_prof 4500 / 0.725 x 0.87 = 5400, fee
-- "13.000"; Rodrigo (his own company) 6 daily rates: net 2700, v_prof
-- 2700 / 0.725 x 0.853 = 3176.69 with his desco (14.7), fee stored "14.700";
-- and Ana Paula's coordination, no daily rates.
SET @mes = DATE_SUB(DATE_FORMAT(CURDATE(), '%Y-%m-01'), INTERVAL 1 MONTH);

INSERT INTO zubernacolo
  (id_nome, nome, data, procedimento, diarias_anest, v_prof, v_tot_zub, loc_zub, obs_zub, v_unit_com_compl,
   tx_zelpa, socio_zub, cnpj_zub, r_social_zub, id_prest_zub, tx_total_ate_medico, opta_simples,
   nom_prestador_pagador_zub, id_prestador_pagador, zub_user, zub_dt_lanc)
VALUES
  (2, 'ANA PAULA RIBEIRO SANTOS', @mes + INTERVAL 9 DAY, 'DIARIA ANESTESIA', 10, 5400, 0,
   'PVN - Pronto Atendimento Norte', 'plantões da semana', 0, 13.000, 's', '09341725000118',
   'QK SERVIÇOS MÉDICOS LTDA', 114, 27.5, 'n',
   'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197', 'admin', TIMESTAMP(@mes + INTERVAL 10 DAY, '11:00:00')),
  (5, 'RODRIGO TAVARES NUNES', @mes + INTERVAL 16 DAY, 'DIARIA ANESTESIA', 6, 3176.69, 0,
   'PVN - Pronto Atendimento Norte', '----', 0, 14.700, 'n', '63810427000175',
   'TAVARES NUNES ANESTESIA LTDA', 203, 27.5, 'n',
   'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197', 'admin', TIMESTAMP(@mes + INTERVAL 17 DAY, '11:00:00')),
  (2, 'ANA PAULA RIBEIRO SANTOS', @mes + INTERVAL 20 DAY, 'COORDENACAO POS - 5 ANDAR', 0, 1200, 0,
   'PVN - Pronto Atendimento Norte', '----', 0, 13.000, 's', '09341725000118',
   'QK SERVIÇOS MÉDICOS LTDA', 114, 27.5, 'n',
   'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197', 'admin', TIMESTAMP(@mes + INTERVAL 21 DAY, '11:00:00'));

-- On-call shifts. Carlos (partner of QK, Gestão 's') for payer 197 from the
-- net: 2 shifts of 750, rates tx 11.758 and ate 25.00, so a gross of
-- 1500 / 0.75 = 2000, a fee of 235.16 and 1764.84 for his company. Ana Paula
-- for payer 771 from the gross: 1 shift of 900, tx 0.00, so v_prof 900.
INSERT INTO zubernacolo
  (id_nome, nome, data, procedimento, valor, qzub, vzub, complzub, compl_menos_reten, v_menos_reten, tx_zelpa,
   v_ret_p_zelpa, tx_anest, v_anest, v_prof, v_tot_zub, loc_zub, obs_zub, v_unit_com_compl, socio_zub, cnpj_zub,
   r_social_zub, id_prest_zub, tx_total_ate_medico, opta_simples, id_prestador_pagador, nom_prestador_pagador_zub,
   dt_solic_nota, zub_dif, pag_exige_nota_ind, pag_exige_lanc_ind, zub_user, zub_dt_lanc)
VALUES
  (1, 'CARLOS EDUARDO MENDES PEREIRA', @mes + INTERVAL 12 DAY, 'plantão', 1000, 2, 2000, 0, 0, 0, 11.758,
   235.16, 0, 0, 1764.84, 2000, 'PVN - Pronto Atendimento Norte', 'obs', 0, 's', '09341725000118',
   'QK SERVIÇOS MÉDICOS LTDA', 114, 25, 'n', '197', 'HOSPITAL SANTA HELENA DE VALINHOS LTDA',
   @mes + INTERVAL 25 DAY, 1, 'n', 'n', 'admin', TIMESTAMP(@mes + INTERVAL 13 DAY, '15:00:00')),
  (2, 'ANA PAULA RIBEIRO SANTOS', @mes + INTERVAL 23 DAY, 'plantão', 900, 1, 900, 0, 0, 0, 0,
   0, 0, 0, 900, 900, 'PVN - Pronto Atendimento Norte', 'obs', 0, 's', '09341725000118',
   'QK SERVIÇOS MÉDICOS LTDA', 114, 18.5, 'n', '771', 'ASSOCIAÇÃO BENEFICENTE NOSSA SENHORA DAS GRAÇAS',
   @mes + INTERVAL 26 DAY, 1, 's', 's', 'admin', TIMESTAMP(@mes + INTERVAL 24 DAY, '15:00:00'));

-- Deposited production for the earnings query and a staff that changes for
-- the clinical-staff lists, all for payer 197 at "Hospital Santa Helena":
-- a year ago Carlos, Juliana and Rodrigo worked there (deposited a month
-- later); ninety days ago Carlos, Juliana and Marcos, deposited on the fifth
-- of the previous month, inside the period the earnings query opens on. So
-- against the month a year back, Marcos joined and Rodrigo (on no ethics
-- committee) left; Carlos sits on 197's committee.
-- The amounts are the price table's, as the surgeon save stores them after
-- 01/04/2020 (v_prof the table's professional amount, the fee on the billed
-- value); Carlos' company is a partner of the group (socio_zub 's'), so his
-- net deposit is v_prof / 0.87 x 0.725.
SET @ano = DATE_SUB(CURDATE(), INTERVAL 365 DAY);
SET @tri = DATE_SUB(CURDATE(), INTERVAL 90 DAY);
SET @dep = @mes + INTERVAL 4 DAY;

INSERT INTO zubernacolo
  (id_nome, nome, data, procedimento, valor, qzub, vzub, v_menos_reten, tx_zelpa, v_ret_p_zelpa, tx_anest,
   v_anest, v_prof, iss_retido, v_tot_zub, loc_zub, obs_zub, reten, socio_zub, cnpj_zub, r_social_zub,
   id_prest_zub, tx_total_ate_medico, opta_simples, nom_prestador_pagador_zub, id_prestador_pagador,
   data_deposito, zub_user, zub_dt_lanc)
VALUES
  (1, 'CARLOS EDUARDO MENDES PEREIRA', @ano, 'HERNIOPLASTIA INGUINAL UNILATERAL',
   1150, 1, 1150, 1035, 13.000, 134.55, 30, 270.14, 630.32, 2, 1035, 'Hospital Santa Helena', 'obs', 10, 's',
   '09341725000118', 'QK SERVIÇOS MÉDICOS LTDA', 114, 27.5, 'n', 'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197',
   @ano + INTERVAL 30 DAY, 'admin', TIMESTAMP(@ano + INTERVAL 1 DAY, '09:00:00')),
  (4, 'JULIANA FERREIRA LIMA', @ano, 'COLECISTECTOMIA VIDEOLAPAROSCOPICA',
   1730, 1, 1730, 1557, 14.7, 228.88, 30, 406.38, 948.21, 2, 1557, 'Hospital Santa Helena', 'obs', 10, 'n',
   '52739146000157', 'FERREIRA LIMA CIRURGIA LTDA', 202, 27.5, 'n', 'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197',
   @ano + INTERVAL 30 DAY, 'admin', TIMESTAMP(@ano + INTERVAL 1 DAY, '09:10:00')),
  (5, 'RODRIGO TAVARES NUNES', @ano, 'SEDACAO PARA EXAME ENDOSCOPICO',
   385, 2, 770, 693, 14.7, 101.87, 0, 0, 602.92, 2, 693, 'Hospital Santa Helena', 'obs', 10, 'n',
   '63810427000175', 'TAVARES NUNES ANESTESIA LTDA', 203, 27.5, 'n', 'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197',
   @ano + INTERVAL 30 DAY, 'admin', TIMESTAMP(@ano + INTERVAL 1 DAY, '09:20:00')),
  (1, 'CARLOS EDUARDO MENDES PEREIRA', @tri, 'APENDICECTOMIA',
   1300, 1, 1300, 1170, 13.000, 152.1, 30, 305.37, 712.53, 2, 1170, 'Hospital Santa Helena', 'obs', 10, 's',
   '09341725000118', 'QK SERVIÇOS MÉDICOS LTDA', 114, 27.5, 'n', 'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197',
   @dep, 'admin', TIMESTAMP(@tri + INTERVAL 1 DAY, '09:00:00')),
  (4, 'JULIANA FERREIRA LIMA', @tri, 'COLECISTECTOMIA VIDEOLAPAROSCOPICA',
   1730, 1, 1730, 1557, 14.7, 228.88, 30, 406.38, 948.21, 2, 1557, 'Hospital Santa Helena', 'obs', 10, 'n',
   '52739146000157', 'FERREIRA LIMA CIRURGIA LTDA', 202, 27.5, 'n', 'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197',
   @dep, 'admin', TIMESTAMP(@tri + INTERVAL 1 DAY, '09:10:00')),
  (3, 'MARCOS VINICIUS ALMEIDA COSTA', @tri, 'ARTROSCOPIA DE JOELHO',
   2300, 1, 2300, 2070, 14.7, 304.29, 30, 540.27, 1260.63, 2, 2070, 'Hospital Santa Helena', 'obs', 10, 'n',
   '41827395000188', 'ALMEIDA COSTA ORTOPEDIA LTDA', 201, 27.5, 's', 'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197',
   @dep, 'admin', TIMESTAMP(@tri + INTERVAL 1 DAY, '09:20:00'));
