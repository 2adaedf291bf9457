#pragma once
// The price table of one competence month (pn_visu_tabela): the month's rows in
// an editable grid with title-click sort, filter and copy, an edit area for the
// current row with the competence picker that follows it, and the buttons that
// list a month, add a procedure, store the changes and delete a procedure.
#include "core/data/dataset.h"
#include "core/kit/screen.h"
#include "ui_visu_tabela.h"

namespace zub {

class TVisuTabela : public Screen {
    Q_OBJECT
public:
    explicit TVisuTabela(QWidget *parent = nullptr);

    // The menu command: opens the newest month with a new empty row.
    void activate() override;

public slots:
    void bt_visu_tabClick();
    void bt_novo_procClick();
    void bt_altera_visuClick();
    void Button9Click();
    void bt_co_visu_tabClick();

protected:
    void bindControls() override;

private:
    // Keeps the competence picker on the current row's month (the data module's
    // after-scroll hook of the list).
    void cds_visAfterScroll();
    ClientDataSet *vis() const;
    // Finds a procedure that would be stored without a specialty (one the
    // listing never shows again), shows it and says so; false when there is one.
    bool everyProcedureHasASpecialty();
    // Reads the month again from the database, unless changes or refused values
    // (those of a deleted row aside) are still waiting for correction.
    void refetch(bool rowDeleted = false);

    Ui::TVisuTabela ui;
    ClientDataSet::Bookmark m_pickerRow = 0;
};

} // namespace zub
