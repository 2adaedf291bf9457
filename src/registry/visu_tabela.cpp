#include "registry/visu_tabela.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/binders.h"
#include "core/clock.h"
#include "core/dberror.h"
#include "core/dbgrid.h"
#include "core/prompts.h"
#include "core/u_dm.h"
#include "registry/form_layout.h"
#include "registry/price_table.h"

namespace zub {

TVisuTabela::TVisuTabela(QWidget *parent)
    : Screen(QStringLiteral("pn_visu_tabela"), QStringLiteral("Visualizar e Alterar tabelas"), parent)
{
    QVBoxLayout *root = titledLayout();

    // Month, filter and copy.
    auto *top = new QHBoxLayout;
    m_dtpVisuTab = form::namedDateEdit("dtp_visu_tab");
    // The oldest date the program knows, shown for a row without a competence.
    m_dtpVisuTab->setMinimumDate(QDate(1899, 12, 30));
    top->addWidget(form::captioned(QStringLiteral("Selecione um dia do mês que deseja visualizar a tabela"),
                                   m_dtpVisuTab));
    m_btVisuTab = form::namedButton("bt_visu_tab", QStringLiteral("Visualizar tabela"));
    top->addWidget(m_btVisuTab, 0, Qt::AlignBottom);
    top->addSpacing(24);
    m_edBusca = form::namedEdit("ed_busca_vis");
    m_edBusca->setMinimumWidth(260);
    top->addWidget(form::captioned(QStringLiteral("Filtro: "), m_edBusca));
    top->addStretch(1);
    m_btCopia = form::namedButton("bt_co_visu_tab", QStringLiteral("Copia grade"));
    top->addWidget(m_btCopia, 0, Qt::AlignBottom);
    root->addLayout(top);

    m_grid = new DbGrid;
    m_grid->setObjectName("dbg_visu_tab");
    m_grid->setTitleSort(true);
    root->addWidget(m_grid, 1);
    auto *hint1 = new QLabel(
        QStringLiteral("Para alterar os valores de cada procedimento acima, basta clicar duas vezes sobre o procedimento."));
    auto *hint2 =
        new QLabel(QStringLiteral("Para ordernar em ordem crescente/decrescente basta clicar no título de cada coluna."));
    auto *hints = new QHBoxLayout;
    hints->addWidget(hint1);
    hints->addStretch(1);
    hints->addWidget(hint2);
    root->addLayout(hints);

    // The current row.
    auto *area = new QGroupBox;
    auto *g = new QGridLayout(area);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(4);
    auto edit = [this](const char *name, const char *field, const char *caption) {
        QLineEdit *e = form::namedEdit(QString::fromLatin1(name));
        m_edits.append({e, QString::fromLatin1(field)});
        return form::captioned(QString::fromUtf8(caption), e);
    };
    m_idProc = new QLabel;
    m_idProc->setObjectName("dbt_id_proc_visu");
    m_idProc->setMinimumWidth(60);
    g->addWidget(form::captioned(QStringLiteral("Número :"), m_idProc), 0, 0);
    g->addWidget(edit("dbe_cod_proc_visu", "codigo", "Código do procedimento"), 0, 1);
    m_codigo = m_edits.last().first;
    g->addWidget(edit("dbe_nome_proc_visu", "nomeprocedimento", "Nome do procedimento"), 0, 2, 1, 3);
    form::forceUpperCase(m_edits.last().first);
    g->addWidget(edit("dbe_cont_proc_vis", "conteudo", "Conteudo do procedimento:"), 0, 5, 1, 3);

    g->addWidget(edit("dbe_vl_proc_visu", "valorbruto", "Valor Bruto Tavolu ( x.xx )"), 1, 0, 1, 2);
    g->addWidget(edit("dbe_v_prof", "v_prof_tab", "v_prof_tab"), 1, 2);
    g->addWidget(edit("dbe_v_anest", "v_anest_tab", "v_anest_tab"), 1, 3);
    g->addWidget(edit("dbe_ret_proc_visu", "ret_tavolu", "Retenção da licitação do TAVOLU ( x.xx )"), 1, 4, 1, 2);
    g->addWidget(edit("dbe_vl_sus", "valor_sus", "Valor SUS ( x.xx )"), 1, 6);
    g->addWidget(edit("dbe_desc_v_prof", "desconto", "Desconto do v_prof"), 1, 7);

    g->addWidget(edit("dbe_perc_anest_proc_visu", "p_anest", "Percentual da anestesia"), 2, 0, 1, 2);
    m_esp = form::namedCombo("dbl_alt_esp_visu");
    g->addWidget(form::captioned(QStringLiteral("Especialidade"), m_esp), 2, 2);
    m_esp2 = form::namedCombo("dbl_alt_esp2_visu");
    g->addWidget(form::captioned(QStringLiteral("Especialidade2"), m_esp2), 2, 3);
    m_tipoReq = form::namedCombo("dbc_alt_tipo_req_visu", true);
    g->addWidget(form::captioned(QStringLiteral("Tipo de requisição ( AIH / BPA )"), m_tipoReq), 2, 4);
    m_tipo = form::namedCombo("dbc_tipo", true);
    g->addWidget(form::captioned(QStringLiteral("ch / a :"), m_tipo), 2, 5);
    m_local = form::namedCombo("dbl_alt_loc_visu");
    g->addWidget(form::captioned(QStringLiteral("Local de zubernacolo"), m_local), 2, 6);
    m_dtpVisComp = form::namedDateEdit("dtp_vis_comp");
    m_dtpVisComp->setMinimumDate(QDate(1899, 12, 30));
    g->addWidget(form::captioned(QStringLiteral("Competência :"), m_dtpVisComp), 2, 7);
    for (int c = 0; c < 8; ++c)
        g->setColumnStretch(c, 1);
    root->addWidget(area);

    auto *buttons = new QHBoxLayout;
    m_btNovo = form::namedButton("bt_novo_proc", QStringLiteral("Novo procedimento"));
    m_btAltera = form::namedButton("bt_altera_visu", QStringLiteral("Valida Alterações"));
    m_btExclui = form::namedButton("Button9", QStringLiteral("Excluir procedimento"));
    buttons->addStretch(1);
    buttons->addWidget(m_btNovo);
    buttons->addWidget(m_btAltera);
    buttons->addWidget(m_btExclui);
    buttons->addStretch(1);
    root->addLayout(buttons);

    connect(m_btVisuTab, &QPushButton::clicked, this, [this] { guard([&] { bt_visu_tabClick(); }); });
    connect(m_btNovo, &QPushButton::clicked, this, [this] { guard([&] { bt_novo_procClick(); }); });
    connect(m_btAltera, &QPushButton::clicked, this, [this] { guard([&] { bt_altera_visuClick(); }); });
    connect(m_btExclui, &QPushButton::clicked, this, [this] { guard([&] { Button9Click(); }); });
    connect(m_btCopia, &QPushButton::clicked, this, [this] { guard([&] { bt_co_visu_tabClick(); }); });
}

ClientDataSet *TVisuTabela::vis() const { return dm->dataSet(QStringLiteral("cds_vis")); }

void TVisuTabela::bindControls()
{
    if (!bindOnce())
        return;
    for (const QPointer<QObject> &b : std::as_const(m_bindings))
        delete b.data();
    m_bindings.clear();
    m_pickerRow = 0;

    ClientDataSet *ds = vis();
    DataSource *src = dm->dataSource(QStringLiteral("ds_vis"));
    m_grid->setDataSource(src);
    m_grid->setColumns({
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
    m_grid->setReadOnlyFields({"num_proc"});

    m_bindings << bindLabel(m_idProc, src, QStringLiteral("num_proc"));
    for (const auto &[edit, field] : std::as_const(m_edits)) {
        m_bindings << bindLineEdit(edit, src, field);
        const FieldDef *f = ds->fieldDef(field);
        if (f && f->type == FieldType::String && f->size > 0)
            edit->setMaxLength(f->size);
    }
    m_bindings << bindLookupCombo(m_esp, src, QStringLiteral("especialidade"), dm->cds_esp,
                                  QStringLiteral("especialidade"), QStringLiteral("especialidade"));
    m_bindings << bindLookupCombo(m_esp2, src, QStringLiteral("especialidade2"), dm->cds_esp,
                                  QStringLiteral("especialidade"), QStringLiteral("especialidade"));
    m_bindings << bindFixedCombo(m_tipoReq, src, QStringLiteral("tipo_req"), {"", "AIH", "BPA"});
    m_bindings << bindFixedCombo(m_tipo, src, QStringLiteral("tipo"), {"", "a", "ch"});
    m_bindings << bindLookupCombo(m_local, src, QStringLiteral("local_zub"), dm->cds_loc_zub,
                                  QStringLiteral("loc_local"), QStringLiteral("loc_local"));

    auto *hooks = new QObject(this);
    m_bindings << hooks;
    bindFilterEdit(m_edBusca, ds, {"nomeprocedimento", "especialidade", "codigo"});
    connect(dm, &Tdm::cds_visAfterScroll, hooks, [this] { cds_visAfterScroll(); });
    // A new row that the user filled in takes the picker's month when it is
    // posted or left, so it is never stored without a competence when another
    // row is current at "Valida Alterações". Connected after the controls, so
    // what they write counts as filling the row in.
    connect(ds, &ClientDataSet::updateRecord, hooks, [this] {
        ClientDataSet *d = vis();
        if (d->state() == DataSetState::Insert && !d->isUntouchedInsert() && d->isNull(QStringLiteral("comp")))
            d->setValue(QStringLiteral("comp"), m_dtpVisComp->date());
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
    m_dtpVisComp->setDate(comp.isValid() ? comp : m_dtpVisComp->minimumDate());
}

void TVisuTabela::activate()
{
    guard([&] {
        bindControls();
        for (ClientDataSet *list : {dm->cds_esp, dm->cds_loc_zub}) {
            list->close();
            list->open();
        }
        const QDate newest = price_table::newestCompetence();
        if (newest.isValid()) {
            m_dtpVisuTab->setDate(newest);
        } else {
            prompts().message(price_table::kNoNewestCompetence);
            m_dtpVisuTab->setDate(clock().today());
        }
        bt_visu_tabClick();
        bt_novo_procClick();
    });
}

void TVisuTabela::bt_visu_tabClick()
{
    ClientDataSet *ds = vis();
    ds->setIndexName(QString());
    ds->close();
    ds->setParam(QStringLiteral("comp"), price_table::monthPattern(m_dtpVisuTab->date()));
    ds->open();
}

void TVisuTabela::refetch()
{
    ClientDataSet *ds = vis();
    if (!ds->isActive())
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
    m_dtpVisComp->setDate(m_dtpVisuTab->date());
    m_codigo->setFocus();
}

void TVisuTabela::bt_altera_visuClick()
{
    ClientDataSet *ds = vis();
    if (dlg2bt(QStringLiteral("Deseja VALIDAR/ALTERAR o procedimento ou CANCELAR ?"),
               QStringLiteral("VALIDANDO / ALTERANDO o procedimento !"), QStringLiteral("SIM"),
               QStringLiteral("Cancelar")) == mrYes) {
        const QString failed = QStringLiteral("Não foi possível VALIDAR/ALTERAR o procedimento. Tente novamente.");
        try {
            ds->flushControls();
            // A new row left empty is not a procedure: it is dropped, not stored.
            if (ds->isActive() && ds->recNo() >= 0 && !ds->isUntouchedInsert()) {
                if (ds->state() == DataSetState::Browse)
                    ds->edit();
                ds->setValue(QStringLiteral("comp"), m_dtpVisComp->date());
                ds->post();
            }
            store(ds, StoreMode::RowByRow, QString(), failed);
        } catch (const DbError &e) {
            prompts().message(failed + u'\n' + e.text());
        }
    }
    refetch();
}

void TVisuTabela::Button9Click()
{
    ClientDataSet *ds = vis();
    if (dlg2bt(QStringLiteral("Deseja DELETAR o procedimento ou CANCELAR"), QStringLiteral("Deletando procedimento !"),
               QStringLiteral("SIM"), QStringLiteral("Cancelar")) == mrYes) {
        // What was being typed into the row that goes is dropped with it.
        if (ds->isActive() && ds->state() == DataSetState::Edit)
            ds->cancel();
        const QVariant num =
            ds->isActive() && ds->recNo() >= 0 ? ds->value(QStringLiteral("num_proc")) : QVariant();
        bool deleted = false;
        // A row never stored has no number, and one already gone deletes
        // nothing: neither is reported as deleted.
        if (!num.isNull()) {
            try {
                deleted = dm->m_alt_proc->run(QStringLiteral(" delete from procedimentos where num_proc =:num_proc"),
                                              {{"num_proc", num}}) > 0;
            } catch (const DbError &) {
            }
        }
        prompts().message(deleted ? QStringLiteral("Procedimento Deletado com sucesso !")
                                  : QStringLiteral("Procedimento não Deletado.... tente novamente."));
    }
    refetch();
}

void TVisuTabela::bt_co_visu_tabClick() { FullDBGridToClipBoard(m_grid, true); }

} // namespace zub
