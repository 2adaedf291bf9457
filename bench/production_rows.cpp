// The searches of the production screens as the office makes them (rows
// "<search> / bare", timed from the click to the painted grid): the
// screen opened through the program, its boxes and dates set, its button
// clicked, timed from the click to the painted grid; against the statements
// the click sent, run bare on a connection of their own, their rows in a bare
// model on a bare view as wide as the screen's grid, painted. Both answer with
// every row of every list the click read.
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
#include "core/data/u_dm.h"
#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "core/shell/u_sistema.h"
#include "floor.h"
#include "shell.h"
#include "statements.h"
#include "silentprompts.h"

namespace bench {

namespace {

// One search: its screen, how its controls are set (after the screen is
// shown), its button and the grid the click fills; what the search asks for
// (the period it set, the one it is about), and the bench's own count of the
// rows the grid must show, a statement of its own that none of the program's
// decides. The self-check plants its fault in the grid's statement.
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
};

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
    // The main payer's two places with most rows in the month.
    const auto place = [&](int rank) {
        return firstValue(cx.db,
                     QStringLiteral("select loc_zub from zubernacolo where data >= ? and data < ? and "
                                    "id_prestador_pagador = ? group by loc_zub order by count(*) desc, loc_zub "
                                    "limit 1 offset %1")
                         .arg(rank),
                     {month, next, p.payer});
    };
    const QVariant payerPlace = place(0), payerPlace2 = place(1);
    const QDate day = month.addDays(9);
    const auto named = [](const QString &name) { return QStringLiteral("%") + name + u'%'; };
    const Asked workMonth = Asked::period(QStringLiteral("data"), month, next);
    const Asked depositMonth = Asked::period(QStringLiteral("data_deposito"), depositFrom, depositTo.addDays(1));
    const Asked twoMonths = Asked::period(QStringLiteral("data"), month.addMonths(-1), next);
    const Asked busiest =
        workMonth.about(QStringLiteral("professional %1").arg(p.professional), p.professional);
    return {
        {QStringLiteral("production query of the month's main payer"), QStringLiteral("pn_consultar_producao"),
         [=](zub::Tf_sistema *w) {
             setDate(w, "mes_trab_c", day);
             pick(w, "dbl_pagador_prod", "id_prest", p.payer);
             setChecked(w, "chb_todos", true);
             pick(w, "dbcb_loc", "loc_local", payerPlace);
         },
         "bt_buscar", "DBG_producao", workMonth,
         QStringLiteral("select count(*) from zubernacolo z join medicos m on m.numero = z.id_nome where "
                        "z.id_prestador_pagador = ? and z.data >= ? and z.data < ? and z.loc_zub = ? and "
                        "z.procedimento is not null and m.nome is not null"),
         {p.payer, month, next, payerPlace}, kPlantWiderPeriod},
        {QStringLiteral("earnings of the group's companies, a deposit month"),
         QStringLiteral("pn_consultar_rendimentos"),
         [=](zub::Tf_sistema *w) {
             click(w, "bt_rend_emp");
             setDate(w, "dtp_zub_emp_ini", depositFrom);
             setDate(w, "dtp_zub_emp_fin", depositTo);
             setChecked(w, "chb_todos_pag", true);
             setChecked(w, "cb_emp_soc", true);
         },
         "bt_cons_zub_emp", "dbg_zub_emp", depositMonth,
         QStringLiteral("select count(distinct z.id_prest_zub) from zubernacolo z join prestador c on c.id_prest = "
                        "z.id_prest_zub where c.empresa_do_grupo = 's' and z.data_deposito >= ? and "
                        "z.data_deposito <= ?"),
         {depositFrom, depositTo}},
        {QStringLiteral("earnings of one professional, a deposit month"),
         QStringLiteral("pn_consultar_rendimentos"),
         [=](zub::Tf_sistema *w) {
             click(w, "bt_rend_prof");
             pick(w, "dbc_prof_cons_zub", "numero", professional);
             setDate(w, "dtp_zub_prof_ini", depositFrom);
             setDate(w, "dtp_zub_prof_fin", depositTo);
         },
         "bt_cons_zub_prof", "dbg_cons_zub_prof",
         depositMonth.about(QStringLiteral("professional %1").arg(professional.toString()), professional),
         QStringLiteral("select count(*) from (select distinct data, loc_zub, id_prest_zub from zubernacolo where "
                        "id_nome = ? and data_deposito >= ? and data_deposito <= ? and loc_zub is not null) g"),
         {professional, depositFrom, depositTo}, kPlantKeyInFunction},
        {QStringLiteral("earnings of a company's professionals, a deposit month"),
         QStringLiteral("pn_consultar_rendimentos"),
         [=](zub::Tf_sistema *w) {
             click(w, "bt_rend_emp_prof");
             pick(w, "dbc_prof_emp", "id_prest", company);
             setDate(w, "dtp_prof_emp_ini", depositFrom);
             setDate(w, "dtp_prof_emp_fin", depositTo);
         },
         "bt_pesq_empr_prof", "dbg_rend_emp_prof",
         depositMonth.about(QStringLiteral("company %1").arg(company.toString()), company),
         QStringLiteral("select count(*) from (select distinct id_nome from zubernacolo where id_prest_zub = ? and "
                        "data_deposito >= ? and data_deposito <= ?) g"),
         {company, depositFrom, depositTo}},
        {QStringLiteral("anesthetists: a professional's month"), QStringLiteral("pn_lancar_prod_anest_5and"),
         [=](zub::Tf_sistema *w) {
             setDate(w, "dtp_prod_anest", day);
             pick(w, "dbl_5and_pagador", "id_prest", p.professionalPayer);
             pick(w, "dbc_lista_anest", "numero", p.professional);
             pick(w, "dbc_loc_zub_anest", "loc_local", p.professionalPlace);
         },
         "bt_busca_zub_anest", "dbg_zub_anest", busiest,
         QStringLiteral("select count(*) from zubernacolo where id_prestador_pagador = ? and data >= ? and data < ? "
                        "and nome like ? and loc_zub = ?"),
         {p.professionalPayer, month, next, named(p.professionalName), p.professionalPlace}},
        {QStringLiteral("anesthetists: the daily rates of a month"), QStringLiteral("pn_lancar_prod_anest_5and"),
         [=](zub::Tf_sistema *w) {
             setDate(w, "dtp_prod_anest", day);
             pick(w, "dbl_5and_pagador", "id_prest", p.payer);
             pick(w, "dbc_loc_zub_anest", "loc_local", payerPlace);
             pick(w, "dbc_loc_zub_2_anest", "loc_local", payerPlace2);
         },
         "bt_busca_diarias_anest", "dbg_zub_anest", workMonth,
         QStringLiteral("select count(*) from zubernacolo where id_prestador_pagador = ? and data >= ? and data < ? "
                        "and diarias_anest <> 0 and (loc_zub like ? or loc_zub like ?) and nome <> 'Caixa Anestesia'"),
         {p.payer, month, next, payerPlace.toString() + u'%', payerPlace2.toString() + u'%'}},
        {QStringLiteral("on-call: a professional's month at a place"), QStringLiteral("pn_lanca_prod_plantoes"),
         [=](zub::Tf_sistema *w) {
             setDate(w, "dtp_plantonista", day);
             pick(w, "dbl_plantoes_pagador", "id_prest", p.professionalPayer);
             pick(w, "DBCB_PLANTONISTA", "numero", p.professional);
             pick(w, "dbcb_loc_plantao", "loc_local", p.professionalPlace);
         },
         "bt_busca_lanc_plant", "dbg_lanc_plant", busiest,
         QStringLiteral("select count(*) from zubernacolo where nome like ? and data >= ? and data < ? and "
                        "loc_zub = ? and id_prestador_pagador = ?"),
         {named(p.professionalName), month, next, p.professionalPlace, p.professionalPayer}},
        {QStringLiteral("clinical staff of the main payer's month"), QStringLiteral("p_lista_corpo_clinico"),
         [=](zub::Tf_sistema *w) {
             setDate(w, "dtp_corpo_clinico", day);
             pick(w, "dbl_corpo_clinico", "id_prest", p.payer);
         },
         "bt_corpo_clinico", "dbg_corpo_clinico", workMonth,
         QStringLiteral("select count(*) from (select distinct z.nome, m.crm, m.especialidade from zubernacolo z "
                        "join medicos m on m.numero = z.id_nome where z.data >= ? and z.data < ? and "
                        "z.id_prestador_pagador = ?) g"),
         {month, next, p.payer}},
        {QStringLiteral("ethics committee of the main payer"), QStringLiteral("p_lista_corpo_clinico"),
         [=](zub::Tf_sistema *w) { pick(w, "dbl_corpo_clinico", "id_prest", p.payer); }, "Button20",
         "dbg_corpo_clinico", Asked(),
         QStringLiteral("select count(*) from (select distinct z.nome, m.crm, m.especialidade from medicos m join "
                        "zubernacolo z on z.id_nome = m.numero where m.com_etic = ? and z.id_prestador_pagador = ?) g"),
         {p.payer.toInt(), p.payer}},
        {QStringLiteral("staff that joined the main payer in the month"), QStringLiteral("pn_lista_alt_clinico"),
         [=](zub::Tf_sistema *w) {
             setDate(w, "dtp_lista_ant", day.addMonths(-1));
             setDate(w, "dtp_lista_atual", day);
             pick(w, "dblc_alt_clin", "id_prest", p.payer);
         },
         "Button12", "dbg_alt_clin", twoMonths,
         QStringLiteral("select count(*) from (select distinct z.nome, m.crm, m.especialidade from zubernacolo z "
                        "join medicos m on m.numero = z.id_nome where z.id_prestador_pagador = ? and z.data >= ? and "
                        "z.data < ? and z.nome is not null and not exists (select 1 from zubernacolo y where "
                        "y.id_prestador_pagador = ? and y.data >= ? and y.data < ? and y.nome = z.nome)) g"),
         {p.payer, month, next, p.payer, month.addMonths(-1), month}},
        {QStringLiteral("staff that left the main payer in the month"), QStringLiteral("pn_lista_alt_clinico"),
         [=](zub::Tf_sistema *w) {
             setDate(w, "dtp_lista_ant", day.addMonths(-1));
             setDate(w, "dtp_lista_atual", day);
             pick(w, "dblc_alt_clin", "id_prest", p.payer);
         },
         "bt_lista_sairam", "dbg_alt_clin", twoMonths,
         QStringLiteral("select count(*) from (select distinct z.nome, m.crm, m.com_etic from zubernacolo z join "
                        "medicos m on m.numero = z.id_nome where z.id_prestador_pagador = ? and z.data >= ? and "
                        "z.data < ? and (m.com_etic is null or m.com_etic <> ?) and not exists (select 1 from "
                        "zubernacolo y where y.id_prestador_pagador = ? and y.data >= ? and y.data < ? and "
                        "y.id_nome = z.id_nome)) g"),
         {p.payer, month.addMonths(-1), month, p.payer.toInt(), p.payer, month, next}},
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
        s.setUp(win);
        settleWindow();
        auto *grid = child<zub::DbGrid>(win, s.grid);
        PaintSeen gridPainted(grid->viewport());
        auto *button = child<QAbstractButton>(win, s.button);

        // A first click, not timed, records what a click sends and how the
        // grid shows it.
        std::vector<Statement> recorded;
        {
            StatementRecorder recorder(shell.dm);
            silent().said.clear();
            button->click();
            settleWindow();
            recorded = recorder.statements;
        }
        if (!silent().said.isEmpty())
            throw zub::DbError(s.label + QStringLiteral(": ") + silent().said.join(u' '));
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

        // The floor: its own connection, and a bare view of the grid's size
        // showing the grid's columns, with their titles and widths.
        zub::DbConnection floorConn(QStringLiteral("bench_search_floor"));
        floorConn.setSettings(cx.opt.db);
        floorConn.connect();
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
            floorRead(read[i], floorConn.database(), recorded[i].sql, recorded[i].values);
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
                     floorRead(read[i], floorConn.database(), recorded[i].sql, recorded[i].values);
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
            floorRead(widened, floorConn.database(), recorded[shownAt].sql,
                      widerPeriod(recorded[shownAt].values, s.asked.from));
            Table::checkOwn(wider, gridList, qint64(widened.rows.size()), ownCount);
        }
        if (fitsColumns)
            row.note += QStringLiteral("columns fitted to their texts; ");
        QStringList counts;
        for (size_t i : lists)
            counts << QStringLiteral("%1 %2 rows").arg(recorded[i].dataSet).arg(read[i].rows.size());
        row.note += QStringLiteral("%1 statements; %2").arg(recorded.size()).arg(counts.join(QStringLiteral(", ")));
    }
}

} // namespace bench
