#pragma once
// The surgeon and ambulatory production form (pn_lancar_producao): one
// professional's work of one work date, priced line by line from the price
// table of the work date's competence month in eleven procedure rows, saved as
// one production row with the firm's fee and the professional's and the
// anesthetist's parts; above it the professional's rows of the month at the
// chosen place for the chosen payer, with their sums, the delete inside the
// user's change window and the copy of the list.
#include <QDate>
#include <QList>
#include <vector>

#include "core/kit/screen.h"
#include "production/procedure_rows.h"
#include "production/surgeon_fees.h"
#include "ui_lancar_producao.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace zub {

class ClientDataSet;
class ListChooser;

class TLancarProducao : public Screen {
    Q_OBJECT
public:
    explicit TLancarProducao(QWidget *parent = nullptr);

    // The menu command: moves the picker 30 days back on the first visit after
    // the main window was shown, reopens the choosers' lists and lists the month.
    void activate() override;

    void bt_busca_tabClick();
    void bt_limpatudoClick();
    void atual_tudoClick();
    void Button49Click();
    void c_dt_execChange();
    void Button38Click();
    void bt_grava_cirClick();
    void Button2Click();
    void bt_del_regClick();
    void bt_cop_grad_prodClick();
    void somaClick();

protected:
    void bindControls() override;

private:
    using ProcRow = ProcedureRows::Row;
    // The chosen professional's number and company beside the box.
    void showProfessional();

    // The row computation of row n (the change of its quantity or procedure).
    void quant_procChange(ProcRow &row);
    // Prices one row from its procedure and quantity; false when an empty
    // quantity was set to 0 instead (which prices the row again by itself).
    bool priceRow(ProcRow &row);
    surgeon_fees::RowInput rowInput(const ProcRow &row) const;
    // Column totals of the eleven rows.
    void soma_val_zub();
    void showTotals();

    // Loads the eleven procedure lists for the competence month of `month`,
    // keeping each row's procedure where the new lists hold it; rows whose
    // procedure is gone are cleared and the user is told which. False when the
    // lists could not be read or a row was cleared.
    bool proced_cir(const QDate &month);
    // Reloads the lists when the picker left the month they were loaded for.
    // True when it did.
    bool followPickerMonth();
    bool listsLoaded() const { return m_listsMonth.isValid(); }
    bool listsEmpty() const;
    QString monthLabel(const QDate &d) const;

    // The month list and its sums; both throw DbError.
    void atualgrid();
    void atualsoma();
    // Both, through the reconnect rule (a failure is shown in the error box).
    void listMonth();

    // What is typed into the edits that no binder owns: a quantity must be a
    // whole number, the observation fit its column. A refused value is marked
    // and kept; announce shows its message.
    TypedInput quantityInput(const ProcRow &row) const;
    bool checkQuantity(ProcRow &row, bool announce);
    bool checkObservation(bool announce);
    // Reads them all again, with the typed work date, before the save asks
    // whether one is refused.
    void checkTypedInputs();
    QList<QWidget *> typedInputs() const;

    // The guards of the save after the professional, date, payer and place:
    // the price lists and the quantities. Shows the message and returns false
    // when the save must stop.
    bool rowsReady();
    surgeon_fees::EntryInput entryInput() const;

    Ui::TLancarProducao ui;
    ProcedureRows *m_rows = nullptr;
    // The totals the form shows, as the save stores them.
    surgeon_fees::Totals m_totals;
    ListChooser *m_prof = nullptr;
    ListChooser *m_loc = nullptr;
    ListChooser *m_pag = nullptr;
    // First day of the competence month the procedure lists hold (null: not loaded).
    QDate m_listsMonth;
};

} // namespace zub
