#pragma once
// The statements of the users and version-history screens.

namespace zub::admin_sql {

// The version history of this program, in the order the database returns it.
inline constexpr const char *kVersao = "select * from acesso_prog_hist where nome_prog='zubernacolo'";

// Inserts the user only when no user of any contract has that login yet, in
// one statement, so that two operators adding the same initials cannot both
// succeed. The values come from dual: a derived table would give its columns
// the values as names, which collide for one-letter and numeric names.
inline constexpr const char *kIncluiUsuario =
    "insert into zub_user (nome,login,senha,nivel,id_zub_contr,tempo_alteracao) "
    "select :nome,:login,:senha,:nivel,:contr,:tempo from dual "
    "where not exists (select 1 from zub_user where login=:login)";

// The own password, within the own contract.
inline constexpr const char *kTrocaSenha = "update zub_user set senha=:senha where login=:login and id_zub_contr=:contr";

} // namespace zub::admin_sql
