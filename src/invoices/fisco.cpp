/*
 * Lists, for a typed period, the invoices received, the invoices issued, or those of one chosen
 * company into invoicesData().cds_fisco, and shows them in an editable grid with the invoice PDF
 * beside it. Each listing rebuilds the statement from fixed SQL pieces, then recounts the count
 * and gross total, which are also recounted whenever the filter text changes. The edit and store
 * buttons are disabled while a listing opens and enabled again only if it succeeded. Only the user
 * admin, at level firm_rules::kFullAccessLevel or higher, is let in.
 */
#include "invoices/fisco.h"

#include <QPdfView>
#include <cmath>

#include "core/base/clock.h"
#include "core/base/firm_rules.h"
#include "core/base/numfmt.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/base/shared.h"
#include "core/data/u_dm.h"
#include "core/kit/dbgrid.h"
#include "core/kit/listchooser.h"
#include "core/shell/u_sistema.h"
#include "invoices/invoice_grid.h"
#include "invoices/invoice_pdf.h"
#include "invoices/invoices_data.h"
#include "invoices/invoices_sql.h"

namespace zub {

namespace {

// This one static list sets the grid's columns in the constructor and holds the default widths
// adjustColumns restores by position, so its order is the grid's column order.
const QList<GridColumn> &fiscoColumns()
{
    static const QList<GridColumn> cols = {
        {"prestador_nom_cont", QString(), 220}, {"num_nota", QString(), 80},      {"vlr_bruto_cont", QString(), 95},
        {"emissao_cont", QString(), 80},        {"fiscalizacao", QString(), 70},  {"fisc_retirada", QString(), 70},
        {"vlr_errado", QString(), 65},          {"cod_nota", QString(), 70},      {"compet_cont", QString(), 80},
        {"dt_trabalhos", QString(), 80},        {"id_cont", QString(), 55},       {"nota_do_sistema", QString(), 60},
        {"vlr_liq_cont", QString(), 90},        {"tem_nota", QString(), 55},      {"tomador_id_cont", QString(), 60},
    };
    return cols;
}

} // namespace

TFisco::TFisco(QWidget *parent) : Screen(parent)
{
    ui.setupUi(this);
    onClick(ui.bt_todas_fisco, &TFisco::bt_todas_fiscoClick);
    onClick(ui.Button55, &TFisco::Button55Click);
    onClick(ui.bt_emp_fisco, &TFisco::bt_emp_fiscoClick);
    onClick(ui.bt_ed_fisco, &TFisco::bt_ed_fiscoClick);
    onClick(ui.Button52, &TFisco::Button52Click);
    onClick(ui.Button65, &TFisco::Button65Click);
    // Toggling the box switches every column between a width of 100 and its listed width.
    connect(ui.chb_a_fisco, &QCheckBox::toggled, this, [this] { adjustColumns(); });

    DbGrid *grid = ui.dbg_n_fisco;
    grid->setColumns(fiscoColumns());
    // The marks and the invoice's other cells are typed in the grid; the id
    // and whether a PDF is stored are not the user's to change.
    grid->setReadOnlyFields({"id_cont", "tem_nota"});
    grid->setMultiSelect(true);
    // A double click shows the invoice's PDF; cells are edited by typing or F2.
    grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid->setRowColour(invoiceRowColour);
}

// An empty string grants access; any other text is the refusal shown. Both the exact user name and
// the level must match.
QString TFisco::accessRefusal() const
{
    const Session &s = session();
    if (s.user == QLatin1String("admin") && s.Acesso >= firm_rules::kFullAccessLevel)
        return {};
    return QStringLiteral("A fiscalização é só do usuário admin de nível 1 ou mais.");
}

void TFisco::bindControls()
{
    InvoicesData &d = invoicesData();
    m_empresa = bindChooser(ui.dbl_emp_fisco, dm->cds_cad_emp, "id_prest", "r_social");
    ui.dbg_n_fisco->setDataSource(d.ds_fisco);
    bindFilterEdit(ui.ed_fil_fisco, d.cds_fisco, {"prestador_nom_cont", "num_nota", "cod_nota"});
    // The count and total follow the filtered rows, so they are recomputed on every filter
    // keystroke.
    connect(ui.ed_fil_fisco, &QLineEdit::textChanged, bindingScope(), [this] { showTotals(); });

    InvoicePdfScreen s;
    s.screen = this;
    s.document = f_sistema ? f_sistema->gt_pdf_nota : nullptr;
    s.viewer = ui.pdfv_fisco;
    s.fitPage = false;
    s.invoices = d.cds_fisco;
    s.grid = ui.dbg_n_fisco;
    s.viewFailure = QStringLiteral("Sem acesso a visualizacao da nota !");
    s.focusGridAfterView = true;
    s.allRows = ui.chb_todas_fisco;
    s.openFolder = ui.chb_abre_fisco;
    // The lambda is called each time, so a merge uses the date on which it runs.
    s.mergeMonth = [] { return clock().now().date(); };
    m_pdf = wireInvoicePdf(s,
                           {.store = ui.bt_insere_nota_fisco,
                            .zoomIn = ui.Button71,
                            .zoomOut = ui.Button70,
                            .merge = ui.bt_gera_pdf_fisco},
                           bindingScope());
}

void TFisco::activate()
{
    dm->cds_cad_emp->reopenUnlessPending();
    // Until the user picks a company, the box shows the company the lists use.
    if (m_empresa && !m_empresa->hasChoice())
        m_empresa->choose(dm->cds_cad_emp->recNo());
}

void TFisco::bt_todas_fiscoClick() { lista(Lista::Recebidas); }

void TFisco::Button55Click() { lista(Lista::Emitidas); }

void TFisco::bt_emp_fiscoClick() { lista(Lista::Empresa); }

void TFisco::lista(Lista which)
{
    namespace sql = invoices_sql;
    // The merge's file takes the name of the company the analysis screen shows.
    shared().nomenotas = shared().empresa_analise;
    // Competence gives 0, cash gives 2, and anything else gives 1; e.g. neither radio checked
    // picks kFiscoColunas[1]. The chosen name is placed into both the period and the order pieces.
    const int col = ui.rb_fisco_compet->isChecked() ? 0 : ui.rb_fisco_caixa->isChecked() ? 2 : 1;
    const QString ponto = QString::fromLatin1(sql::kFiscoColunas[col]);
    if (!ui.me_fisco_ini->check(true) || !ui.me_fisco_fim->check(true))
        return;
    // The CNPJ comes from the chosen company, or else from the company list's current row; with no
    // rows, an empty CNPJ is bound.
    QString cnpj;
    if (m_empresa && m_empresa->sync())
        cnpj = dm->cds_cad_emp->text("cnpj_prest");
    else if (dm->cds_cad_emp->isActive() && !dm->cds_cad_emp->isEmpty())
        cnpj = dm->cds_cad_emp->text("cnpj_prest");

    // Built from fixed pieces: the date column is one of three names, and the
    // period, the firm and the company's CNPJ are bound.
    QString text = QString::fromLatin1(sql::kFisco);
    text += QString::fromLatin1(which == Lista::Recebidas  ? sql::kFiscoRecebidas
                                : which == Lista::Emitidas ? sql::kFiscoEmitidas
                                                           : sql::kFiscoEmpresa);
    text += QString::fromLatin1(sql::kFiscoPeriodo).arg(ponto);
    if (ui.chb_ret_decot->isChecked())
        text += QString::fromLatin1(sql::kFiscoSemRetiradas);
    if (ui.chb_fisco->isChecked())
        text += QString::fromLatin1(sql::kFiscoFiscalizadas);
    text += QString::fromLatin1(sql::kFiscoOrdem).arg(ponto);

    ClientDataSet *ds = invoicesData().cds_fisco;
    ds->close();
    // Both buttons are turned off before the open, so after a failed listing they stay off.
    ui.bt_ed_fisco->setEnabled(false);
    ui.Button52->setEnabled(false);
    ds->setSql(text);
    ds->setParam("firma", firm_rules::kBillingFirm);
    ds->setParam("cnpj", cnpj);
    ds->setParam("inicio", ui.me_fisco_ini->date());
    ds->setParam("fim", ui.me_fisco_fim->date());
    const bool ok = attempt(QStringLiteral("As notas não foram listadas"), [&] { ds->open(); });
    // Called even after a failure; an inactive set then counts 0 notes.
    showTotals();
    adjustColumns();
    ui.bt_ed_fisco->setEnabled(ok);
    ui.Button52->setEnabled(ok);
}

void TFisco::showTotals()
{
    const ClientDataSet *ds = invoicesData().cds_fisco;
    const int n = ds->isActive() ? ds->recordCount() : 0;
    // The gross total adds what the grid shows, to the cent.
    qint64 cents = 0;
    const int f = ds->fieldIndex("vlr_bruto_cont");
    for (int r = 0; r < n; ++r)
        cents += std::llround(ds->valueAt(r, f).toDouble() * 100.0);
    ui.lb_tot_fisco->setText(QString::number(n) + QStringLiteral(" notas"));
    ui.ed_total_fisco->setText(QStringLiteral("R$ ") + formatMask(double(cents) / 100.0, QStringLiteral("#,###.00")));
}

void TFisco::adjustColumns()
{
    const QList<GridColumn> &cols = fiscoColumns();
    // Index i matches the i-th entry of fiscoColumns.
    for (int i = 0; i < cols.size(); ++i)
        ui.dbg_n_fisco->setColumnWidth(i, ui.chb_a_fisco->isChecked() ? 100 : cols[i].width);
}

void TFisco::bt_ed_fiscoClick()
{
    ClientDataSet *ds = invoicesData().cds_fisco;
    if (!ds->isActive() || ds->isEmpty())
        return;
    // Only a browsing row is put into edit; a row already being edited or inserted is left as it
    // is.
    if (ds->state() == DataSetState::Browse)
        ds->edit();
    ui.dbg_n_fisco->setFocus();
}

void TFisco::Button52Click()
{
    ClientDataSet *ds = invoicesData().cds_fisco;
    if (!ds->isActive())
        return;
    // The view is refreshed only after every change was stored.
    if (store(ds, StoreMode::AllOrNothing, QString(), QString()))
        ds->refresh();
}

void TFisco::Button65Click() { FullDBGridToClipBoard(ui.dbg_n_fisco, true); }

} // namespace zub
