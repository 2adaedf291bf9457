#pragma once
// The anesthetists' production form (pn_lancar_prod_anest_5and): a
// professional's amount for a work date, usually a number of anesthesia daily
// rates at a net value each, stored as one production row; above it a payer's
// anesthesia rows of a month at up to two places with their totals, or every
// daily-rate row of the month with the value per daily rate, the delete of a
// listed row and the copy of the list.
//
// The calculator follows its inputs: whatever the daily value, the days, the
// professional or the work date becomes, the figures shown are computed from
// it, so a save never stores figures of other inputs. The professional's value
// it fills in may then be typed over; the save stores what it shows.
#include <QString>

#include "core/kit/screen.h"
#include "production/anest_fees.h"
#include "ui_lancar_prod_anest.h"

namespace zub {

class ListChooser;

class TLancarProdAnest : public Screen {
    Q_OBJECT
public:
    explicit TLancarProdAnest(QWidget *parent = nullptr);

    // The menu command: reads the professionals, places and payers again and,
    // on the first visit after the main window was shown, puts the work date
    // 30 days back.
    void activate() override;

    // The professional chosen: the surgeon form's work-date texts follow its
    // picker again, and the month totals are read again.
    void DBCB_PROFClick();
    // The calculator: net total, gross and the professional's value.
    void ed_dias_totais_anestChange();
    void bt_divide_diariasClick();
    void bt_busca_zub_anestClick();
    void bt_busca_diarias_anestClick();
    void soma_dia_anest();
    void bt_grava_prod_anestClick();
    void bt_deleta_registro_anestClick();
    void bt_cp_grade_anestClick();

protected:
    void bindControls() override;

private:
    // The chosen professional with the company of its CNPJ (numero null when
    // none is chosen).
    anest_fees::Professional professional();
    void showProfessional();
    anest_fees::SearchInput searchInput();
    anest_fees::SaveInput saveInput();
    // Reads the detail list and the month totals of a search.
    void search(anest_fees::Listing rows, anest_fees::Listing totals);
    // Both lists again with their statements as last searched, then the sums.
    void rereadLists();
    // The work-date texts of the searches.
    void decodeWorkDate();

    // Typed input of the edits that no binder owns: checked, marked and kept
    // when refused; announce shows the message.
    bool checkDailyValue(bool announce);
    bool checkDays(bool announce);
    bool checkProfValue(bool announce);
    bool checkText(QWidget *control, const QString &text, const QString &field, const QString &fallback,
                   bool announce);
    bool checkObservation(bool announce);
    bool checkProcedure(bool announce);
    void checkTypedInputs();
    QList<QWidget *> typedInputs() const;

    Ui::TLancarProdAnest ui;
    ListChooser *m_prof = nullptr;
    ListChooser *m_loc1 = nullptr;
    ListChooser *m_loc2 = nullptr;
    ListChooser *m_pag = nullptr;
    // The work date of the last search, as year-month-day without leading
    // zeros, and its month.
    QString m_dtExecAnest;
    int m_mesTrabAnest = 0;
    // The lists were read at least once since the screen was bound.
    bool m_searched = false;
    // The days edit was typed into: its refusals are marked from then on.
    bool m_daysTyped = false;
};

} // namespace zub
