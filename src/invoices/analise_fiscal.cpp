/*
 * Fiscal analysis screen: for the chosen period, date kind and invoice type, it lists issued or
 * received invoices and works out their totals and the firm's tax position. Each button builds a
 * statement from invoice_statements. abreLista opens it into cds_anafis, clears the last sort and
 * filter, and caches the column sums before the typed filter can hide rows. The issued and
 * received views then open the counter and sum datasets, and for the firm positions also the PIS
 * and COFINS credits. The invoices_rules functions turn these into balances shown in labels.
 * bindControls wires the company choosers, bound labels and the PDF viewer, whose document is
 * shared with other screens. activate resets the period to the current month.
 */
#include "invoices/analise_fiscal.h"

#include <stdexcept>

#include "core/base/clock.h"
#include "core/base/helpers.h"
#include "core/base/numfmt.h"
#include "core/base/prompts.h"
#include "core/base/shared.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "core/kit/dbgrid.h"
#include "core/kit/listchooser.h"
#include "core/shell/u_sistema.h"
#include "invoices/invoice_grid.h"
#include "invoices/invoice_pdf.h"
#include "invoices/invoices_data.h"
#include "invoices/invoices_rules.h"

namespace zub {

namespace st = invoice_statements;
namespace rules = invoices_rules;

namespace {

InvoicesData &inv() { return invoicesData(); }
ClientDataSet *lista() { return inv().cds_anafis; }

double valor(const ClientDataSet *ds, const char *field)
{
    // A closed dataset or one with no current row gives 0, so an empty result shows zero figures
    // instead of failing.
    return ds->isActive() && ds->recNo() >= 0 ? ds->value(QLatin1String(field)).toDouble() : 0.0;
}

// The texts given to attempt for a failed open of the list and of its figures.
const QString kListaFalhou = QStringLiteral("A lista de notas não foi lida");
const QString kFigurasFalharam = QStringLiteral("Os totais das notas não foram lidos");

} // namespace

TAnaliseFiscal::TAnaliseFiscal(QWidget *parent) : Screen(parent)
{
    ui.setupUi(this);
    onClick(ui.bt_lista_emp_acima, &TAnaliseFiscal::bt_lista_emp_acimaClick);
    onClick(ui.bt_lista_notas_todas_emp, &TAnaliseFiscal::bt_lista_notas_todas_empClick);
    onClick(ui.bt_somatorio, &TAnaliseFiscal::bt_somatorioClick);
    onClick(ui.bt_not_pela_zelpa, &TAnaliseFiscal::bt_not_pela_zelpaClick);
    onClick(ui.bt_notas_emit_qk, &TAnaliseFiscal::bt_notas_emit_qkClick);
    onClick(ui.Button54, &TAnaliseFiscal::Button54Click);
    onClick(ui.btn_nota_para_zelpa, &TAnaliseFiscal::btn_nota_para_zelpaClick);
    onClick(ui.bt_notas_p_qk, &TAnaliseFiscal::bt_notas_p_qkClick);
    onClick(ui.Button16, &TAnaliseFiscal::Button16Click);
    onClick(ui.Button32, &TAnaliseFiscal::Button32Click);
    connect(ui.ed_fil_anafis, &QLineEdit::textChanged, this, [this] {
        // Typing before bindControls has run does nothing, since the datasets are not yet wired.
        if (isBound())
            guard([&] { ed_fil_anafisChange(); });
    });
    // Toggling the box applies the new widths at once.
    connect(ui.chb_ajustar, &QCheckBox::toggled, this, [this] { ajustaColunas(); });
    // Several invoices may be chosen for a merge of their PDFs.
    ui.dbg_ana_fis->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui.dbg_ana_fis->setReadOnly(true);
    ui.dbg_ana_fis->setTitleSort(true);
    ui.dbg_ana_fis->setRowColour(invoiceRowColour);
}

void TAnaliseFiscal::bindControls()
{
    InvoicesData &d = inv();
    // Both choosers run over the one company dataset cds_cad_emp. Choosing in either moves that
    // dataset's current row.
    m_analEmp = bindChooser(ui.dblu_anal_emp, dm->cds_cad_emp, QStringLiteral("id_prest"), QStringLiteral("r_social"));
    m_empNota = bindChooser(ui.dbl_emp_nota, dm->cds_cad_emp, QStringLiteral("id_prest"), QStringLiteral("r_social"));
    ui.dbg_ana_fis->setDataSource(d.ds_anafis);
    bind(ui.dbt_total_zub_zelpa, d.ds_zub_zelpa, QStringLiteral("bruto_zub_zelpa"));
    bind(ui.dbt_ana_quant_notas, d.ds_contador, QStringLiteral("qt_notas"));
    bind(ui.db_desp_zelpa, d.ds_som_nota, QStringLiteral("bruto"));
    // The inspection lists name their merged file after the company this box shows.
    connect(ui.dblu_anal_emp, &QComboBox::currentTextChanged, bindingScope(),
            [](const QString &text) { shared().empresa_analise = text; });

    InvoicePdfScreen pdf;
    pdf.screen = this;
    // Without a main window the viewer gets no document.
    pdf.document = f_sistema ? f_sistema->gt_pdf_nota : nullptr;
    pdf.viewer = ui.pdfv_anafis;
    pdf.fitPage = true;
    pdf.invoices = d.cds_anafis;
    pdf.grid = ui.dbg_ana_fis;
    pdf.viewFailure = QStringLiteral("Sem acesso a visualizacao da nota !");
    pdf.allRows = ui.chb_todas;
    pdf.openFolder = ui.chb_abre_pasta;
    // The merged file is named after the month the period starts in.
    pdf.mergeMonth = [this] {
        // An unreadable start date throws. Its text names the bad value, so no merged file is
        // named.
        const QDate inicio = parseDateText(ui.me_per_ini->text());
        if (!inicio.isValid())
            throw std::runtime_error(
                QStringLiteral("'%1' não é uma data válida").arg(ui.me_per_ini->text()).toStdString());
        return inicio;
    };
    wireInvoicePdf(pdf, {.store = ui.Button40, .zoomIn = ui.Button28, .zoomOut = ui.Button25, .merge = ui.Button45},
                   bindingScope());
}

void TAnaliseFiscal::activate()
{
    // The default period is the whole current month. The last day is the first of next month minus
    // one day, so a day in February of a leap year gives the 1st to the 29th.
    const QDate hoje = clock().today();
    ui.me_per_ini->setText(dateText(firstOfMonth(hoje)));
    ui.me_per_fin->setText(dateText(firstOfNextMonth(hoje).addDays(-1)));
    dm->cds_cad_emp->reopenUnlessPending();
}

// ---------------------------------------------------------------- common pieces

st::DataAnalise TAnaliseFiscal::dataEscolhida() const
{
    // With neither of these two radios checked, the analysis uses the competence date.
    if (ui.rd_analise_emissao->isChecked())
        return st::DataAnalise::Emissao;
    if (ui.rd_analise_quitacao->isChecked())
        return st::DataAnalise::Quitacao;
    return st::DataAnalise::Competencia;
}

st::TipoNota TAnaliseFiscal::tipoEscolhido() const
{
    // With neither radio checked, every type of invoice is listed.
    if (ui.rg_tipo_analise_emitidas->isChecked())
        return st::TipoNota::Emitidas;
    if (ui.rg_tipo_analise_sistema->isChecked())
        return st::TipoNota::DoSistema;
    return st::TipoNota::Todas;
}

bool TAnaliseFiscal::periodo(st::Periodo &p)
{
    // Both fields are checked in order, so a bad start date is the one reported and only one
    // message appears. Callers must ignore p when this returns false.
    p.ini = parseDateText(ui.me_per_ini->text());
    p.fim = parseDateText(ui.me_per_fin->text());
    for (const QLineEdit *e : {ui.me_per_ini, ui.me_per_fin}) {
        if (!parseDateText(e->text()).isValid()) {
            prompts().error(QStringLiteral("'%1' não é uma data válida").arg(e->text()));
            return false;
        }
    }
    return true;
}

bool TAnaliseFiscal::abreLista(const st::Statement &s)
{
    ClientDataSet *ds = lista();
    // The sort and the filter of the last list may name columns this one lacks.
    ds->setIndexName(QString());
    ds->clearFilter();
    m_somas.clear();
    // attempt gives false on failure. In that case no sums are taken and somaColuna reads 0 for
    // every field.
    const bool ok = attempt(kListaFalhou, [&] { abreComando(ds, s); });
    // The sums are over every row of the list, taken before a filter hides any.
    if (ok) {
        QStringList somadas;
        // Only fields the statement returns are summed. The others read 0 through somaColuna.
        for (const char *f : {"vlr_bruto_cont", "vl_bruto_total", "IMP5952_total", "IMP1708_total"})
            if (ds->fieldIndex(QLatin1String(f)) >= 0)
                somadas << QLatin1String(f);
        // Every sum in one pass over the list.
        const std::vector<double> somas = ds->sums(somadas);
        for (qsizetype i = 0; i < somadas.size(); ++i)
            m_somas.insert(somadas[i], somas[size_t(i)]);
    }
    // The typed filter and the column widths are applied to the new list even when opening failed.
    ed_fil_anafisChange();
    ajustaColunas();
    return ok;
}

double TAnaliseFiscal::somaColuna(const QString &field) const { return m_somas.value(field, 0.0); }

void TAnaliseFiscal::mostraTotalBruto(const QString &field)
{
    ui.ed_total_bruto->setText(formatMask(somaColuna(field), QStringLiteral("##.##")));
}

void TAnaliseFiscal::ajustaColunas()
{
    // "Ajustar colinas": every column 100 wide; else names and descriptions get room.
    static const QHash<QString, int> largas = {{QStringLiteral("Emissor"), 230},   {QStringLiteral("tomador"), 230},
                                               {QStringLiteral("descricao_nota"), 220}, {QStringLiteral("nome"), 170},
                                               {QStringLiteral("loc_local"), 160}};
    // Checked gives every column 100. Unchecked gives only the listed fields their own width and
    // every other column 100.
    const bool iguais = ui.chb_ajustar->isChecked();
    const QList<GridColumn> cols = ui.dbg_ana_fis->columns();
    for (int c = 0; c < cols.size(); ++c)
        ui.dbg_ana_fis->setColumnWidth(c, iguais ? 100 : largas.value(cols[c].field, 100));
}

void TAnaliseFiscal::ed_fil_anafisChange()
{
    ClientDataSet *ds = lista();
    if (!ds->isActive())
        return;
    // Only the columns this list has.
    QStringList cols;
    // Only the filter columns this list has are used. With none, the filter text is empty, so no
    // row is hidden.
    for (const QString &c : st::colunasFiltro())
        if (ds->fieldIndex(c) >= 0)
            cols << c;
    ds->setContainsFilter(cols, cols.isEmpty() ? QString() : ui.ed_fil_anafis->text());
}

void TAnaliseFiscal::Button32Click() { FullDBGridToClipBoard(ui.dbg_ana_fis, true); }

bool TAnaliseFiscal::empresaEscolhida(ListChooser *c)
{
    // A null chooser (before bindControls) or a failed sync asks for a company instead.
    if (c && c->sync())
        return true;
    prompts().message(QStringLiteral("Escolha a empresa."));
    return false;
}

// ---------------------------------------------------------------- the lists

void TAnaliseFiscal::bt_lista_emp_acimaClick()
{
    // The list and its file name come from the same choice.
    if (!empresaEscolhida(m_analEmp))
        return;
    // Read right after sync, which moved cds_cad_emp to the chosen company, so the CNPJ matches
    // the name.
    const QString cnpj = dm->cds_cad_emp->text(QStringLiteral("cnpj_prest"));
    shared().nomenotas = m_analEmp->text();
    st::Periodo p;
    if (!periodo(p))
        return;
    if (abreLista(st::listaAnalise(st::ListaAnalise::EmpresaAcima, dataEscolhida(), p, tipoEscolhido(), cnpj)))
        mostraTotalBruto(QStringLiteral("vlr_bruto_cont"));
}

void TAnaliseFiscal::bt_lista_notas_todas_empClick()
{
    shared().nomenotas = QStringLiteral("TODAS");
    st::Periodo p;
    if (!periodo(p))
        return;
    abreLista(st::listaAnalise(st::ListaAnalise::TodasEmp, dataEscolhida(), p, tipoEscolhido(), QString()));
}

void TAnaliseFiscal::bt_somatorioClick()
{
    st::Periodo p;
    if (!periodo(p))
        return;
    abreLista(st::listaAnalise(st::ListaAnalise::Somatorio, dataEscolhida(), p, tipoEscolhido(), QString()));
}

void TAnaliseFiscal::bt_not_pela_zelpaClick()
{
    emitidas(st::ListaAnalise::EmitidasZelpa, QStringLiteral("Zelpa emitidas"), QStringLiteral("Emitidas pela Zelpa"),
             false, QString());
}

void TAnaliseFiscal::bt_notas_emit_qkClick()
{
    emitidas(st::ListaAnalise::EmitidasQk, QStringLiteral("QK emitidas"), QStringLiteral("Emitidas pela QK"), true,
             QString());
}

void TAnaliseFiscal::Button54Click()
{
    const QString empresa = ui.dbl_emp_nota->currentText();
    emitidas(st::ListaAnalise::EmitidasEmp, empresa + QStringLiteral(" emitidas"),
             QStringLiteral("Emitidas pela") + empresa, true, empresa);
}

void TAnaliseFiscal::emitidas(st::ListaAnalise l, const QString &nome, const QString &rotulo, bool zera1708,
                              const QString &empresa)
{
    // The labels are reset and the panel raised before the period check, so a bad period still
    // shows this panel with zeros.
    shared().nomenotas = nome;
    ui.lb_5952->setText(QStringLiteral("0"));
    // The Zelpa list leaves the 1708 label as it was; the QK and company lists reset it to 0.
    if (zera1708)
        ui.lb_1708->setText(QStringLiteral("0"));
    ui.Label195->setText(rotulo);
    ui.pn_notas_emitidas_zelpa->raise();
    st::Periodo p;
    if (!periodo(p))
        return;
    const st::DataAnalise data = dataEscolhida();
    if (!abreLista(st::listaAnalise(l, data, p, tipoEscolhido(), empresa)))
        return;
    mostraTotalBruto(QStringLiteral("vlr_bruto_cont"));
    InvoicesData &d = inv();
    // Figures are shown only when read: a failure leaves none of an earlier list.
    if (!attempt(kFigurasFalharam, [&] {
            abreComando(d.cds_contador, st::contaEmitidas(l, data, p, empresa));
            abreComando(d.cds_zub_zelpa, st::somaEmitidas(l, data, p, empresa));
        })) {
        d.cds_contador->close();
        d.cds_zub_zelpa->close();
    }
}

// ---------------------------------------------------------------- tax positions

void TAnaliseFiscal::btn_nota_para_zelpaClick()
{
    notasDadas(st::posicaoZelpa(ui.chb_gp_zelpa->isChecked()), QStringLiteral("Zelpa tomadas"),
               QStringLiteral("Dadas para ZELPA"));
}

void TAnaliseFiscal::bt_notas_p_qkClick()
{
    notasDadas(st::posicaoQk(ui.chb_gp_qk->isChecked()), QStringLiteral("QK tomadas"), QStringLiteral("Dadas para QK"));
}

void TAnaliseFiscal::Button16Click()
{
    if (!empresaEscolhida(m_empNota))
        return;
    const QString empresa = m_empNota->text();
    // id_prest comes from cds_cad_emp, which empresaEscolhida's sync has just positioned on the
    // chosen company.
    notasDadas(st::posicaoEmpresa(dm->cds_cad_emp->value(QStringLiteral("id_prest")).toInt()),
               empresa + QStringLiteral(" tomadas"), QStringLiteral("Dadas para") + empresa);
}

void TAnaliseFiscal::notasDadas(const st::Posicao &pos, const QString &nome, const QString &rotulo)
{
    // Step 1.
    shared().nomenotas = nome;
    ui.lb_5952->setText(QStringLiteral("0"));
    ui.lb_1708->setText(QStringLiteral("0"));
    ui.Label196->setText(rotulo);
    ui.pn_notas_dadas->raise();
    // Step 2.
    st::Escolhas e;
    if (!periodo(e.periodo))
        return;
    e.data = dataEscolhida();
    e.grupo = ui.chb_grupo->isChecked();
    e.tipo = tipoEscolhido();
    // Steps 3, 4 and 13: the received invoices and their sums.
    if (!abreLista(st::notasDadas(pos, e)))
        return;
    // Taken from the sums cached before the filter, so a typed filter never changes these labels.
    const double imp5952 = somaColuna(QStringLiteral("IMP5952_total"));
    const double imp1708 = somaColuna(QStringLiteral("IMP1708_total"));
    ui.lb_5952->setText(formatMask(imp5952, QStringLiteral("#.##")));
    ui.lb_1708->setText(formatMask(imp1708, QStringLiteral("#.##")));
    mostraTotalBruto(QStringLiteral("vl_bruto_total"));
    // Steps 5 to 7: their number, their sums and the firm's own issued sums.
    InvoicesData &d = inv();
    if (!attempt(kFigurasFalharam, [&] {
            abreComando(d.cds_contador, st::contaDadas(pos, e));
            abreComando(d.cds_som_nota, st::somaDadas(pos, e));
            abreComando(d.cds_zub_zelpa, st::somaProprias(pos, e));
        })) {
        // Any failure closes all three, so none of an earlier position's figures remain.
        for (ClientDataSet *ds : {d.cds_contador, d.cds_som_nota, d.cds_zub_zelpa})
            ds->close();
        return;
    }
    const double bruto = valor(d.cds_som_nota, "bruto");
    const double brutoProprio = valor(d.cds_zub_zelpa, "bruto_zub_zelpa");
    // A company position stops at its balance, with no provision or credit figures.
    if (pos.quem == st::Posicao::Empresa) {
        // The company's balance, each gross rounded first; its PIS and COFINS are not worked out.
        ui.lb_saldo_zelpa->setText(generalFormat(rules::saldoEmpresa(brutoProprio, bruto)));
        return;
    }
    // Steps 8 to 12 and 14.
    if (!attempt(kFigurasFalharam, [&] { abreComando(d.cds_pis_cof, st::creditosPisCofins(pos, e)); }))
        return;
    // Missing rows give 0 through valor, so an empty provision or credit result counts as zero.
    rules::PosicaoFirma f;
    f.brutoProprio = brutoProprio;
    f.bruto = bruto;
    f.pisProvisao = valor(d.cds_zub_zelpa, "pis_provisao");
    f.cofinsProvisao = valor(d.cds_zub_zelpa, "cofins_provisao");
    f.pisCredito = valor(d.cds_pis_cof, "pis_credito");
    f.cofinsCredito = valor(d.cds_pis_cof, "cofins_credito");
    f.imp5952 = imp5952;
    f.imp1708 = imp1708;
    const rules::ResultadoPosicao r = rules::calculaPosicaoFirma(f);
    // Only the balance is rounded to two places before the mask; the other figures go to
    // formatMask as computed.
    ui.lb_saldo_zelpa->setText(formatMask(TBRound(r.saldo, 2), QStringLiteral("###,###.##")));
    ui.lb_pis_prov->setText(formatMask(f.pisProvisao, QStringLiteral("#,###.##")));
    ui.lb_cofins_prov->setText(formatMask(f.cofinsProvisao, QStringLiteral("#,###.##")));
    ui.lb_pis_devido->setText(formatMask(r.pisDevido, QStringLiteral("#,###.##")));
    ui.lb_cof_devido->setText(formatMask(r.cofinsDevido, QStringLiteral("#,###.##")));
    ui.lb_saldo_final->setText(formatMask(r.saldoFinal, QStringLiteral("##,###.##")));
    ui.lb_tot_imp->setText(QStringLiteral("R$ ") + formatMask(r.totalImpostos, QStringLiteral("#,###.#0")));
}

} // namespace zub
