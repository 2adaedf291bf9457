// The table of screens: a row per page of the main window, with its panel
// name, its title, the menu command that shows it, its group and how it is
// made. The menu, the pages and their titles all come from here; a screen not
// built yet is a page that shows its title. Adding a screen is its group's
// files plus its row.
#include "screens.h"

#include "admin/usuarios.h"
#include "admin/version_history.h"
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

const QList<ScreenDef> &screenTable()
{
    static const QList<ScreenDef> table = {
        // Production
        {"pn_lancar_producao", "Lançar produção", "Lanarproduo1", "production", makeScreen<TLancarProducao>},
        {"pn_lancar_prod_anest_5and", "Lançar produção dos anestesistas", "lancaprodanest", "production",
         makeScreen<TLancarProdAnest>},
        {"pn_lanca_prod_plantoes", "Lançar produção dos plantonistas", "lancaprodplant", "production",
         makeScreen<TLancaProdPlantoes>},
        {"pn_consultar_producao", "Consultar produção", "Consultarprod", "production",
         makeScreen<TConsultarProducao>},
        {"pn_consultar_rendimentos", "Consulta de Rendimentos", "consultarend", "production",
         makeScreen<TConsultarRendimentos>},

        // Payout
        {"pn_gera_depositos", "Gerar lista para depositos", "Gerarpagamento1", "payout", makeScreen<TGeraDepositos>},
        {"pn_falta_data_deposito", "Falta data de depósito", "Faltadatadedepsito1", "payout",
         makeScreen<TFaltaDataDeposito>},
        {"pn_mail", "Notas solicitadas por e-mail", "Notas_solicitadas1", "payout", makeScreen<TMailLog>},
        {"pn_doc", "Tarifa de DOC", nullptr, "payout", nullptr},
        {"pn_lista_pag", "Lista de pagamentos", nullptr, "payout", nullptr},

        // Companies, payers, banks, places
        {"pn_empresas_cad", "Cadastro de empresas", "deempresas1", "registry", makeScreen<TEmpresasCad>},
        {"pn_banco_cad", "Bancos", "Bancos1", "registry", makeScreen<TBancoCad>},
        {"pn_local_zub", "Gerenciamento de local da atividade", "Incluirlocaldaatividadel1", "registry",
         makeScreen<TLocalZub>},

        // Invoices and fiscal control
        {"pn_notas", "Lançar Notas Fiscais", "Notas_fiscais", "invoices", makeScreen<TNotas>},
        {"pn_lista_ultimas_notas", "Lista ultimas notas lançadas", "Listaultimasnotaslanadas1", "invoices",
         makeScreen<TListaUltimasNotas>},
        {"pn_analisefiscal", "ANÁLISE FISCAL DAS EMPRESAS", "Anlisefiscal1", "invoices", makeScreen<TAnaliseFiscal>},
        {"pn_data_quitacao", "Incluir data de quitação de nota", "pn_quita", "invoices", makeScreen<TDataQuitacao>},
        {"pn_lanca_imposto", "Lançamento de Impostos Pagos", "Lanarimpostospagos1", "invoices",
         makeScreen<TLancaImposto>},
        {"pn_imp_trimestral", "CALCULO DE IMPOSTO TRIMESTRAL DAS EMPRESAS GERIDAS", "I1", "invoices",
         makeScreen<TImpTrimestral>},
        {"pn_distribuicao_ano", "CALCULO DE IMPOSTO TRIMESTRAL DAS EMPRESAS ASSOCIADAS", "Lucrodoano1", "invoices",
         makeScreen<TDistribuicaoAno>},
        {"pn_fisco", "Notas da fiscalizacao", "fisc1", "invoices", makeScreen<TFisco>},
        {"pn_calculo_nota", "Cálculo da nota", nullptr, "invoices", nullptr},

        // Professionals
        {"pn_prof_cadastro", "CADASTRO DE PROFISSIONAL", "Cadastro", "registry", makeScreen<TProfCadastro>},
        {"pn_prof_cons_alt", "Consultar / Alterar cadastro médico", "Alterarcadastromdico1", "registry", nullptr},
        {"p_lista_prof", "Lista profissionais por empresa", "Listaprofissionais1", "production",
         makeScreen<TListaProf>},
        {"p_lista_prof_esp", "Lista profissionais por especialidade", "Listaprofissionaisporempresa1", "production",
         makeScreen<TListaProfEsp>},
        {"p_lista_corpo_clinico", "Lista de profissionais do corpo clínico", "Listadeprofissionaisdocorpoclnico1",
         "production", makeScreen<TListaCorpoClinico>},
        {"pn_lista_alt_clinico", "Lista de alteração do corpo clinico para CRM", "ListadealteraodocorpoclinicoparaCRM1",
         "production", makeScreen<TListaAltClinico>},
        {"pn_altera_prof", "Alterar dados dos profissionais por empresa", "Alterardadosdosprofissionaisporempresa1",
         "production", nullptr},
        {"pn_dados_prof", "Dados de Um profissional", "DadosProfissionais1", "production", nullptr},
        {"pn_altera_dados", "Corrigir empresa do profissional no zubernacolo", "Corrigirdadosdeumprofissional1",
         "production", nullptr},
        {"Panel2", "Panel2", nullptr, "production", nullptr},

        // Price tables
        {"pn_visu_tabela", "Visualizar e Alterar tabelas", "Visualizartabela1", "registry", makeScreen<TVisuTabela>},
        {"pn_nova_tab", "Criar tabela com nova competencia", "Criartabelacomnovacompetencia1", "registry",
         makeScreen<TNovaTab>},

        // Versions and users
        {"pn_versao", "Histórico de versões do programa de zubernacolo", "Historicodeverses1", "admin",
         makeScreen<VersionHistoryScreen>},
        {"pn_usuarios", "Usuários", "Usuarios1", "admin", makeScreen<TUsuarios>},
    };
    return table;
}

} // namespace zub
