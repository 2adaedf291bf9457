#include "production/lancar_producao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/kit/binders.h"
#include "core/base/clock.h"
#include "core/data/dberror.h"
#include "core/kit/dbgrid.h"
#include "core/base/helpers.h"
#include "core/data/fieldinput.h"
#include "core/kit/listchooser.h"
#include "core/base/numfmt.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/base/shared.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "production/production_data.h"
#include "production/production_rules.h"
#include "production/production_sql.h"

namespace zub {

namespace fees = surgeon_fees;

namespace {

// The eleven procedure rows, from one definition: the labels' object-name
// prefixes, the list's field each shows (a data text) or its first text (a
// figure), their columns in the rows' grid and their widths.
const ProcedureRows::Layout kRowLayout{
    ProductionData::kProcRows,
    0,
    2,
    {
        {"tipo_proc", "tipo_req", "", 1, 40},
        {"v_unit", "valorbruto", "", 3, 90},
        {"lb_peso", nullptr, "100", 4, 40},
        {"lb_tot_s_ret", nullptr, "0", 5, 100},
        {"ret", "ret_tavolu", "", 6, 60},
        {"v_unit_zub", "valor_faturado", "", 7, 100},
        {"db_desc", "desconto", "", 8, 60},
        {"lb_vl_tot_zub", nullptr, "0", 9, 120},
        {"v_prof", nullptr, "0", 10, 90},
        {"v_anest", nullptr, "0", 11, 90},
    },
};

const QString kNotSaved = QStringLiteral("Zubernacolo não gravado(a) - Favor emitir novamente e descartar a impressão");

void say(const QString &text) { prompts().message(text); }

ProductionData &prod() { return productionData(); }
ClientDataSet *med() { return prod().cds_med; }
ClientDataSet *zubList() { return prod().cds_zub; }

} // namespace

TLancarProducao::TLancarProducao(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    // Rows typed into the month list would stay pending and be written later by
    // another screen: the list only shows.
    ui.DBGrid2->setReadOnly(true);
    m_rows = new ProcedureRows(kRowLayout, ui.grid_proc, ui.conteudo);
    connect(m_rows, &ProcedureRows::quantityChanged, this, [this](int n) { guard([&] { quant_procChange(m_rows->row(n)); }); });
    connect(m_rows, &ProcedureRows::quantityLeft, this, [this](int n) { checkQuantity(m_rows->row(n), true); });
    // A procedure chosen in any row prices that row at once.
    connect(m_rows, &ProcedureRows::procedureChosen, this, [this](int n) { guard([&] { quant_procChange(m_rows->row(n)); }); });
    // What is typed for an entry is work not stored until the entry is saved
    // or the form is cleared (the work date alone is no entry).
    QList<QWidget *> entry = typedInputs();
    entry.removeOne(ui.c_dt_exec);
    watchTyping(entry);

    // The buttons work on the data module's lists, which the menu command binds.
    onClick(ui.bt_busca_tab, &TLancarProducao::bt_busca_tabClick);
    onClick(ui.bt_limpatudo, &TLancarProducao::bt_limpatudoClick);
    onClick(ui.atual_tudo, &TLancarProducao::atual_tudoClick);
    onClick(ui.Button49, &TLancarProducao::Button49Click);
    onClick(ui.Button38, &TLancarProducao::Button38Click);
    onClick(ui.bt_grava_cir, &TLancarProducao::bt_grava_cirClick);
    onClick(ui.Button2, &TLancarProducao::Button2Click);
    onClick(ui.bt_del_reg, &TLancarProducao::bt_del_regClick);
    onClick(ui.bt_cop_grad_prod, &TLancarProducao::bt_cop_grad_prodClick);
    onClick(ui.soma, &TLancarProducao::somaClick);
    // The picker tells a date once it is whole: typed and left, or chosen.
    connect(ui.c_dt_exec, &DatePicker::dateChanged, this, [this] { guard([&] { c_dt_execChange(); }); });
    connect(ui.obs_zub, &QLineEdit::editingFinished, this, [this] { checkObservation(true); });
}

void TLancarProducao::bindControls()
{
    m_listsMonth = QDate();
    // The professional and the payer are chosen by their ids; places and
    // procedures by name, so a row keeps its procedure in another month's table.
    m_prof = bindChooser(ui.DBCB_PROF, med(), QStringLiteral("numero"), QStringLiteral("nome"));
    m_loc = bindChooser(ui.dbl_loc, prod().cds_loc, QStringLiteral("loc_local"), QStringLiteral("loc_local"));
    m_pag = bindChooser(ui.dbl_producao_pagador, prod().cds_pagador, QStringLiteral("id_prest"),
                        QStringLiteral("r_social"));
    connect(m_prof, &ListChooser::chosen, this, [this] { showProfessional(); });

    m_rows->bind(
        {prod().cds_proc_cir.begin(), prod().cds_proc_cir.end()}, {prod().ds_proc.begin(), prod().ds_proc.end()},
        [this](QComboBox *box, ClientDataSet *list) {
            return bindChooser(box, list, QStringLiteral("nomeprocedimento"), QStringLiteral("nomeprocedimento"));
        },
        [this](QLabel *label, DataSource *src, const QString &field) { bind(label, src, field); });

    ui.DBGrid2->setDataSource(prod().ds_zub);
    ui.DBGrid2->setColumns({
        {"numero", QStringLiteral("ID"), 50},
        {"nome", QStringLiteral("Nome do profissional"), 200},
        {"data", QStringLiteral("Mês trabalhado"), 105},
        {"procedimento", QStringLiteral("Procedimento faturado"), 300},
        {"valor", QStringLiteral("Val unit bruto de Tabela"), 160},
        {"vzub", QStringLiteral("Valor Bruto de Tabela"), 145},
        {"qzub", QStringLiteral("Quant faturada"), 105},
        {"v_tot_zub", QStringLiteral("Val Total Faturado (já feita reten. do contrato)"), 300},
        {"v_prof", QString(), 80},
        {"loc_zub", QStringLiteral("Local de Zubernacolo"), 180},
        {"tx_zelpa", QString(), 70},
        {"desc_equipamento", QStringLiteral("desc_equip"), 80},
        {"v_ret_p_zelpa", QString(), 100},
        {"tx_anest", QString(), 60},
        {"v_anest", QString(), 80},
        {"obs_zub", QString(), 120},
        {"socio_zub", QString(), 75},
        {"cnpj_zub", QString(), 120},
        {"r_social_zub", QString(), 200},
        {"data_deposito", QString(), 100},
        {"id_prestador_pagador", QString(), 145},
        {"tx_total_ate_medico", QString(), 140},
        {"opta_simples", QString(), 95},
        {"dt_solic_nota", QString(), 100},
        // The list carries no ISS column: this one stays empty.
        {"iss_retido", QString(), 70},
    });
}

void TLancarProducao::showProfessional()
{
    const bool chosen = m_prof && m_prof->sync();
    ui.dbt_numero_medico->setText(chosen ? med()->text(QStringLiteral("numero")) : QString());
    ui.dbt_empresa_medico->setText(chosen ? med()->text(QStringLiteral("r_social")) : QString());
}

void TLancarProducao::activate()
{
    SharedState &v = shared();
    if (v.dt_prod < 1) {
        // Only the first visit after the main window was shown moves the picker.
        ui.c_dt_exec->setDate(clock().now().addDays(-production_rules::kFirstVisitDaysBack).date());
        ++v.dt_prod;
    } else if (v.surgeonDate.isValid() && v.surgeonDate != ui.c_dt_exec->date()) {
        ui.c_dt_exec->setDate(v.surgeonDate);
    }
    c_dt_execChange();
    // Read again; each list returns to the entry its box shows.
    for (ListChooser *c : {m_pag, m_loc, m_prof})
        reopenList(c->list());
    showProfessional();
    listMonth();
}

// ---------------------------------------------------------------- work date

void TLancarProducao::c_dt_execChange()
{
    const QDate d = ui.c_dt_exec->date();
    fees::setSurgeonWorkDate(d);
    ui.Label57->setText(shared().dt_exec);
    followPickerMonth();
}

void TLancarProducao::Button38Click()
{
    c_dt_execChange();
    shared().dia_trab = QString::number(ui.c_dt_exec->date().day());
    listMonth();
}

QString TLancarProducao::monthLabel(const QDate &d) const { return d.toString(QStringLiteral("MM/yyyy")); }

bool TLancarProducao::followPickerMonth()
{
    if (!isBound() || !listsLoaded())
        return false;
    const QDate d = ui.c_dt_exec->date();
    if (firstOfMonth(d) == m_listsMonth)
        return false;
    proced_cir(d);
    return true;
}

// ---------------------------------------------------------------- price lists

bool TLancarProducao::listsEmpty() const
{
    for (const ProcRow &r : m_rows->rows())
        if (r.list && r.list->isActive() && !r.list->isEmpty())
            return false;
    return true;
}

void TLancarProducao::bt_busca_tabClick()
{
    if (!m_prof->hasChoice()) {
        say(QStringLiteral("Selecione um profissional"));
        return;
    }
    proced_cir(ui.c_dt_exec->date());
}

bool TLancarProducao::proced_cir(const QDate &month)
{
    const QDate first = firstOfMonth(month);
    // Row 1 lists the specialty of the professional the box shows.
    const QVariant especialidade = m_prof->sync() ? med()->value(QStringLiteral("especialidade")) : QVariant();
    QStringList had;
    for (const ProcRow &r : m_rows->rows())
        had << r.chooser->text();
    const bool read = attempt(QStringLiteral("A tabela de procedimentos não foi lida"), [&] {
        for (ProcRow &r : m_rows->rows()) {
            r.list->close();
            r.list->setParam(QStringLiteral("comp_de"), first);
            r.list->setParam(QStringLiteral("comp_ate"), firstOfNextMonth(month));
            if (r.n == 1)
                r.list->setParam(QStringLiteral("especialidade"), especialidade);
            r.list->open();
        }
    });
    m_listsMonth = read ? first : QDate();

    // Each row kept its procedure where the new lists hold it (its chooser saw
    // to that) and is priced again; a row whose procedure is gone is cleared.
    QStringList cleared;
    for (ProcRow &r : m_rows->rows()) {
        const QString &before = had[r.n - 1];
        if (read && !before.isEmpty() && !r.chooser->hasChoice()) {
            cleared << QStringLiteral("Linha %1: %2").arg(r.n).arg(before);
            r.quantity->setText(QStringLiteral("0"));
        }
        priceRow(r);
    }
    soma_val_zub();
    if (!read)
        return false;
    QStringList lines;
    if (listsEmpty())
        lines << QStringLiteral("Não existe tabela de procedimentos para a competência %1.").arg(monthLabel(first));
    if (!cleared.isEmpty())
        lines << QStringLiteral("A tabela da competência %1 não tem o procedimento destas linhas, que foram limpas:")
                     .arg(monthLabel(first))
              << cleared;
    if (!lines.isEmpty())
        say(lines.join(u'\n'));
    return cleared.isEmpty();
}

void TLancarProducao::atual_tudoClick()
{
    if (listsLoaded())
        proced_cir(m_listsMonth);
    reopenList(dm->cds_cad_emp);
}

void TLancarProducao::Button49Click()
{
    for (ClientDataSet *ds : {prod().cds_loc, prod().cds_loc2, med(), dm->cds_cad_emp})
        reopenList(ds);
    showProfessional();
}

// ---------------------------------------------------------------- rows and totals

fees::RowInput TLancarProducao::rowInput(const ProcRow &row) const
{
    fees::RowInput in;
    in.quantity = row.quantity->text();
    in.weight = m_rows->figure(row, "lb_peso");
    const ClientDataSet *l = row.list;
    if (isBound() && hasCurrentRow(l)) {
        in.unitGross = l->text(QStringLiteral("valorbruto"));
        in.unitBilled = l->text(QStringLiteral("valor_faturado"));
        in.discount = l->text(QStringLiteral("desconto"));
        in.profTable = l->asFloat(QStringLiteral("v_prof_tab"));
        in.anestTable = l->asFloat(QStringLiteral("v_anest_tab"));
    }
    return in;
}

void TLancarProducao::quant_procChange(ProcRow &row)
{
    if (priceRow(row))
        soma_val_zub();
}

bool TLancarProducao::priceRow(ProcRow &row)
{
    const QString q = row.quantity->text();
    if (q.isEmpty()) {
        // Setting the text runs this handler again, for 0.
        row.quantity->setText(QStringLiteral("0"));
        row.quantity->selectAll();
        return false;
    }
    // A quantity that is not a whole number stays as typed and prices the row
    // at zero; it is marked and named when the edit is left, and the save
    // refuses it. A corrected one loses its mark at once.
    if (isMarkedRefused(row.quantity) && quantityInput(row).ok)
        markRefused(row.quantity, QString());
    // The row is priced from the procedure its box shows.
    if (isBound())
        row.chooser->sync();

    const fees::RowFigures f = fees::rowFigures(rowInput(row));
    m_rows->setFigure(row, "lb_vl_tot_zub", f.billedTotal);
    m_rows->setFigure(row, "lb_tot_s_ret", f.grossTotal);
    m_rows->setFigure(row, "v_prof", f.prof);
    m_rows->setFigure(row, "v_anest", f.anest);
    return true;
}

void TLancarProducao::soma_val_zub()
{
    QList<fees::RowInput> inputs;
    QList<fees::RowFigures> figures;
    for (const ProcRow &r : m_rows->rows()) {
        inputs << rowInput(r);
        figures << fees::RowFigures{m_rows->figure(r, "lb_vl_tot_zub"), m_rows->figure(r, "lb_tot_s_ret"),
                                    m_rows->figure(r, "v_prof"), m_rows->figure(r, "v_anest")};
    }
    m_totals = fees::totals(inputs, figures);
    showTotals();
}

void TLancarProducao::showTotals()
{
    ui.lb_vl_total_zub_final->setText(m_totals.billed);
    ui.lb_vl_total->setText(m_totals.unitGross);
    ui.lb_tot_s_ret_final->setText(m_totals.gross);
    ui.lb_tot_desc->setText(m_totals.discounts);
    ui.v_prof_total->setText(m_totals.prof);
    ui.v_anest_total->setText(m_totals.anest);
}

void TLancarProducao::somaClick()
{
    double billed = 0;
    for (const ProcRow &r : m_rows->rows())
        billed += fees::figure(m_rows->figure(r, "lb_vl_tot_zub"));
    m_totals.billed = generalFormat(billed);
    showTotals();
}

void TLancarProducao::bt_limpatudoClick()
{
    for (ProcRow &r : m_rows->rows())
        r.quantity->setText(QStringLiteral("0"));
    // A row without a procedure goes back to its list's first one; a row with
    // one keeps it, so the box and the prices never part.
    for (ProcRow &r : m_rows->rows())
        if (!r.chooser->hasChoice() && r.list->isActive() && !r.list->isEmpty())
            r.list->first();
    ui.obs_zub->setText(QStringLiteral("obs"));
    checkObservation(false);
    ui.soma->click();
    typedWorkStored();
}

// ---------------------------------------------------------------- typed input

TypedInput TLancarProducao::quantityInput(const ProcRow &row) const
{
    const QString caption = controlCaption(row.quantity, QStringLiteral("Quantidade da linha %1").arg(row.n));
    return checkTyped(fees::quantityField(), row.quantity->text(), caption);
}

bool TLancarProducao::checkQuantity(ProcRow &row, bool announce)
{
    return markInput(row.quantity, quantityInput(row), announce);
}

bool TLancarProducao::checkObservation(bool announce)
{
    // The observation is stored in the production row: its column's width.
    const FieldDef *f = dm ? zubList()->fieldDef(QStringLiteral("obs_zub")) : nullptr;
    if (!f)
        return true;
    const QString caption = controlCaption(ui.obs_zub, QStringLiteral("Obs"));
    return markInput(ui.obs_zub, checkTyped(*f, ui.obs_zub->text(), caption), announce);
}

void TLancarProducao::checkTypedInputs()
{
    checkObservation(false);
    for (ProcRow &r : m_rows->rows())
        checkQuantity(r, false);
    ui.c_dt_exec->check(false);
}

QList<QWidget *> TLancarProducao::typedInputs() const
{
    QList<QWidget *> out{ui.c_dt_exec, ui.obs_zub};
    for (const ProcRow &r : m_rows->rows())
        out << r.quantity;
    return out;
}

// ---------------------------------------------------------------- the save

bool TLancarProducao::rowsReady()
{
    if (!listsLoaded()) {
        say(QStringLiteral("Busque a tabela de procedimentos da competência (\"Busca Tabela da competencia acima\") "
                           "antes de gravar."));
        return false;
    }
    const QDate d = ui.c_dt_exec->date();
    // Lists of another month are read again first; when rows lost their
    // procedure or the month has no table the save stops, and the reload has
    // told the user what changed.
    if (firstOfMonth(d) != m_listsMonth && (!proced_cir(d) || listsEmpty()))
        return false;
    if (listsEmpty()) {
        say(QStringLiteral("Não existe tabela de procedimentos para a competência %1.").arg(monthLabel(d)));
        return false;
    }
    for (ProcRow &r : m_rows->rows())
        if (fees::quantityValue(r.quantity->text()) != 0 && !r.chooser->hasChoice()) {
            say(QStringLiteral("Escolha o procedimento da linha %1 ou deixe sua quantidade em 0.").arg(r.n));
            r.box->setFocus();
            return false;
        }
    return true;
}

fees::EntryInput TLancarProducao::entryInput() const
{
    fees::EntryInput in;
    in.workDate = ui.c_dt_exec->date();
    in.totals = m_totals;
    const ProcRow &first = m_rows->row(1);
    in.quantity1 = first.quantity->text();
    if (hasCurrentRow(first.list)) {
        in.pAnest1 = first.list->value(QStringLiteral("p_anest"));
        in.retention1 = first.list->value(QStringLiteral("ret_tavolu"));
    }
    for (const ProcRow &r : m_rows->rows())
        in.procedures << r.chooser->text();
    in.place = m_loc->text();
    in.observation = ui.obs_zub->text();
    in.notBilled = ui.chb_n_zub->isChecked();

    const ClientDataSet *m = med();
    in.profNumber = m->value(QStringLiteral("numero"));
    in.profName = m_prof->text();
    in.desco = m->value(QStringLiteral("desco"));
    in.socio = m->text(QStringLiteral("socio"));
    in.cnpjAssoc = m->text(QStringLiteral("cnpj_assoc"));
    in.companyId = m->value(QStringLiteral("id_prest"));
    in.companyName = m->text(QStringLiteral("r_social"));
    in.groupCompany = m->text(QStringLiteral("empresa_do_grupo"));
    in.txAteMedico = m->value(QStringLiteral("tx_ate_medico"));
    in.simples = m->text(QStringLiteral("simples"));

    const ClientDataSet *p = prod().cds_pagador;
    in.payerId = p->value(QStringLiteral("id_prest"));
    in.payerName = p->text(QStringLiteral("r_social"));
    in.payerIss = p->value(QStringLiteral("ret_iss_como_tomador"));

    in.user = session().user;
    in.now = clock().now();
    return in;
}

void TLancarProducao::bt_grava_cirClick()
{
    // Nothing is written while a typed value is refused.
    checkTypedInputs();
    if (!inputsAccepted(typedInputs()))
        return;
    if (!m_prof->sync()) {
        say(QStringLiteral("Selecione um Profissional !"));
        return;
    }
    if (ui.c_dt_exec->date() == clock().today()) {
        say(QStringLiteral("Selecione uma data que não seja hoje!"));
        return;
    }
    if (!m_pag->sync()) {
        say(QStringLiteral("Indique a empresa pagadora"));
        return;
    }
    if (!m_loc->sync()) {
        say(QStringLiteral("Indique o local de execução do procedimento"));
        return;
    }
    if (!rowsReady())
        return;
    // The save reads each row's list where its box stands.
    for (ProcRow &r : m_rows->rows())
        r.chooser->sync();

    // Nothing was written when the insert fails; what was typed stays for another try.
    // An insert whose commit answer was lost is looked up and told as it is.
    const CheckedWriteTexts texts{kNotSaved, QStringLiteral("A produção pode não ter sido gravada"),
                                  QStringLiteral("a produção está gravada"),
                                  QStringLiteral("Confira a lista do mês antes de gravá-la de novo.")};
    QVariantMap values;
    if (!attempt(kNotSaved, [&] { values = fees::entryRow(entryInput()).boundValues(); }) ||
        !storeProductionRow(texts, values, [&] { return dm->sqlq_zub->run(fees::insertSql(), values); })) {
        listMonth();
        return;
    }
    typedWorkStored();
    // The row is stored: a list that cannot be read now is no failure of the save.
    attempt(QStringLiteral("Produção gravada. A lista do mês não pôde ser atualizada"), [&] {
        atualgrid();
        atualsoma();
    });
    ui.obs_zub->setText(QStringLiteral("obs"));
    checkObservation(false);
}

// ---------------------------------------------------------------- the month list

void TLancarProducao::atualgrid()
{
    const QDate d = ui.c_dt_exec->date();
    const bool exactDay = ui.cb_dt_exata->isChecked();
    const QDate from = exactDay ? d : firstOfMonth(d);
    const QDate to = exactDay ? d.addDays(1) : firstOfNextMonth(d);
    const bool prof = m_prof->sync();
    const bool pag = m_pag->sync();

    ClientDataSet *z = zubList();
    z->close();
    z->setParam(QStringLiteral("id_nome"), prof ? med()->value(QStringLiteral("numero")) : QVariant());
    z->setParam(QStringLiteral("de"), from);
    z->setParam(QStringLiteral("ate"), to);
    z->setParam(QStringLiteral("loc_zub"), m_loc->hasChoice() ? QVariant(m_loc->text()) : QVariant());
    z->setParam(QStringLiteral("id_prestador_pagador"),
                pag ? QVariant(prod().cds_pagador->text(QStringLiteral("id_prest"))) : QVariant());
    z->open();
    z->last();
}

void TLancarProducao::atualsoma()
{
    // Summed in place: the list's cursor stays on the row the user chose.
    const ClientDataSet *z = zubList();
    const std::vector<double> sums =
        z->isActive() ? z->sums({QStringLiteral("v_menos_reten"), QStringLiteral("vzub")}) : std::vector<double>{0, 0};
    const double billed = sums[0], gross = sums[1];
    const QString mask = QStringLiteral("#.##");
    ui.lb_menos_1->setText(formatMask(billed, mask));
    ui.lb_menos_3->setText(formatMask(gross * production_rules::kGrossAfterRetention, mask));
    ui.lb_prof_compl->setText(formatMask(gross, mask));
}

void TLancarProducao::listMonth()
{
    attempt(QStringLiteral("A lista do mês não foi lida"), [&] {
        atualgrid();
        atualsoma();
    });
}

void TLancarProducao::Button2Click() { atualsoma(); }

void TLancarProducao::bt_del_regClick()
{
    ClientDataSet *z = zubList();
    if (!hasCurrentRow(z))
        return;
    const QVariant numero = z->value(QStringLiteral("numero"));
    if (prompts().confirm2(QStringLiteral("Tem certeza de realizar a exclusão do procedimento ") +
                               numero.toString() + QStringLiteral(" ?"),
                           QStringLiteral("Confirmação"), QStringLiteral("Sim"),
                           QStringLiteral("Cancelar")) != mrYes) {
        reopenList(z);
        return;
    }
    // The user's row is read again, so a window changed meanwhile applies at once.
    if (!attempt(QStringLiteral("O prazo de alteração não foi lido"), [] { dm->refreshLogin(); }))
        return;
    const int days = session().tempo_alteracao;
    const QDate data = z->asDate(QStringLiteral("data"));
    if (!data.isValid() || QDateTime(data, QTime(0, 0)) <= clock().now().addDays(-days)) {
        say(QStringLiteral("Deleção não permitida"));
        return;
    }
    const QString failed = QStringLiteral("Não é possível este comando !");
    if (!deleteProductionRow(numero, QString::fromLatin1(production_sql::kApagaLancamento), {{"numero", numero}},
                             failed))
        return;
    attempt(failed, [&] {
        z->refresh();
        z->last();
        atualsoma();
    });
}

void TLancarProducao::bt_cop_grad_prodClick() { FullDBGridToClipBoard(ui.DBGrid2, false); }

} // namespace zub
