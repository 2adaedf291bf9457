-- Brings a client database made from an earlier db/client.sql up to its
-- indexes and widths: every index of db/client.sql, with its name and columns,
-- where the database lacks it (an index that exists is left as it is), and the
-- columns widened since; the file may run any number of times. scripts/local-db.sh runs it on every client
-- database of its server at each start, and the tests run it on every
-- database they make. An index added to db/client.sql is added here too.
--
-- The statements are written so that a loader may split the file at every
-- line that ends in a semicolon.

CREATE INDEX IF NOT EXISTS nome ON medicos (nome);
CREATE INDEX IF NOT EXISTS cnpj_assoc ON medicos (cnpj_assoc);
CREATE INDEX IF NOT EXISTS r_social ON prestador (r_social);
CREATE INDEX IF NOT EXISTS cnpj_prest ON prestador (cnpj_prest);
CREATE INDEX IF NOT EXISTS num_banco ON cod_banco (num_banco);
CREATE INDEX IF NOT EXISTS loc_local ON local_zub (loc_local);
CREATE INDEX IF NOT EXISTS especialidade ON procedimentos (especialidade);
CREATE INDEX IF NOT EXISTS especialidade_comp ON procedimentos (especialidade, comp);
CREATE INDEX IF NOT EXISTS comp ON procedimentos (comp);
CREATE INDEX IF NOT EXISTS data ON zubernacolo (data);
CREATE INDEX IF NOT EXISTS solic ON zubernacolo (data, id_prestador_pagador, dt_solic_nota);
CREATE INDEX IF NOT EXISTS id_nome ON zubernacolo (id_nome);
CREATE INDEX IF NOT EXISTS id_nome_data ON zubernacolo (id_nome, data);
CREATE INDEX IF NOT EXISTS pagador_data_loc ON zubernacolo (id_prestador_pagador, data, loc_zub);
CREATE INDEX IF NOT EXISTS data_deposito ON zubernacolo (data_deposito);
CREATE INDEX IF NOT EXISTS id_nome_deposito ON zubernacolo (id_nome, data_deposito);
CREATE INDEX IF NOT EXISTS empresa_deposito ON zubernacolo (id_prest_zub, data_deposito);
CREATE INDEX IF NOT EXISTS deposito_data ON zubernacolo (data_deposito, data);
CREATE INDEX IF NOT EXISTS id_prest_compet ON prestador_ret (id_prest, compet_ret);
CREATE INDEX IF NOT EXISTS compet_ret ON prestador_ret (compet_ret);
CREATE INDEX IF NOT EXISTS compet_cont ON contnotas (compet_cont);
CREATE INDEX IF NOT EXISTS emit_cont ON contnotas (emissao_cont);
CREATE INDEX IF NOT EXISTS dt_trabalhos ON contnotas (dt_trabalhos);
CREATE INDEX IF NOT EXISTS prof_id_cont ON contnotas (prof_id_cont);
CREATE INDEX IF NOT EXISTS prestador_id_cont ON contnotas (prestador_id_cont);
CREATE INDEX IF NOT EXISTS tomador_id_cont ON contnotas (tomador_id_cont);
CREATE INDEX IF NOT EXISTS emissor_compet_cont ON contnotas (prestador_id_cont, compet_cont);
CREATE INDEX IF NOT EXISTS emissor_emit_cont ON contnotas (prestador_id_cont, emissao_cont);
CREATE INDEX IF NOT EXISTS emissor_data_dep ON contnotas (prestador_id_cont, data_dep);
CREATE INDEX IF NOT EXISTS tomador_compet_cont ON contnotas (tomador_id_cont, compet_cont);
CREATE INDEX IF NOT EXISTS tomador_emit_cont ON contnotas (tomador_id_cont, emissao_cont);
CREATE INDEX IF NOT EXISTS tomador_data_dep ON contnotas (tomador_id_cont, data_dep);
CREATE INDEX IF NOT EXISTS data_dep ON contnotas (data_dep);
CREATE INDEX IF NOT EXISTS id_prest_imp_pg ON imp_pg_empresa (id_prest_imp_pg);
CREATE INDEX IF NOT EXISTS data_envio ON cont_mail_notas (data_envio);
CREATE INDEX IF NOT EXISTS nome_prog ON acesso_prog_hist (nome_prog);
CREATE INDEX IF NOT EXISTS login ON zub_user (login);
CREATE INDEX IF NOT EXISTS data ON dias_anestesia (data);
CREATE INDEX IF NOT EXISTS data_rep ON repasse (data_rep);

-- An invoice's code holds the whole 44-digit access key of a product invoice.
ALTER TABLE contnotas MODIFY cod_nota VARCHAR(44) NULL DEFAULT NULL;
-- Whether an invoice's PDF is stored (contnotas.tem_img), kept by two triggers:
-- a database made before them gets the column, has it filled once (only while
-- the triggers are missing, so later runs read no PDF) and then the triggers.
ALTER TABLE contnotas ADD COLUMN IF NOT EXISTS tem_img TINYINT NOT NULL DEFAULT 0 AFTER img_nota;
SET @zub_tem_img = IF(EXISTS(SELECT 1 FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND TRIGGER_NAME = 'contnotas_tem_img_upd'), 'DO 0', 'UPDATE contnotas SET tem_img = (img_nota IS NOT NULL)');
EXECUTE IMMEDIATE @zub_tem_img;
CREATE TRIGGER IF NOT EXISTS contnotas_tem_img_ins BEFORE INSERT ON contnotas FOR EACH ROW SET NEW.tem_img = (NEW.img_nota IS NOT NULL);
CREATE TRIGGER IF NOT EXISTS contnotas_tem_img_upd BEFORE UPDATE ON contnotas FOR EACH ROW SET NEW.tem_img = (NEW.img_nota IS NOT NULL);
