#include "registry/visu_tabela.h"

#include "core/base/clock.h"
#include "core/data/checkedwrite.h"
#include "core/data/dberror.h"
#include "core/base/prompts.h"
#include "core/data/u_dm.h"
#include "registry/registry_data.h"
#include "registry/registry_sql.h"
#include "core/kit/widgethelpers.h"
#include "registry/price_table.h"

namespace zub {

namespace {

// A row nobody typed into: it is dropped, never stored.
bool isBlankRow(const ClientDataSet *ds, int row)
{
    for (const QString &f : ds->fieldNames())
        if (!ds->valueAt(row, f).isNull())
            return false;
    return true;
}

} // namespace

TVisuTabela::TVisuTabela(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    ui.dbg_visu_tab->setTitleSort(true);
    forceUpperCase(ui.dbe_nome_proc_visu);

    onClick(ui.bt_visu_tab, &TVisuTabela::bt_visu_tabClick);
    onClick(ui.bt_novo_proc, &TVisuTabela::bt_novo_procClick);
    onClick(ui.bt_altera_visu, &TVisuTabela::bt_altera_visuClick);
    onClick(ui.Button9, &TVisuTabela::Button9Click);
    onClick(ui.bt_co_visu_tab, &TVisuTabela::bt_co_visu_tabClick);
}

ClientDataSet *TVisuTabela::vis() const { return registryData().cds_vis; }

void TVisuTabela::bindControls()
{
    m_pickerRow = 0;
    ClientDataSet *ds = vis();
    DataSource *src = registryData().ds_vis;
    ui.dbg_visu_tab->setDataSource(src);
    ui.dbg_visu_tab->setColumns({
        {"num_proc", QString(), 75},       {"codigo", QString(), 80},      {"nomeprocedimento", QString(), 300},
        {"valorbruto", QString(), 80},     {"v_prof_tab", QString(), 80},  {"v_anest_tab", QString(), 90},
        {"valorliquido", QString(), 90},   {"desconto", QString(), 70},    {"tipo", QString(), 40},
        {"especialidade", QString(), 160}, {"especialidade2", QString(), 120}, {"descricao", QString(), 220},
        {"cid", QString(), 60},            {"diagnostico", QString(), 120}, {"tipo_req", QString(), 60},
        {"apac_tipo", QString(), 80},      {"apac_motsaida", QString(), 100}, {"v_compl", QString(), 60},
        {"p_anest", QString(), 60},        {"v_cim", QString(), 60},       {"gr_anest", QString(), 60},
        {"ret_tavolu", QString(), 80},     {"local_zub", QString(), 150},  {"programa", QString(), 80},
        {"serv", QString(), 40},           {"class", QString(), 40},       {"qmax", QString(), 50},
        {"comp", QString(), 80},           {"criador", QString(), 80},     {"conteudo", QString(), 160},
        {"valor_sus", QString(), 80},
    });
    ui.dbg_visu_tab->setReadOnlyFields({"num_proc"});

    bind(ui.dbt_id_proc_visu, src, QStringLiteral("num_proc"));
    const std::pair<QLineEdit *, const char *> edits[] = {
        {ui.dbe_cod_proc_visu, "codigo"},     {ui.dbe_nome_proc_visu, "nomeprocedimento"},
        {ui.dbe_cont_proc_vis, "conteudo"},   {ui.dbe_vl_proc_visu, "valorbruto"},
        {ui.dbe_v_prof, "v_prof_tab"},        {ui.dbe_v_anest, "v_anest_tab"},
        {ui.dbe_ret_proc_visu, "ret_tavolu"}, {ui.dbe_vl_sus, "valor_sus"},
        {ui.dbe_desc_v_prof, "desconto"},     {ui.dbe_perc_anest_proc_visu, "p_anest"},
    };
    for (const auto &[edit, field] : edits)
        bind(edit, src, QString::fromLatin1(field));
    bindLookup(ui.dbl_alt_esp_visu, src, QStringLiteral("especialidade"), registryData().cds_esp,
               QStringLiteral("especialidade"), QStringLiteral("especialidade"));
    bindLookup(ui.dbl_alt_esp2_visu, src, QStringLiteral("especialidade2"), registryData().cds_esp,
               QStringLiteral("especialidade"), QStringLiteral("especialidade"));
    bindFixed(ui.dbc_alt_tipo_req_visu, src, QStringLiteral("tipo_req"));
    bindFixed(ui.dbc_tipo, src, QStringLiteral("tipo"));
    bindLookup(ui.dbl_alt_loc_visu, src, QStringLiteral("local_zub"), registryData().cds_loc_zub, QStringLiteral("loc_local"),
               QStringLiteral("loc_local"));

    QObject *scope = bindingScope();
    bindFilterEdit(ui.ed_busca_vis, ds, {"nomeprocedimento", "especialidade", "codigo"});
    connect(ds, &ClientDataSet::afterScroll, scope, [this] { cds_visAfterScroll(); });
    // A new row that the user filled in takes the picker's month when it is
    // posted or left, so it is never stored without a competence when another
    // row is current at "Valida Alterações". Connected after the controls, so
    // what they write counts as filling the row in.
    connect(ds, &ClientDataSet::updateRecord, scope, [this] {
        ClientDataSet *d = vis();
        if (d->state() == DataSetState::Insert && !d->isUntouchedInsert() && d->isNull(QStringLiteral("comp")))
            d->setValue(QStringLiteral("comp"), ui.dtp_vis_comp->date());
    });
}

void TVisuTabela::cds_visAfterScroll()
{
    ClientDataSet *ds = vis();
    if (!ds->isActive() || ds->recNo() < 0)
        return;
    const ClientDataSet::Bookmark row = ds->bookmark();
    const QDate comp = ds->asDate(QStringLiteral("comp"));
    // A new row keeps the month that "Novo procedimento" put in the picker until
    // the cursor leaves it, even when the grid posts what was typed in it.
    if (row == m_pickerRow && !comp.isValid())
        return;
    m_pickerRow = row;
    ui.dtp_vis_comp->setDate(comp.isValid() ? comp : ui.dtp_vis_comp->minimumDate());
}

void TVisuTabela::activate()
{
    for (ClientDataSet *list : {registryData().cds_esp, registryData().cds_loc_zub}) {
        list->close();
        list->open();
    }
    const QDate newest = price_table::newestCompetence();
    ui.dtp_visu_tab->setDate(newest.isValid() ? newest : clock().today());
    bt_visu_tabClick();
    bt_novo_procClick();
}

void TVisuTabela::bt_visu_tabClick()
{
    ClientDataSet *ds = vis();
    ds->setIndexName(QString());
    ds->close();
    price_table::selectMonth(ds, ui.dtp_visu_tab->date());
    ds->open();
}

void TVisuTabela::refetch(bool rowDeleted)
{
    ClientDataSet *ds = vis();
    // A refused value stays in its control, on its row, until it is corrected
    // (or its row was deleted).
    if (!ds->isActive() || (!rowDeleted && !refusedInputs().isEmpty()))
        return;
    // A row being typed into is posted (an empty new one is dropped), so that
    // it counts as a pending change below.
    ds->checkBrowseMode();
    // Reopening would throw away changes that were not stored; they stay on
    // screen until they are validated or another month is listed.
    if (ds->hasChanges())
        return;
    ds->refresh();
}

void TVisuTabela::bt_novo_procClick()
{
    ClientDataSet *ds = vis();
    ds->last(); // leaving a new row nobody typed into drops it
    ds->append();
    // After the append, whose hook left the picker without a month.
    ui.dtp_vis_comp->setDate(ui.dtp_visu_tab->date());
    ui.dbe_cod_proc_visu->setFocus();
}

bool TVisuTabela::everyProcedureHasASpecialty()
{
    ClientDataSet *ds = vis();
    const auto missing = [ds]() {
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->textAt(r, QStringLiteral("especialidade")).trimmed().isEmpty() && !isBlankRow(ds, r))
                return r;
        return -1;
    };
    // A row the filter hides is looked for too, and shown without the filter.
    const int row = findRowPastFilter(ui.ed_busca_vis, missing);
    if (row < 0)
        return true;
    ds->moveTo(row);
    prompts().error(QStringLiteral("Informe a especialidade do procedimento antes de gravar."));
    ui.dbl_alt_esp_visu->setFocus();
    return false;
}

void TVisuTabela::bt_altera_visuClick()
{
    ClientDataSet *ds = vis();
    if (dlg2bt(QStringLiteral("Deseja VALIDAR/ALTERAR o procedimento ou CANCELAR ?"),
               QStringLiteral("VALIDANDO / ALTERANDO o procedimento !"), QStringLiteral("SIM"),
               QStringLiteral("Cancelar")) == mrYes &&
        typedInputAccepted(ds)) {
        const QString failed = QStringLiteral("Não foi possível VALIDAR/ALTERAR o procedimento. Tente novamente.");
        attempt(failed, [&] {
            // A new row left empty is not a procedure: it is dropped, not stored.
            if (ds->isActive() && ds->recNo() >= 0 && !ds->isUntouchedInsert()) {
                if (ds->state() == DataSetState::Browse)
                    ds->edit();
                ds->setValue(QStringLiteral("comp"), ui.dtp_vis_comp->date());
                ds->post();
            }
            if (everyProcedureHasASpecialty())
                store(ds, StoreMode::RowByRow, QString(), failed);
        });
    }
    refetch();
}

void TVisuTabela::Button9Click()
{
    ClientDataSet *ds = vis();
    bool deleted = false;
    if (dlg2bt(QStringLiteral("Deseja DELETAR o procedimento ou CANCELAR"), QStringLiteral("Deletando procedimento !"),
               QStringLiteral("SIM"), QStringLiteral("Cancelar")) == mrYes) {
        // What was being typed into the row that goes is dropped with it.
        if (ds->isActive() && ds->state() == DataSetState::Edit)
            ds->cancel();
        const QVariant num =
            ds->isActive() && ds->recNo() >= 0 ? ds->value(QStringLiteral("num_proc")) : QVariant();
        // A row never stored has no number, and one already gone deletes
        // nothing: neither is reported as deleted.
        const QString notDeleted = QStringLiteral("Procedimento não Deletado.... tente novamente.");
        std::optional<WriteOutcome> outcome = WriteOutcome::Stored;
        int rows = 0;
        if (!num.isNull()) {
            const CheckedWriteTexts texts{notDeleted, QStringLiteral("O procedimento pode não ter sido deletado"),
                                          QStringLiteral("o procedimento está deletado"),
                                          QStringLiteral("Busque a tabela de novo e confira se ele ainda aparece.")};
            outcome = attemptCheckedWrite(
                dm->my_conexao_med, texts,
                [&] {
                    rows = dm->sqlq_zub->run(QString::fromLatin1(registry_sql::kApagaProcedimento),
                                             {{"num_proc", num}});
                },
                [&] { return rowGone(dm->sqlq_zub, QStringLiteral("procedimentos"), QStringLiteral("num_proc"), num); },
                &rows);
            deleted = outcome && rows > 0;
        }
        // Found deleted after a lost answer, it was said so already.
        if (outcome == WriteOutcome::Stored)
            prompts().message(deleted ? QStringLiteral("Procedimento Deletado com sucesso !") : notDeleted);
    }
    refetch(deleted);
}

void TVisuTabela::bt_co_visu_tabClick() { FullDBGridToClipBoard(ui.dbg_visu_tab, true); }

} // namespace zub
