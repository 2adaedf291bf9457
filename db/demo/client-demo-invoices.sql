-- Demo invoices of the last twelve months (this month included), so that the
-- invoice register, the fiscal analysis and the firms' tax positions have
-- something to show:
--   * issued by the firms of the group: ZELPA (19) to both payers, QK (114)
--     to the hospital;
--   * received by ZELPA from the professionals' companies (201 to 203) and
--     from an accounting office that allows the PIS/COFINS credit (301);
--     received by QK from an IT company that does not (302);
--   * one invoice a month launched by the system (nota_do_sistema 's');
--   * every third invoice of a month carries a small PDF, so the lists show
--     green rows beside the red and purple ones; the current month's are not
--     settled yet;
--   * no date lies after the day the demo is loaded: a day of the month still
--     to come is today; the works date, which the register refuses to be
--     today, is the day before at the latest.
-- Withholdings follow the register's rules ("Com Retenções": IR 1.5 %,
-- PIS 0.65 %, COFINS 3 %, CSLL 1 %, each rounded to the cent, from 215.00 of
-- gross), and the net is the gross less the four. Invoice numbers have six
-- digits and the issuer's id in front.

SET NAMES utf8mb4;

INSERT INTO prestador
  (id_prest, r_social, cnpj_prest, end_prest, mun_prest, est_prest, tipo_iss, empresa_do_grupo, simples, pagador,
   abate_pis_cof, tipopessoa)
VALUES
  (301, 'EXATA CONTABILIDADE E ASSESSORIA LTDA', '45129837000106', 'RUA DR. QUIRINO 1120 - CENTRO', 'Campinas',
   'SP', 'perc', 'n', 'n', 'n', 's', 'j'),
  (302, 'ÁVILA SERVIÇOS DE INFORMÁTICA LTDA', '28741596000140', 'AV. ANDRADE NEVES 2050 - CASTELO',
   'Campinas', 'SP', 'perc', 'n', 's', 'n', 'n', 'j');

-- One row per kind of invoice: issuer, taker, professional, place, bank, base
-- gross, description, whether the system launched it, and its day of the month.
INSERT INTO contnotas
  (prestador_id_cont, tomador_id_cont, prestador_nom_cont, prest_end_cont, prest_mun_cont, prest_cnpj_cont,
   prest_tipo_iss_cont, tomad_end_cont, tomad_mun_cont, tomad_cnpj_cont, tomad_tipo_iss_cont, prof_id_cont,
   num_nota, cod_nota, descricao_nota, emissao_cont, compet_cont, dt_trabalhos, data_dep, banco_dep_cont,
   vlr_bruto_cont, vlr_ir_ret_cont, vlr_pis_ret_cont, vlr_confis_ret_cont, vlr_csl_ret_cont, vlr_liq_cont,
   gera_cred_pis_cof, loc_trabalhos, log_user, nota_do_sistema, status_nota, img_nota)
SELECT
  e.id_prest, t.id_prest, e.r_social, e.end_prest, e.mun_prest, e.cnpj_prest, e.tipo_iss,
  t.end_prest, t.mun_prest, t.cnpj_prest, t.tipo_iss, v.prof,
  CONCAT(v.emissor, LPAD(12 - v.n, 2, '0'), LPAD(v.seq, 2, '0')),
  UPPER(LEFT(MD5(CONCAT(v.emissor, '-', v.seq, '-', v.n)), 8)),
  v.descricao,
  LEAST(v.compet + INTERVAL (v.dia + 2) DAY, CURDATE()), LEAST(v.compet + INTERVAL v.dia DAY, CURDATE()),
  LEAST(v.compet + INTERVAL 14 DAY, CURDATE() - INTERVAL 1 DAY),
  IF(v.n = 0, NULL, LEAST(v.compet + INTERVAL (v.dia + 25) DAY, CURDATE())), v.banco,
  v.bruto,
  IF(v.bruto >= 215, ROUND(v.bruto * 1.5 / 100, 2), 0),
  IF(v.bruto >= 215, ROUND(v.bruto * 0.65 / 100, 2), 0),
  IF(v.bruto >= 215, ROUND(v.bruto * 3 / 100, 2), 0),
  IF(v.bruto >= 215, ROUND(v.bruto * 1 / 100, 2), 0),
  v.bruto - IF(v.bruto >= 215, ROUND(v.bruto * 1.5 / 100, 2) + ROUND(v.bruto * 0.65 / 100, 2)
                               + ROUND(v.bruto * 3 / 100, 2) + ROUND(v.bruto * 1 / 100, 2), 0),
  IF(e.abate_pis_cof = 's', 's', 'n'), v.local, 'admin', v.sistema,
  IF(v.n = 0, 'Emitida', 'Paga'),
  IF(v.sistema = 'n' AND (v.seq + v.n) % 3 = 0,
     -- One page that shows the invoice's number, issue date and gross.
     CONCAT('%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n',
            '2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n',
            '3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]',
            '/Resources<</Font<</F1 5 0 R>>>>/Contents 4 0 R>>endobj\n',
            '4 0 obj<</Length ', LENGTH(CONCAT('BT /F1 20 Tf 60 770 Td (NOTA FISCAL DE SERVICOS) Tj /F1 13 Tf 0 -40 Td (Numero ',
                   v.emissor, LPAD(12 - v.n, 2, '0'), LPAD(v.seq, 2, '0'), ') Tj 0 -22 Td (Emissao ',
                   DATE_FORMAT(LEAST(v.compet + INTERVAL (v.dia + 2) DAY, CURDATE()), '%d/%m/%Y'), ') Tj 0 -22 Td (Valor R$ ',
                   FORMAT(v.bruto, 2, 'pt_BR'), ') Tj ET\n')), '>>stream\n',
            CONCAT('BT /F1 20 Tf 60 770 Td (NOTA FISCAL DE SERVICOS) Tj /F1 13 Tf 0 -40 Td (Numero ',
                   v.emissor, LPAD(12 - v.n, 2, '0'), LPAD(v.seq, 2, '0'), ') Tj 0 -22 Td (Emissao ',
                   DATE_FORMAT(LEAST(v.compet + INTERVAL (v.dia + 2) DAY, CURDATE()), '%d/%m/%Y'), ') Tj 0 -22 Td (Valor R$ ',
                   FORMAT(v.bruto, 2, 'pt_BR'), ') Tj ET\n'),
            'endstream\nendobj\n',
            '5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\n',
            'trailer<</Root 1 0 R>>\n%%EOF\n'),
     NULL)
FROM (
  SELECT m.n, k.*, DATE_SUB(DATE_FORMAT(CURDATE(), '%Y-%m-01'), INTERVAL m.n MONTH) AS compet,
         ROUND(k.base * (1 + (m.n % 4) * 0.035), 2) AS bruto
  FROM
    (SELECT 0 AS n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
     UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9 UNION ALL SELECT 10
     UNION ALL SELECT 11) m
    CROSS JOIN (
      SELECT 19 AS emissor, 197 AS tomador, 1 AS seq, NULL AS prof, '2' AS local, 'Itaú Unibanco' AS banco,
             18500.00 AS base, 'Prestação de serviços médicos' AS descricao, 'n' AS sistema, 4 AS dia
      UNION ALL SELECT 19, 771, 2, NULL, '3', 'Bradesco', 12300.00, 'Prestação de serviços médicos cirurgicos', 'n', 6
      UNION ALL SELECT 114, 197, 3, 1, '2', 'Banco do Brasil', 9400.00,
                       'Prestação de serviços médicos ambulatoriais', 'n', 5
      UNION ALL SELECT 201, 19, 4, 3, '1', 'Bradesco', 4250.00, 'Prestação de serviços médicos', 'n', 8
      UNION ALL SELECT 202, 19, 5, 4, '2', 'Itaú Unibanco', 3870.00, 'Prestação de serviços médicos cirurgicos', 'n', 9
      UNION ALL SELECT 203, 19, 6, 5, '3', 'Banco do Brasil', 2980.00, 'Prestação de serviços médicos', 's', 10
      UNION ALL SELECT 301, 19, 7, NULL, NULL, 'Itaú Unibanco', 1450.00, 'Serviços de contabilidade', 'n', 12
      UNION ALL SELECT 302, 114, 8, NULL, NULL, 'Banco do Brasil', 640.00, 'Serviços de informatica', 'n', 15
      UNION ALL SELECT 203, 114, 9, 5, '2', 'Bradesco', 180.00, 'Prestação de serviços médicos', 'n', 16
    ) k
  ) v
  JOIN (
    -- The companies as the invoices' snapshots keep them (this file may load
    -- before the registers do).
    SELECT 19 AS id_prest, 'ZELPA GESTÃO E FATURAMENTO MÉDICO LTDA' AS r_social, '12045678000170' AS cnpj_prest,
           'AV. BRASIL 1500 SALA 804 - CENTRO' AS end_prest, 'Campinas' AS mun_prest, 'perc' AS tipo_iss,
           'n' AS abate_pis_cof
    UNION ALL SELECT 114, 'QK SERVIÇOS MÉDICOS LTDA', '09341725000118', 'RUA BARÃO DE JAGUARA 920 - CENTRO',
                     'Campinas', 'prof', 's'
    UNION ALL SELECT 197, 'HOSPITAL SANTA HELENA DE VALINHOS LTDA', '27461839000183',
                     'RUA DOS IMIGRANTES 455 - JARDIM AMÉRICA', 'Valinhos', 'perc', 'n'
    UNION ALL SELECT 771, 'ASSOCIAÇÃO BENEFICENTE NOSSA SENHORA DAS GRAÇAS', '31572064000190',
                     'AV. REBOUÇAS 3300 - PARQUE SÃO JOSÉ', 'Sumaré', 'perc', 'n'
    UNION ALL SELECT 201, 'ALMEIDA COSTA ORTOPEDIA LTDA', '41827395000188', 'RUA CONCEIÇÃO 233 SALA 12 - CAMBUÍ',
                     'Campinas', 'perc', 'n'
    UNION ALL SELECT 202, 'FERREIRA LIMA CIRURGIA LTDA', '52739146000157', 'AV. JÚLIO DE MESQUITA 801 - CAMBUÍ',
                     'Campinas', 'prof', 'n'
    UNION ALL SELECT 203, 'TAVARES NUNES ANESTESIA LTDA', '63810427000175', 'RUA CAMPOS SALES 610 - CENTRO',
                     'Valinhos', 'perc', 'n'
    UNION ALL SELECT 301, 'EXATA CONTABILIDADE E ASSESSORIA LTDA', '45129837000106', 'RUA DR. QUIRINO 1120 - CENTRO',
                     'Campinas', 'perc', 's'
    UNION ALL SELECT 302, 'ÁVILA SERVIÇOS DE INFORMÁTICA LTDA', '28741596000140',
                     'AV. ANDRADE NEVES 2050 - CASTELO', 'Campinas', 'perc', 'n'
  ) e ON e.id_prest = v.emissor
  JOIN (
    SELECT 19 AS id_prest, 'AV. BRASIL 1500 SALA 804 - CENTRO' AS end_prest, 'Campinas' AS mun_prest,
           '12045678000170' AS cnpj_prest, 'perc' AS tipo_iss
    UNION ALL SELECT 114, 'RUA BARÃO DE JAGUARA 920 - CENTRO', 'Campinas', '09341725000118', 'prof'
    UNION ALL SELECT 197, 'RUA DOS IMIGRANTES 455 - JARDIM AMÉRICA', 'Valinhos', '27461839000183', 'perc'
    UNION ALL SELECT 771, 'AV. REBOUÇAS 3300 - PARQUE SÃO JOSÉ', 'Sumaré', '31572064000190', 'perc'
  ) t ON t.id_prest = v.tomador
ORDER BY v.compet, v.seq;
