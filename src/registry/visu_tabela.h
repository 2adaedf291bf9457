#pragma once
// The price table of one competence month (pn_visu_tabela): the month's rows in
// an editable grid with title-click sort, filter and copy, an edit area for the
// current row with the competence picker that follows it, and the buttons that
// list a month, add a procedure, store the changes and delete a procedure.
#include <QList>
#include <QPointer>

#include "core/dataset.h"
#include "core/screen.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zub {

class DbGrid;
class Tdm;

class TVisuTabela : public Screen {
    Q_OBJECT
public:
    explicit TVisuTabela(QWidget *parent = nullptr);

    // The menu command: opens the newest month with a new empty row.
    void activate() override;

    void bt_visu_tabClick();
    void bt_novo_procClick();
    void bt_altera_visuClick();
    void Button9Click();
    void bt_co_visu_tabClick();

private:
    // Keeps the competence picker on the current row's month (the data module's
    // after-scroll hook of the list).
    void cds_visAfterScroll();
    void bindControls();
    ClientDataSet *vis() const;
    // Drops the current row when it is a new one nobody typed into, so an empty
    // procedure is never stored.
    // Reads the month again from the database, unless changes are still pending.
    void refetch();

    QDateEdit *m_dtpVisuTab;
    QPushButton *m_btVisuTab;
    QLineEdit *m_edBusca;
    QPushButton *m_btCopia;
    DbGrid *m_grid;
    QLabel *m_idProc;
    QLineEdit *m_codigo;
    QList<QPair<QLineEdit *, QString>> m_edits;
    QComboBox *m_esp;
    QComboBox *m_esp2;
    QComboBox *m_tipoReq;
    QComboBox *m_tipo;
    QComboBox *m_local;
    QDateEdit *m_dtpVisComp;
    QPushButton *m_btNovo;
    QPushButton *m_btAltera;
    QPushButton *m_btExclui;

    QList<QPointer<QObject>> m_bindings;
    ClientDataSet::Bookmark m_pickerRow = 0;
};

} // namespace zub
