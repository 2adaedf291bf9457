// The searches of the production screens as the office makes them (rows
// "<search> / bare", timed from the click to the painted grid): the
// screen opened through the program, its boxes and dates set, its button
// clicked, timed from the click to the painted grid; against the statements
// the click sent, run bare on the program's connection, their rows in a bare
// model on a bare view as wide as the screen's grid, painted. Both answer with
// every row of every list the click read. Each click's statements are counted
// on its period and on a smaller period or data set against the number its
// screen asks for (statement_count.h); the self-check makes one search send a
// statement for every row it lists, which that count must name.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <functional>
#include <memory>

#include "bench.h"
#include "core/data/connection.h"
#include "core/data/dataset.h"
#include "core/data/dberror.h"
#include "core/data/query.h"
#include "core/data/sqlparams.h"
#include "core/data/u_dm.h"
#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "core/shell/u_sistema.h"
#include "floor.h"
#include "shell.h"
#include "statement_count.h"
#include "statements.h"
#include "silentprompts.h"

namespace bench {

namespace {

// The self-check's statement planted in one search's click: one for every row
// the click lists, as a screen that looks each row's professional up would send.
const QString kPlantedPerRow = QStringLiteral("select crm from medicos where nome = :nome");

// One search: its screen, how its controls are set (after the screen is
// shown), its button and the grid the click fills; what the search asks for
// (the period it set, the one it is about), and the bench's own count of the
// rows the grid must show, a statement of its own that none of the program's
// decides. The self-check plants its faults in the grid's statement (and a
// statement for every row in the click of the one marked kPlantStatementPerRow).
// The click may send one statement for each list it shows; it is counted
// again with its controls set by smaller, on a smaller period or data set.
struct Search {
    QString label;
    QString panel;
    std::function<void(zub::Tf_sistema *)> setUp;
    const char *button;
    const char *grid;
    Asked asked;
    QString own;
    QVariantList ownValues;
    int plant = kPlantNothing;
    StatementBudget budget{1, 0, {}};
    QString on;
    std::function<void(zub::Tf_sistema *)> smaller;
    QString smallerOn;
};

// The self-check's plant of a statement for every row: whenever the list
// opens, one statement for each of its rows through the program's own
// connection, made after the recorder so its statement stays the list's.
QMetaObject::Connection plantStatementPerRow(zub::Tdm *dm, zub::ClientDataSet *list)
{
    return QObject::connect(list, &zub::ClientDataSet::afterOpen, list, [dm, list] {
        for (int r = 0; r < list->recordCount(); ++r)
            dm->sqlq_zub->read(kPlantedPerRow, {{QStringLiteral("nome"), list->valueAt(r, QStringLiteral("nome"))}});
    });
}

void setDate(zub::Tf_sistema *win, const char *picker, const QDate &d)
{
    child<zub::DatePicker>(win, picker)->setDate(d);
}

void setChecked(zub::Tf_sistema *win, const char *box, bool on)
{
    child<QAbstractButton>(win, box)->setChecked(on);
}

void pick(zub::Tf_sistema *win, const char *box, const char *field, const QVariant &key)
{
    choose(child<QComboBox>(win, box), QString::fromLatin1(field), key.toString());
}

void click(zub::Tf_sistema *win, const char *button)
{
    child<QAbstractButton>(win, button)->click();
}

std::vector<Search> searches(const Context &cx)
{
    const Picks &p = cx.picks;
    const QDate month = p.first, next = p.next;
    const QDate depositFrom = next, depositTo = next.addMonths(1).addDays(-1);
    // The busiest active professional of the month (the queries list active
    // ones), and the company with most deposits in the month after.
    const QVariant professional =
        firstValue(cx.db,
              QStringLiteral("select id_nome from zubernacolo join medicos on medicos.numero = zubernacolo.id_nome "
                             "where data >= ? and data < ? and em_atividade_med = 's' group by id_nome "
                             "order by count(*) desc, id_nome limit 1"),
              {month, next});
    const QVariant company = firstValue(cx.db,
                                   QStringLiteral("select id_prest_zub from zubernacolo where data_deposito >= ? and "
                                                  "data_deposito <= ? group by id_prest_zub order by count(*) desc, "
                                                  "id_prest_zub limit 1"),
                                   {depositFrom, depositTo});
    // The main payer's places by their rows in the month: the two with most,
    // and the two with fewest.
    const auto place = [&](int rank, const char *order) {
        return firstValue(cx.db,
                     QStringLiteral("select loc_zub from zubernacolo where data >= ? and data < ? and "
                                    "id_prestador_pagador = ? group by loc_zub order by count(*) %1, loc_zub "
                                    "limit 1 offset %2")
                         .arg(QLatin1String(order))
                         .arg(rank),
                     {month, next, p.payer});
    };
    const QVariant payerPlace = place(0, "desc"), payerPlace2 = place(1, "desc");
    const QVariant fewestPlace = place(0, "asc"), fewestPlace2 = place(1, "asc");
    // The smaller data sets the clicks are counted on as well: the payer with
    // fewest rows in the month, the professional with fewest rows at the
    // busiest one's place for its payer, and the month's first deposit day.
    const QVariant smallPayer =
        firstValue(cx.db,
                   QStringLiteral("select id_prestador_pagador from zubernacolo where data >= ? and data < ? group "
                                  "by 1 order by count(*), 1 limit 1"),
                   {month, next});
    const QVariant smallProfessional =
        firstValue(cx.db,
                   QStringLiteral("select id_nome from zubernacolo where data >= ? and data < ? and "
                                  "id_prestador_pagador = ? and loc_zub = ? group by id_nome order by count(*), "
                                  "id_nome limit 1"),
                   {month, next, p.professionalPayer, p.professionalPlace});
    const QDate firstDeposit =
        firstValue(cx.db,
                   QStringLiteral("select min(data_deposito) from zubernacolo where data_deposito >= ? and "
                                  "data_deposito <= ?"),
                   {depositFrom, depositTo})
            .toDate();
    const QDate day = month.addDays(9);
    const auto named = [](const QString &name) { return QStringLiteral("%") + name + u'%'; };
    const Asked workMonth = Asked::period(QStringLiteral("data"), month, next);
    const Asked depositMonth = Asked::period(QStringLiteral("data_deposito"), depositFrom, depositTo.addDays(1));
    const Asked twoMonths = Asked::period(QStringLiteral("data"), month.addMonths(-1), next);
    const Asked busiest =
        workMonth.about(QStringLiteral("professional %1").arg(p.professional), p.professional);
    const QString monthText = month.toString(QStringLiteral("yyyy-MM"));
    const auto depositDays = [&](const QDate &from, const QDate &to) {
        return QStringLiteral("deposit days %1 to %2").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    };
    const auto payerMonth = [&](const QVariant &payer) {
        return QStringLiteral("payer %1's month %2").arg(payer.toString(), monthText);
    };
    const auto professionalMonth = [&](const QVariant &who) {
        return QStringLiteral("professional %1's month %2 at %3").arg(who.toString(), monthText, p.professionalPlace);
    };

    // How each screen's controls are set, for its period and for the smaller one.
    const auto productionQuery = [=](const QVariant &at) {
        return [=](zub::Tf_sistema *w) {
            setDate(w, "mes_trab_c", day);
            pick(w, "dbl_pagador_prod", "id_prest", p.payer);
            setChecked(w, "chb_todos", true);
            pick(w, "dbcb_loc", "loc_local", at);
        };
    };
    const auto groupEarnings = [=](const QDate &from, const QDate &to) {
        return [=](zub::Tf_sistema *w) {
            click(w, "bt_rend_emp");
            setDate(w, "dtp_zub_emp_ini", from);
            setDate(w, "dtp_zub_emp_fin", to);
            setChecked(w, "chb_todos_pag", true);
            setChecked(w, "cb_emp_soc", true);
        };
    };
    // The earnings of one professional or company chosen in a box, between
    // two deposit days.
    const auto chosenEarnings = [=](const char *page, const char *box, const char *field, const QVariant &key,
                                    const char *fromPicker, const char *toPicker) {
        return [=](const QDate &from, const QDate &to) {
            return [=](zub::Tf_sistema *w) {
                click(w, page);
                pick(w, box, field, key);
                setDate(w, fromPicker, from);
                setDate(w, toPicker, to);
            };
        };
    };
    const auto professionalEarnings = chosenEarnings("bt_rend_prof", "dbc_prof_cons_zub", "numero", professional,
                                                     "dtp_zub_prof_ini", "dtp_zub_prof_fin");
    const auto companyEarnings = chosenEarnings("bt_rend_emp_prof", "dbc_prof_emp", "id_prest", company,
                                                "dtp_prof_emp_ini", "dtp_prof_emp_fin");
    // A professional's month at the busiest one's place for its payer.
    const auto monthOf = [=](const char *dayPicker, const char *payerBox, const char *whoBox, const char *placeBox) {
        return [=](const QVariant &who) {
            return [=](zub::Tf_sistema *w) {
                setDate(w, dayPicker, day);
                pick(w, payerBox, "id_prest", p.professionalPayer);
                pick(w, whoBox, "numero", who);
                pick(w, placeBox, "loc_local", p.professionalPlace);
            };
        };
    };
    const auto anesthetistMonth = monthOf("dtp_prod_anest", "dbl_5and_pagador", "dbc_lista_anest", "dbc_loc_zub_anest");
    const auto dailyRates = [=](const QVariant &at, const QVariant &at2) {
        return [=](zub::Tf_sistema *w) {
            setDate(w, "dtp_prod_anest", day);
            pick(w, "dbl_5and_pagador", "id_prest", p.payer);
            pick(w, "dbc_loc_zub_anest", "loc_local", at);
            pick(w, "dbc_loc_zub_2_anest", "loc_local", at2);
        };
    };
    const auto onCallMonth = monthOf("dtp_plantonista", "dbl_plantoes_pagador", "DBCB_PLANTONISTA", "dbcb_loc_plantao");
    const auto clinicalStaff = [=](const QVariant &payer) {
        return [=](zub::Tf_sistema *w) {
            setDate(w, "dtp_corpo_clinico", day);
            pick(w, "dbl_corpo_clinico", "id_prest", payer);
        };
    };
    const auto ethicsCommittee = [=](const QVariant &payer) {
        return [=](zub::Tf_sistema *w) { pick(w, "dbl_corpo_clinico", "id_prest", payer); };
    };
    // Staff changes between a month and the one before; compared with
    // itself, a month has none.
    const auto staffChanges = [=](const QDate &before) {
        return [=](zub::Tf_sistema *w) {
            setDate(w, "dtp_lista_ant", before);
            setDate(w, "dtp_lista_atual", day);
            pick(w, "dblc_alt_clin", "id_prest", p.payer);
        };
    };
    const QString monthBefore = QStringLiteral("payer %1's months %2 and %3")
                                    .arg(p.payer, month.addMonths(-1).toString(QStringLiteral("yyyy-MM")), monthText);
    const QString monthItself = QStringLiteral("payer %1's month %2 and itself").arg(p.payer, monthText);
    // The production query reads its sums and its rows, an anesthetists'
    // search its rows and their totals: two lists each; every other search
    // shows one list.
    const StatementBudget twoLists{2, 0, {}};
    return {
        {QStringLiteral("production query of the month's main payer"), QStringLiteral("pn_consultar_producao"),
         productionQuery(payerPlace), "bt_buscar", "DBG_producao", workMonth,
         QStringLiteral("select count(*) from zubernacolo z join medicos m on m.numero = z.id_nome where "
                        "z.id_prestador_pagador = ? and z.data >= ? and z.data < ? and z.loc_zub = ? and "
                        "z.procedimento is not null and m.nome is not null"),
         {p.payer, month, next, payerPlace}, kPlantWiderPeriod, twoLists,
         payerMonth(p.payer) + QStringLiteral(" at ") + payerPlace.toString(), productionQuery(fewestPlace),
         payerMonth(p.payer) + QStringLiteral(" at ") + fewestPlace.toString()},
        {QStringLiteral("earnings of the group's companies, a deposit month"),
         QStringLiteral("pn_consultar_rendimentos"), groupEarnings(depositFrom, depositTo), "bt_cons_zub_emp", "dbg_zub_emp",
         depositMonth,
         QStringLiteral("select count(distinct z.id_prest_zub) from zubernacolo z join prestador c on c.id_prest = "
                        "z.id_prest_zub where c.empresa_do_grupo = 's' and z.data_deposito >= ? and "
                        "z.data_deposito <= ?"),
         {depositFrom, depositTo}, kPlantNothing, {1, 0, {}}, depositDays(depositFrom, depositTo),
         groupEarnings(firstDeposit, firstDeposit), depositDays(firstDeposit, firstDeposit)},
        {QStringLiteral("earnings of one professional, a deposit month"),
         QStringLiteral("pn_consultar_rendimentos"), professionalEarnings(depositFrom, depositTo), "bt_cons_zub_prof",
         "dbg_cons_zub_prof",
         depositMonth.about(QStringLiteral("professional %1").arg(professional.toString()), professional),
         QStringLiteral("select count(*) from (select distinct data, loc_zub, id_prest_zub from zubernacolo where "
                        "id_nome = ? and data_deposito >= ? and data_deposito <= ? and loc_zub is not null) g"),
         {professional, depositFrom, depositTo}, kPlantKeyInFunction | kPlantStatementPerRow, {1, 0, {}},
         depositDays(depositFrom, depositTo), professionalEarnings(firstDeposit, firstDeposit),
         depositDays(firstDeposit, firstDeposit)},
        {QStringLiteral("earnings of a company's professionals, a deposit month"),
         QStringLiteral("pn_consultar_rendimentos"), companyEarnings(depositFrom, depositTo), "bt_pesq_empr_prof",
         "dbg_rend_emp_prof", depositMonth.about(QStringLiteral("company %1").arg(company.toString()), company),
         QStringLiteral("select count(*) from (select distinct id_nome from zubernacolo where id_prest_zub = ? and "
                        "data_deposito >= ? and data_deposito <= ?) g"),
         {company, depositFrom, depositTo}, kPlantNothing, {1, 0, {}}, depositDays(depositFrom, depositTo),
         companyEarnings(firstDeposit, firstDeposit), depositDays(firstDeposit, firstDeposit)},
        {QStringLiteral("anesthetists: a professional's month"), QStringLiteral("pn_lancar_prod_anest_5and"),
         anesthetistMonth(p.professional), "bt_busca_zub_anest", "dbg_zub_anest", busiest,
         QStringLiteral("select count(*) from zubernacolo where id_prestador_pagador = ? and data >= ? and data < ? "
                        "and nome like ? and loc_zub = ?"),
         {p.professionalPayer, month, next, named(p.professionalName), p.professionalPlace}, kPlantNothing, twoLists,
         professionalMonth(p.professional), anesthetistMonth(smallProfessional), professionalMonth(smallProfessional)},
        {QStringLiteral("anesthetists: the daily rates of a month"), QStringLiteral("pn_lancar_prod_anest_5and"),
         dailyRates(payerPlace, payerPlace2), "bt_busca_diarias_anest", "dbg_zub_anest", workMonth,
         QStringLiteral("select count(*) from zubernacolo where id_prestador_pagador = ? and data >= ? and data < ? "
                        "and diarias_anest <> 0 and (loc_zub like ? or loc_zub like ?) and nome <> 'Caixa Anestesia'"),
         {p.payer, month, next, payerPlace.toString() + u'%', payerPlace2.toString() + u'%'}, kPlantNothing,
         twoLists, payerMonth(p.payer) + QStringLiteral(" at its two busiest places"),
         dailyRates(fewestPlace, fewestPlace2), payerMonth(p.payer) + QStringLiteral(" at its two quietest places")},
        {QStringLiteral("on-call: a professional's month at a place"), QStringLiteral("pn_lanca_prod_plantoes"),
         onCallMonth(p.professional), "bt_busca_lanc_plant", "dbg_lanc_plant", busiest,
         QStringLiteral("select count(*) from zubernacolo where nome like ? and data >= ? and data < ? and "
                        "loc_zub = ? and id_prestador_pagador = ?"),
         {named(p.professionalName), month, next, p.professionalPlace, p.professionalPayer}, kPlantNothing,
         {1, 0, {}}, professionalMonth(p.professional), onCallMonth(smallProfessional),
         professionalMonth(smallProfessional)},
        {QStringLiteral("clinical staff of the main payer's month"), QStringLiteral("p_lista_corpo_clinico"),
         clinicalStaff(p.payer), "bt_corpo_clinico", "dbg_corpo_clinico", workMonth,
         QStringLiteral("select count(*) from (select distinct z.nome, m.crm, m.especialidade from zubernacolo z "
                        "join medicos m on m.numero = z.id_nome where z.data >= ? and z.data < ? and "
                        "z.id_prestador_pagador = ?) g"),
         {month, next, p.payer}, kPlantNothing, {1, 0, {}}, payerMonth(p.payer), clinicalStaff(smallPayer),
         payerMonth(smallPayer)},
        {QStringLiteral("ethics committee of the main payer"), QStringLiteral("p_lista_corpo_clinico"),
         ethicsCommittee(p.payer), "Button20", "dbg_corpo_clinico", Asked(),
         QStringLiteral("select count(*) from (select distinct z.nome, m.crm, m.especialidade from medicos m join "
                        "zubernacolo z on z.id_nome = m.numero where m.com_etic = ? and z.id_prestador_pagador = ?) g"),
         {p.payer.toInt(), p.payer}, kPlantNothing, {1, 0, {}}, QStringLiteral("payer ") + p.payer,
         ethicsCommittee(smallPayer), QStringLiteral("payer ") + smallPayer.toString()},
        {QStringLiteral("staff that joined the main payer in the month"), QStringLiteral("pn_lista_alt_clinico"),
         staffChanges(day.addMonths(-1)), "Button12", "dbg_alt_clin", twoMonths,
         QStringLiteral("select count(*) from (select distinct z.nome, m.crm, m.especialidade from zubernacolo z "
                        "join medicos m on m.numero = z.id_nome where z.id_prestador_pagador = ? and z.data >= ? and "
                        "z.data < ? and z.nome is not null and not exists (select 1 from zubernacolo y where "
                        "y.id_prestador_pagador = ? and y.data >= ? and y.data < ? and y.nome = z.nome)) g"),
         {p.payer, month, next, p.payer, month.addMonths(-1), month}, kPlantNothing, {1, 0, {}}, monthBefore,
         staffChanges(day), monthItself},
        {QStringLiteral("staff that left the main payer in the month"), QStringLiteral("pn_lista_alt_clinico"),
         staffChanges(day.addMonths(-1)), "bt_lista_sairam", "dbg_alt_clin", twoMonths,
         QStringLiteral("select count(*) from (select distinct z.nome, m.crm, m.com_etic from zubernacolo z join "
                        "medicos m on m.numero = z.id_nome where z.id_prestador_pagador = ? and z.data >= ? and "
                        "z.data < ? and (m.com_etic is null or m.com_etic <> ?) and not exists (select 1 from "
                        "zubernacolo y where y.id_prestador_pagador = ? and y.data >= ? and y.data < ? and "
                        "y.id_nome = z.id_nome)) g"),
         {p.payer, month.addMonths(-1), month, p.payer.toInt(), p.payer, month, next}, kPlantNothing, {1, 0, {}},
         monthBefore, staffChanges(day), monthItself},
    };
}

// The lists a click read, each with the statement that read it: the last
// statement that opened each dataset.
std::vector<size_t> listsRead(const std::vector<Statement> &recorded)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < recorded.size(); ++i) {
        if (recorded[i].dataSet.isEmpty())
            continue;
        bool later = false;
        for (size_t j = i + 1; j < recorded.size(); ++j)
            later = later || recorded[j].dataSet == recorded[i].dataSet;
        if (!later)
            out.push_back(i);
    }
    return out;
}

} // namespace

void measureSearches(Context &cx, Table &table)
{
    for (const Search &s : searches(cx)) {
        ProgramShell shell(cx.opt);
        zub::Tf_sistema *win = shell.win;
        win->showPanel(s.panel);
        settleWindow();
        auto *grid = child<zub::DbGrid>(win, s.grid);
        auto *button = child<QAbstractButton>(win, s.button);
        // The self-check's search that sends a statement for every row it lists.
        const bool perRow = selfCheck() && (s.plant & kPlantStatementPerRow);
        // A click, not timed, records what it sends.
        const auto recordClick = [&] {
            StatementRecorder recorder(shell.dm);
            QMetaObject::Connection planted;
            if (perRow && grid->dataSet())
                planted = plantStatementPerRow(shell.dm, grid->dataSet());
            silent().said.clear();
            button->click();
            settleWindow();
            QObject::disconnect(planted);
            if (!silent().said.isEmpty())
                throw zub::DbError(s.label + QStringLiteral(": ") + silent().said.join(u' '));
            return recorder.statements;
        };
        // The click counted on the smaller period or data set first, then
        // recorded on the search's own, which the rows below replay.
        s.smaller(win);
        settleWindow();
        ClickCount smaller{s.smallerOn, recordClick(), 0, 0};
        smaller.rows = rowsListed(smaller.statements);
        s.setUp(win);
        settleWindow();
        PaintSeen gridPainted(grid->viewport());
        const std::vector<Statement> recorded = recordClick();
        const ClickCount full{s.on, recorded, rowsListed(recorded), 0};
        if (smaller.rows >= full.rows)
            throw zub::DbError(QStringLiteral("%1: the click on %2 lists %3 rows, no fewer than the %4 on %5")
                                   .arg(s.label, smaller.on)
                                   .arg(smaller.rows)
                                   .arg(full.rows)
                                   .arg(full.on));
        const std::vector<size_t> lists = listsRead(recorded);
        const QString gridList = grid->dataSet() ? grid->dataSet()->objectName() : QString();
        // The statement that read the grid's list.
        size_t shownAt = recorded.size();
        for (size_t i : lists)
            if (recorded[i].dataSet == gridList)
                shownAt = i;
        if (shownAt == recorded.size())
            throw zub::DbError(s.label + QStringLiteral(": no statement read the list of the grid ") +
                               QString::fromLatin1(s.grid));
        // Judged under the search's name and its screen's, so a statement over
        // its limit says where the office meets it.
        const QString judgedAs = s.label + QStringLiteral(" (screen ") + s.panel + u')';
        for (size_t i = 0; i < recorded.size(); ++i)
            cx.toAnalyse.push_back({judgedAs, recorded[i].sql, recorded[i].values, s.asked, false,
                                    i == shownAt ? s.plant : kPlantNothing});

        // The floor: a bare view of the grid's size showing the grid's columns,
        // with their titles and widths. Its statements go through the
        // program's own connection: the server thread that runs a
        // connection's statements was seen to run them faster or slower for
        // as long as it lives, which moved a row's ratio from run to run (0.8
        // to 1.6) when each side had a connection of its own.
        QSqlDatabase floorDb = shell.dm->my_conexao_med->database();
        QStringList fields;
        for (const zub::GridColumn &c : grid->columns())
            fields << c.field;
        QStringList titles;
        QList<int> widths;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            titles << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            widths << grid->columnWidth(c);
        }
        std::vector<FloorTable> read(recorded.size());
        // The statements' columns, which the program's answer is read in.
        for (size_t i = 0; i < recorded.size(); ++i)
            floorRead(read[i], floorDb, recorded[i].sql, recorded[i].values);
        // The bare view shows the grid's columns of the list it shows, read
        // where the statement's rows keep them.
        std::vector<int> cols;
        for (const QString &f : fields.isEmpty() ? read[shownAt].names : fields)
            if (const int c = read[shownAt].col(f); c >= 0)
                cols.push_back(c);
        FloorModel model(&read[shownAt]);
        model.setColumns(std::move(cols), titles);
        QTableView view;
        view.resize(grid->size());
        view.setModel(&model);
        view.show();
        settleWindow();
        PaintSeen viewPainted(view.viewport());

        // The list in the bare view, its columns as wide as the screen made
        // them: fitted to their texts where the screen fits them (the widths
        // fitting gives are the screen's), else set.
        bool fitsColumns = false;
        const auto showFloor = [&] {
            model.reset();
            if (fitsColumns)
                view.resizeColumnsToContents();
            else
                for (int c = 0; c < widths.size(); ++c)
                    view.setColumnWidth(c, widths[c]);
        };
        fitsColumns = true;
        showFloor();
        QList<int> fitted;
        for (int c = 0; c < model.columnCount(); ++c)
            fitted << view.columnWidth(c);
        fitsColumns = fitted == widths;
        settleWindow();

        Row &row = table.add(s.label + QStringLiteral(" / bare"), 1.5);
        row.screen = s.panel;
        if (perRow)
            row.plantedStatement = zub::parseNamedParams(kPlantedPerRow).sql;
        table.measure(
            row,
            {[&] {
                 silent().said.clear();
                 gridPainted.arm();
             },
             [&] {
                 button->click();
                 gridPainted.wait();
             },
             [&] {
                 QStringList out = silent().said;
                 for (size_t i : lists) {
                     const auto *ds = shell.dm->findChild<zub::ClientDataSet *>(recorded[i].dataSet);
                     out << recorded[i].dataSet;
                     out += listAnswer(recorded[i].sql, read[i].names, answerRows(ds, read[i].names));
                 }
                 return out;
             },
             nullptr, nullptr,
             [&] {
                 button->click();
                 gridPainted.wait();
                 dropFirstRow(grid->dataSet());
                 settleWindow();
             }},
            {[&] { viewPainted.arm(); },
             [&] {
                 for (size_t i = 0; i < recorded.size(); ++i)
                     floorRead(read[i], floorDb, recorded[i].sql, recorded[i].values);
                 showFloor();
                 viewPainted.wait();
             },
             [&] {
                 QStringList out;
                 for (size_t i : lists) {
                     out << recorded[i].dataSet;
                     out += listAnswer(recorded[i].sql, read[i].names, answerRows(read[i]));
                 }
                 return out;
             },
             nullptr});
        // The grid's list as its statement read it against the bench's own count.
        const qint64 ownCount = firstValue(cx.db, s.own, s.ownValues).toLongLong();
        Table::checkOwn(row, gridList, qint64(read[shownAt].rows.size()), ownCount);
        if (selfCheck() && (s.plant & kPlantWiderPeriod)) {
            // The grid's statement with its period a year wider, on both sides
            // alike: the bench's own count tells it.
            Row &wider = table.add(s.label + QStringLiteral(": its period a year wider on both sides / own count"), 0);
            wider.spoiled = true;
            FloorTable widened;
            floorRead(widened, floorDb, recorded[shownAt].sql,
                      widerPeriod(recorded[shownAt].values, s.asked.from));
            Table::checkOwn(wider, gridList, qint64(widened.rows.size()), ownCount);
        }
        if (fitsColumns)
            row.note += QStringLiteral("columns fitted to their texts; ");
        QStringList counts;
        for (size_t i : lists)
            counts << QStringLiteral("%1 %2 rows").arg(recorded[i].dataSet).arg(read[i].rows.size());
        row.note += counts.join(QStringLiteral(", "));
        checkCount(row, s.budget, full, smaller);
    }
}

} // namespace bench
