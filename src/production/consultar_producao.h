#pragma once
// The production query (pn_consultar_producao): what was produced in a month
// (or on one day) for a payer at up to two places, narrowed to a
// professional, a procedure and a specialty, with its sums and its rows; the
// copy of the rows; and the delete of the row chosen in the list, within the
// user's window.
#include "core/kit/screen.h"
#include "production/production_queries.h"
#include "ui_consultar_producao.h"

namespace zub {

class ListChooser;

class TConsultarProducao : public Screen {
    Q_OBJECT
public:
    explicit TConsultarProducao(QWidget *parent = nullptr);

    // ConsultarprodClick: the month on today, the choosers' lists read again;
    // the cover panel stands over the screen for an office user (level 0).
    void activate() override;

    void bt_buscarClick();
    void Button4Click();
    void Button26Click();

protected:
    void bindControls() override;

private:
    production_queries::ProductionSearch search() const;

    Ui::TConsultarProducao ui;
    ListChooser *m_pag = nullptr;
    ListChooser *m_prof = nullptr;
    ListChooser *m_loc1 = nullptr;
    ListChooser *m_loc2 = nullptr;
    ListChooser *m_esp = nullptr;
    ListChooser *m_proced = nullptr;
};

} // namespace zub
