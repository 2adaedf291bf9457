/*
 * Lists the professionals of one specialty, filtered by the active checkbox. The chooser shows and
 * keys on the same especialidade field of cds_esp, and activate reopens that list. The list button
 * opens the query with the chosen text, shows the row count and sizes the grid; the copy button
 * puts the grid on the clipboard.
 */
#include "production/lista_prof_esp.h"

#include <QCheckBox>
#include <QPushButton>

#include "core/kit/attempt.h"
#include "core/kit/dbgrid.h"
#include "core/kit/listchooser.h"
#include "production/production_data.h"
#include "production/production_queries.h"

namespace zub {

TListaProfEsp::TListaProfEsp(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    ui.db_lista_por_esp->setReadOnly(true);
    onClick(ui.bt_lista_prof_esp, &TListaProfEsp::bt_lista_prof_espClick);
    onClick(ui.Button30, &TListaProfEsp::Button30Click);
}

void TListaProfEsp::bindControls()
{
    ProductionData &d = productionData();
    // The same field serves as key and as the text shown.
    m_esp = bindChooser(ui.dbc_lista_prof_esp, d.cds_esp, QStringLiteral("especialidade"),
                        QStringLiteral("especialidade"));
    ui.db_lista_por_esp->setDataSource(d.ds_lista_prof_esp);
}

void TListaProfEsp::activate() { reopenList(productionData().cds_esp); }

void TListaProfEsp::bt_lista_prof_espClick()
{
    ClientDataSet *ds = productionData().cds_lista_prof_esp;
    const bool read = attempt(QStringLiteral("A lista de profissionais não foi lida"), [&] {
        // m_esp->text() is empty when no specialty is chosen, and that empty text goes to the
        // query.
        fees::openOn(ds, production_queries::professionalsOfSpecialty(m_esp->text(), ui.cb_em_atividade->isChecked()));
        ds->first();
    });
    // A list that was not read counts nothing.
    ui.lb_c_ativ->setText(QString::number(read ? ds->recordCount() : 0));
    if (read)
        ui.db_lista_por_esp->resizeColumnsToContents();
}

void TListaProfEsp::Button30Click() { FullDBGridToClipBoard(ui.db_lista_por_esp, true); }

} // namespace zub
