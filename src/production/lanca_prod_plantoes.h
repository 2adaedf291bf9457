#pragma once
// The on-call shifts form (pn_lanca_prod_plantoes): one or more shifts of one
// professional on one work date at one place for one payer, priced by the
// dated table of rates of the payer and of the professional's company's
// "Gestão". Two calculators, each with its save: from the net the
// professional is to receive (grossed up by the whole percentage), or from
// the gross billed (split into the fee, the taxes and the net). Beside them
// the month's entries of the professional at the place for the payer, and the
// delete of one.
//
// Every figure follows its inputs: a change of the date, the professional, the
// payer, a rate or an amount computes the rates and both calculators again, so
// a save never stores figures of another selection. The net of the entry is
// the net per shift times the quantity until the user types another.
#include <QString>

#include "core/kit/screen.h"
#include "production/oncall_fees.h"
#include "ui_lanca_prod_plantoes.h"

namespace zub {

class ListChooser;

class TLancaProdPlantoes : public Screen {
    Q_OBJECT
public:
    explicit TLancaProdPlantoes(QWidget *parent = nullptr);

    // The menu command: the first visit after the main window was shown puts
    // the work date 30 days back and the request date on today; the places,
    // payers, professionals and companies are read again.
    void activate() override;

    // Confirms the work date ("Competencia selecionada"), then recomputes.
    void dtp_plantonistaClick();
    // The rate table, applied to the rate edits once the work date, the
    // professional and the payer are chosen.
    void applyRates();
    // The net calculator (and the gross one, which reads the same rates).
    void ed_pl_liqChange();
    // The net of the entry from the net per shift and the quantity.
    void ed_pl_quantExit();
    // The gross calculator.
    void ed_val_bruto_quantExit();
    void grava_plantaoClick();
    void bt_grava_plantao_brutoClick();
    void bt_busca_lanc_plantClick();
    void atualgrid_plantao();
    void bt_del_reg_plClick();

protected:
    void bindControls() override;

private:
    oncall_fees::Professional professional();
    oncall_fees::Payer payer();
    void showProfessional();
    oncall_fees::RateTexts rateTexts() const;
    // The common part of the two saves' inputs.
    oncall_fees::SaveInput saveInput();
    void confirmDate();
    oncall_fees::ListInput listInput();
    void listMonth(const oncall_fees::Statement &st);
    // A save's guards in the form's order: the choices, what was typed, then
    // the figures. Shows the refusal and returns false when it must stop.
    bool saveAllowed(const oncall_fees::SaveInput &in, const QList<QWidget *> &typed, const QString &problem);

    // Typed input of the edits that no binder owns.
    bool checkNumber(QLineEdit *edit, bool announce);
    bool checkWhole(QLineEdit *edit, bool announce);
    bool checkRate(QLineEdit *edit, bool announce);
    bool checkObservation(QLineEdit *edit, bool announce);
    void watchNumber(QLineEdit *edit);
    void watchWhole(QLineEdit *edit);
    // ed_tx, ed_imp and ed_tx_ate_prof.
    QList<QLineEdit *> rateEdits() const;
    QList<QWidget *> netInputs() const;
    QList<QWidget *> grossInputs() const;
    void checkTypedInputs();

    Ui::TLancaProdPlantoes ui;
    ListChooser *m_prof = nullptr;
    ListChooser *m_loc = nullptr;
    ListChooser *m_pag = nullptr;
    // The work date as last confirmed: as year-month-day without leading zeros
    // and as its month ('yyyy-mm'); empty until a date was confirmed.
    QString m_dtExecPlantao;
    QString m_mesTrabPlantao;
    // The professional, Gestão, payer and work date the rate edits were last
    // applied for: a rate typed for one is never carried to another.
    QString m_rateSelection;
    bool m_computing = false;
};

} // namespace zub
