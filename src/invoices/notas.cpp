#include "invoices/notas.h"

#include <QMenu>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <algorithm>

#include "core/base/clock.h"
#include "core/base/helpers.h"
#include "core/base/numfmt.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/data/checkedwrite.h"
#include "core/data/connection.h"
#include "core/data/unitlock.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "core/kit/dbgrid.h"
#include "core/shell/u_sistema.h"
#include "invoices/invoice_grid.h"
#include "invoices/invoice_pdf.h"
#include "invoices/invoice_scan.h"
#include "invoices/invoice_statements.h"
#include "invoices/invoices_data.h"
#include "invoices/invoices_rules.h"
#include "invoices/invoices_sql.h"
#include "ui_lista_ultimas_notas.h"

namespace zub {

namespace xml = invoice_xml;
namespace st = invoice_statements;

namespace {

InvoicesData &inv() { return invoicesData(); }
ClientDataSet *notas() { return inv().cds_not; }

const QString kIdCont = QStringLiteral("id_cont");

// The first description offered to a new invoice.
QString descricaoInicial(const QComboBox *box) { return box->count() > 0 ? box->itemText(0) : QString(); }

void reabre(ClientDataSet *ds)
{
    ds->close();
    ds->open();
}

const QString kNaoImportada = QStringLiteral("A nota não foi importada");

// Asked before an invoice being typed, or changed, and not saved is given up;
// the end of the question says what comes next.
QString naoGravada(const char *depois)
{
    return QStringLiteral("A nota que está sendo digitada não foi gravada. Deseja descartá-la") +
           QString::fromUtf8(depois);
}

// "A, B e C".
QString enumera(const QStringList &itens)
{
    if (itens.size() < 2)
        return itens.join(QString());
    return itens.mid(0, itens.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + itens.last();
}

// Said after a company that an import could not register.
const QString kImportacaoParouLinha = QStringLiteral("A importação parou: a nota não foi importada.");
const QString kImportacaoParou = QStringLiteral("\n\n") + kImportacaoParouLinha;

// The lock under which an invoice's duplicate look-up runs at its save: the
// issuer's tax number and the issue date, which every invoice the look-up can
// find shares with it.
QString chaveDaNota(const xml::DuplicateKey &k)
{
    return QStringLiteral("nota/") + k.cnpjxml + u'/' + k.exml.toString(Qt::ISODate);
}

// The invoices that the duplicate look-up finds: the same number or code, the
// same issuer's tax number and the same issue date.
QList<int> notasIguais(const xml::DuplicateKey &k)
{
    ClientDataSet *dup = inv().cds_busca_nxml;
    dup->close();
    dup->setParam(QStringLiteral("nxml"), k.nxml);
    dup->setParam(QStringLiteral("cxml"), k.cxml);
    dup->setParam(QStringLiteral("cnpjxml"), k.cnpjxml);
    dup->setParam(QStringLiteral("exml"), k.exml);
    dup->open();
    QList<int> ids;
    for (int r = 0; r < dup->recordCount(); ++r)
        ids << dup->valueAt(r, QStringLiteral("id_cont")).toInt();
    return ids;
}

} // namespace

TNotas::TNotas(QWidget *parent) : Screen(parent)
{
    ui.setupUi(this);
    for (DatePicker *p : {ui.dtp_emissao, ui.dtp_compet, ui.dtp_dt_trab})
        p->setAcceptsEmpty(true);
    onClick(ui.bt_busca_notas, &TNotas::bt_busca_notasClick);
    onClick(ui.bt_nova_nota, &TNotas::bt_nova_notaClick);
    onClick(ui.bt_edita_nota, &TNotas::bt_edita_notaClick);
    onClick(ui.bt_inclui_nota, &TNotas::bt_inclui_notaClick);
    onClick(ui.bt_deleta_nota, &TNotas::bt_deleta_notaClick);
    onClick(ui.bt_busca_vinc, &TNotas::bt_busca_vincClick);
    onClick(ui.bt_copia_grade_not, &TNotas::bt_copia_grade_notClick);
    onClick(ui.bt_imp_xml, &TNotas::bt_imp_xmlClick);
    onClick(ui.bt_imp_xml_prod, &TNotas::bt_imp_xml_prodClick);
    for (QRadioButton *r : {ui.rd_ret_com, ui.rd_ret_sem, ui.rd_ret_ir})
        onClick(r, &TNotas::db_vl_brutoExit);
    connect(ui.db_vl_bruto, &QLineEdit::editingFinished, this, [this] {
        if (isBound())
            guard([&] { db_vl_brutoExit(); });
    });
    connect(ui.dtp_emissao, &DatePicker::dateChanged, this, [this] {
        if (isBound() && !m_pondoDatas)
            guard([&] { dtp_emissaoChange(); });
    });
    connect(ui.dtp_compet, &DatePicker::dateChanged, this, [this] {
        if (isBound() && !m_pondoDatas)
            guard([&] { dtp_competChange(); });
    });
    // The works date is read by "Incluir" only: on a browsed invoice it goes
    // back to the stored date, as the other two do.
    connect(ui.dtp_dt_trab, &DatePicker::dateChanged, this, [this] {
        if (isBound() && !m_pondoDatas && !editando())
            guard([&] { naoEditando(); });
    });
    // Long company names make a box as wide as they are: the form keeps its
    // width and the box drops down wide enough to read them.
    for (QComboBox *box : findChildren<QComboBox *>()) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
    }
    // The page scanned is turned into a PDF of its own size: there are no
    // options to choose for it.
    ui.chb_scanner->setEnabled(false);
    ui.chb_scanner->setToolTip(QStringLiteral("A página escaneada vira um PDF do tamanho da imagem; não há opções a escolher."));
    // The grid's pop-up menu: read the invoice's PDF, scan one onto it.
    Popup_notas = new QMenu(this);
    Popup_notas->setObjectName(QStringLiteral("Popup_notas"));
    QAction *verNota = Popup_notas->addAction(QStringLiteral("Ver nota"));
    verNota->setObjectName(QStringLiteral("Vernota1"));
    QAction *escanear = Popup_notas->addAction(QStringLiteral("Escanear Notas"));
    escanear->setObjectName(QStringLiteral("EscanearNotas1"));
    connect(verNota, &QAction::triggered, this, [this] {
        if (m_pdf)
            guard([&] { m_pdf->read(); });
    });
    connect(escanear, &QAction::triggered, this, [this] {
        if (m_scan)
            guard([&] { m_scan->BtnScanWithoutDialogClick(); });
    });
    ui.dbg_not1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.dbg_not1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { Popup_notas->popup(ui.dbg_not1->viewport()->mapToGlobal(at)); });
}

void TNotas::bindControls()
{
    InvoicesData &d = inv();
    DataSource *ds = d.ds_not;
    ui.dbg_not1->setColumns({
        {"id_cont", {}, 55},
        {"prestador", {}, 200},
        {"nome", {}, 160},
        {"tomador", {}, 200},
        {"num_nota", {}, 80},
        {"emissao_cont", {}, 110},
        {"compet_cont", {}, 130},
        {"vlr_bruto_cont", {}, 100},
        {"vlr_liq_cont", {}, 100},
        {"vlr_ir_ret_cont", {}, 100},
        {"vlr_pis_ret_cont", {}, 100},
        {"vlr_confis_ret_cont", {}, 120},
        {"vlr_csl_ret_cont", {}, 100},
        {"banco_dep_cont", {}, 120},
        {"cod_nota", {}, 120},
        {"descricao_nota", {}, 220},
        {"dt_trabalhos", {}, 90},
        {"loc_trabalhos", {}, 90},
        {"data_dep", {}, 110},
        {"os_nota", {}, 70},
        {"prestador_id_cont", {}, 110},
        {"tomador_id_cont", {}, 110},
        {"prest_mun_cont", {}, 110},
        {"tomad_tipo_iss_cont", {}, 130},
        {"vinc_not", {}, 80},
        {"log_user", {}, 80},
        {"gera_cred_pis_cof", {}, 120},
        {"tem_nota", {}, 70},
        {"prest_end_cont", {}, 200},
        {"prest_cnpj_cont", {}, 120},
        {"prest_tipo_iss_cont", {}, 130},
        {"tomad_end_cont", {}, 200},
        {"tomad_mun_cont", {}, 110},
        {"tomad_cnpj_cont", {}, 120},
        {"vinc_not", {}, 80},
        {"dt_solicitacao", {}, 110},
        {"nota_do_sistema", {}, 120},
        {"status_nota", {}, 100},
        {"prof_id_cont", {}, 90},
    });
    // The list shows; the form edits.
    ui.dbg_not1->setReadOnly(true);
    ui.dbg_not1->setTitleSort(true);
    ui.dbg_not1->setRowColour(invoiceRowColour);
    ui.dbg_not1->setDataSource(ds);

    bindLookup(ui.dblc_prest, ds, QStringLiteral("prestador_id_cont"), d.cds_prest, QStringLiteral("id_prest"),
               QStringLiteral("r_social"));
    bindLookup(ui.dblc_muni_not, ds, QStringLiteral("prest_mun_cont"), d.cds_muni, QStringLiteral("mun_prest"),
               QStringLiteral("mun_prest"));
    bindLookup(ui.dblc_tomad, ds, QStringLiteral("tomador_id_cont"), d.cds_tomad, QStringLiteral("id_prest"),
               QStringLiteral("r_social"));
    bindLookup(ui.dblc_prof_nota, ds, QStringLiteral("prof_id_cont"), d.cds_prof_not, QStringLiteral("numero"),
               QStringLiteral("nome"));
    bindLookup(ui.dblc_banco_dep, ds, QStringLiteral("banco_dep_cont"), d.cds_banco, QStringLiteral("nom_banco"),
               QStringLiteral("nom_banco"));
    bindLookup(ui.dblc_loc_zub, ds, QStringLiteral("loc_trabalhos"), d.cds_loc_zub, QStringLiteral("id_local"),
               QStringLiteral("loc_local"));
    bindLookup(ui.dbl_vinc_nota, ds, QStringLiteral("vinc_not"), d.cds_vinc_not, QStringLiteral("num_nota"),
               QStringLiteral("todos"));
    // What the screen offers for the description: 80 characters.
    bindFixed(ui.dbc_descricao, ds, QStringLiteral("descricao_nota"))->setMaxChars(80);
    bind(ui.db_os, ds, QStringLiteral("prest_tipo_iss_cont"));
    bind(ui.db_num_nota, ds, QStringLiteral("num_nota"));
    bind(ui.db_cod_nota, ds, QStringLiteral("cod_nota"));
    const std::pair<QLineEdit *, const char *> valores[] = {
        {ui.db_vl_bruto, "vlr_bruto_cont"},   {ui.db_ir_ret, "vlr_ir_ret_cont"},
        {ui.db_pis_ret, "vlr_pis_ret_cont"},  {ui.db_cofins_ret, "vlr_confis_ret_cont"},
        {ui.db_cssll_ret, "vlr_csl_ret_cont"}, {ui.db_liq, "vlr_liq_cont"},
    };
    for (const auto &[edit, field] : valores)
        bind(edit, ds, QLatin1String(field))->setShowMask(QStringLiteral("0.00"));

    bindFilterEdit(ui.ed_busca_not, d.cds_not,
                   {QStringLiteral("prestador"), QStringLiteral("tomador"), QStringLiteral("loc_trabalhos"),
                    QStringLiteral("descricao_nota"), QStringLiteral("nome")});
    // A list filtered or sorted around the invoice being typed or changed
    // leaves the dates typed for it in their pickers; another invoice shows
    // its own.
    connect(d.cds_not, &ClientDataSet::afterScroll, bindingScope(), [this] {
        if (!editando() || notas()->bookmark() != m_datasDaNota)
            cds_notAfterScroll();
    });
    // Moving off an invoice being typed, or changed, and not saved asks first:
    // only the invoice on screen ever waits to be saved.
    askBeforeLeavingRow(d.cds_not, naoGravada(" ?"));
    connect(ds, &DataSource::dataChange, bindingScope(), [this] { emit pdfViewerOff(); });

    InvoicePdfScreen pdf;
    pdf.screen = this;
    pdf.document = f_sistema ? f_sistema->gt_pdf_nota : nullptr;
    pdf.viewer = ui.pdfv_nota;
    pdf.fitPage = true;
    pdf.invoices = d.cds_not;
    pdf.grid = ui.dbg_not1;
    pdf.focusGridAfterView = true;
    // The panel's viewer shows a page small; "Visualiza imagem da nota" opens
    // it large enough to read.
    pdf.readingWindow = true;
    m_pdf = wireInvoicePdf(pdf,
                           {.store = ui.bt_grava_img_nota,
                            .view = ui.bt_busca_img_nota,
                            .zoomIn = ui.bt_z_in,
                            .zoomOut = ui.bt_z_out,
                            .remove = ui.bt_del_img_nota},
                           bindingScope());
    connect(this, &TNotas::pdfViewerOff, m_pdf, &InvoicePdf::viewerOff);

    // Without the main window's scanner (a screen made on its own) there is nothing to scan from.
    for (QWidget *w : std::initializer_list<QWidget *>{ui.bt_escanear, ui.bt_busca_escaner, ui.LBsources})
        w->setEnabled(f_sistema && f_sistema->Twain);
    if (!f_sistema || !f_sistema->Twain)
        return;
    m_scan = new InvoiceScan(f_sistema->Twain, ui.LBsources, ui.Image2, d.cds_not, bindingScope());
    InvoiceScan *scan = m_scan;
    onClick(ui.bt_escanear, scan, &InvoiceScan::BtnScanWithoutDialogClick);
    onClick(ui.bt_busca_escaner, scan, &InvoiceScan::BtnReloadSourcesClick);
}

// ---------------------------------------------------------------- set-up and search

void TNotas::activate()
{
    InvoicesData &d = inv();
    for (ClientDataSet *list : {d.cds_prof_not, d.cds_tomad, d.cds_prest, d.cds_banco, d.cds_loc_zub, d.cds_muni})
        reabre(list);
    // An invoice being typed, or changed, and not saved waits as it was left.
    if (!notaPorGravar()) {
        const QDate hoje = clock().today();
        ui.dt_notas->setDate(hoje);
        m_pondoDatas = true;
        for (DatePicker *p : {ui.dtp_emissao, ui.dtp_compet, ui.dtp_dt_trab})
            p->setDate(hoje);
        m_pondoDatas = false;
        ui.Label255->setText(m_mesNotas);
        notas()->close();
        // The screen opens on the month's last saved invoice; a month without
        // one starts a new invoice.
        bt_busca_notasClick();
        if (notas()->isEmpty())
            bt_nova_notaClick();
    }
    if (m_scan)
        m_scan->prepare();
}

void TNotas::bt_busca_notasClick()
{
    if (!largaNotaDigitada(naoGravada(" e buscar as notas ?")))
        return;
    const st::TipoNota tipo = ui.rg_tipo_nota_emitidas->isChecked() ? st::TipoNota::Emitidas
                              : ui.rg_tipo_nota_sistema->isChecked() ? st::TipoNota::DoSistema
                                                                      : st::TipoNota::Todas;
    const QDate mes = ui.dt_notas->date().isValid() ? ui.dt_notas->date() : clock().today();
    m_mesNotas = mes.toString(QStringLiteral("yyyy-MM"));
    ui.Label255->setText(m_mesNotas);
    const st::Statement s = st::buscaNotas(
        mes, ui.rd_buscanotapor_emissao->isChecked() ? st::NotasPor::Emissao : st::NotasPor::Competencia, tipo);
    ClientDataSet *ds = notas();
    abreComando(ds, s);
    mostraQuantidade();
    // The pickers show the last invoice's dates.
    ds->last();
}

void TNotas::mostraQuantidade()
{
    const ClientDataSet *ds = notas();
    ui.lb_qt_not->setText(QString::number(ds->isActive() ? ds->recordCount() : 0));
}

bool TNotas::editando() const
{
    const DataSetState s = notas()->state();
    return s == DataSetState::Edit || s == DataSetState::Insert;
}

bool TNotas::notaPorGravar()
{
    ClientDataSet *ds = notas();
    if (!ds->isActive())
        return false;
    ds->flushControls();
    return ds->currentRowHoldsInput();
}

bool TNotas::largaNotaDigitada(const QString &pergunta)
{
    if (!notaPorGravar())
        return true;
    if (prompts().confirmLoss(pergunta) != mrYes)
        return false;
    notas()->cancelCurrentRow();
    return true;
}

void TNotas::cds_notAfterScroll()
{
    const ClientDataSet *ds = notas();
    const bool linha = ds->isActive() && ds->recNo() >= 0;
    m_datasDaNota = linha ? ds->bookmark() : 0;
    m_pondoDatas = true;
    ui.dtp_emissao->setDate(linha ? ds->asDate(QStringLiteral("emissao_cont")) : QDate());
    ui.dtp_compet->setDate(linha ? ds->asDate(QStringLiteral("compet_cont")) : QDate());
    ui.dtp_dt_trab->setDate(linha ? ds->asDate(QStringLiteral("dt_trabalhos")) : QDate());
    m_pondoDatas = false;
    // The line about the invoice last stored goes once another one is shown.
    if (!linha || ds->value(kIdCont) != m_gravada)
        ui.lb_nota_gravada->clear();
}

// ---------------------------------------------------------------- new, edit, save, delete

void TNotas::bt_nova_notaClick()
{
    ClientDataSet *ds = notas();
    if (!ds->isActive())
        return;
    if (editando()) {
        // One invoice at a time: one typed or changed and not saved is stored
        // or given up first, and the user is told so.
        if (notaPorGravar()) {
            prompts().message(QStringLiteral("Já há uma nota sendo digitada ou alterada e não gravada. Grave-a em "
                                             "\"%1\" ou clique em outra nota da lista para deixá-la, e então comece "
                                             "a nova.")
                                  .arg(ui.bt_inclui_nota->text()));
            return;
        }
        // A new invoice nobody typed into is the one asked for; an edit that
        // changed nothing just ends.
        if (ds->state() == DataSetState::Insert) {
            ui.db_num_nota->setFocus();
            return;
        }
        ds->cancel();
    }
    ds->append();
    const QDateTime agora = clock().now();
    m_pondoDatas = true;
    for (DatePicker *p : {ui.dtp_emissao, ui.dtp_compet, ui.dtp_dt_trab})
        p->setDate(agora.date());
    m_pondoDatas = false;
    // Proposed, not typed: a new invoice left untouched is still dropped.
    ds->setDefault(QStringLiteral("descricao_nota"), descricaoInicial(ui.dbc_descricao));
    ui.db_num_nota->setFocus();
}

void TNotas::bt_edita_notaClick()
{
    ClientDataSet *ds = notas();
    if (ds->isActive() && ds->recNo() >= 0 && !editando()) {
        ui.lb_nota_gravada->clear();
        ds->edit();
    }
}

void TNotas::bt_inclui_notaClick()
{
    ClientDataSet *ds = notas();
    if (ui.dtp_dt_trab->date() == clock().today()) {
        prompts().message(QStringLiteral("A data dos servços não pode ser hoje !"));
        return;
    }
    // A date typed into a picker that is no date stops the save, kept for correction.
    for (DatePicker *p : {ui.dtp_emissao, ui.dtp_compet, ui.dtp_dt_trab})
        p->check(false);
    if (!inputsAccepted({ui.dtp_emissao, ui.dtp_compet, ui.dtp_dt_trab}))
        return;
    if (!ds->isActive() || ds->recNo() < 0)
        return;
    ds->flushControls();
    // A company counts when it is registered: an id that no company holds
    // names none. The look-up also leaves each list on the invoice's company,
    // whose texts the invoice keeps.
    InvoicesData &d = inv();
    const QVariant emissor = ds->value(QStringLiteral("prestador_id_cont"));
    const bool temEmissor = !emissor.isNull() && d.cds_prest->locate(QStringLiteral("id_prest"), emissor);
    const QVariant tomador = ds->value(QStringLiteral("tomador_id_cont"));
    const bool temTomador = !tomador.isNull() && d.cds_tomad->locate(QStringLiteral("id_prest"), tomador);
    // A value refused where it was typed is named by the store; otherwise no
    // invoice is saved without its number, companies and issue date.
    if (ds->refusedInputs().isEmpty()) {
        if (const QStringList falta = faltamNaNota(temEmissor, temTomador); !falta.isEmpty()) {
            prompts().message(QStringLiteral("A nota não foi gravada. Preencha: ") + enumera(falta) +
                              QStringLiteral("."));
            return;
        }
    }
    if (!editando())
        ds->edit();
    const auto data = [](const DatePicker *p) { return p->date().isValid() ? QVariant(p->date()) : QVariant(); };
    ds->setValue(QStringLiteral("compet_cont"), data(ui.dtp_compet));
    ds->setValue(QStringLiteral("emissao_cont"), data(ui.dtp_emissao));
    ds->setValue(QStringLiteral("dt_trabalhos"), data(ui.dtp_dt_trab));
    // The snapshots come from the companies whose ids the invoice holds.
    ds->setValue(QStringLiteral("prest_cnpj_cont"), temEmissor ? d.cds_prest->value(QStringLiteral("cnpj_prest")) : QVariant());
    ds->setValue(QStringLiteral("prestador_nom_cont"), temEmissor ? d.cds_prest->value(QStringLiteral("r_social")) : QVariant());
    const auto doTomador = [&](const char *f) { return temTomador ? d.cds_tomad->value(QLatin1String(f)) : QVariant(); };
    ds->setValue(QStringLiteral("tomad_end_cont"), doTomador("end_prest"));
    ds->setValue(QStringLiteral("tomad_mun_cont"), doTomador("mun_prest"));
    ds->setValue(QStringLiteral("tomad_tipo_iss_cont"), doTomador("tipo_iss"));
    ds->setValue(QStringLiteral("tomad_cnpj_cont"), doTomador("cnpj_prest"));
    ds->setValue(QStringLiteral("log_user"), session().user);

    const ClientDataSet::Bookmark gravada = ds->bookmark();
    if (!gravaNotas())
        return;
    // An invoice the filter typed no longer finds leaves the list when it is
    // stored, and the cursor with it: the filter goes, as it goes below when
    // the month read again leaves the invoice out, so the invoice named is the
    // one stored.
    if (ds->bookmark() != gravada) {
        ui.ed_busca_not->clear();
        ds->gotoBookmark(gravada);
    }
    const QVariant id = ds->value(kIdCont);
    const QString numero = ds->text(QStringLiteral("num_nota"));
    const QDate buscada = ds->asDate(ui.rd_buscanotapor_emissao->isChecked() ? QStringLiteral("emissao_cont")
                                                                           : QStringLiteral("compet_cont"));
    attempt(QStringLiteral("A lista de notas não foi lida de novo"), [&] { mostraGravada(id, numero, buscada); });
}

QStringList TNotas::faltamNaNota(bool temEmissor, bool temTomador)
{
    ClientDataSet *ds = notas();
    QStringList falta;
    QWidget *primeiro = nullptr;
    const auto exige = [&](bool tem, QWidget *campo, const char *legenda) {
        if (tem)
            return;
        falta << controlCaption(campo, QString::fromUtf8(legenda));
        if (!primeiro)
            primeiro = campo;
    };
    exige(!ds->text(QStringLiteral("num_nota")).trimmed().isEmpty(), ui.db_num_nota, "Número da nota");
    exige(temEmissor, ui.dblc_prest, "Prestador do serviço");
    exige(temTomador, ui.dblc_tomad, "Tomador do serviço");
    exige(ui.dtp_emissao->date().isValid(), ui.dtp_emissao, "Data de emissão");
    if (primeiro)
        primeiro->setFocus();
    return falta;
}

bool TNotas::gravaNotas()
{
    ClientDataSet *ds = notas();
    if (m_importada && !ds->isPendingRow(m_importada->linha))
        m_importada.reset();
    for (;;) {
        QList<int> achadas;
        bool repetida = false;
        ClientDataSet::StoreGuard guarda;
        if (m_importada)
            guarda = [&, chave = m_importada->chave, aceitas = m_importada->aceitas, conn = ds->query()->connection()] {
                lockForUnit(conn, chaveDaNota(chave),
                            QStringLiteral("Esta nota está sendo gravada em outro computador. Grave-a de novo "
                                           "quando a gravação terminar."));
                achadas = notasIguais(chave);
                repetida = !std::all_of(achadas.cbegin(), achadas.cend(), [&](int id) { return aceitas.contains(id); });
                return !repetida;
            };
        if (store(ds, StoreMode::AllOrNothing, QString(), QStringLiteral("nao deu"), guarda)) {
            m_importada.reset();
            return true;
        }
        if (!repetida) {
            deixaComoFicou();
            return false;
        }
        // Another office stored the invoice since it was imported: the
        // import's question again, and only Yes stores a second copy.
        if (prompts().question(xml::duplicateQuestion(m_importada->nota)) != mrYes) {
            if (ds->gotoBookmark(m_importada->linha))
                ds->remove();
            m_importada.reset();
            return false;
        }
        m_importada->aceitas = achadas;
    }
}

void TNotas::deixaComoFicou()
{
    ClientDataSet *ds = notas();
    // A refused value stays in its control as typed, for correction.
    if (!ds->isActive() || ds->recNo() < 0 || !ds->refusedInputs().isEmpty())
        return;
    if (ds->isPendingRow(ds->bookmark())) {
        // The store failed: the invoice keeps its changes, to be corrected and saved again.
        if (!editando())
            ds->edit();
    } else if (editando()) {
        // Nothing of it waited to be stored: the edit "Incluir" began ends, and
        // the invoice is only browsed again, so no later click changes it.
        ds->cancel();
    }
}

void TNotas::mostraGravada(const QVariant &id, const QString &numero, const QDate &data)
{
    // The list shows the month of the invoice stored, by the date it is searched by.
    if (data.isValid())
        ui.dt_notas->setDate(data);
    bt_busca_notasClick();
    ClientDataSet *ds = notas();
    if (!id.isNull() && !ds->locate(kIdCont, id) &&
        (!ui.rg_tipo_nota_todas->isChecked() || !ui.ed_busca_not->text().isEmpty())) {
        // The type chosen or the filter typed leaves it out: every invoice of the month.
        ui.rg_tipo_nota_todas->setChecked(true);
        ui.ed_busca_not->clear();
        bt_busca_notasClick();
        ds->locate(kIdCont, id);
    }
    m_gravada = id;
    ui.lb_nota_gravada->setText(
        (numero.isEmpty() ? QStringLiteral("Nota gravada") : QStringLiteral("Nota %1 gravada").arg(numero)) +
        (id.isNull() ? QStringLiteral(".") : QStringLiteral(" (ID %1).").arg(id.toString())));
}

void TNotas::releLista(const QVariant &id)
{
    ClientDataSet *ds = notas();
    ds->close();
    ds->open();
    mostraQuantidade();
    if (id.isNull() || !ds->locate(kIdCont, id))
        ds->last();
}

void TNotas::bt_deleta_notaClick()
{
    ClientDataSet *ds = notas();
    if (!ds->isActive() || ds->recNo() < 0)
        return;
    // A new invoice that was never saved is only given up.
    const QVariant id = ds->value(kIdCont);
    if (ds->state() == DataSetState::Insert || id.isNull()) {
        ds->cancel();
        return;
    }
    if (prompts().confirm2(QStringLiteral("Deletar a nota de ID: ") + id.toString() + QStringLiteral(" ?"),
                           QStringLiteral("Confirmação"), QStringLiteral("Sim"), QStringLiteral("Cancelar")) != mrYes) {
        attempt(QStringLiteral("A lista de notas não foi lida de novo"), [&] { releLista(id); });
        return;
    }
    if (editando())
        ds->cancel();
    const QString falhou = QStringLiteral("O programa deve ser reinicializado");
    const CheckedWriteTexts textos{falhou, QStringLiteral("A nota %1 pode não ter sido deletada").arg(id.toString()),
                                   QStringLiteral("a nota %1 está deletada").arg(id.toString()),
                                   QStringLiteral("Leia a lista de notas de novo e confira se ela ainda aparece.")};
    int deletadas = 0;
    if (!attemptCheckedWrite(
            dm->my_conexao_med, textos,
            [&] { deletadas = dm->sqlq_zub->run(QString::fromLatin1(invoices_sql::kDeletaNota), {{kIdCont, id}}); },
            [&] { return rowGone(dm->sqlq_zub, QStringLiteral("contnotas"), kIdCont, id); }, &deletadas))
        return;
    attempt(falhou, [&] {
        const int linha = ds->recNo();
        ds->close();
        ds->open();
        mostraQuantidade();
        if (ds->recordCount() > 0)
            ds->moveTo(std::min(linha, ds->recordCount() - 1));
    });
}

// ---------------------------------------------------------------- amounts and dates

void TNotas::db_vl_brutoExit()
{
    using namespace invoices_rules;
    const Retencao r = ui.rd_ret_sem->isChecked() ? Retencao::Sem
                       : ui.rd_ret_ir->isChecked() ? Retencao::SoIr
                                                   : Retencao::Com;
    const std::optional<Retencoes> ret = calculaRetencoes(ui.db_vl_bruto->text(), r);
    ClientDataSet *ds = notas();
    if (!ret || !ds->isActive() || ds->recNo() < 0)
        return;
    const std::pair<QLineEdit *, double> figuras[] = {
        {ui.db_ir_ret, ret->ir}, {ui.db_pis_ret, ret->pis}, {ui.db_cofins_ret, ret->cofins},
        {ui.db_cssll_ret, ret->csll}, {ui.db_liq, ret->liquido},
    };
    if (!editando()) {
        // A browsed invoice only shows the figures: nothing of them reaches it,
        // and the edits show it again once it is edited or another is chosen.
        for (const auto &[edit, valor] : figuras) {
            const QSignalBlocker calado(edit);
            edit->setText(formatMask(valor, QStringLiteral("0.00")));
        }
        return;
    }
    // The gross typed goes in first; the results are written into the invoice
    // as anything typed into its edits is.
    ds->flushControls();
    const char *campos[] = {"vlr_ir_ret_cont", "vlr_pis_ret_cont", "vlr_confis_ret_cont", "vlr_csl_ret_cont",
                            "vlr_liq_cont"};
    for (size_t i = 0; i < std::size(campos); ++i)
        ds->setValue(QLatin1String(campos[i]), figuras[i].second);
}

void TNotas::naoEditando()
{
    prompts().message(notas()->notEditingText());
    cds_notAfterScroll();
}

void TNotas::dtp_emissaoChange()
{
    if (!editando()) {
        naoEditando();
        return;
    }
    const QDate d = ui.dtp_emissao->date();
    // The competence follows the issue date.
    m_pondoDatas = true;
    ui.dtp_compet->setDate(d);
    m_pondoDatas = false;
    notas()->setValue(QStringLiteral("emissao_cont"), d.isValid() ? QVariant(d) : QVariant());
    dtp_competChange();
}

void TNotas::dtp_competChange()
{
    if (!editando()) {
        naoEditando();
        return;
    }
    const QDate d = ui.dtp_compet->date();
    notas()->setValue(QStringLiteral("compet_cont"), d.isValid() ? QVariant(d) : QVariant());
}

// ---------------------------------------------------------------- link, copy

void TNotas::bt_busca_vincClick()
{
    ClientDataSet *ds = notas();
    ClientDataSet *v = inv().cds_vinc_not;
    const QDate trab = ui.dtp_dt_trab->date().isValid() ? ui.dtp_dt_trab->date() : clock().today();
    v->close();
    // The taker's invoices of the same works month.
    v->setParam(QStringLiteral("prestadorid"),
                ds->isActive() && ds->recNo() >= 0 ? ds->value(QStringLiteral("tomador_id_cont")) : QVariant());
    v->setParam(QStringLiteral("dttrab_inicio"), firstOfMonth(trab));
    v->setParam(QStringLiteral("dttrab_fim"), firstOfNextMonth(trab));
    v->setParam(QStringLiteral("hoje"), clock().today());
    v->open();
    v->first();
}

void TNotas::bt_copia_grade_notClick() { FullDBGridToClipBoard(ui.dbg_not1, true); }

// ---------------------------------------------------------------- XML import

void TNotas::bt_imp_xmlClick() { importa(xml::InvoiceKind::Service); }
void TNotas::bt_imp_xml_prodClick() { importa(xml::InvoiceKind::Product); }

QVariant TNotas::empresaPorCnpj(const QString &cnpj)
{
    // An empty tax number finds nobody: it would match every company without one.
    if (cnpj.isEmpty())
        return QVariant();
    ClientDataSet *c = inv().cds_notaxml;
    c->close();
    c->setParam(QStringLiteral("cxml"), cnpj);
    c->open();
    return c->recordCount() > 0 ? c->value(QStringLiteral("id_prest")) : QVariant();
}

void TNotas::importa(xml::InvoiceKind kind)
{
    const bool servico = kind == xml::InvoiceKind::Service;
    ClientDataSet *ds = notas();
    if (!ds->isActive())
        return;
    // An import starts from a clean record: what was typed into the current
    // invoice and not saved is given up only when the user says so, and is
    // never stored beside it.
    if (!largaNotaDigitada(naoGravada(" e importar o XML ?")))
        return;
    const QString arquivo = prompts().openFileName(QString(), QString(), QStringLiteral("*.xml"));
    if (arquivo.isEmpty())
        return;
    const xml::Mapped lido = servico ? xml::importServiceFile(arquivo) : xml::importProductFile(arquivo);
    if (!lido.invoice) {
        prompts().error(lido.error);
        return;
    }
    const xml::ImportedInvoice &nota = *lido.invoice;
    m_importada.reset();
    ds->cancelCurrentRow();
    const ClientDataSet::Bookmark antes = ds->bookmark();
    ds->append();
    // Whatever stops the import half-way (a No, a Cancel, an error) takes its
    // record away, so nothing half imported is left to be saved, and the list
    // stands again on the invoice it showed. A stop at the user's answer is
    // said on the form's status line; an error has said it with its cause.
    const auto desiste = [&](bool perguntou) {
        m_importada.reset();
        if (ds->state() == DataSetState::Insert)
            ds->cancel();
        if (antes != 0)
            ds->gotoBookmark(antes);
        if (perguntou)
            ui.lb_nota_gravada->setText(kImportacaoParouLinha);
    };
    try {
        // An invoice with the same number or code, issuer and issue date may be there already.
        const xml::DuplicateKey k = xml::duplicateKey(nota);
        const QList<int> achadas = notasIguais(k);
        if (!achadas.isEmpty() && prompts().question(xml::duplicateQuestion(nota)) != mrYes) {
            desiste(true);
            return;
        }
        m_importada = Importada{nota, k, achadas, ds->bookmark()};

        const xml::InvoiceFields &n = nota.nota;
        ds->setValue(QStringLiteral("num_nota"), n.num_nota);
        ds->setValue(QStringLiteral("cod_nota"), n.cod_nota);
        ds->setValue(QStringLiteral("emissao_cont"), n.emissao_cont);
        ds->setValue(QStringLiteral("compet_cont"), n.compet_cont);
        ds->setValue(QStringLiteral("dt_trabalhos"), n.dt_trabalhos);
        ds->setValue(QStringLiteral("vlr_bruto_cont"), n.vlr_bruto_cont);
        ds->setValue(QStringLiteral("vlr_ir_ret_cont"), n.vlr_ir_ret_cont);
        ds->setValue(QStringLiteral("vlr_pis_ret_cont"), n.vlr_pis_ret_cont);
        ds->setValue(QStringLiteral("vlr_confis_ret_cont"), n.vlr_confis_ret_cont);
        ds->setValue(QStringLiteral("vlr_csl_ret_cont"), n.vlr_csl_ret_cont);
        ds->setValue(QStringLiteral("vlr_liq_cont"), n.vlr_liq_cont);
        ds->setValue(QStringLiteral("descricao_nota"),
                     n.descricao_nota.isEmpty() ? QVariant() : QVariant(n.descricao_nota));
        cds_notAfterScroll();
        if (n.noItem)
            prompts().message(xml::noDescriptionMessage());

        for (const xml::CompanyRole papel : {xml::CompanyRole::Issuer, xml::CompanyRole::Taker}) {
            if (const EmpresaDaNota e = empresaDaNota(nota, papel); e != EmpresaDaNota::Achada) {
                desiste(e == EmpresaDaNota::Recusada);
                return;
            }
        }
        // The search month follows the invoice; no search is run.
        ui.dt_notas->setDate(n.compet_cont);
    } catch (const std::exception &e) {
        desiste(false);
        showFailure(kNaoImportada, e);
    }
}

TNotas::EmpresaDaNota TNotas::empresaDaNota(const xml::ImportedInvoice &nota, xml::CompanyRole role)
{
    const bool emissor = role == xml::CompanyRole::Issuer;
    const xml::CompanyRow &row = emissor ? nota.prestador : nota.tomador;
    const QString campo = emissor ? QStringLiteral("prestador_id_cont") : QStringLiteral("tomador_id_cont");
    ClientDataSet *ds = notas();
    const QVariant id = empresaPorCnpj(row.cnpj_prest);
    if (!id.isNull()) {
        ds->setValue(campo, id);
        return EmpresaDaNota::Achada;
    }
    if (prompts().confirm2(xml::missingCompanyQuestion(nota, role), QString(), QStringLiteral("Sim"),
                           QStringLiteral("Cancelar")) != mrYes)
        return EmpresaDaNota::Recusada;
    const QString tipopessoa = prompts().question(xml::isCompanyQuestion(row.r_social)) == mrYes
                                   ? QStringLiteral("j")
                                   : QStringLiteral("f");
    // A value longer than its column is never cut.
    if (const QString problema = xml::companyWidthProblem(nota, role); !problema.isEmpty()) {
        prompts().error(problema + kImportacaoParou);
        return EmpresaDaNota::Falhou;
    }
    const QVariantMap valores{{QStringLiteral("r_social"), row.r_social},
                              {QStringLiteral("end_prest"), row.end_prest},
                              {QStringLiteral("mun_cod"), row.mun_cod},
                              {QStringLiteral("mun_prest"), row.mun_prest ? QVariant(*row.mun_prest) : QVariant()},
                              {QStringLiteral("est_prest"), row.est_prest},
                              {QStringLiteral("cnpj_prest"), row.cnpj_prest},
                              {QStringLiteral("tipopessoa"), tipopessoa},
                              {QStringLiteral("cep_prest"), row.cep_prest},
                              {QStringLiteral("simples"), row.simples}};
    const CheckedWriteTexts textos{
        xml::companyInsertFailed(nota.kind, role),
        QStringLiteral("A empresa %1 pode não ter sido cadastrada").arg(row.r_social),
        QStringLiteral("a empresa %1 está cadastrada").arg(row.r_social),
        QStringLiteral("Confira o cadastro de empresas antes de importar a nota de novo.")};
    QVariant novo;
    // Repeated whole when the connection is lost or a deadlock with another
    // office registering the same company rolls it back.
    const auto inclui = [&] {
        novo = QVariant();
        // Another office may have registered the same tax number meanwhile:
        // the look-up holds it (or its gap) until this unit ends.
        if (!row.cnpj_prest.isEmpty()) {
            QSqlQuery q = dm->sqlq_zub->read(QString::fromLatin1(invoices_sql::kEmpresaXmlTrava),
                                             {{QStringLiteral("cxml"), row.cnpj_prest}});
            if (q.next()) {
                novo = q.value(0);
                return 0;
            }
        }
        const int incluidas = dm->sqlq_zub->run(QString::fromLatin1(invoices_sql::kIncluiEmpresaXml), valores);
        novo = dm->sqlq_zub->lastInsertId();
        return incluidas;
    };
    if (!attemptChecked(
            textos,
            [&] {
                return runCheckedInsert(dm->sqlq_zub, QStringLiteral("prestador"), QStringLiteral("id_prest"), valores,
                                        inclui, textos.howToCheck);
            },
            kImportacaoParou))
        return EmpresaDaNota::Falhou;
    ds->setValue(campo, novo);
    // Both lookups offer the new company.
    attempt(QStringLiteral("A lista de empresas não foi lida de novo"), [&] {
        reabre(inv().cds_prest);
        reabre(inv().cds_tomad);
    });
    return EmpresaDaNota::Achada;
}

// ---------------------------------------------------------------- last invoices

TListaUltimasNotas::TListaUltimasNotas(QWidget *parent) : Screen(parent)
{
    Ui::TListaUltimasNotas ui;
    ui.setupUi(this);
}

} // namespace zub
