-- Login database of Zubernacolo: the users and the contracts.
--
-- The program reads the user's row joined with its contract at login and then
-- switches the client connection to the contract's own database. It creates no
-- table or index itself, so everything it reads must be here.
--
-- Decisions kept in this file:
-- * modo (how the deposit list charges bank-transfer fees, 'p' or 't') is a
--   column of zub_contrato. The login row joins the two tables, so the program
--   sees it either way, and one contract has one way of charging fees.
-- * acesso_zub, the access log, also exists here. Until somebody logs in, the
--   client connection still points at this database, and closing the window
--   without a login writes its "logoff" row through that connection.
-- * The server runs in strict mode: a text longer than its column is refused,
--   not cut. Widths below are the widths that the program reads and writes.
-- * No foreign keys: zub_user.id_zub_contr is text and zub_contrato.contr_id is
--   a number, and old rows must keep loading.
-- * The statements are written so that a loader may split the file at every
--   line that ends in a semicolon.

CREATE TABLE zub_contrato (
  contr_id INT NOT NULL AUTO_INCREMENT,
  contr_emp_nome VARCHAR(100) NULL DEFAULT NULL,
  -- host, or host:port, of the contract's client database
  contr_db_endpoint VARCHAR(100) NULL DEFAULT NULL,
  contr_emp_db_nome VARCHAR(30) NULL DEFAULT NULL,
  contr_emp_db_user VARCHAR(255) NULL DEFAULT NULL,
  contr_emp_db_pass VARCHAR(30) NULL DEFAULT NULL,
  contr_mult_pagador VARCHAR(1) NULL DEFAULT NULL,
  -- 'p' or 't': how the deposit list writes the bank-transfer fee lines
  -- (any other value writes none)
  modo VARCHAR(1) NULL DEFAULT NULL,
  PRIMARY KEY (contr_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The users. A login is not declared unique: adding a user goes through an
-- insert that writes nothing when the login is already taken, and the screen
-- says so.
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

-- Kept with the same columns as in the client database. Nothing reads it.
CREATE TABLE acesso_programas (
  Id INT NOT NULL AUTO_INCREMENT,
  nome_prog VARCHAR(30) NULL DEFAULT NULL,
  codigo_versao VARCHAR(30) NULL DEFAULT NULL,
  novidade VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Access log, insert only, same definition as in the client database. Every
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
