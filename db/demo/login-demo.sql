-- Demo rows of the login database: one contract and its two users.
--
-- The loader defines the session variables used below before it runs this
-- file: @demo_db_host (host:port of the demo client database), @demo_db_name,
-- @demo_db_user, @demo_db_pass, @admin_pass and @office_pass. No password is
-- written here.

SET NAMES utf8mb4;

-- The contract works with several payers and charges the transfer fee per
-- professional ('p').
INSERT INTO zub_contrato
  (contr_id, contr_emp_nome, contr_db_endpoint, contr_emp_db_nome, contr_emp_db_user, contr_emp_db_pass,
   contr_mult_pagador, modo)
VALUES
  (1, 'Demonstração', @demo_db_host, @demo_db_name, @demo_db_user, @demo_db_pass, 's', 'p');

-- admin: level 2, sees every menu and may add users. escr: the office, level 0.
INSERT INTO zub_user (login, nome, senha, nivel, id_zub_contr, tempo_alteracao)
VALUES
  ('admin', 'Administrador', @admin_pass, 2, '1', 1000),
  ('escr', 'Escritório', @office_pass, 0, '1', 1000);
