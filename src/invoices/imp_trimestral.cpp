/*
 * Computes the quarterly tax screen. Button48Click checks the typed year and turns the chosen
 * quarter into a date range. It then reopens cds_trim with the quarterly statement and writes the
 * totals from quarterTotals under the grid. bindControls shows ds_trim in a read-only grid, and
 * activate fills in the current year.
 */
#include "invoices/imp_trimestral.h"

#include <cmath>

#include "core/base/clock.h"
#include "core/base/numfmt.h"
#include "core/base/prompts.h"
#include "core/kit/binders.h"
#include "core/kit/dbgrid.h"
#include "invoices/invoices_data.h"
#include "invoices/invoices_rules.h"
#include "invoices/invoices_sql.h"

namespace zub {

namespace {
// A FORMAT() text in cents, so that adding many rows adds exactly what they show.
qint64 cents(const QString &formatted) { return std::llround(parseMysqlFormat(formatted) * 100.0); }
} // namespace

QuarterTotals quarterTotals(const ClientDataSet *trim)
{
    qint64 ir = 0, adicional = 0, csll = 0;
    const int fIr = trim->fieldIndex("IRapagar");
    const int fAd = trim->fieldIndex("adicional");
    const int fCs = trim->fieldIndex("CSSLLapagar");
    // If any of the three columns is missing, every total is zero rather than partial.
    if (fIr < 0 || fAd < 0 || fCs < 0)
        return {};
    // Summing whole cents keeps the result exact: three rows each showing 0,10 add up to 30 cents,
    // so the total is exactly 0,30.
    for (int r = 0; r < trim->recordCount(); ++r) {
        ir += cents(trim->textAt(r, fIr));
        adicional += cents(trim->textAt(r, fAd));
        csll += cents(trim->textAt(r, fCs));
    }
    // The division back to currency happens only once, after every row has been added.
    return {double(ir) / 100.0, double(adicional) / 100.0, double(csll) / 100.0};
}

TImpTrimestral::TImpTrimestral(QWidget *parent) : Screen(parent)
{
    ui.setupUi(this);
    onClick(ui.Button48, &TImpTrimestral::Button48Click);
    onClick(ui.Button44, &TImpTrimestral::Button44Click);
}

void TImpTrimestral::bindControls()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    ui.dbg_imp_trim->setColumns({
        {"empresa", QString(), 260},
        {"zubernacolo", QString(), 110, false, right},
        {"ISStotal", QString(), 90, false, right},
        {"IRmenosretido", QString(), 100, false, right},
        {"adicional", QString(), 90},
        {"IRapagar", QString(), 90},
        {"CSSLLapagar", QString(), 90},
        {"percentual", QString(), 80},
        {"Todosimptrimestre", QString(), 120, false, right},
        {"Sobraliquida", QString(), 110, false, right},
    });
    ui.dbg_imp_trim->setReadOnly(true);
    ui.dbg_imp_trim->setDataSource(invoicesData().ds_trim);
}

void TImpTrimestral::activate() { ui.ed_ano_imp->setText(clock().now().date().toString(QStringLiteral("yyyy"))); }

void TImpTrimestral::Button48Click()
{
    const std::optional<int> year = invoices_rules::typedYear(ui.ed_ano_imp->text());
    if (!year) {
        markRefused(ui.ed_ano_imp, QStringLiteral("Ano inválido"));
        prompts().error(QStringLiteral("Ano inválido"));
        return;
    }
    // Clears any refusal mark left on the year edit by an earlier invalid year.
    markRefused(ui.ed_ano_imp, QString());
    // A text that names no quarter finds nothing: the period is empty.
    const std::optional<invoices_rules::DateRange> q = invoices_rules::quarterRange(*year, ui.cb_trim_imp->currentText());
    // Without a quarter range, both bounds become January 1 of the typed year.
    const QDate inicio = q ? q->inicio : QDate(*year, 1, 1);
    const QDate fim = q ? q->fim : inicio;
    ClientDataSet *trim = invoicesData().cds_trim;
    // The dataset is closed before its statement and parameters change, so it opens with the new
    // ones.
    trim->close();
    trim->setSql(QString::fromLatin1(invoices_sql::kTrimestre));
    trim->setParam("inicio", inicio);
    trim->setParam("fim", fim);
    // If opening fails, the labels keep the totals of the previous search.
    if (!attempt(QStringLiteral("O imposto do trimestre não foi calculado"), [&] { trim->open(); }))
        return;
    const QuarterTotals t = quarterTotals(trim);
    const QString mask = QStringLiteral(",.00");
    ui.lb_total_ir->setText(formatMask(t.irapagar, mask));
    ui.lb_total_cssll->setText(formatMask(t.cssllapagar, mask));
    ui.lb_total_adicional->setText(formatMask(t.adicional, mask));
    // The overall label adds income tax and CSLL only; the additional tax has a label of its own.
    ui.lb_total_imp_trim->setText(formatMask(t.irapagar + t.cssllapagar, mask));
}

void TImpTrimestral::Button44Click() { FullDBGridToClipBoard(ui.dbg_imp_trim, true); }

} // namespace zub
