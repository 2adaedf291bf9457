// Every page of the main window, created right after it. Screens that are not
// built yet are plain pages showing their title; each becomes its own class when
// its screen is written, one line each.
#include "pages.h"

#include "core/u_sistema.h"
#include "core/usuarios.h"
#include "core/version_history.h"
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

    add(w->buildLoginPanel());

    // Production
    add(new TLancarProducao);
    add(new Screen("pn_lancar_prod_anest_5and", "Lançar produção dos anestesistas"));
    add(new Screen("pn_lanca_prod_plantoes", "Lançar produção dos plantonistas"));
    add(new Screen("pn_consultar_producao", "Consultar produção"));
    add(new Screen("pn_consultar_rendimentos", "Consulta de Rendimentos"));

    // Payout
    add(new TGeraDepositos);
    add(new Screen("pn_falta_data_deposito", "Falta data de depósito"));
    add(new Screen("pn_mail", "Notas solicitadas por e-mail"));
    add(new Screen("pn_doc", "Tarifa de DOC"));
    add(new Screen("pn_lista_pag", "Lista de pagamentos"));

    // Companies, payers, banks, places
    add(new TEmpresasCad);
    add(new TBancoCad);
    add(new TLocalZub);

    // Invoices and fiscal control
    add(new Screen("pn_notas", "Lançar Notas Fiscais"));
    add(new Screen("pn_data_quitacao", "Incluir data de quitação de nota"));
    add(new Screen("pn_lista_ultimas_notas", "Lista ultimas notas lançadas"));
    add(new Screen("pn_analisefiscal", "Análise fiscal"));
    add(new Screen("pn_lanca_imposto", "Lançar impostos pagos"));
    add(new Screen("pn_imp_trimestral", "Calculo de imposto trimestral"));
    add(new Screen("pn_distribuicao_ano", "Distribuição do ano"));
    add(new Screen("pn_fisco", "fiscalizacao"));
    add(new Screen("pn_calculo_nota", "Cálculo da nota"));

    // Professionals
    add(new TProfCadastro);
    add(new Screen("pn_prof_cons_alt", "Consultar / Alterar cadastro médico"));
    add(new Screen("p_lista_prof", "Lista profissionais por empresa"));
    add(new Screen("p_lista_prof_esp", "Lista profissionais por especialidade"));
    add(new Screen("p_lista_corpo_clinico", "Lista de profissionais do corpo clínico"));
    add(new Screen("pn_lista_alt_clinico", "Lista de alteração do corpo clinico para CRM"));
    add(new Screen("pn_altera_prof", "Alterar dados dos profissionais por empresa"));
    add(new Screen("pn_dados_prof", "Dados de Um profissional"));
    add(new Screen("pn_altera_dados", "Corrigir empresa do profissional no zubernacolo"));
    add(new Screen("Panel2", "Panel2"));

    // Price tables
    add(new TVisuTabela);
    add(new TNovaTab);

    // Versions and users
    add(new VersionHistoryScreen);
    add(new TUsuarios);
}

} // namespace zub
