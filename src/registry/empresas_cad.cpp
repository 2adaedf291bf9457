#include "registry/empresas_cad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/accesslog.h"
#include "core/binders.h"
#include "core/dberror.h"
#include "core/dbgrid.h"
#include "core/dbmessages.h"
#include "core/prompts.h"
#include "core/u_dm.h"
#include "registry/company_rules.h"

namespace zub {

namespace {

QLineEdit *edit(QWidget *parent, const char *name, int width = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setMaximumWidth(width);
    return e;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setMinimumWidth(70);
    c->setMaximumWidth(90);
    return c;
}

// A label and its control (and an optional text after it) on one row of a
// form column.
void addRow(QGridLayout *g, int row, int col, const QString &label, QWidget *w, const QString &after = QString())
{
    auto *l = new QLabel(label, w->parentWidget());
    l->setBuddy(w);
    g->addWidget(l, row, col * 3, Qt::AlignRight);
    if (after.isEmpty()) {
        g->addWidget(w, row, col * 3 + 1, 1, 2);
    } else {
        g->addWidget(w, row, col * 3 + 1);
        g->addWidget(new QLabel(after, w->parentWidget()), row, col * 3 + 2);
    }
}

const QStringList kSimNao = {QStringLiteral("n"), QStringLiteral("s")};

} // namespace

TEmpresasCad::TEmpresasCad(QWidget *parent)
    : Screen(QStringLiteral("pn_empresas_cad"), QStringLiteral("Cadastro de empresas"), parent)
{
    auto *lay = titledLayout();

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Buscar empresa :"), this));
    ed_busca_emp = edit(this, "ed_busca_emp", 360);
    top->addWidget(ed_busca_emp);
    top->addStretch(1);
    bt_inclui_emp = new QPushButton(QStringLiteral("Nova Empresa"), this);
    bt_inclui_emp->setObjectName("bt_inclui_emp");
    top->addWidget(bt_inclui_emp);
    bt_valida_cad_emp = new QPushButton(QStringLiteral("Validar / Atualizar dados incluidos ou alterados"), this);
    bt_valida_cad_emp->setObjectName("bt_valida_cad_emp");
    top->addWidget(bt_valida_cad_emp);
    lay->addLayout(top);

    dbg_cad_emp_n = new DbGrid(this);
    dbg_cad_emp_n->setObjectName("dbg_cad_emp_n");
    lay->addWidget(dbg_cad_emp_n, 1);

    auto *form = new QWidget(this);
    form->setObjectName("pn_form_emp");
    auto *g = new QGridLayout(form);
    g->setContentsMargins(0, 6, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);

    // The key is bound but not shown: it identifies the row, nobody types it.
    db_id_prest = edit(form, "db_id_prest");
    db_id_prest->setReadOnly(true);
    db_id_prest->hide();
    auto *lbId = new QLabel(QStringLiteral("Id do prestador :"), form);
    lbId->hide();

    dbe_r_social = edit(form, "dbe_r_social");
    dbe_endereco = edit(form, "dbe_endereco");
    dbe_municipio = edit(form, "dbe_municipio");
    dbe_estado = edit(form, "dbe_estado", 40);
    dbe_cnpj = edit(form, "dbe_cnpj", 160);
    dbl_cad_emp_banco = new QComboBox(form);
    dbl_cad_emp_banco->setObjectName("dbl_cad_emp_banco");
    dbe_ag = edit(form, "dbe_ag", 90);
    dbe_cc = edit(form, "dbe_cc", 140);
    db_tipo_dep = combo(form, "db_tipo_dep", {QStringLiteral("pj"), QStringLiteral("pf")});

    dbc_emp_gestao = combo(form, "dbc_emp_gestao", kSimNao);
    dbc_iss = combo(form, "dbc_iss", {QStringLiteral("perc"), QStringLiteral("prof")});
    dbe_val_iss_percentual = edit(form, "dbe_val_iss_percentual", 90);
    dbe_val_iss_prof = edit(form, "dbe_val_iss_prof", 90);
    dbe_quant_prof = edit(form, "dbe_quant_prof", 90);
    dbe_imp_total = edit(form, "dbe_imp_total", 90);
    dbe_tx_ate_med = edit(form, "dbe_tx_ate_med", 90);
    dbc_simples = combo(form, "dbc_simples", kSimNao);
    dbch_pis_cof = new QCheckBox(QStringLiteral("Abate PIS/COFINS"), form);
    dbch_pis_cof->setObjectName("dbch_pis_cof");
    dbch_emp_pagador = new QCheckBox(QStringLiteral("Pagador"), form);
    dbch_emp_pagador->setObjectName("dbch_emp_pagador");
    dbch_emp_pagador->setEnabled(false); // until a contract with several payers says otherwise

    db_nota_ind = combo(form, "db_nota_ind", kSimNao);
    db_exige_nota_ind = combo(form, "db_exige_nota_ind", kSimNao);
    db_exige_nota_por_lanc = combo(form, "db_exige_nota_por_lanc", kSimNao);
    dbe_mail_adm = edit(form, "dbe_mail_adm");
    dbe_mail_copia = edit(form, "dbe_mail_copia");
    dbe_cel_adm_1 = edit(form, "dbe_cel_adm_1", 140);
    dbe_cel_adm_2 = edit(form, "dbe_cel_adm_2", 140);

    // Identity, address and bank account.
    int r = 0;
    addRow(g, r++, 0, QStringLiteral("Razão social :"), dbe_r_social);
    addRow(g, r++, 0, QStringLiteral("Endereço ( rua, n, bairro )"), dbe_endereco);
    addRow(g, r++, 0, QStringLiteral("Município :"), dbe_municipio);
    addRow(g, r++, 0, QStringLiteral("Estado:"), dbe_estado);
    addRow(g, r++, 0, QStringLiteral("CNPJ :"), dbe_cnpj);
    addRow(g, r++, 0, QStringLiteral("Banco :"), dbl_cad_emp_banco);
    addRow(g, r++, 0, QStringLiteral("Agência:"), dbe_ag);
    addRow(g, r++, 0, QStringLiteral("Conta :"), dbe_cc);
    addRow(g, r++, 0, QStringLiteral("Tipo de deposito (PF ou PJ):"), db_tipo_dep);
    // Taxes and fees.
    r = 0;
    addRow(g, r++, 1, QStringLiteral("Empresa / gestão :"), dbc_emp_gestao);
    addRow(g, r++, 1, QStringLiteral("Tipo de ISS :"), dbc_iss);
    addRow(g, r++, 1, QStringLiteral("Valor do iss (%) :"), dbe_val_iss_percentual);
    addRow(g, r++, 1, QStringLiteral("Valor do iss profissional:"), dbe_val_iss_prof);
    addRow(g, r++, 1, QStringLiteral("Quant de profissionais :"), dbe_quant_prof);
    addRow(g, r++, 1, QStringLiteral("imposto_total"), dbe_imp_total, QStringLiteral("%"));
    addRow(g, r++, 1, QStringLiteral("Taxa até Médico:"), dbe_tx_ate_med, QStringLiteral("%"));
    addRow(g, r++, 1, QStringLiteral("Optante pelo  SIMPLES :"), dbc_simples);
    g->addWidget(dbch_pis_cof, r, 4, 1, 2);
    g->addWidget(dbch_emp_pagador, r, 3, Qt::AlignRight);
    // Invoice rules and the contacts of invoice requests.
    r = 0;
    addRow(g, r++, 2, QStringLiteral("Emitir nota individualizada :"), db_nota_ind);
    addRow(g, r++, 2, QStringLiteral("Exige nota individual dos prestadores ?"), db_exige_nota_ind);
    addRow(g, r++, 2, QStringLiteral("Exige uma nota individual por lancamento do profissional  ?"),
           db_exige_nota_por_lanc);
    addRow(g, r++, 2, QStringLiteral("E-mail do Administrador:"), dbe_mail_adm);
    addRow(g, r++, 2, QStringLiteral("E-mail para cópia:"), dbe_mail_copia);
    addRow(g, r++, 2, QStringLiteral("Celular :"), dbe_cel_adm_1, QStringLiteral("xxyyyyyzzzz (ddd+celular)"));
    addRow(g, r++, 2, QStringLiteral("Celular cópia :"), dbe_cel_adm_2);
    g->setColumnStretch(1, 4);
    g->setColumnStretch(4, 1);
    g->setColumnStretch(7, 2);
    lay->addWidget(form);

    connect(bt_inclui_emp, &QPushButton::clicked, this, &TEmpresasCad::bt_inclui_empClick);
    connect(bt_valida_cad_emp, &QPushButton::clicked, this, &TEmpresasCad::bt_valida_cad_empClick);
}

void TEmpresasCad::bindControls()
{
    DataSource *ds = dm->dataSource("ds_cad_emp");
    // The grid shows no column of the company's own mail account or certificate:
    // those hold passwords.
    dbg_cad_emp_n->setColumns({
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
    dbg_cad_emp_n->setDataSource(ds);

    bindLineEdit(db_id_prest, ds, "id_prest");
    bindLineEdit(dbe_r_social, ds, "r_social");
    bindLineEdit(dbe_endereco, ds, "end_prest");
    bindLineEdit(dbe_municipio, ds, "mun_prest");
    bindLineEdit(dbe_estado, ds, "est_prest");
    bindLookupCombo(dbl_cad_emp_banco, ds, "n_banco", dm->cds_banco, "num_banco", "nom_banco");
    bindLineEdit(dbe_ag, ds, "ag");
    bindLineEdit(dbe_cc, ds, "cc");
    bindLineEdit(dbe_cnpj, ds, "cnpj_prest");
    bindFixedCombo(dbc_emp_gestao, ds, "empresa_do_grupo", {});
    bindFixedCombo(db_tipo_dep, ds, "tipo_deposito", {});
    bindFixedCombo(dbc_iss, ds, "tipo_iss", {});
    bindLineEdit(dbe_val_iss_percentual, ds, "valor_iss_perc");
    bindFixedCombo(dbc_simples, ds, "simples", {});
    bindFixedCombo(db_nota_ind, ds, "emite_nota_individual", {});
    bindFixedCombo(db_exige_nota_ind, ds, "exige_nota_ind", {});
    bindFixedCombo(db_exige_nota_por_lanc, ds, "exige_lanc_ind", {});
    bindLineEdit(dbe_val_iss_prof, ds, "valor_iss_prof");
    bindLineEdit(dbe_quant_prof, ds, "quant_de_prof");
    bindLineEdit(dbe_imp_total, ds, "imposto_total");
    bindLineEdit(dbe_tx_ate_med, ds, "tx_ate_medico");
    bindLineEdit(dbe_mail_adm, ds, "administrador");
    bindLineEdit(dbe_mail_copia, ds, "email_copia");
    bindLineEdit(dbe_cel_adm_1, ds, "cel_adm_1");
    bindLineEdit(dbe_cel_adm_2, ds, "cel_adm_2");
    bindCheckBox(dbch_pis_cof, ds, "abate_pis_cof", "s", "n");
    bindCheckBox(dbch_emp_pagador, ds, "pagador", "s", "n");

    bindFilterEdit(ed_busca_emp, dm->cds_cad_emp, {"r_social"});
}

void TEmpresasCad::aplicaPagador()
{
    ClientDataSet *lg = dm->cds_login;
    const bool varios = lg->isActive() && lg->recNo() >= 0 && lg->text("contr_mult_pagador") == QLatin1String("s");
    dbch_emp_pagador->setEnabled(varios);
    // Keys stay as the database gave them: production, invoices and the program
    // itself refer to companies by id. The payer flag follows the form's box.
    dbg_cad_emp_n->setReadOnlyFields(varios ? QStringList{"id_prest"} : QStringList{"id_prest", "pagador"});
}

void TEmpresasCad::activate()
{
    if (bindOnce())
        bindControls();
    aplicaPagador();
    guard([&] {
        dm->cds_cad_emp->close();
        dm->cds_cad_emp->open();
        dm->cds_banco->close();
        dm->cds_banco->open();
    });
}

void TEmpresasCad::bt_inclui_empClick()
{
    guard([&] {
        ClientDataSet *ds = dm->cds_cad_emp;
        ds->last();
        ds->insert();
        dbe_r_social->setFocus();
        // The fee that reaches the professional is proposed; the operator may change it.
        ds->setValue("tx_ate_medico", 27.5);
        dbe_tx_ate_med->setText(QStringLiteral("27.50"));
    });
}

void TEmpresasCad::bt_valida_cad_empClick()
{
    // Every click is logged, before any check, with the name on the form.
    grava_log(bt_valida_cad_emp->text(), dbe_r_social->text());
    guard([&] {
        const CelularFalho falho = verificaCelulares(dbe_cel_adm_1->text(), dbe_cel_adm_2->text());
        if (falho != CelularFalho::Nenhum) {
            prompts().message(mensagemCelular(falho));
            return;
        }
        // All or nothing: the first refused change rolls the others back, and
        // every change stays pending with the server's reason shown.
        store(dm->cds_cad_emp, StoreMode::AllOrNothing, QStringLiteral("Inserido / Atualizado com sucesso !"),
              QStringLiteral("Não inserido/atualizado..."));
    });
}

} // namespace zub
