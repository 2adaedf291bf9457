#pragma once
// The statements of the invoice and fiscal screens. Values are named
// placeholders, bound when they run.

namespace zub::invoices_sql {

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
// :dttrab_fim)), at most 36 months before :hoje (the program's today), each as
// number, place and works date.
inline constexpr const char *kVincNot =
    "select num_nota,concat(num_nota,' - ',loc_local,' - ',date_format(dt_trabalhos,'%d/%m/%Y')) as todos \n"
    "from contnotas use index(dt_trabalhos) \n"
    "join local_zub on local_zub.id_local = contnotas.loc_trabalhos \n"
    "where prestador_id_cont=:prestadorid and dt_trabalhos >= :dttrab_inicio and dt_trabalhos < :dttrab_fim and "
    "dt_trabalhos > "
    "date_sub(:hoje,interval 36 month)";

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

// ---- invoice register and XML import ----------------------------------------

// The register's fields: the columns its search selects. The code holds a
// whole NF-e access key (44 digits); the description the width of the column,
// which system invoices fill beyond the 80 characters the screen offers.
inline constexpr const char *kNotFields =
    "id_cont:i:key:auto prestador_id_cont:i prestador_nom_cont:s80 tomador_id_cont:i emissao_cont:d "
    "nome:s70:noupd dt_solicitacao:d status_nota:s30 prof_id_cont:i vlr_bruto_cont:f vlr_ir_ret_cont:f "
    "vlr_confis_ret_cont:f vlr_csl_ret_cont:f vlr_liq_cont:f banco_dep_cont:s50 num_nota:s15 cod_nota:s44 "
    "descricao_nota:s160 data_dep:d os_nota:s10 compet_cont:d gera_cred_pis_cof:s1 loc_trabalhos:s11 "
    "dt_trabalhos:d vlr_pis_ret_cont:f prestador:s60:noupd tomador:s60:noupd nota_do_sistema:s1 "
    "prest_end_cont:s260 prest_mun_cont:s60 prest_tipo_iss_cont:s10 prest_cnpj_cont:s20 tomad_end_cont:s260 "
    "tomad_mun_cont:s60 tomad_tipo_iss_cont:s10 tomad_cnpj_cont:s20 vinc_not:l log_user:s20 tem_nota:i:noupd";

// The register's search: these columns, the month's range on the index of the
// date searched (the hint and the column come from buscaNotas), the issuer's,
// the taker's and the professional's names where they are registered: an
// invoice whose company is missing is listed too, so it can be completed or
// deleted.
inline constexpr const char *kBuscaNotasColunas =
    "select id_cont,prestador_id_cont,prestador_nom_cont,tomador_id_cont,emissao_cont,nome,dt_solicitacao,"
    "status_nota,prof_id_cont,vlr_bruto_cont,vlr_ir_ret_cont,vlr_confis_ret_cont,vlr_csl_ret_cont,vlr_liq_cont,"
    "banco_dep_cont,num_nota,cod_nota,descricao_nota,data_dep,os_nota,compet_cont,gera_cred_pis_cof,"
    "loc_trabalhos,dt_trabalhos,vlr_pis_ret_cont,c1.r_social as prestador,c2.r_social as tomador,"
    "nota_do_sistema,prest_end_cont,prest_mun_cont,prest_tipo_iss_cont,prest_cnpj_cont,tomad_end_cont,"
    "tomad_mun_cont,tomad_tipo_iss_cont,tomad_cnpj_cont,vinc_not,log_user,"
    "case when tem_img=1 then 1 end as tem_nota \n";
inline constexpr const char *kBuscaNotasJuncoes =
    "left join prestador c1 on prestador_id_cont=c1.id_prest \n"
    "left join prestador c2 on tomador_id_cont=c2.id_prest \n"
    "left join medicos c3 on prof_id_cont=c3.numero \n";

// A company registered by the XML import: a payer, of the kind the user answered.
inline constexpr const char *kIncluiEmpresaXml =
    "insert into prestador (r_social,end_prest,mun_cod,mun_prest,est_prest,cnpj_prest,tipopessoa,cep_prest,"
    "pagador,simples) values (:r_social,:end_prest,:mun_cod,:mun_prest,:est_prest,:cnpj_prest,:tipopessoa,"
    ":cep_prest,'s',:simples)";
// The same look-up as kNotaXml, locking what it finds (or the gap where the
// tax number would be) until the insert that follows it is committed.
inline constexpr const char *kEmpresaXmlTrava = "select id_prest from prestador where cnpj_prest=:cxml for update";

// An invoice deleted from the register.
inline constexpr const char *kDeletaNota = "delete from contnotas where id_cont = :id_cont";
// ---- invoice PDFs, settlement, inspection, quarterly tax ---------------------

// An invoice's PDF stored, or removed; either makes it an ordinary invoice.
inline constexpr const char *kPdfGrava =
    "update contnotas set img_nota=:pdf_nota, nota_do_sistema='n' where id_cont=:id_cont";
inline constexpr const char *kPdfApaga =
    "update contnotas set img_nota=NULL, nota_do_sistema='n' where id_cont=:id_cont";
// Whether those updates are stored (after one whose answer was lost): the
// PDF's checksum, or no PDF at all.
inline constexpr const char *kPdfConfere =
    "select count(*) from contnotas where id_cont=:id_cont and md5(img_nota)=:md5 and nota_do_sistema='n'";
inline constexpr const char *kPdfApagadoConfere =
    "select count(*) from contnotas where id_cont=:id_cont and img_nota is null and nota_do_sistema='n'";
// The largest packet the server accepts: a PDF goes to it in one statement.
inline constexpr const char *kMaiorPacote = "select @@max_allowed_packet";
// The PDFs of several invoices, by id: the statement is this head followed by
// a list of placeholders ("(:id0,:id1,…)", placeholderList).
inline constexpr const char *kPdfsPorId = "select id_cont,img_nota from contnotas where id_cont in ";

// The settlement list: the invoices issued from :inicio to :fim (both days
// included), then optionally of one taker and of one issuer.
inline constexpr const char *kQuitFields =
    "id_cont:i:key:auto prestador_id_cont:i tomador_id_cont:i emissao_cont:d vlr_bruto_cont:f vlr_liq_cont:f "
    "vlr_ir_ret_cont:f vlr_pis_ret_cont:f vlr_confis_ret_cont:f vlr_csl_ret_cont:f banco_dep_cont:s50 "
    "num_nota:s15 cod_nota:s44 descricao_nota:s160 data_dep:d os_nota:s10 compet_cont:d gera_cred_pis_cof:s1 "
    "forma_pag:i dt_trabalhos:d loc_trabalhos:s11 dt_solicitacao:d";
inline constexpr const char *kQuit =
    "select id_cont,prestador_id_cont,tomador_id_cont,emissao_cont,vlr_bruto_cont,vlr_liq_cont,vlr_ir_ret_cont,"
    "vlr_pis_ret_cont,vlr_confis_ret_cont,vlr_csl_ret_cont,banco_dep_cont,num_nota,cod_nota,descricao_nota,"
    "data_dep,os_nota,compet_cont,gera_cred_pis_cof,forma_pag,dt_trabalhos,loc_trabalhos,dt_solicitacao \n"
    "from contnotas use index(emit_cont) \n"
    "where emissao_cont>=:inicio and emissao_cont<=:fim";
inline constexpr const char *kQuitTomador = " and tomador_id_cont=:tomador";
inline constexpr const char *kQuitPrestador = " and prestador_id_cont=:prestador";
inline constexpr const char *kQuitLocais = "select * from local_zub";

// The inspection list. The statement is kFisco, one of the three conditions,
// the period on the chosen date column (kFiscoPeriodo with the column's name
// in place of "%1", the name one of kFiscoColunas), the marks asked for, and
// the order by that column.
inline constexpr const char *kFiscoFields =
    "prestador_id_cont:i prestador_nom_cont:s80 num_nota:s15 cod_nota:s44 tomador_id_cont:i compet_cont:d "
    "emissao_cont:d fiscalizacao:s1 fisc_retirada:s1 dt_trabalhos:d id_cont:i:key:auto nota_do_sistema:s1 "
    "vlr_bruto_cont:f vlr_liq_cont:f vlr_errado:s1 tem_nota:l:ro:noupd";
inline constexpr const char *kFisco =
    "select prestador_id_cont,prestador_nom_cont,num_nota,cod_nota,tomador_id_cont,compet_cont,emissao_cont,"
    "fiscalizacao,fisc_retirada,vlr_bruto_cont,dt_trabalhos,id_cont,vlr_errado,vlr_liq_cont,nota_do_sistema,"
    "case when tem_img=1 then 1 end as tem_nota \n"
    "from contnotas \n";
// Received by the billing firm, issued by it, issued to it by the chosen company (by CNPJ).
inline constexpr const char *kFiscoRecebidas = "where (tomador_id_cont=:firma)";
inline constexpr const char *kFiscoEmitidas = "where (prestador_id_cont=:firma)";
inline constexpr const char *kFiscoEmpresa = "where (prest_cnpj_cont=:cnpj and tomador_id_cont=:firma)";
inline constexpr const char *kFiscoColunas[] = {"compet_cont", "emissao_cont", "data_dep"};
inline constexpr const char *kFiscoPeriodo = " and (%1>=:inicio and %1<=:fim)";
inline constexpr const char *kFiscoSemRetiradas = " and (fisc_retirada='' or fisc_retirada is NULL)";
inline constexpr const char *kFiscoFiscalizadas = " and (fiscalizacao<>'')";
inline constexpr const char *kFiscoOrdem = " order by %1";

// The quarterly tax of the group companies: per issuing company, with G its
// gross value of the quarter [:inicio, :fim) and P = G x 32/100 its presumed
// profit, every amount the server's FORMAT with two decimals.
#define ZUB_G "sum(vlr_bruto_cont)"
#define ZUB_P "(sum(vlr_bruto_cont)*32/100)"
#define ZUB_ADICIONAL "if(" ZUB_P ">60000,(" ZUB_P "-60000)*10/100,0)"
#define ZUB_TODOS "(" ZUB_P "*15/100+" ZUB_ADICIONAL "+" ZUB_P "*9/100+" ZUB_G "*3.65/100+" ZUB_G "*2/100)"
#define ZUB_SOBRA "(" ZUB_G "-" ZUB_TODOS ")"
inline constexpr const char *kTrimestre =
    "select r_social as empresa, \n"
    "format(" ZUB_G ",2) as zubernacolo, \n"
    "format(" ZUB_G "*2/100,2) as ISStotal, \n"
    "format(" ZUB_P "*15/100-" ZUB_G "*1.5/100,2) as IRmenosretido, \n"
    "format(" ZUB_ADICIONAL ",2) as adicional, \n"
    "format(" ZUB_P "*15/100-" ZUB_G "*1.5/100+" ZUB_ADICIONAL ",2) as IRapagar, \n"
    "format(" ZUB_P "*9/100-" ZUB_G "*1/100,2) as CSSLLapagar, \n"
    "format(" ZUB_TODOS "/" ZUB_G "*100,2) as percentual, \n"
    "format(" ZUB_TODOS ",2) as Todosimptrimestre, \n"
    "format(" ZUB_SOBRA ",2) as Sobraliquida \n"
    "from contnotas use index(compet_cont) join prestador on prestador_id_cont=id_prest \n"
    "where empresa_do_grupo='s' and compet_cont>=:inicio and compet_cont<:fim \n"
    "group by id_prest, r_social order by r_social";
// The distribution of the year [:inicio, :fim): per issuing company, the sum of
// its quarterly surpluses as the quarterly list writes them. kDistribuicaoGrupo
// goes in place of "%1" for the group companies alone, else nothing.
inline constexpr const char *kDistribuicao =
    "select empresa,sum(replace(Sobraliquida,',','')) as Sobra from \n"
    "(select id_prest, r_social as empresa, format(" ZUB_G ",2) as zubernacolo, quarter(compet_cont) as trimestre, \n"
    "format(" ZUB_SOBRA ",2) as Sobraliquida \n"
    "from contnotas use index(compet_cont) join prestador on prestador_id_cont=id_prest \n"
    "where %1compet_cont>=:inicio and compet_cont<:fim \n"
    "group by quarter(compet_cont), id_prest, r_social) cc \n"
    "group by id_prest, empresa order by empresa";
inline constexpr const char *kDistribuicaoGrupo = "empresa_do_grupo='s' and ";
#undef ZUB_G
#undef ZUB_P
#undef ZUB_ADICIONAL
#undef ZUB_TODOS
#undef ZUB_SOBRA

inline constexpr const char *kImpNotas = "select  * from imp_pg_empresa";


// ---- fiscal analysis and tax positions: the pieces their statements are built of

// The issuer, taker, place and professional of an invoice, joined by the lists.
inline constexpr const char *kAnaJuntaEmissor =
    " left join prestador c1 on prestador_id_cont=c1.id_prest";
inline constexpr const char *kAnaJuntaTomador =
    " left join prestador c2 on tomador_id_cont=c2.id_prest";
inline constexpr const char *kAnaJuntaLocal =
    " left join local_zub on loc_trabalhos=id_local";
inline constexpr const char *kAnaJuntaProfissional =
    " left join medicos on medicos.numero=prof_id_cont";
// Whether an invoice has its PDF stored, from the flag the server keeps.
inline constexpr const char *kAnaTemNota =
    "case when tem_img=1 then 1 end as tem_nota";
// The three federal withholdings of code 5952, added.
inline constexpr const char *kAnaImp5952 =
    "(vlr_pis_ret_cont+vlr_confis_ret_cont+vlr_csl_ret_cont)";
// "Lista notas empresa acima": its columns up to the withholdings of code 5952.
inline constexpr const char *kAnaEmpresaAcima =
    "select c1.r_social as Emissor,c2.r_social as tomador,num_nota,cod_nota,"
    "compet_cont as competencia,emissao_cont,vlr_bruto_cont,loc_local,descricao_nota,"
    "dt_trabalhos,nome,data_dep as quitada,vlr_bruto_cont,vlr_ir_ret_cont,"
    "vlr_pis_ret_cont,vlr_confis_ret_cont,vlr_csl_ret_cont,";
// After the 5952 sum of the two per-invoice lists.
inline constexpr const char *kAnaRetencoesFim =
    " as IMP5952,vlr_ir_ret_cont as IMP1708,vlr_liq_cont,vinc_not,log_user,"
    "id_cont,";
// "Lista notas de todas as empresas": its columns up to the withholdings of code 5952.
inline constexpr const char *kAnaTodasEmp =
    "select c1.r_social as Emissor,c2.r_social as tomador,descricao_nota,dt_trabalhos,"
    "nome,loc_local,num_nota,cod_nota,compet_cont,emissao_cont,data_dep as quitada,"
    "vlr_bruto_cont,vlr_ir_ret_cont,vlr_pis_ret_cont,vlr_confis_ret_cont,"
    "vlr_csl_ret_cont,";
// The sums per issuing company.
inline constexpr const char *kAnaSomatorio =
    "select c1.r_social as Emissor,data_dep as quitada,"
    "sum(vlr_bruto_cont) as vl_bruto_total,sum(vlr_ir_ret_cont) as vl_ir_ret_total,"
    "sum(vlr_pis_ret_cont) as vl_pis_total,sum(vlr_confis_ret_cont) as vl_confis_total,"
    "sum(vlr_csl_ret_cont) as vl_csl_total,"
    "sum(vlr_pis_ret_cont)+sum(vlr_confis_ret_cont)+sum(vlr_csl_ret_cont) as "
    "IMP5952_total,vlr_liq_cont,id_cont,";
// The issued lists: their first columns, the number where the list shows it, then these.
inline constexpr const char *kAnaEmitidasInicio =
    "select c1.r_social as Emissor,descricao_nota,dt_trabalhos,loc_local,";
inline constexpr const char *kAnaEmitidasValores =
    "compet_cont,emissao_cont,data_dep as quitada,vlr_bruto_cont,vlr_liq_cont,"
    "vlr_ir_ret_cont,vlr_pis_ret_cont,vlr_confis_ret_cont,vlr_csl_ret_cont,vinc_not,";
// The number of invoices of a list.
inline constexpr const char *kAnaConta =
    "select count(*) as qt_notas";
// The gross of an issued list.
inline constexpr const char *kAnaSomaEmitidas =
    "select ifnull(sum(vlr_bruto_cont),0) as bruto_zub_zelpa,0.0 as pis_provisao,0.0 as "
    "cofins_provisao";
// Tax positions: the columns every received list ends with.
inline constexpr const char *kDadasColunasFim =
    "vlr_liq_cont,prest_cnpj_cont as cnpj_prestador,num_nota,cod_nota,vinc_not,data_dep,log_user,"
    "id_cont,";
// The received invoices of QK, summed per issuer.
inline constexpr const char *kDadasQkAgrupadas =
    "select c1.r_social as Emissor,descricao_nota,dt_trabalhos,nome,nome,num_nota,compet_cont,"
    "emissao_cont,data_dep as quitada,";
// The received invoices of QK per invoice, and those of the chosen company.
inline constexpr const char *kDadasPorNota =
    "select c1.r_social as Emissor,descricao_nota,dt_trabalhos,loc_local,compet_cont,"
    "emissao_cont,data_dep as quitada,";
// The sums of the received invoices.
inline constexpr const char *kDadasSomas =
    "select ifnull(sum(vlr_bruto_cont),0) as bruto,ifnull(sum(vlr_ir_ret_cont),0) as "
    "ir_ret_total,ifnull(sum(vlr_pis_ret_cont),0) as pis_ret_total,"
    "ifnull(sum(vlr_confis_ret_cont),0) as confis_ret_total,"
    "ifnull(sum(vlr_csl_ret_cont),0) as csl_ret_total,"
    "ifnull(sum(vlr_pis_ret_cont),0)+ifnull(sum(vlr_confis_ret_cont),0)+"
    "ifnull(sum(vlr_csl_ret_cont),0) as IMP5952_total";
// The firm's own issued gross and its PIS/COFINS provision.
inline constexpr const char *kPropriasSomas =
    "select ifnull(sum(vlr_bruto_cont),0) as bruto_zub_zelpa,"
    ":pis_perc/100*ifnull(sum(vlr_bruto_cont),0) as pis_provisao,"
    ":cofins_perc/100*ifnull(sum(vlr_bruto_cont),0) as cofins_provisao";
// The PIS/COFINS credit on what a firm received from companies that allow it.
inline constexpr const char *kDadasCreditos =
    "select :pis_perc/100*ifnull(sum(vlr_bruto_cont),0) as pis_credito,"
    ":cofins_perc/100*ifnull(sum(vlr_bruto_cont),0) as cofins_credito";

// ---- the pieces the register's month and the fiscal lists are put together from

// The kinds of invoice: issued by hand, launched by the system.
inline constexpr const char *kTipoEmitidas = " and nota_do_sistema='n'";
inline constexpr const char *kTipoDoSistema = " and nota_do_sistema='s'";

// The date columns a period is read on; the issue date's index has a name of its own.
inline constexpr const char *kColCompetencia = "compet_cont";
inline constexpr const char *kColEmissao = "emissao_cont";
inline constexpr const char *kColQuitacao = "data_dep";
inline constexpr const char *kIndiceEmissao = "emit_cont";

// The register's month, on the index of the date searched (%1 the date column).
// An invoice with neither a competence nor an issue date belongs to no month:
// every month lists it (its null is one more range of the same index), so it
// can be completed or deleted.
inline constexpr const char *kBuscaNotasPorCompetencia = "from contnotas use index (compet_cont) \n";
inline constexpr const char *kBuscaNotasPorEmissao = "from contnotas use index (emit_cont) \n";
inline constexpr const char *kBuscaNotasMes =
    "where ((%1 >= :inicio) and (%1 < :fim) or (compet_cont is null and emissao_cont is null)) ";
// Invoices of one day keep the order they were entered in.
inline constexpr const char *kBuscaNotasOrdem = " \norder by emissao_cont,id_cont";

// The analysis period, both ends included (%1 the date column).
inline constexpr const char *kAnaPeriodo = "%1 >= :ini and %1 <= :fim";
// The invoice table through one index (%1): the date's, or for one issuer or
// taker, that company's invoices by that date alone.
inline constexpr const char *kAnaNotasPor = " \nfrom contnotas force index (%1)";
// The names of those indexes (%1 the date's index).
inline constexpr const char *kAnaPorEmissor = "emissor_%1";
inline constexpr const char *kAnaPorTomador = "tomador_%1";
inline constexpr const char *kAnaDoSistema = ",nota_do_sistema";
inline constexpr const char *kAnaOnde = " \nwhere ";
inline constexpr const char *kAnaOndeNaLinha = " where ";
inline constexpr const char *kAnaOrdem = " \norder by ";
inline constexpr const char *kAnaCnpjOrdem = " and c1.cnpj_prest like :cnpj \norder by ";
inline constexpr const char *kAnaEmissorComo = " and c1.r_social like :emissor";
inline constexpr const char *kAnaPorEmpresa = " \ngroup by c1.r_social order by c1.r_social";
inline constexpr const char *kAnaOrdemEmpresa = " \norder by c1.r_social";
inline constexpr const char *kAnaPorNotaOrdemEmpresa = " \ngroup by id_cont order by c1.r_social";
// The issued lists: the number and the deposit date where the list shows them.
inline constexpr const char *kAnaNumNota = "num_nota,";
inline constexpr const char *kAnaDataDep = "data_dep,";
inline constexpr const char *kAnaEmitidasUsuario = "log_user,id_cont,";
inline constexpr const char *kAnaEmitidasOrdem = " \norder by emissao_cont";

// Tax positions: the conditions of the received invoices, in their order.
inline constexpr const char *kDadasDeOutroEmissor = " and prestador_id_cont <> :tomador";
inline constexpr const char *kDadasNaoProprias = " and c1.r_social not like :proprio";
inline constexpr const char *kDadasTomadorGrupo = " and tomador_id_cont = :tomador and c1.empresa_do_grupo like :grupo";
inline constexpr const char *kDadasAbatePisCofins = " and c1.abate_pis_cof = 's'";
// The firm's own issued invoices.
inline constexpr const char *kPropriasDoEmissor = " and prestador_id_cont = :emissor";
inline constexpr const char *kPropriasComo = " and c1.r_social like :proprio";
inline constexpr const char *kPropriasGrupo = " and c1.empresa_do_grupo like :grupo";

// The seven amounts of a received list: each column (or sum) and its name;
// summed, each goes inside kSomado.
inline constexpr const char *kSeteValores[][2] = {
    {"vlr_bruto_cont", "vl_bruto_total"},      {"vlr_ir_ret_cont", "vl_ir_ret_total"},
    {"vlr_pis_ret_cont", "vl_pis_total"},      {"vlr_confis_ret_cont", "vl_confis_total"},
    {"vlr_csl_ret_cont", "vl_csl_total"},      {kAnaImp5952, "IMP5952_total"},
    {"vlr_ir_ret_cont", "IMP1708_total"},
};
inline constexpr const char *kSomado = "sum(%1)";
inline constexpr const char *kComo = " as ";

// The firm's received invoices, per invoice or summed per issuer: its first
// columns (%1 the gross, summed or not; %2 the professional's name or nothing).
inline constexpr const char *kDadasZelpa =
    "select c1.r_social as Emissor,%1 as vl_bruto_total,descricao_nota,dt_trabalhos,%2"
    "loc_local,num_nota,compet_cont,emissao_cont,data_dep as quitada,";
inline constexpr const char *kDadasZelpaNome = "nome,";
inline constexpr const char *kBruto = "vlr_bruto_cont";

} // namespace zub::invoices_sql
