#pragma once
// The statements of the invoice and fiscal screens. Values are named
// placeholders, bound when they run.

namespace zub::invoices_sql {

inline constexpr const char *kEmpresas = "select * from prestador order by r_social";
inline constexpr const char *kMunicipios = "select distinct(mun_prest) from prestador";
inline constexpr const char *kProfissionais =
    "select nome,numero from medicos where especialidade is not null order by nome";
inline constexpr const char *kFormasPag = "select * from forma_pag order by forma";
inline constexpr const char *kTiposImposto = "select * from codrec_imp order by codrec";

// One invoice's number, competence, PDF and issuer name (the PDF is read by id, alone).
inline constexpr const char *kImgNot = "select id_cont,num_nota,compet_cont,img_nota,prestador_nom_cont \n"
                                       "\n"
                                       "from contnotas \n"
                                       "\n"
                                       "where id_cont=:idnota";

// An issuer's invoices of one month of works (the range [:dttrab_inicio,
// :dttrab_fim)), at most 36 months back, each as number, place and works date.
inline constexpr const char *kVincNot =
    "select num_nota,concat(num_nota,' - ',loc_local,' - ',date_format(dt_trabalhos,'%d/%m/%Y')) as todos \n"
    "from contnotas use index(dt_trabalhos) \n"
    "join local_zub on local_zub.id_local = contnotas.loc_trabalhos \n"
    "where prestador_id_cont=:prestadorid and dt_trabalhos >= :dttrab_inicio and dt_trabalhos < :dttrab_fim and "
    "dt_trabalhos > "
    "date_sub(curdate(),interval 36 month)";

// The same display for one invoice number of an issuer.
inline constexpr const char *kDetNot =
    "select num_nota,concat(num_nota,' - ',loc_local,' - ',date_format(dt_trabalhos,'%d/%m/%Y')) "
    "as todos from contnotas use index(prestador_id_cont) \n"
    "join local_zub on local_zub.id_local = contnotas.loc_trabalhos \n"
    "where prestador_id_cont=:prestadorid and num_nota=:n_not";

// The XML import's look-ups: a company by CNPJ, an invoice already imported.
inline constexpr const char *kNotaXml = "select id_prest from prestador\n where cnpj_prest=:cxml";
inline constexpr const char *kBuscaNotaXml = "select id_cont from contnotas\n where (num_nota=:nxml or cod_nota=:cxml) "
                                             "and prest_cnpj_cont=:cnpjxml and emissao_cont=:exml";

} // namespace zub::invoices_sql
