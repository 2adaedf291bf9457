#pragma once
// TEmpresasCad: the company register (panel pn_empresas_cad). One grid and one
// form over the shared company cursor cds_cad_emp: the professionals'
// companies, the payers and the firms of the group. Changes stay pending in the
// dataset until "Validar / Atualizar dados incluidos ou alterados" stores them.
#include "core/screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zub {

class DbGrid;

class TEmpresasCad : public Screen {
    Q_OBJECT
public:
    explicit TEmpresasCad(QWidget *parent = nullptr);

    // Binds the grid and the form (once), sets the payer box by the contract,
    // and reopens the companies and the bank list.
    void activate() override;

public slots:
    void bt_inclui_empClick();
    void bt_valida_cad_empClick();

private:
    void bindControls();
    void aplicaPagador();


    QLineEdit *ed_busca_emp;
    QPushButton *bt_inclui_emp;
    QPushButton *bt_valida_cad_emp;
    DbGrid *dbg_cad_emp_n;

    QLineEdit *db_id_prest;
    QLineEdit *dbe_r_social;
    QLineEdit *dbe_endereco;
    QLineEdit *dbe_municipio;
    QLineEdit *dbe_estado;
    QComboBox *dbl_cad_emp_banco;
    QLineEdit *dbe_ag;
    QLineEdit *dbe_cc;
    QLineEdit *dbe_cnpj;
    QComboBox *dbc_emp_gestao;
    QComboBox *db_tipo_dep;
    QComboBox *dbc_iss;
    QLineEdit *dbe_val_iss_percentual;
    QComboBox *dbc_simples;
    QComboBox *db_nota_ind;
    QComboBox *db_exige_nota_ind;
    QComboBox *db_exige_nota_por_lanc;
    QLineEdit *dbe_val_iss_prof;
    QLineEdit *dbe_quant_prof;
    QLineEdit *dbe_imp_total;
    QLineEdit *dbe_tx_ate_med;
    QLineEdit *dbe_mail_adm;
    QLineEdit *dbe_mail_copia;
    QLineEdit *dbe_cel_adm_1;
    QLineEdit *dbe_cel_adm_2;
    QCheckBox *dbch_pis_cof;
    QCheckBox *dbch_emp_pagador;
};

} // namespace zub
