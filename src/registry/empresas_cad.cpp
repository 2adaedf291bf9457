#include "registry/empresas_cad.h"

#include "core/shell/accesslog.h"
#include "core/shell/mail.h"
#include "core/kit/binders.h"
#include "core/kit/dbgrid.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/data/u_dm.h"
#include "registry/registry_data.h"
#include "registry/registry_rules.h"

namespace zub {

namespace {

// A field of e-mail addresses holding entries no e-mail can be sent to.
QString mensagemEmailInvalido(const QString &campo, const QStringList &invalidos)
{
    return QStringLiteral("E-mail inválido em %1: %2").arg(campo, invalidos.join(QStringLiteral(", ")));
}

} // namespace

TEmpresasCad::TEmpresasCad(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    onClick(ui.bt_inclui_emp, &TEmpresasCad::bt_inclui_empClick);
    onClick(ui.bt_valida_cad_emp, &TEmpresasCad::bt_valida_cad_empClick);
}

void TEmpresasCad::bindControls()
{
    DataSource *ds = dm->ds_cad_emp;
    // The grid shows no column of the company's own mail account or certificate:
    // those hold passwords.
    ui.dbg_cad_emp_n->setColumns({
        {"id_prest", {}, 65},         {"r_social", {}, 300},        {"end_prest", {}, 240},
        {"mun_prest", {}, 110},       {"est_prest", {}, 75},        {"cnpj_prest", {}, 120},
        {"tipo_iss", {}, 65},         {"valor_iss_prof", {}, 110},  {"valor_iss_perc", {}, 115},
        {"quant_de_prof", {}, 110},   {"imposto_total", {}, 105},   {"empresa_do_grupo", {}, 135},
        {"ag", {}, 60},               {"cc", {}, 90},               {"n_banco", {}, 70},
        {"simples", {}, 65},          {"pagador", {}, 70},          {"administrador", {}, 220},
        {"cel_adm_1", {}, 105},       {"email_copia", {}, 220},     {"cel_adm_2", {}, 105},
        {"informa_liq", {}, 90},      {"taxa_do_pagador", {}, 125}, {"tx_ate_medico", {}, 110},
        {"abate_pis_cof", {}, 105},
    });
    ui.dbg_cad_emp_n->setDataSource(ds);

    const std::pair<QLineEdit *, const char *> edits[] = {
        {ui.db_id_prest, "id_prest"},
        {ui.dbe_r_social, "r_social"},
        {ui.dbe_endereco, "end_prest"},
        {ui.dbe_municipio, "mun_prest"},
        {ui.dbe_estado, "est_prest"},
        {ui.dbe_ag, "ag"},
        {ui.dbe_cc, "cc"},
        {ui.dbe_cnpj, "cnpj_prest"},
        {ui.dbe_val_iss_percentual, "valor_iss_perc"},
        {ui.dbe_val_iss_prof, "valor_iss_prof"},
        {ui.dbe_quant_prof, "quant_de_prof"},
        {ui.dbe_imp_total, "imposto_total"},
        {ui.dbe_tx_ate_med, "tx_ate_medico"},
        {ui.dbe_mail_adm, "administrador"},
        {ui.dbe_mail_copia, "email_copia"},
        {ui.dbe_cel_adm_1, "cel_adm_1"},
        {ui.dbe_cel_adm_2, "cel_adm_2"},
    };
    for (const auto &[edit, field] : edits)
        bind(edit, ds, field);
    const std::pair<QComboBox *, const char *> choices[] = {
        {ui.dbc_emp_gestao, "empresa_do_grupo"}, {ui.db_tipo_dep, "tipo_deposito"},
        {ui.dbc_iss, "tipo_iss"},                {ui.dbc_simples, "simples"},
        {ui.db_nota_ind, "emite_nota_individual"}, {ui.db_exige_nota_ind, "exige_nota_ind"},
        {ui.db_exige_nota_por_lanc, "exige_lanc_ind"},
    };
    for (const auto &[box, field] : choices)
        bindFixed(box, ds, field);
    bindLookup(ui.dbl_cad_emp_banco, ds, "n_banco", registryData().cds_banco, "num_banco", "nom_banco");
    bind(ui.dbch_pis_cof, ds, "abate_pis_cof");
    bind(ui.dbch_emp_pagador, ds, "pagador");

    bindFilterEdit(ui.ed_busca_emp, dm->cds_cad_emp, {"r_social"});
}

void TEmpresasCad::aplicaPagador()
{
    const bool varios = session().contr_mult_pagador;
    ui.dbch_emp_pagador->setEnabled(varios);
    // Keys stay as the database gave them: production, invoices and the program
    // itself refer to companies by id. The payer flag follows the form's box.
    ui.dbg_cad_emp_n->setReadOnlyFields(varios ? QStringList{"id_prest"} : QStringList{"id_prest", "pagador"});
}

void TEmpresasCad::activate()
{
    aplicaPagador();
    dm->cds_cad_emp->reopenUnlessPending();
    // The banks' register edits the same list.
    registryData().cds_banco->reopenUnlessPending();
}

void TEmpresasCad::bt_inclui_empClick()
{
    guard([&] {
        ClientDataSet *ds = dm->cds_cad_emp;
        // A text refused on the company shown is not given up unasked.
        if (keepsRefusedText(ds))
            return;
        ds->last();
        ds->insert();
        ui.dbe_r_social->setFocus();
        // The fee that reaches the professional is proposed; the operator may change it.
        ds->setValue("tx_ate_medico", 27.5);
        ui.dbe_tx_ate_med->setText(QStringLiteral("27.50"));
    });
}

int TEmpresasCad::linhaSemNome() const
{
    const ClientDataSet *ds = dm->cds_cad_emp;
    for (int r = 0; r < ds->recordCount(); ++r) {
        // A new company has no id yet; a stored one whose name was emptied
        // here must get a name again before it is stored.
        if (!temRazaoSocial(ds->textAt(r, "r_social")) &&
            (ds->valueAt(r, "id_prest").isNull() || ds->isChangedAt(r, "r_social")))
            return r;
    }
    return -1;
}

bool TEmpresasCad::mostraEmpresaSemNome()
{
    ClientDataSet *ds = dm->cds_cad_emp;
    if (!ds->isActive())
        return false;
    // The name filter hides every company without a name.
    const int linha = findRowPastFilter(ui.ed_busca_emp, [this] { return linhaSemNome(); });
    if (linha < 0)
        return false;
    ds->moveTo(linha);
    ui.dbe_r_social->setFocus();
    return true;
}

bool TEmpresasCad::mostraEmailInvalido()
{
    ClientDataSet *ds = dm->cds_cad_emp;
    if (!ds->isActive())
        return false;
    const std::pair<const char *, QLineEdit *> campos[] = {{"administrador", ui.dbe_mail_adm},
                                                           {"email_copia", ui.dbe_mail_copia}};
    QLineEdit *campo = nullptr;
    QStringList invalidos;
    const int linha = findRowPastFilter(ui.ed_busca_emp, [&] {
        for (int r = 0; r < ds->recordCount(); ++r) {
            // Only what would be stored now: an address stored before stays
            // as it is until someone changes it.
            const bool nova = ds->valueAt(r, "id_prest").isNull();
            for (const auto &[field, edit] : campos) {
                if (!nova && !ds->isChangedAt(r, field))
                    continue;
                invalidos = checkRecipients(ds->textAt(r, field)).bad;
                if (!invalidos.isEmpty()) {
                    campo = edit;
                    return r;
                }
            }
        }
        return -1;
    });
    if (linha < 0)
        return false;
    // The company is shown with the text as typed, ready to be corrected.
    ds->moveTo(linha);
    campo->setFocus();
    campo->selectAll();
    prompts().error(mensagemEmailInvalido(buddyCaption(campo), invalidos));
    return true;
}

void TEmpresasCad::bt_valida_cad_empClick()
{
    // Every click is logged, before any check, with the name on the form.
    grava_log(ui.bt_valida_cad_emp->text(), ui.dbe_r_social->text());
    guard([&] {
        const CelularFalho falho = verificaCelulares(ui.dbe_cel_adm_1->text(), ui.dbe_cel_adm_2->text());
        if (falho != CelularFalho::Nenhum) {
            prompts().message(mensagemCelular(falho));
            return;
        }
        // The row being typed is settled first, as the store settles it (a new
        // row nobody filled in is dropped), so that the name check sees what
        // would be stored. A refused value is reported by the store itself.
        dm->cds_cad_emp->checkBrowseMode();
        if (refusedInputs().isEmpty() && mostraEmpresaSemNome()) {
            prompts().message(mensagemSemRazaoSocial());
            return;
        }
        if (refusedInputs().isEmpty() && mostraEmailInvalido())
            return;
        // All or nothing: the first refused change rolls the others back, and
        // every change stays pending with the server's reason shown.
        store(dm->cds_cad_emp, StoreMode::AllOrNothing, QStringLiteral("Inserido / Atualizado com sucesso !"),
              QStringLiteral("Não inserido/atualizado..."));
    });
}

} // namespace zub
