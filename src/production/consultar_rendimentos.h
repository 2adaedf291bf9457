#pragma once
// The earnings query (pn_consultar_rendimentos): what was deposited between
// two deposit dates, by company (the sum of v_prof), for one professional or
// for the professionals of one company (the net deposit by the rule of each
// row's work date). The option panel brings each search to the front; each
// grid sorts by a click on its titles and is copied with them.
#include "core/kit/screen.h"
#include "ui_consultar_rendimentos.h"

namespace zub {

class ListChooser;

class TConsultarRendimentos : public Screen {
    Q_OBJECT
public:
    explicit TConsultarRendimentos(QWidget *parent = nullptr);

    // consultarendClick: the option panel in front of an empty page.
    void activate() override;

    void bt_rend_empClick();
    void bt_rend_profClick();
    void bt_rend_emp_profClick();
    void bt_cons_zub_empClick();
    void bt_cons_zub_profClick();
    void bt_pesq_empr_profClick();
    void bt_copy_grid_zub_empClick();
    void Button13Click();
    void Button8Click();

protected:
    void bindControls() override;

private:
    // Brings a sub-panel to the front and reads its chooser's list again.
    void showPanel(QWidget *panel, ClientDataSet *list);
    QVariant chosenCompany(ListChooser *chooser) const;

    Ui::TConsultarRendimentos ui;
    ListChooser *m_pagador = nullptr;
    ListChooser *m_prof = nullptr;
    ListChooser *m_empresa = nullptr;
    bool m_datesSet = false;
};

} // namespace zub
