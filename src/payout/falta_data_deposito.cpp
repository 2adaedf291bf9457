/*
 * Lists the rows the cds_falta_dep dataset returns for a year the user types, in a read-only grid
 * that sorts by a click on a column title and copies to the clipboard. activate puts today's year
 * in the field and closes the list, so the grid stays empty until the button asks for it. The
 * button closes the list before it checks the year, so a refused year also leaves the grid empty.
 */
#include "payout/falta_data_deposito.h"

#include <QRegularExpression>

#include "core/base/clock.h"
#include "core/base/prompts.h"
#include "core/data/fieldinput.h"
#include "core/kit/binders.h"
#include "core/kit/dbgrid.h"
#include "payout/payout_data.h"

namespace zub {

TFaltaDataDeposito::TFaltaDataDeposito(QWidget *parent) : Screen(parent)
{
    ui.setupUi(this);
    onClick(ui.bt_falta_dep, &TFaltaDataDeposito::bt_falta_depClick);
    onClick(ui.bt_cg_falta_dep, &TFaltaDataDeposito::bt_cg_falta_depClick);
}

void TFaltaDataDeposito::bindControls()
{
    DbGrid *g = ui.dbg_falta_deposito;
    g->setColumns({{"data", QStringLiteral("Data do trabalho"), 110},
                   {"loc_zub", QStringLiteral("Local"), 220},
                   {"pagador", QStringLiteral("Pagador"), 260},
                   {"profisional", QStringLiteral("Profisional"), 260},
                   {"procedimento", QString(), 300},
                   {"dt_solic_nota", QStringLiteral("Data de solicitacao"), 130}});
    g->setTitleSort(true);
    g->setReadOnly(true);
    g->setDataSource(payoutData().ds_falta_dep);
}

void TFaltaDataDeposito::activate()
{
    ui.ed_ano_dep->setText(QString::number(clock().today().year()));
    // Clears any mark left by a refused year, with the same accepted value the button uses for a
    // match.
    markInput(ui.ed_ano_dep, TypedInput{}, false);
    payoutData().cds_falta_dep->close();
}

void TFaltaDataDeposito::bt_falta_depClick()
{
    ClientDataSet *list = payoutData().cds_falta_dep;
    list->close();
    // The year is four digits; any other text lists nothing.
    const QString typed = ui.ed_ano_dep->text();
    // Blanks around the digits are let through: "2024" and " 2024 " match, "24" and "20245" do
    // not.
    static const QRegularExpression fourDigits(QStringLiteral("^\\s*(\\d{4})\\s*$"));
    const QRegularExpressionMatch year = fourDigits.match(typed);
    const QString caption = controlCaption(ui.ed_ano_dep, QStringLiteral("Ano"));
    const TypedInput in =
        year.hasMatch() ? TypedInput{} : TypedInput{false, QVariant(), invalidValueMessage(caption, typed)};
    // The mark on the field and the decision come from the same value, so a refused year shows its
    // message and never reaches the query.
    if (!markInput(ui.ed_ano_dep, in, false)) {
        prompts().error(in.problem);
        return;
    }
    const int y = year.captured(1).toInt();
    attempt(QStringLiteral("Os trabalhos sem data de depósito não foram buscados"), [&] {
        // A half-open range: 2024 binds 2024-01-01 and 2025-01-01, so the last day of December is
        // inside and the next January is not.
        list->setParam("ano_dep_inicio", QDate(y, 1, 1));
        list->setParam("ano_dep_fim", QDate(y + 1, 1, 1));
        list->open();
        list->first();
    });
}

void TFaltaDataDeposito::bt_cg_falta_depClick() { FullDBGridToClipBoard(ui.dbg_falta_deposito, false); }

} // namespace zub
