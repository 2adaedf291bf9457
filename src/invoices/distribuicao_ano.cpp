/*
 * Offers the years from invoices_rules::kPrimeiroAno to the current one in a combo box. On search,
 * it checks the typed year, binds that year's date range into a fixed statement and opens
 * invoicesData().cds_trim. Results appear in a read-only grid fed by ds_trim, and a second button
 * copies that grid to the clipboard.
 */
#include "invoices/distribuicao_ano.h"

#include "core/base/clock.h"
#include "core/base/prompts.h"
#include "core/kit/dbgrid.h"
#include "invoices/invoices_data.h"
#include "invoices/invoices_rules.h"
#include "invoices/invoices_sql.h"

namespace zub {

TDistribuicaoAno::TDistribuicaoAno(QWidget *parent) : Screen(parent)
{
    ui.setupUi(this);
    onClick(ui.Button60, &TDistribuicaoAno::Button60Click);
    onClick(ui.Button59, &TDistribuicaoAno::Button59Click);
}

void TDistribuicaoAno::bindControls()
{
    // The columns of the result as they come.
    ui.dbg_dist_ano->setReadOnly(true);
    ui.dbg_dist_ano->setDataSource(invoicesData().ds_trim);
}

void TDistribuicaoAno::activate()
{
    const int year = clock().now().date().year();
    ui.cb_dist_ano->clear();
    // The range includes both ends, so the current year is always the last item; if the clock were
    // before kPrimeiroAno the loop would add nothing.
    for (int y = invoices_rules::kPrimeiroAno; y <= year; ++y)
        ui.cb_dist_ano->addItem(QString::number(y));
    ui.cb_dist_ano->setCurrentText(QString::number(year));
}

void TDistribuicaoAno::Button60Click()
{
    const int last = clock().now().date().year();
    const std::optional<int> year = invoices_rules::typedYear(ui.cb_dist_ano->currentText());
    // The combo's text can be typed, so it is checked again here: text that is not a year, or one
    // outside the offered range, only shows the message.
    if (!year || *year < invoices_rules::kPrimeiroAno || *year > last) {
        prompts().message(QStringLiteral("Escolha um ano entre %1 e %2").arg(invoices_rules::kPrimeiroAno).arg(last));
        return;
    }
    // The year's bounds are bound as the inicio and fim parameters, so the statement text never
    // holds a date.
    const invoices_rules::DateRange r = invoices_rules::yearRange(*year);
    // The statement is fixed but for the group condition, one of two fixed texts.
    const QString sql = QString::fromLatin1(invoices_sql::kDistribuicao)
                            .arg(ui.chb_dist_ano->isChecked() ? QString::fromLatin1(invoices_sql::kDistribuicaoGrupo)
                                                              : QString());
    ClientDataSet *trim = invoicesData().cds_trim;
    trim->close();
    trim->setSql(sql);
    trim->setParam("inicio", r.inicio);
    trim->setParam("fim", r.fim);
    // On failure, attempt reports the error and nothing below runs, leaving the display format and
    // column sizes as they were.
    if (!attempt(QStringLiteral("A distribuição do ano não foi calculada"), [&] { trim->open(); }))
        return;
    trim->first();
    // The year's surplus is money: shown to the cent.
    trim->setDisplayFormat(QStringLiteral("Sobra"), QStringLiteral("0.00"));
    // A company's name is the first column: shown whole.
    ui.dbg_dist_ano->resizeColumnsToContents();
}

void TDistribuicaoAno::Button59Click() { FullDBGridToClipBoard(ui.dbg_dist_ano, true); }

} // namespace zub
