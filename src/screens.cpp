// The table of screens: a row per page of the main window and per command of
// its menu, with the panel's name, its title, the command that shows it (its
// top menu, item and caption), its group and how it is made. The menu's
// commands, the pages and their titles all come from here; a screen not built
// yet is a page that shows its title. The rows follow the menu: a command
// stands in its top menu in the order of its row. Adding a screen is its
// group's files plus its row.
#include "screens.h"

#include "admin/usuarios.h"
#include "admin/version_history.h"
#include "core/shell/u_sistema.h"
#include "invoices/analise_fiscal.h"
#include "invoices/notas.h"
#include "payout/falta_data_deposito.h"
#include "invoices/data_quitacao.h"
#include "invoices/distribuicao_ano.h"
#include "invoices/fisco.h"
#include "invoices/imp_trimestral.h"
#include "invoices/lanca_imposto.h"
#include "payout/gera_depositos.h"
#include "payout/mail_log.h"
#include "production/consultar_producao.h"
#include "production/consultar_rendimentos.h"
#include "production/lanca_prod_plantoes.h"
#include "production/lancar_prod_anest.h"
#include "production/lancar_producao.h"
#include "production/lista_alt_clinico.h"
#include "production/lista_corpo_clinico.h"
#include "production/lista_prof.h"
#include "production/lista_prof_esp.h"
#include "registry/banco_cad.h"
#include "registry/empresas_cad.h"
#include "registry/local_zub_cad.h"
#include "registry/nova_tab.h"
#include "registry/prof_cadastro.h"
#include "registry/visu_tabela.h"

namespace zub {

namespace {

// "Sair" closes the main window, which ends the program.
void closeProgram()
{
    // Goes through the main window's own "Sair" handler rather than quitting the application
    // directly, so closing takes the window's usual path; with no main window set, the command
    // does nothing.
    if (f_sistema)
        f_sistema->Sair1Click();
}

} // namespace

// Builds the table once and hands out that same table on every call. Callers get a const
// reference, so they read the rows and never copy or change them. The start-up passes it to the
// main window before the data module exists, and building it reads no data. A new screen's row
// goes under its top menu's group, at the position its command should take there. For example, the
// two "Tabela" rows put "Visualizar e Alterar tabelas" above "Criar tabela com nova competencia".
const QList<ScreenDef> &screenTable()
{
    // A function-local static, so it is filled on the first call, and the language makes that
    // first fill happen once even across threads. Each row gives, in order: the panel name, the
    // title, the command, the group and the factory. The command is its top menu, item name and
    // caption. The factory is makeScreen of the screen's class, and a null one leaves a page that
    // only shows its title. An optional sixth field is a plain function run by the command, as
    // closeProgram is for "Sair". A row with a null panel and title has no page, so its command
    // either runs that function or does nothing. A command holding only a top-menu name makes that
    // top menu the command itself. An empty command {} gives a page no menu reaches. The
    // "calc_nota" command and the "pn_calculo_nota" page share the caption "Cálculo da nota", but
    // the command's row names no panel, so the command does not show that page.
    static const QList<ScreenDef> table = {
        // "Produção"
        {"pn_lancar_producao", "Lançar produção",
         {"Opes1", "Lanarproduo1", "1 - Lançar produção (tavolu - ambulatorio e cirurgioes 5 andar do KTWD)"},
         "production", makeScreen<TLancarProducao>},
        {"pn_lancar_prod_anest_5and", "Lançar produção dos anestesistas",
         {"Opes1", "lancaprodanest", "2 - Lançar produção dos anestesistas(itavolu - colono - bloco )"}, "production",
         makeScreen<TLancarProdAnest>},
        {"pn_lanca_prod_plantoes", "Lançar produção dos plantonistas",
         {"Opes1", "lancaprodplant", "3 - Lancar produção (plantonista)"}, "production",
         makeScreen<TLancaProdPlantoes>},
        {"pn_consultar_producao", "Consultar produção", {"Opes1", "Consultarprod", "4 - Consultar produção"},
         "production", makeScreen<TConsultarProducao>},
        {"pn_consultar_rendimentos", "Consulta de Rendimentos",
         {"Opes1", "consultarend", "5 - Consulta de Rendimentos"}, "production", makeScreen<TConsultarRendimentos>},

        // "Repasse"
        {"pn_gera_depositos", "Gerar lista para depositos",
         {"Pagamento1", "Gerarpagamento1", "Gerar lista para depositos"}, "payout", makeScreen<TGeraDepositos>},
        {"pn_falta_data_deposito", "Falta data de depósito",
         {"Pagamento1", "Faltadatadedepsito1", "Falta data de depósito"}, "payout", makeScreen<TFaltaDataDeposito>},
        {"pn_mail", "Notas solicitadas por e-mail",
         {"Pagamento1", "Notas_solicitadas1", "Notas solicitadas por e-mail"}, "payout", makeScreen<TMailLog>},

        // "Empresas"
        {"pn_empresas_cad", "Cadastro de empresas", {"Cadastro1", "deempresas1", "Cadastro"}, "registry",
         makeScreen<TEmpresasCad>},
        {"pn_notas", "Lançar Notas Fiscais", {"Cadastro1", "Notas_fiscais", "Lançar Notas Fiscais"}, "invoices",
         makeScreen<TNotas>},
        {"pn_data_quitacao", "Incluir data de quitação de nota",
         {"Cadastro1", "pn_quita", "Incluir data de quitação de nota"}, "invoices", makeScreen<TDataQuitacao>},
        {"pn_lista_ultimas_notas", "Lista ultimas notas lançadas",
         {"Cadastro1", "Listaultimasnotaslanadas1", "Lista ultimas notas lançadas"}, "invoices",
         makeScreen<TListaUltimasNotas>},
        {"pn_analisefiscal", "ANÁLISE FISCAL DAS EMPRESAS", {"Cadastro1", "Anlisefiscal1", "Análise fiscal"},
         "invoices", makeScreen<TAnaliseFiscal>},
        {"pn_lanca_imposto", "Lançamento de Impostos Pagos",
         {"Cadastro1", "Lanarimpostospagos1", "Lançar impostos pagos"}, "invoices", makeScreen<TLancaImposto>},
        // A command that does nothing.
        {nullptr, nullptr, {"Cadastro1", "calc_nota", "Cálculo da nota"}, "invoices", nullptr},
        {"pn_imp_trimestral", "CALCULO DE IMPOSTO TRIMESTRAL DAS EMPRESAS GERIDAS",
         {"Cadastro1", "I1", "Calculo de imposto trimestral"}, "invoices", makeScreen<TImpTrimestral>},
        {"pn_distribuicao_ano", "CALCULO DE IMPOSTO TRIMESTRAL DAS EMPRESAS ASSOCIADAS",
         {"Cadastro1", "Lucrodoano1", "Distribuição do ano"}, "invoices", makeScreen<TDistribuicaoAno>},

        // "Profissionais"
        {"pn_prof_cadastro", "CADASTRO DE PROFISSIONAL", {"P1", "Cadastro", "Incluir/alterar cadastro médico"},
         "registry", makeScreen<TProfCadastro>},
        {"pn_prof_cons_alt", "Consultar / Alterar cadastro médico",
         {"P1", "Alterarcadastromdico1", "Consultar / Alterar cadastro médico", MenuCommand::Never}, "registry",
         nullptr},
        {"p_lista_prof", "Lista profissionais por empresa",
         {"P1", "Listaprofissionais1", "Lista profissionais por empresa"}, "production", makeScreen<TListaProf>},
        {"p_lista_prof_esp", "Lista profissionais por especialidade",
         {"P1", "Listaprofissionaisporempresa1", "Lista profissionais por especialidade"}, "production",
         makeScreen<TListaProfEsp>},
        {"p_lista_corpo_clinico", "Lista de profissionais do corpo clínico",
         {"P1", "Listadeprofissionaisdocorpoclnico1", "Lista de profissionais do corpo clínico"}, "production",
         makeScreen<TListaCorpoClinico>},
        {"pn_lista_alt_clinico", "Lista de alteração do corpo clinico para CRM",
         {"P1", "ListadealteraodocorpoclinicoparaCRM1", "Lista de alteração do corpo clinico para CRM"},
         "production", makeScreen<TListaAltClinico>},
        {"pn_altera_prof", "Alterar dados dos profissionais por empresa",
         {"P1", "Alterardadosdosprofissionaisporempresa1", "Alterar dados dos profissionais por empresa"},
         "production", nullptr},
        {"pn_dados_prof", "Dados de Um profissional", {"P1", "DadosProfissionais1", "Dados de Um profissional"},
         "production", nullptr},
        {"pn_altera_dados", "Corrigir empresa do profissional no zubernacolo",
         {"P1", "Corrigirdadosdeumprofissional1", "Corrigir empresa do profissional no zubernacolo"}, "production",
         nullptr},

        // "Locais de zubernacolo"
        {"pn_local_zub", "Gerenciamento de local da atividade",
         {"Locaisdezubernacolo1", "Incluirlocaldaatividadel1", "Gerenciamento de local da atividade"}, "registry",
         makeScreen<TLocalZub>},

        // "Bancos", a command itself
        {"pn_banco_cad", "Bancos", {"Bancos1"}, "registry", makeScreen<TBancoCad>},

        // "Tabelas PVN"
        {"pn_visu_tabela", "Visualizar e Alterar tabelas",
         {"Tabela", "Visualizartabela1", "Visualizar e Alterar tabelas"}, "registry", makeScreen<TVisuTabela>},
        {"pn_nova_tab", "Criar tabela com nova competencia",
         {"Tabela", "Criartabelacomnovacompetencia1", "Criar tabela com nova competencia"}, "registry",
         makeScreen<TNovaTab>},

        // "Versões"
        {"pn_versao", "Histórico de versões do programa de zubernacolo",
         {"Verses1", "Historicodeverses1", "Historico de versões"}, "admin", makeScreen<VersionHistoryScreen>},
        {nullptr, nullptr, {"Verses1", "Sair1", "Sair"}, "admin", nullptr, closeProgram},

        // "Usuarios" and "fiscalizacao", commands themselves
        {"pn_usuarios", "Usuários", {"Usuarios1"}, "admin", makeScreen<TUsuarios>},
        {"pn_fisco", "Notas da fiscalizacao", {"fisc1"}, "invoices", makeScreen<TFisco>},

        // Pages that no command shows.
        {"pn_doc", "Tarifa de DOC", {}, "payout", nullptr},
        {"pn_lista_pag", "Lista de pagamentos", {}, "payout", nullptr},
        {"pn_calculo_nota", "Cálculo da nota", {}, "invoices", nullptr},
        {"Panel2", "Panel2", {}, "production", nullptr},
    };
    // Returns the static itself: the rows and their strings live until the program ends, so the
    // main window may keep pointers or references into them.
    return table;
}

} // namespace zub
