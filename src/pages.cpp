// Every page of the main window, created right after it. Screens that are not
// built yet are plain pages showing their title; each becomes its own class when
// its screen is written, one line each.
#include "pages.h"

#include "core/shell/u_sistema.h"
#include "admin/usuarios.h"
#include "admin/version_history.h"
#include "production/lancar_producao.h"
#include "payout/gera_depositos.h"
#include "registry/banco_cad.h"
#include "registry/nova_tab.h"
#include "registry/prof_cadastro.h"
#include "registry/visu_tabela.h"
#include "registry/empresas_cad.h"
#include "registry/local_zub_cad.h"

namespace zub {

void createScreens(Tf_sistema *w)
{
    const auto add = [w](Screen *page) { w->addScreen(page); };
    // Pages are made with their place in the window as parent.
    QWidget *host = w->pageHost();

    add(w->buildLoginPanel());

    // Production
    add(new TLancarProducao(host));
    add(new Screen("pn_lancar_prod_anest_5and", "Lançar produção dos anestesistas", host));
    add(new Screen("pn_lanca_prod_plantoes", "Lançar produção dos plantonistas", host));
    add(new Screen("pn_consultar_producao", "Consultar produção", host));
    add(new Screen("pn_consultar_rendimentos", "Consulta de Rendimentos", host));

    // Payout
    add(new TGeraDepositos(host));
    add(new Screen("pn_falta_data_deposito", "Falta data de depósito", host));
    add(new Screen("pn_mail", "Notas solicitadas por e-mail", host));
    add(new Screen("pn_doc", "Tarifa de DOC", host));
    add(new Screen("pn_lista_pag", "Lista de pagamentos", host));

    // Companies, payers, banks, places
    add(new TEmpresasCad(host));
    add(new TBancoCad(host));
    add(new TLocalZub(host));

    // Invoices and fiscal control
    add(new Screen("pn_notas", "Lançar Notas Fiscais", host));
    add(new Screen("pn_data_quitacao", "Incluir data de quitação de nota", host));
    add(new Screen("pn_lista_ultimas_notas", "Lista ultimas notas lançadas", host));
    add(new Screen("pn_analisefiscal", "Análise fiscal", host));
    add(new Screen("pn_lanca_imposto", "Lançar impostos pagos", host));
    add(new Screen("pn_imp_trimestral", "Calculo de imposto trimestral", host));
    add(new Screen("pn_distribuicao_ano", "Distribuição do ano", host));
    add(new Screen("pn_fisco", "fiscalizacao", host));
    add(new Screen("pn_calculo_nota", "Cálculo da nota", host));

    // Professionals
    add(new TProfCadastro(host));
    add(new Screen("pn_prof_cons_alt", "Consultar / Alterar cadastro médico", host));
    add(new Screen("p_lista_prof", "Lista profissionais por empresa", host));
    add(new Screen("p_lista_prof_esp", "Lista profissionais por especialidade", host));
    add(new Screen("p_lista_corpo_clinico", "Lista de profissionais do corpo clínico", host));
    add(new Screen("pn_lista_alt_clinico", "Lista de alteração do corpo clinico para CRM", host));
    add(new Screen("pn_altera_prof", "Alterar dados dos profissionais por empresa", host));
    add(new Screen("pn_dados_prof", "Dados de Um profissional", host));
    add(new Screen("pn_altera_dados", "Corrigir empresa do profissional no zubernacolo", host));
    add(new Screen("Panel2", "Panel2", host));

    // Price tables
    add(new TVisuTabela(host));
    add(new TNovaTab(host));

    // Versions and users
    add(new VersionHistoryScreen(host));
    add(new TUsuarios(host));
}

} // namespace zub
