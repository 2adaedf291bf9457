#pragma once
// TGeraDepositos: the deposit list screen (panel pn_gera_depositos). The user
// picks the work date, the payer, the billing place and, optionally, a request
// date, then runs the list (deposit_run.h): the grid shows the deposit per
// professional and the labels the number and total of the deposits and the
// lunch deductions. The report buttons run the list again before their report.
#include "core/kit/screen.h"
#include "payout/deposit_run.h"
#include "ui_gera_depositos.h"

namespace zub {

class ListChooser;

class TGeraDepositos : public Screen {
    Q_OBJECT
public:
    explicit TGeraDepositos(QWidget *parent = nullptr);

    // The menu command: today's dates, every company, the controls bound, and
    // no list: the last run's lists, totals and result are cleared.
    void activate() override;

    // What a run started now would work on, as the controls stand (the
    // choosers' lists are put on the entries their boxes show).
    DepositParams runParams();

public slots:
    void dtp_trabChange();
    void dtp_depositoChange();
    void dbl_pagador_gera_depClick();
    void ddbl_loc_dep1Click();
    void chb_dt_solClick();
    void bt_gera_lista_depClick();
    void Button46Click();
    // The deposit report, its CSV and its e-mail (gera_depositos_report.cpp).
    void bt_gera_relat_dep_impClick();
    void bt_gera_relat_dep_pdfClick();
    void Button39Click();

    // The outputs that read the run's result: deposit dates, invoice requests,
    // payout statements and system invoices (gera_depositos_mail.cpp).
    void dbg_gera_retDblClick(const QModelIndex &index);
    void bt_sol_not_gerClick();
    void bt_sol_not_extClick();
    void bt_relatorioClick();
    void bt_lan_not_gerClick();

protected:
    void bindControls() override;

private:
    // The run button's work; the report buttons go on only after a run that ran.
    DepositOutcome runList();
    // Step 1 of the work-date handler: the work-month variables and lb_mes_trab.
    void workMonthVariables();
    // The places of the payer's rows in the work month; the chosen place stays
    // chosen when the new list has it.
    void reloadPlaces();
    bool payerChosen() const;
    // The chosen payer's id (its row made current); empty when none is chosen.
    void selectWorkMonth(ClientDataSet *ds) const;
    QString payerId();
    DepositDateOption depositOption() const;
    void showOutputs();
    // The outputs of a run, shown once it ends well and hidden otherwise.
    QList<QWidget *> outputs() const;
    // The total labels with no run behind them.
    void showNoTotals();
    void ds_cad_empDataChange();
    // Connects the outputs above (gera_depositos_mail.cpp).
    void connectMailOutputs();

    Ui::TGeraDepositos ui;
    ListChooser *m_payer = nullptr;
    ListChooser *m_place = nullptr;
    ListChooser *m_requestDate = nullptr;
};

} // namespace zub
