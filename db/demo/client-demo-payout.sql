-- Demo production of the previous month, so that the deposit list has a month
-- to show: two payers, three billing places and the five demo professionals.
--
-- Each row holds what the surgeon save writes for it, column by column, from
-- the demo price table (the same procedures and amounts in every month):
--   F (v_menos_reten, v_tot_zub) = quantity x valorbruto x (100 - ret_tavolu) / 100
--   G (vzub) = quantity x valorbruto
--   U (valor) = the unit values of the form's eleven rows: the chosen procedure
--     and ten rows standing on the table's first procedure (ANESTESIA GERAL
--     PORTE 3, 900)
--   t (tx_zelpa) = "13.000" for the partners of QK (a company of the group),
--     the professional's desco for the others
--   a (tx_anest) = p_anest of the procedure; fa = F x a/100 x t/100 and
--     fp = F x (100 - a)/100 x t/100; v_ret_p_zelpa = fa + fp
--   v_prof and v_anest = the table's v_prof_tab and v_anest_tab x quantity
--   iss_retido = the payer's ret_iss_como_tomador; reten = ret_tavolu
--   company columns = the professional's company (socio_zub = empresa_do_grupo,
--     opta_simples = simples, tx_total_ate_medico = tx_ate_medico)
-- No discounts (the demo table has none) and no deposit date yet.
--
-- Payer 197 (Santa Helena): rows at "Hospital Santa Helena" and at
-- "PVN - Pronto Atendimento Norte". Payer 771 (Nossa Senhora, one invoice per
-- launch): rows at "Centro Cirúrgico Nossa Senhora".

SET NAMES utf8mb4;

SET @mes = DATE_SUB(DATE_FORMAT(CURDATE(), '%Y-%m-01'), INTERVAL 1 MONTH);

INSERT INTO zubernacolo
  (id_nome, nome, data, procedimento, valor, qzub, vzub, v_menos_reten, tx_zelpa, v_ret_p_zelpa, tx_anest,
   v_anest, v_prof, iss_retido, v_tot_zub, loc_zub, obs_zub, reten, socio_zub, cnpj_zub, r_social_zub,
   id_prest_zub, desc_n_socio, v_imp_anest, v_imp_prof, tx_total_ate_medico, opta_simples, desc_equipamento,
   nom_prestador_pagador_zub, id_prestador_pagador, zub_user, zub_dt_lanc)
VALUES
  -- Carlos (partner of QK): one hernia repair, F 1080, fa 42.12, fp 98.28.
  (1, 'CARLOS EDUARDO MENDES PEREIRA', @mes + INTERVAL 4 DAY, 'HERNIOPLASTIA INGUINAL UNILATERAL',
   '10200', '1', '1200', '1080', '13.000', '140.4', '30', '281.88', '657.72', '2', '1080',
   'Hospital Santa Helena', 'obs', '10', 's', '09341725000118', 'QK SERVIÇOS MÉDICOS LTDA', 114,
   '0', '0', '0', '27.5', 'n', '0',
   'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197', 'admin', TIMESTAMP(@mes + INTERVAL 5 DAY, '10:00:00')),
  -- Marcos (Almeida Costa, Simples): one knee arthroscopy, F 2160, fa 95.256, fp 222.264.
  (3, 'MARCOS VINICIUS ALMEIDA COSTA', @mes + INTERVAL 11 DAY, 'ARTROSCOPIA DE JOELHO',
   '11400', '1', '2400', '2160', '14.7', '317.52', '30', '563.76', '1315.44', '2', '2160',
   'Hospital Santa Helena', 'obs', '10', 'n', '41827395000188', 'ALMEIDA COSTA ORTOPEDIA LTDA', 201,
   '0', '0', '0', '27.5', 's', '0',
   'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197', 'admin', TIMESTAMP(@mes + INTERVAL 12 DAY, '10:00:00')),
  -- Juliana (Ferreira Lima): one cholecystectomy, F 1620, fa 71.442, fp 166.698.
  (4, 'JULIANA FERREIRA LIMA', @mes + INTERVAL 18 DAY, 'COLECISTECTOMIA VIDEOLAPAROSCOPICA',
   '10800', '1', '1800', '1620', '14.7', '238.14', '30', '422.82', '986.58', '2', '1620',
   'Hospital Santa Helena', 'obs', '10', 'n', '52739146000157', 'FERREIRA LIMA CIRURGIA LTDA', 202,
   '0', '0', '0', '27.5', 'n', '0',
   'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197', 'admin', TIMESTAMP(@mes + INTERVAL 19 DAY, '10:00:00')),
  -- Carlos at the emergency unit: four consultations, F 600, no retention, fp 78.
  (1, 'CARLOS EDUARDO MENDES PEREIRA', @mes + INTERVAL 19 DAY, 'CONSULTA EM CIRURGIA GERAL',
   '9150', '4', '600', '600', '13.000', '78', '0', '0', '522', '2', '600',
   'PVN - Pronto Atendimento Norte', 'obs', '0', 's', '09341725000118', 'QK SERVIÇOS MÉDICOS LTDA', 114,
   '0', '0', '0', '27.5', 'n', '0',
   'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '197', 'admin', TIMESTAMP(@mes + INTERVAL 20 DAY, '10:00:00')),
  -- Ana Paula (partner of QK): two general anaesthesias, F 1620, fp 210.6.
  (2, 'ANA PAULA RIBEIRO SANTOS', @mes + INTERVAL 7 DAY, 'ANESTESIA GERAL PORTE 3',
   '9900', '2', '1800', '1620', '13.000', '210.6', '0', '0', '1409.4', '0', '1620',
   'Centro Cirúrgico Nossa Senhora', 'obs', '10', 's', '09341725000118', 'QK SERVIÇOS MÉDICOS LTDA', 114,
   '0', '0', '0', '27.5', 'n', '0',
   'ASSOCIAÇÃO BENEFICENTE NOSSA SENHORA DAS GRAÇAS', '771', 'admin', TIMESTAMP(@mes + INTERVAL 8 DAY, '10:00:00')),
  -- Rodrigo (Tavares Nunes): three sedations, F 1080, fp 158.76.
  (5, 'RODRIGO TAVARES NUNES', @mes + INTERVAL 14 DAY, 'SEDACAO PARA EXAME ENDOSCOPICO',
   '9400', '3', '1200', '1080', '14.7', '158.76', '0', '0', '939.6', '0', '1080',
   'Centro Cirúrgico Nossa Senhora', 'obs', '10', 'n', '63810427000175', 'TAVARES NUNES ANESTESIA LTDA', 203,
   '0', '0', '0', '27.5', 'n', '0',
   'ASSOCIAÇÃO BENEFICENTE NOSSA SENHORA DAS GRAÇAS', '771', 'admin', TIMESTAMP(@mes + INTERVAL 15 DAY, '10:00:00')),
  -- Juliana at Nossa Senhora: one appendectomy, F 1215, fa 53.5815, fp 125.0235.
  (4, 'JULIANA FERREIRA LIMA', @mes + INTERVAL 21 DAY, 'APENDICECTOMIA',
   '10350', '1', '1350', '1215', '14.7', '178.605', '30', '317.12', '739.93', '0', '1215',
   'Centro Cirúrgico Nossa Senhora', 'obs', '10', 'n', '52739146000157', 'FERREIRA LIMA CIRURGIA LTDA', 202,
   '0', '0', '0', '27.5', 'n', '0',
   'ASSOCIAÇÃO BENEFICENTE NOSSA SENHORA DAS GRAÇAS', '771', 'admin', TIMESTAMP(@mes + INTERVAL 22 DAY, '10:00:00'));

-- ---------------------------------------------------------------------------
-- Mail log: invoice requests sent from the two payers' own mailboxes, so that
-- "Notas solicitadas por e-mail" lists the current month on its first search
-- (and the previous month too). The mail server is an example one: a re-send
-- on the demo data says that it could not send.
-- ---------------------------------------------------------------------------

UPDATE prestador SET mail_remet = 'faturamento@santahelena.example.com', mail_remet_serv = 'smtp.example.com',
  mail_remet_port = '465' WHERE id_prest = 197;
UPDATE prestador SET mail_remet = 'tesouraria@nsgracas.example.com', mail_remet_serv = 'smtp.example.com',
  mail_remet_port = '465' WHERE id_prest = 771;

SET @envio = TIMESTAMP(DATE_FORMAT(CURDATE(), '%Y-%m-01'), '09:00:00');

INSERT INTO cont_mail_notas
  (sender, remetente, destino, to_cc, to_bcc, assunto, mensagem, data_envio, usuario, loc_zub, data_trab, empresa)
VALUES
  ('faturamento@santahelena.example.com', 'HOSPITAL SANTA HELENA DE VALINHOS LTDA',
   'administracao.qk@example.com', '',  '',
   CONCAT('Solicitação de nota fiscal - QK SERVIÇOS MÉDICOS LTDA - Hospital Santa Helena - Valinhos - ', DATE_FORMAT(@mes, '%m/%Y')),
   CONCAT('<html><body><p>Prezados,</p><p>Solicitamos a emissão da nota fiscal de serviços médicos ',
          'prestados no <b>Hospital Santa Helena</b> (Valinhos) em ', DATE_FORMAT(@mes, '%m/%Y'), '.</p>',
          '<p>Tomador: HOSPITAL SANTA HELENA DE VALINHOS LTDA - CNPJ 27.461.839/0001-83<br>',
          'Prestador: QK SERVIÇOS MÉDICOS LTDA - CNPJ 09.341.725/0001-18</p>',
          '<table border="1" cellpadding="4"><tr><th>Profissional</th><th>Valor</th></tr>',
          '<tr><td>CARLOS EDUARDO MENDES PEREIRA</td><td>1,080.00</td></tr></table>',
          '<p>Valor da nota: R$ 1,080.00 - ISS retido 2% - Líquido: R$ 1,013.58</p>',
          '<p>Atenciosamente,<br>Faturamento</p></body></html>'),
   @envio, 'admin', 'Hospital Santa Helena', @mes, 'QK SERVIÇOS MÉDICOS LTDA'),
  ('faturamento@santahelena.example.com', 'HOSPITAL SANTA HELENA DE VALINHOS LTDA',
   'contato@almeidacosta.example.com', 'financeiro@almeidacosta.example.com', '',
   CONCAT('Solicitação de nota fiscal - ALMEIDA COSTA ORTOPEDIA LTDA - Hospital Santa Helena - Valinhos - ', DATE_FORMAT(@mes, '%m/%Y')),
   CONCAT('<html><body><p>Prezados,</p><p>Solicitamos a emissão da nota fiscal de serviços médicos ',
          'prestados no <b>Hospital Santa Helena</b> (Valinhos) em ', DATE_FORMAT(@mes, '%m/%Y'), '.</p>',
          '<p>Tomador: HOSPITAL SANTA HELENA DE VALINHOS LTDA - CNPJ 27.461.839/0001-83<br>',
          'Prestador: ALMEIDA COSTA ORTOPEDIA LTDA - CNPJ 41.827.395/0001-88</p>',
          '<table border="1" cellpadding="4"><tr><th>Profissional</th><th>Valor</th></tr>',
          '<tr><td>MARCOS VINICIUS ALMEIDA COSTA</td><td>2,160.00</td></tr></table>',
          '<p>Valor da nota: R$ 2,160.00 - Líquido: R$ 2,027.16</p>',
          '<p>Atenciosamente,<br>Faturamento</p></body></html>'),
   @envio + INTERVAL 5 MINUTE, 'admin', 'Hospital Santa Helena', @mes, 'ALMEIDA COSTA ORTOPEDIA LTDA'),
  ('tesouraria@nsgracas.example.com', 'ASSOCIAÇÃO BENEFICENTE NOSSA SENHORA DAS GRAÇAS',
   'contato@tavaresnunes.example.com', '', '',
   CONCAT('Solicitação de nota fiscal - TAVARES NUNES ANESTESIA LTDA - Centro Cirúrgico Nossa Senhora - Sumaré - ', DATE_FORMAT(@mes, '%m/%Y')),
   CONCAT('<html><body><p>Prezados,</p><p>Solicitamos a emissão da nota fiscal de serviços médicos ',
          'prestados no <b>Centro Cirúrgico Nossa Senhora</b> (Sumaré) em ', DATE_FORMAT(@mes, '%m/%Y'), '.</p>',
          '<table border="1" cellpadding="4"><tr><th>Profissional</th><th>Valor</th></tr>',
          '<tr><td>RODRIGO TAVARES NUNES</td><td>1,080.00</td></tr></table>',
          '<p>Valor da nota: R$ 1,080.00 - Líquido: R$ 1,013.58</p>',
          '<p>Atenciosamente,<br>Tesouraria</p></body></html>'),
   @envio + INTERVAL 2 HOUR, 'escr', 'Centro Cirúrgico Nossa Senhora', @mes, 'TAVARES NUNES ANESTESIA LTDA'),
  ('tesouraria@nsgracas.example.com', 'ASSOCIAÇÃO BENEFICENTE NOSSA SENHORA DAS GRAÇAS',
   'contato@ferreiralima.example.com', '', '',
   CONCAT('Solicitação de nota fiscal - FERREIRA LIMA CIRURGIA LTDA - Centro Cirúrgico Nossa Senhora - Sumaré - ', DATE_FORMAT(@mes - INTERVAL 1 MONTH, '%m/%Y')),
   CONCAT('<html><body><p>Prezados,</p><p>Solicitamos a emissão da nota fiscal de serviços médicos ',
          'prestados no <b>Centro Cirúrgico Nossa Senhora</b> (Sumaré) em ', DATE_FORMAT(@mes - INTERVAL 1 MONTH, '%m/%Y'), '.</p>',
          '<table border="1" cellpadding="4"><tr><th>Profissional</th><th>Valor</th></tr>',
          '<tr><td>JULIANA FERREIRA LIMA</td><td>1,215.00</td></tr></table>',
          '<p>Valor da nota: R$ 1,215.00 - Líquido: R$ 1,140.28</p>',
          '<p>Atenciosamente,<br>Tesouraria</p></body></html>'),
   @envio - INTERVAL 20 DAY, 'escr', 'Centro Cirúrgico Nossa Senhora', @mes - INTERVAL 1 MONTH, 'FERREIRA LIMA CIRURGIA LTDA');
