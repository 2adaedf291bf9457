// What the invoice register writes, through the main window, when the office
// does more than type and save: clicks on an invoice it only browses, an
// import over an invoice being typed, two offices importing the same file, and
// two offices registering the same new company at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <functional>

#include "core/base/prompts.h"
#include "core/data/checkedwrite.h"
#include "core/data/connection.h"
#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "core/kit/screen.h"
#include "invoices/invoice_xml.h"
#include "invoices/notas_fixture.h"
#include "support/deadlock.h"
#include "support/lockingoffice.h"
#include "support/lostcommit.h"

using namespace zub;
namespace ui = zubtest::ui;

namespace {

using zubtest::ImportaXmlTest;
using zubtest::NotasTest;

const char *const kEditar = "message: Clique em editar nota acima ... ";

int linhaDaNota(int id)
{
    const ClientDataSet *ds = invoicesData().cds_not;
    for (int r = 0; r < ds->recordCount(); ++r)
        if (ds->valueAt(r, "id_cont").toInt() == id)
            return r;
    ADD_FAILURE() << "invoice " << id << " is not listed";
    return 0;
}

// A saved invoice that is only browsed: the withholding items show what they
// would give, the amount edits take no typing, a taker chosen goes back, and
// nothing reaches the invoice; moving off it and back carries nothing, and
// "Incluir" leaves the stored row as it was, to the cent. Once "Editar nota
// acima" is clicked, the same items change it.
TEST_F(NotasTest, ABrowsedInvoiceKeepsEveryFigureUntilItIsEdited)
{
    // Like invoice 180 of the demo data, its snapshots those of its companies,
    // last saved by the same user.
    dbs->exec(db, "insert into contnotas (num_nota, prestador_id_cont, tomador_id_cont, prestador_nom_cont, "
                  "prest_cnpj_cont, tomad_end_cont, tomad_mun_cont, tomad_tipo_iss_cont, tomad_cnpj_cont, "
                  "emissao_cont, compet_cont, dt_trabalhos, vlr_bruto_cont, vlr_ir_ret_cont, vlr_pis_ret_cont, "
                  "vlr_confis_ret_cont, vlr_csl_ret_cont, vlr_liq_cont, log_user, descricao_nota, banco_dep_cont) "
                  "select '2011104', 201, 19, e.r_social, e.cnpj_prest, t.end_prest, t.mun_prest, t.tipo_iss, "
                  "t.cnpj_prest, '2020-12-10', '2020-12-08', '2020-12-14', 4250.00, 63.75, 27.63, 127.50, 42.50, "
                  "3988.62, 'admin', 'Prestação de serviços médicos', 'Bradesco' "
                  "from prestador e, prestador t where e.id_prest=201 and t.id_prest=19");
    const int id = dbs->scalar(db, "select max(id_cont) from contnotas").toInt();
    const int outra = nota("outra", QDate(2020, 12, 20), QDate(2020, 12, 20));
    const QString doRegistro = "select * from contnotas where id_cont=?";
    const QVariantList antes = linha(doRegistro, {id});
    abre();
    auto *grid = w<DbGrid>("dbg_not1");
    ClientDataSet *ds = invoicesData().cds_not;
    ui::clickCell(grid, linhaDaNota(id), "num_nota");
    ASSERT_EQ(ds->asInteger("id_cont"), id);

    struct Item {
        const char *radio, *ir, *pis, *liq;
    } itens[] = {
        {"rd_ret_sem", "0.00", "0.00", "4250.00"},
        {"rd_ret_ir", "63.75", "0.00", "4186.25"},
        {"rd_ret_com", "63.75", "27.63", "3988.62"},
    };
    for (const Item &i : itens) {
        SCOPED_TRACE(i.radio);
        ui::click(w<QRadioButton>(i.radio));
        EXPECT_EQ(w<QLineEdit>("db_ir_ret")->text(), QLatin1String(i.ir));
        EXPECT_EQ(w<QLineEdit>("db_pis_ret")->text(), QLatin1String(i.pis));
        EXPECT_EQ(w<QLineEdit>("db_liq")->text(), QLatin1String(i.liq));
    }
    const char *valores[] = {"db_vl_bruto", "db_ir_ret", "db_pis_ret", "db_cofins_ret", "db_cssll_ret", "db_liq"};
    for (const char *edit : valores) {
        digita(edit, "1");
        EXPECT_NE(w<QLineEdit>(edit)->text(), "1") << edit;
    }
    digita("db_num_nota", "999");
    EXPECT_EQ(w<QLineEdit>("db_num_nota")->text(), "2011104");
    ui::pick(w<QComboBox>("dblc_tomad"), "QK SERVIÇOS MÉDICOS LTDA");
    EXPECT_EQ(w<QComboBox>("dblc_tomad")->currentText(), QStringLiteral("ZELPA GESTÃO E FATURAMENTO MÉDICO LTDA"));
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    EXPECT_FALSE(ds->hasPendingChanges());

    // Off to another invoice and back, an item clicked again, and "Incluir".
    ui::clickCell(grid, linhaDaNota(outra), "num_nota");
    ui::clickCell(grid, linhaDaNota(id), "num_nota");
    ui::click(w<QRadioButton>("rd_ret_sem"));
    clica("bt_inclui_nota");
    EXPECT_EQ(linha(doRegistro, {id}), antes);
    EXPECT_EQ(linha(doRegistro, {outra}).at(0).toInt(), outra);
    EXPECT_EQ(dbs->scalar(db, "select vlr_bruto_cont from contnotas where id_cont=?", {outra}).toDouble(), 100);
    // Nothing was changed, so the store says there is nothing to store.
    EXPECT_EQ(prompts->shown, (QStringList{kEditar, "message: " + zub::kNothingToStore}));
    EXPECT_EQ(w<QLineEdit>("db_ir_ret")->text(), "63.75");

    // After "Incluir" found nothing to store the invoice is only browsed
    // again: items and amounts clicked then, another "Incluir", moving off it
    // and saving another invoice leave it as it was.
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    prompts->clear();
    for (const Item &i : itens)
        ui::click(w<QRadioButton>(i.radio));
    for (const char *edit : valores)
        digita(edit, "1");
    ui::click(w<QRadioButton>("rd_ret_sem"));
    EXPECT_EQ(w<QLineEdit>("db_liq")->text(), "4250.00");
    clica("bt_inclui_nota");
    EXPECT_EQ(prompts->shown, QStringList{"message: " + zub::kNothingToStore});
    ui::click(w<QRadioButton>("rd_ret_sem"));
    ui::clickCell(grid, linhaDaNota(outra), "num_nota");
    clica("bt_edita_nota");
    digita("db_num_nota", "outra2");
    clica("bt_inclui_nota");
    EXPECT_EQ(dbs->scalar(db, "select num_nota from contnotas where id_cont=?", {outra}).toString(), "outra2");
    EXPECT_EQ(linha(doRegistro, {id}), antes);
    EXPECT_FALSE(ds->hasPendingChanges());

    // Edited, the same item is taken.
    ui::clickCell(grid, linhaDaNota(id), "num_nota");
    ASSERT_EQ(ds->asInteger("id_cont"), id);
    prompts->clear();
    clica("bt_edita_nota");
    ui::click(w<QRadioButton>("rd_ret_sem"));
    clica("bt_inclui_nota");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(linha("select vlr_bruto_cont, vlr_ir_ret_cont, vlr_pis_ret_cont, vlr_confis_ret_cont, vlr_csl_ret_cont, "
                    "vlr_liq_cont from contnotas where id_cont=?",
                    {id}),
              (QVariantList{4250.0, 0.0, 0.0, 0.0, 0.0, 4250.0}));
}

// A click on an invoice while a new one nobody typed into waits at the end of
// a long list: the new one is dropped, and the row highlighted is the invoice
// the form shows, the one the buttons work on.
TEST_F(NotasTest, TheInvoiceClickedIsTheOneHighlightedAndShown)
{
    for (int dia = 1; dia <= 14; ++dia)
        nota(QString::number(dia), QDate(2020, 12, dia), QDate(2020, 12, dia));
    abre();
    clica("bt_nova_nota");
    auto *grid = w<DbGrid>("dbg_not1");
    ClientDataSet *ds = invoicesData().cds_not;
    ASSERT_EQ(ds->state(), DataSetState::Insert);
    ui::clickCell(grid, 10, "num_nota");
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    EXPECT_EQ(ds->recNo(), 10);
    EXPECT_EQ(w<QLineEdit>("db_num_nota")->text(), "11");
    const QModelIndexList marcadas = grid->selectionModel()->selectedRows();
    ASSERT_EQ(marcadas.size(), 1);
    EXPECT_EQ(marcadas[0].row(), 10);
}

// A date changed on a browsed invoice is not taken: the user is told to edit
// it, and the pickers show its dates again, so a later "Incluir" keeps them.
TEST_F(NotasTest, ADateChangedOnABrowsedInvoiceIsNotTaken)
{
    const int id = nota("7", QDate(2020, 12, 8), QDate(2020, 12, 10));
    dbs->exec(db, "update contnotas set dt_trabalhos='2020-11-30' where id_cont=?", {id});
    abre();
    for (const char *picker : {"dtp_emissao", "dtp_compet", "dtp_dt_trab"}) {
        SCOPED_TRACE(picker);
        ui::clickCell(w<DbGrid>("dbg_not1"), linhaDaNota(id), "num_nota");
        prompts->clear();
        digita(picker, "01/10/2020");
        EXPECT_EQ(prompts->shown, QStringList{kEditar});
        EXPECT_EQ(w<DatePicker>("dtp_emissao")->date(), QDate(2020, 12, 10));
        EXPECT_EQ(w<DatePicker>("dtp_compet")->date(), QDate(2020, 12, 8));
        EXPECT_EQ(w<DatePicker>("dtp_dt_trab")->date(), QDate(2020, 11, 30));
        clica("bt_inclui_nota");
        EXPECT_EQ(linha("select emissao_cont, compet_cont, dt_trabalhos from contnotas where id_cont=?", {id}),
                  (QVariantList{QDate(2020, 12, 10), QDate(2020, 12, 8), QDate(2020, 11, 30)}));
    }
}

// An import starts from a clean record: with an invoice typed, or a saved one
// being edited, and not saved, it asks first. No imports nothing and keeps
// what was typed; Yes gives it up, and the save writes the imported invoice
// alone.
TEST_F(ImportaXmlTest, AnImportAsksBeforeItGivesUpAnInvoiceNotSaved)
{
    empresa(501, "Clinica Anestesica Serra Azul Ltda", "11222333000181");
    empresa(502, "Hospital Sao Lucas do Vale S/A", "44555666000172");
    const int salva = nota("salva", QDate(2020, 12, 8), QDate(2020, 12, 10));
    const QString pergunta = "question: A nota que está sendo digitada não foi gravada. Deseja descartá-la e "
                             "importar o XML ?";
    abre();
    for (const bool nova : {true, false}) {
        SCOPED_TRACE(nova ? "a new invoice typed" : "a saved invoice edited");
        if (nova) {
            clica("bt_nova_nota");
            digita("db_vl_bruto", "500");
        } else {
            ui::clickCell(w<DbGrid>("dbg_not1"), linhaDaNota(salva), "num_nota");
            clica("bt_edita_nota");
        }
        digita("db_num_nota", "999");
        prompts->clear();
        prompts->answers.push_back(mrNo);
        clica("bt_imp_xml");
        EXPECT_EQ(vistos(), QStringList{pergunta});
        EXPECT_NE(ds()->state(), DataSetState::Browse);
        EXPECT_EQ(ds()->text("num_nota"), "999");
        EXPECT_EQ(count("select count(*) from contnotas"), 1);

        prompts->clear();
        prompts->answers.push_back(mrYes);
        importa("bt_imp_xml", "nfse-1.00.xml");
        EXPECT_EQ(vistos(), QStringList{pergunta});
        EXPECT_EQ(ds()->text("num_nota"), "2871");
        clica("bt_inclui_nota");
        EXPECT_EQ(count("select count(*) from contnotas where num_nota in ('999', '2871')"), 1);
        EXPECT_EQ(count("select count(*) from contnotas where num_nota='2871' and vlr_bruto_cont=12500"), 1);
        EXPECT_EQ(count("select count(*) from contnotas where id_cont=? and num_nota='salva' and vlr_bruto_cont=100",
                        {salva}),
                  1);
        dbs->exec(db, "delete from contnotas where num_nota='2871'");
        digita("dt_notas", "17/12/2020");
        clica("bt_busca_notas");
        clica("bt_nova_nota");
    }
}

// Only the invoice on screen ever waits to be saved. Moving off an invoice
// typed, or a saved one changed, and not saved (a click on another invoice, a
// search) asks first: No (Enter) stays on it as it was typed, the row clicked giving
// the highlight back; Yes gives it up. Nothing of it is stored, then or by a
// later "Incluir": the row count and the changed invoice stay as they were.
// Leaving the screen and coming back keeps it as it was.
TEST_F(NotasTest, LeavingAnInvoiceNotSavedAsksAndNothingOfItIsStoredUnseen)
{
    const int salva = notaCompleta("salva", QDate(2020, 12, 8), QDate(2020, 12, 10));
    const int outra = notaCompleta("outra", QDate(2020, 12, 9), QDate(2020, 12, 11));
    const QString pergunta = "question: A nota que está sendo digitada não foi gravada. Deseja descartá-la";
    const QString tabela = "select id_cont, num_nota, vlr_bruto_cont from contnotas order by id_cont";
    const QList<QVariantList> antes = dbs->rows(db, tabela);
    abre();
    auto *grid = w<DbGrid>("dbg_not1");
    ClientDataSet *ds = invoicesData().cds_not;
    struct Saida {
        const char *como, *fim;
        std::function<void()> sai;
    };
    const Saida saidas[] = {
        {"a click on another invoice", " ?", [&] { ui::clickCellOnce(grid, linhaDaNota(outra), "num_nota"); }},
        {"a search", " e buscar as notas ?", [&] { clica("bt_busca_notas"); }},
    };
    struct Nota {
        const char *qual;
        std::function<void()> digita;
        double bruto;
    };
    const Nota notas[] = {
        {"a new invoice", [&] { clica("bt_nova_nota"); digita("db_vl_bruto", "1000,50"); }, 1000.5},
        {"a saved invoice edited",
         [&] {
             ui::clickCell(grid, linhaDaNota(salva), "num_nota");
             clica("bt_edita_nota");
             digita("db_vl_bruto", "150");
         },
         150},
    };
    for (const Saida &saida : saidas)
        for (const Nota &n : notas) {
            SCOPED_TRACE(std::string(n.qual) + ", left by " + saida.como);
            n.digita();
            const ClientDataSet::Bookmark digitada = ds->bookmark();
            prompts->clear();
            // Enter gives the answer that keeps it.
            prompts->answers.push_back(zubtest::ScriptedPrompts::kPressEnter);
            saida.sai();
            EXPECT_EQ(prompts->shown, QStringList{pergunta + saida.fim});
            EXPECT_NE(ds->state(), DataSetState::Browse);
            EXPECT_EQ(ds->bookmark(), digitada);
            EXPECT_DOUBLE_EQ(ds->asFloat("vlr_bruto_cont"), n.bruto);
            EXPECT_TRUE(QTest::qWaitFor([&] {
                const QModelIndexList marcadas = grid->selectionModel()->selectedRows();
                return marcadas.size() == 1 && marcadas[0].row() == ds->recNo();
            }));

            prompts->clear();
            prompts->answers.push_back(mrYes);
            saida.sai();
            EXPECT_EQ(prompts->shown, QStringList{pergunta + saida.fim});
            EXPECT_EQ(ds->state(), DataSetState::Browse);
            EXPECT_FALSE(ds->hasPendingChanges());
            if (&saida == &saidas[0]) {
                EXPECT_EQ(ds->asInteger("id_cont"), outra);
            }
            // "Incluir" on the invoice now shown finds nothing to store.
            prompts->clear();
            clica("bt_inclui_nota");
            EXPECT_EQ(prompts->shown, QStringList{"message: " + zub::kNothingToStore});
            EXPECT_EQ(dbs->rows(db, tabela), antes);
        }

    // Another screen and back: the invoice typed waits as it was left, unasked.
    clica("bt_nova_nota");
    digita("db_vl_bruto", "1000,50");
    prompts->clear();
    openScreen("Anlisefiscal1", "pn_analisefiscal");
    abre();
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_DOUBLE_EQ(ds->asFloat("vlr_bruto_cont"), 1000.5);
    EXPECT_EQ(dbs->rows(db, tabela), antes);
}

// The list's filter and an invoice being changed or typed: a filter typed that
// does not find the invoice keeps it on screen with its change, beside the
// invoices it finds, and a click on another one asks as any move off it does;
// "Incluir" stores it without a question, also when it no longer matches the
// filter (a change that takes it out of the filter, a new invoice), and the
// form then shows that invoice and says it was stored.
TEST_F(NotasTest, TheFilterNeverLeavesTheInvoiceBeingChanged)
{
    const int mudada = notaCompleta("mudada", QDate(2020, 12, 8), QDate(2020, 12, 10));
    const int outra = notaCompleta("outra", QDate(2020, 12, 9), QDate(2020, 12, 11));
    dbs->exec(db, "update contnotas set descricao_nota='Consulta de dezembro' where id_cont=?", {mudada});
    dbs->exec(db, "update contnotas set descricao_nota='Plantão de dezembro' where id_cont=?", {outra});
    const QString tabela = "select id_cont, num_nota, descricao_nota, vlr_bruto_cont from contnotas order by id_cont";
    QList<QVariantList> depois = dbs->rows(db, tabela);
    abre();
    auto *grid = w<DbGrid>("dbg_not1");
    ClientDataSet *ds = invoicesData().cds_not;
    auto *filtro = w<QLineEdit>("ed_busca_not");
    const auto muda = [&](const char *controle, const QString &texto) {
        ui::clickCell(grid, linhaDaNota(mudada), "num_nota");
        clica("bt_edita_nota");
        digita(controle, texto);
    };
    const auto inclui = [&](const QString &numero) {
        prompts->clear();
        clica("bt_inclui_nota");
        EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
        EXPECT_EQ(dbs->rows(db, tabela), depois);
        const int id = depois.last()[1] == numero ? depois.last()[0].toInt() : mudada;
        EXPECT_EQ(ds->asInteger("id_cont"), id);
        EXPECT_EQ(w<QLabel>("lb_nota_gravada")->text(), QString("Nota %1 gravada (ID %2).").arg(numero).arg(id));
    };

    // A filter typed after the change.
    muda("db_vl_bruto", "150");
    prompts->clear();
    ui::type(filtro, "plantão");
    EXPECT_EQ(numerosNaLista(), (QStringList{"mudada", "outra"}));
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(ds->asInteger("id_cont"), mudada);
    EXPECT_DOUBLE_EQ(ds->asFloat("vlr_bruto_cont"), 150);
    prompts->answers.push_back(mrNo);
    ui::clickCellOnce(grid, linhaDaNota(outra), "num_nota");
    EXPECT_EQ(prompts->shown,
              QStringList{"question: A nota que está sendo digitada não foi gravada. Deseja descartá-la ?"});
    EXPECT_EQ(ds->asInteger("id_cont"), mudada);
    depois[0][3] = 150.0;
    inclui("mudada");

    // A change that takes the invoice out of the filter typed before.
    ui::type(filtro, "dezembro");
    ASSERT_EQ(numerosNaLista(), (QStringList{"mudada", "outra"}));
    muda("dbc_descricao", "Consulta de novembro");
    depois[0][2] = "Consulta de novembro";
    inclui("mudada");

    // A new invoice typed while the list is filtered.
    ui::type(filtro, "plantão");
    clica("bt_nova_nota");
    digita("db_num_nota", "nova");
    ui::pick(w<QComboBox>("dblc_prest"), "ALMEIDA COSTA ORTOPEDIA LTDA");
    ui::pick(w<QComboBox>("dblc_tomad"), "QK SERVIÇOS MÉDICOS LTDA");
    digita("dtp_emissao", "15/12/2020");
    digita("dtp_dt_trab", "01/12/2020");
    digita("db_vl_bruto", "1000,50");
    depois << QVariantList{outra + 1, "nova", "Prestação de serviços médicos", 1000.5};
    inclui("nova");
}

// The dates typed for the invoice being typed or changed, and those the form
// proposed for a new one, stay in their pickers when the list is filtered or
// sorted around it (a sort, which goes to the first invoice, asks first, and
// No stays), and "Incluir" stores them.
TEST_F(NotasTest, TheDatesTypedStayWhenTheListIsFilteredOrSorted)
{
    const int salva = notaCompleta("salva", QDate(2020, 12, 8), QDate(2020, 12, 10));
    abre();
    auto *grid = w<DbGrid>("dbg_not1");
    const auto datas = [this] {
        return QStringList{w<DatePicker>("dtp_emissao")->text(), w<DatePicker>("dtp_compet")->text(),
                           w<DatePicker>("dtp_dt_trab")->text()};
    };
    // The sort asks when the invoice is not the first one it lists.
    const auto filtraEOrdena = [&](bool pergunta) {
        ui::type(w<QLineEdit>("ed_busca_not"), "x");
        ui::type(w<QLineEdit>("ed_busca_not"), "");
        prompts->clear();
        if (pergunta)
            prompts->answers.push_back(mrNo);
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid->columnViewportPosition(grid->columnOfField("num_nota")) + 5, 5));
        QApplication::processEvents();
        EXPECT_EQ(prompts->shown.size(), pergunta ? 1 : 0) << prompts->shown.join('|').toStdString();
    };
    const QString tabela = "select num_nota, emissao_cont, compet_cont, dt_trabalhos from contnotas order by id_cont";

    clica("bt_nova_nota");
    digita("db_num_nota", "nova");
    ui::pick(w<QComboBox>("dblc_prest"), "ALMEIDA COSTA ORTOPEDIA LTDA");
    ui::pick(w<QComboBox>("dblc_tomad"), "QK SERVIÇOS MÉDICOS LTDA");
    digita("dtp_dt_trab", "01/12/2020");
    const QStringList propostas = datas();
    ASSERT_EQ(propostas.last(), "01/12/2020");
    filtraEOrdena(true);
    EXPECT_EQ(datas(), propostas);
    prompts->clear();
    clica("bt_inclui_nota");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    const QDate hoje = QDate::fromString(propostas[0], "dd/MM/yyyy");
    EXPECT_EQ(dbs->rows(db, tabela).last(), (QVariantList{"nova", hoje, hoje, QDate(2020, 12, 1)}));

    ui::clickCell(grid, linhaDaNota(salva), "num_nota");
    clica("bt_edita_nota");
    digita("dtp_dt_trab", "02/12/2020");
    filtraEOrdena(false);
    EXPECT_EQ(datas(), (QStringList{"10/12/2020", "08/12/2020", "02/12/2020"}));
    prompts->clear();
    clica("bt_inclui_nota");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(dbs->rows(db, tabela).first(),
              (QVariantList{"salva", QDate(2020, 12, 10), QDate(2020, 12, 8), QDate(2020, 12, 2)}));
}

// "Incluir" stores no invoice without its number, issuer, taker and issue
// date: it names what is missing by the captions of the form, puts the cursor
// where the first one goes, and stores nothing until all are there.
TEST_F(NotasTest, TheSaveNamesWhatAnInvoiceLacksAndStoresNothingWithoutIt)
{
    abre();
    clica("bt_nova_nota");
    digita("dtp_dt_trab", "01/12/2020");
    digita("db_vl_bruto", "1000,50");
    const QString recusa = "message: A nota não foi gravada. Preencha: ";
    struct Passo {
        std::function<void()> digita;
        const char *falta;  // nullptr: stored
        const char *cursor; // the control that takes the cursor
    };
    const Passo passos[] = {
        {[] {}, "Número da nota, Prestador do serviço e Tomador do serviço.", "db_num_nota"},
        {[&] { digita("db_num_nota", "   "); }, "Número da nota, Prestador do serviço e Tomador do serviço.",
         "db_num_nota"},
        {[&] { digita("db_num_nota", "123"); }, "Prestador do serviço e Tomador do serviço.", "dblc_prest"},
        {[&] { ui::pick(w<QComboBox>("dblc_prest"), "ALMEIDA COSTA ORTOPEDIA LTDA"); }, "Tomador do serviço.",
         "dblc_tomad"},
        {[&] {
             ui::pick(w<QComboBox>("dblc_tomad"), "QK SERVIÇOS MÉDICOS LTDA");
             digita("dtp_emissao", "");
         },
         "Data de emissão.", "dtp_emissao"},
        {[&] { digita("dtp_emissao", "15/12/2020"); }, nullptr, nullptr},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.falta ? p.falta : "stored");
        p.digita();
        prompts->clear();
        clica("bt_inclui_nota");
        if (!p.falta) {
            EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
            break;
        }
        EXPECT_EQ(prompts->shown, QStringList{recusa + QString::fromUtf8(p.falta)});
        EXPECT_TRUE(w<QWidget>(p.cursor)->hasFocus());
        EXPECT_EQ(invoicesData().cds_not->state(), DataSetState::Insert);
        EXPECT_EQ(count("select count(*) from contnotas"), 0);
    }
    EXPECT_EQ(linha("select num_nota, prestador_id_cont, tomador_id_cont, emissao_cont, vlr_bruto_cont "
                    "from contnotas"),
              (QVariantList{"123", 201, 114, QDate(2020, 12, 15), 1000.5}));
}

// Invoices the register stored incomplete before (a gross typed and left, an
// import stopped at its company question): the month lists them, "Incluir"
// names what each lacks and stores nothing, and each can be deleted.
TEST_F(NotasTest, InvoicesStoredIncompleteAreListedAndCanBeDeleted)
{
    dbs->exec(db, "insert into contnotas (vlr_bruto_cont, vlr_liq_cont, descricao_nota) "
                  "values (1000.5, 938.96, 'Prestação de serviços médicos')");
    const int semNada = dbs->scalar(db, "select max(id_cont) from contnotas").toInt();
    dbs->exec(db, "insert into contnotas (num_nota, emissao_cont, compet_cont, dt_trabalhos, vlr_bruto_cont, log_user) "
                  "values ('202400000000418', '2020-12-05', '2020-12-05', '2020-12-05', 4800, 'admin')");
    const int semEmpresas = dbs->scalar(db, "select max(id_cont) from contnotas").toInt();
    const QString tabela = "select * from contnotas order by id_cont";
    const QList<QVariantList> antes = dbs->rows(db, tabela);
    abre();
    EXPECT_EQ(w<QLabel>("lb_qt_not")->text(), "2");
    const struct {
        int id;
        const char *falta;
    } notas[] = {
        {semNada, "Número da nota, Prestador do serviço, Tomador do serviço e Data de emissão."},
        {semEmpresas, "Prestador do serviço e Tomador do serviço."},
    };
    for (const auto &n : notas) {
        ui::clickCell(w<DbGrid>("dbg_not1"), linhaDaNota(n.id), "id_cont");
        prompts->clear();
        clica("bt_inclui_nota");
        EXPECT_EQ(prompts->shown,
                  QStringList{"message: A nota não foi gravada. Preencha: " + QString::fromUtf8(n.falta)});
        EXPECT_EQ(dbs->rows(db, tabela), antes);
    }
    for (const auto &n : notas) {
        ui::clickCell(w<DbGrid>("dbg_not1"), linhaDaNota(n.id), "id_cont");
        prompts->answers.push_back(mrYes);
        clica("bt_deleta_nota");
        EXPECT_EQ(count("select count(*) from contnotas where id_cont=?", {n.id}), 0);
    }
    EXPECT_EQ(count("select count(*) from contnotas"), 0);
    EXPECT_EQ(w<QLabel>("lb_qt_not")->text(), "0");
}

// An import that stops at any question takes its record away and its status
// line says it stopped: the invoice shown afterwards is the one browsed, and
// "Incluir" stores nothing more.
TEST_F(ImportaXmlTest, AnImportThatStopsLeavesNothingToBeSaved)
{
    empresa(501, "Clinica Anestesica Serra Azul Ltda", "11222333000181");
    empresa(502, "Hospital Sao Lucas do Vale S/A", "44555666000172");
    notaCompleta("salva", QDate(2020, 12, 8), QDate(2020, 12, 10));
    // The same invoice as the service sample, stored before.
    dbs->exec(db, "insert into contnotas (num_nota, cod_nota, prestador_id_cont, tomador_id_cont, prest_cnpj_cont, "
                  "emissao_cont, compet_cont) values ('2871', 'A7K2-M9QX', 501, 502, '11222333000181', "
                  "'2023-04-03', '2023-03-31')");
    const QString tabela = "select * from contnotas order by id_cont";
    const QList<QVariantList> antes = dbs->rows(db, tabela);
    abre();
    const struct {
        const char *como, *arquivo;
        int resposta;
        bool emissorConhecido;
    } casos[] = {
        {"No to the duplicate question", "nfse-1.00.xml", mrNo, false},
        {"Cancel at the issuer's question", "nfse-2.03.xml", mrCancel, false},
        {"Cancel at the taker's question", "nfse-2.03.xml", mrCancel, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        if (c.emissorConhecido)
            empresa(503, "Grupo Cirurgico Horizonte S/S", "33444555000190");
        prompts->clear();
        prompts->answers.push_back(c.resposta);
        importa("bt_imp_xml", c.arquivo);
        ASSERT_EQ(vistos().size(), 1) << vistos().join('|').toStdString();
        EXPECT_EQ(w<QLabel>("lb_nota_gravada")->text(), "A importação parou: a nota não foi importada.");
        EXPECT_EQ(ds()->state(), DataSetState::Browse);
        EXPECT_FALSE(ds()->hasPendingChanges());
        EXPECT_EQ(ds()->text("num_nota"), "salva");
        prompts->clear();
        clica("bt_inclui_nota");
        EXPECT_EQ(vistos(), QStringList{"message: " + zub::kNothingToStore});
        EXPECT_EQ(dbs->rows(db, tabela), antes);
    }
}

// Two offices import the same file and save it at once: while this office's
// save begins, the other takes the lock of the invoice's key, stores the same
// invoice and lets the lock go only once this save waits for it. The save
// finds it and asks the import's question again: No stores nothing more, Yes
// a second copy.
TEST_F(ImportaXmlTest, TheSaveOfAnImportFindsTheSameInvoiceStoredMeanwhile)
{
    empresa(501, "Clinica Anestesica Serra Azul Ltda", "11222333000181");
    empresa(502, "Hospital Sao Lucas do Vale S/A", "44555666000172");
    abre();
    for (const int resposta : {mrNo, mrYes}) {
        SCOPED_TRACE(resposta == mrYes ? "Yes" : "No");
        dbs->exec(db, "delete from contnotas");
        prompts->clear();
        importa("bt_imp_xml", "nfse-1.00.xml");
        ASSERT_TRUE(vistos().isEmpty()) << vistos().join('|').toStdString();

        zubtest::OfficeAheadOnLock escritorio(
            dbs->clientSettings(), dm->my_conexao_med,
            {"insert into contnotas (num_nota, cod_nota, prestador_id_cont, tomador_id_cont, prest_cnpj_cont, "
             "emissao_cont, compet_cont) values ('2871', 'A7K2-M9QX', 501, 502, '11222333000181', '2023-04-03', "
             "'2023-03-31')"});
        prompts->answers.push_back(resposta);
        clica("bt_inclui_nota");
        EXPECT_TRUE(escritorio.acted());
        const QStringList falhas = escritorio.finish();
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join('|').toStdString();
        ASSERT_EQ(vistos().size(), 1) << vistos().join('|').toStdString();
        EXPECT_TRUE(vistos()[0].startsWith("question: Esta nota da empresa 2871  cod: A7K2-M9QX"))
            << vistos()[0].toStdString();
        EXPECT_EQ(count("select count(*) from contnotas where num_nota='2871'"), resposta == mrYes ? 2 : 1);
        EXPECT_FALSE(ds()->hasPendingChanges());
    }
}

// Two offices register the same new taker from an XML at once, and the
// server ends their deadlock by rolling this office's registration back: it
// is repeated and finds the other's company, so the invoice ends with its
// taker. When the deadlock comes back at every try, nothing is registered,
// the import stops and the user is told; no record of it is left to be saved.
TEST_F(ImportaXmlTest, ADeadlockRegisteringATakerIsRepeatedOrStopsTheImport)
{
    empresa(501, "Grupo Cirurgico Horizonte S/S", "33444555000190");
    abre();
    const QString cnpj = "66777888000102";
    const zubtest::DeadlockingOffice::Round rodada{
        {"insert into local_zub (loc_local) select concat('peso ', seq) from seq_1_to_50",
         "select id_prest from prestador where cnpj_prest='" + cnpj + "' for update"},
        "insert into prestador (r_social, cnpj_prest) values ('D''Ávila Serviços Ltda', '" + cnpj + "')"};
    for (const bool sempre : {false, true}) {
        SCOPED_TRACE(sempre ? "at every try" : "once");
        dbs->exec(db, "delete from prestador where cnpj_prest=?", {cnpj});
        dbs->exec(db, "delete from contnotas");
        prompts->clear();
        zubtest::DeadlockingOffice::Round r = rodada;
        r.commit = !sempre;
        zubtest::DeadlockingOffice outro(dbs->clientSettings(), sempre ? QList{r, r, r} : QList{r});
        int tentativas = 0;
        DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &, bool answered) {
            if (!sql.contains("from prestador where cnpj_prest") || !sql.contains("for update"))
                return;
            if (answered) {
                outro.holds();
            } else {
                ++tentativas;
                outro.holding();
            }
        });
        prompts->answers = {mrYes, mrNo};
        importa("bt_imp_xml", "nfse-2.03.xml");
        DbConnection::setFaultHookForTests(nullptr);
        const QStringList falhas = outro.finish();
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join('|').toStdString();
        EXPECT_EQ(tentativas, sempre ? 3 : 2);
        const QList<QVariantList> empresas = dbs->rows(db, "select id_prest from prestador where cnpj_prest=?", {cnpj});
        if (!sempre) {
            ASSERT_EQ(empresas.size(), 1);
            EXPECT_EQ(ds()->state(), DataSetState::Insert);
            EXPECT_EQ(ds()->asInteger("tomador_id_cont"), empresas[0][0].toInt());
            EXPECT_EQ(ds()->asInteger("prestador_id_cont"), 501);
            EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
            clica("bt_inclui_nota");
            EXPECT_EQ(count("select count(*) from contnotas where tomador_id_cont=? and prestador_id_cont=501",
                            {empresas[0][0]}),
                      1);
            continue;
        }
        EXPECT_TRUE(empresas.isEmpty());
        ASSERT_EQ(prompts->errors.size(), 1);
        EXPECT_TRUE(prompts->errors[0].startsWith("Nao cadastrou tomador novo: o banco de dados desfez a gravação"))
            << prompts->errors[0].toStdString();
        EXPECT_TRUE(prompts->errors[0].endsWith("A importação parou: a nota não foi importada."))
            << prompts->errors[0].toStdString();
        EXPECT_EQ(ds()->state(), DataSetState::Browse);
        EXPECT_FALSE(ds()->hasPendingChanges());
        clica("bt_inclui_nota");
        EXPECT_EQ(count("select count(*) from contnotas"), 0);
    }
}

} // namespace

namespace {

// The answer to the commit of an invoice's delete is lost after the server
// deleted it: the invoice is looked for, found gone, and told as deleted.
TEST_F(NotasTest, ADeleteWhoseCommitAnswerWasLostIsFoundDone)
{
    const int a = nota("a", QDate(2020, 12, 2), QDate(2020, 12, 2));
    nota("b", QDate(2020, 12, 3), QDate(2020, 12, 3));
    abre();
    ui::clickCell(w<DbGrid>("dbg_not1"), linhaDaNota(a), "num_nota");
    prompts->clear();
    prompts->answers.push_back(mrYes);
    {
        zubtest::LostCommit lost({"delete from contnotas", true});
        clica("bt_deleta_nota");
        EXPECT_EQ(lost.lost(), 1);
    }
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
    EXPECT_EQ(prompts->messages, QStringList{storedAfterLossMessage(QString("a nota %1 está deletada").arg(a))});
    EXPECT_EQ(count("select count(*) from contnotas where id_cont=?", {a}), 0);
    EXPECT_EQ(numerosNaLista(), QStringList{"b"});
}

// The answer to the commit of a taker registered by an import is lost after
// the server stored it: the company is found by the id it got and what was
// written, told as registered once, and the import goes on with it. When it
// cannot be looked up, the user is told that it is not known and where to
// look, and the import stops.
TEST_F(ImportaXmlTest, ACompanyWhoseCommitAnswerWasLostIsFoundRegistered)
{
    empresa(501, "Grupo Cirurgico Horizonte S/S", "33444555000190");
    const QString cnpj = "66777888000102";
    for (const bool lookUpFails : {false, true}) {
        SCOPED_TRACE(lookUpFails ? "the look-up fails" : "found");
        dbs->exec(db, "delete from prestador where cnpj_prest=?", {cnpj});
        abre();
        prompts->clear();
        prompts->answers = {mrYes, mrNo};
        {
            zubtest::LostCommit lost({"insert into prestador", true, false,
                                      lookUpFails ? "select 1 from prestador" : QString()});
            importa("bt_imp_xml", "nfse-2.03.xml");
            EXPECT_EQ(lost.lost(), 1);
        }
        const QList<QVariantList> empresas = dbs->rows(db, "select id_prest from prestador where cnpj_prest=?", {cnpj});
        ASSERT_EQ(empresas.size(), 1);
        if (!lookUpFails) {
            EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
            EXPECT_EQ(prompts->messages,
                      QStringList{storedAfterLossMessage("a empresa D'Ávila Serviços Ltda está cadastrada")});
            EXPECT_EQ(ds()->state(), DataSetState::Insert);
            EXPECT_EQ(ds()->asInteger("tomador_id_cont"), empresas[0][0].toInt());
            ds()->cancel();
        } else {
            EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join('|').toStdString();
            EXPECT_EQ(prompts->errors,
                      QStringList{"A empresa D'Ávila Serviços Ltda pode não ter sido cadastrada: a conexão com o banco "
                                  "de dados foi perdida ao confirmar a gravação e os dados não puderam ser lidos de "
                                  "novo: não se sabe se ela foi feita. Confira o cadastro de empresas antes de "
                                  "importar a nota de novo.\nLost connection to server during query\n\nA importação "
                                  "parou: a nota não foi importada."});
            EXPECT_FALSE(ds()->hasPendingChanges());
        }
    }
}

// "Nova nota" over an invoice typed and not saved says why nothing starts and
// keeps that invoice as typed; over an edit that changed nothing, or a new
// invoice nobody typed into, it starts the new invoice without a word.
TEST_F(NotasTest, NovaNotaOverAnInvoiceNotSavedSaysWhyAndKeepsIt)
{
    const int salva = notaCompleta("salva", QDate(2020, 12, 8), QDate(2020, 12, 10));
    abre();
    ClientDataSet *ds = invoicesData().cds_not;
    ui::clickCell(w<DbGrid>("dbg_not1"), linhaDaNota(salva), "num_nota");
    clica("bt_edita_nota");
    prompts->clear();
    clica("bt_nova_nota");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_FALSE(ds->hasPendingChanges());
    clica("bt_nova_nota");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(ds->state(), DataSetState::Insert);

    digita("db_num_nota", "777");
    clica("bt_nova_nota");
    EXPECT_EQ(prompts->shown,
              QStringList{"message: Já há uma nota sendo digitada ou alterada e não gravada. Grave-a em \"Incluir nota "
                          "/ valida alterações\" ou clique em outra nota da lista para deixá-la, e então comece a "
                          "nova."});
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(ds->text("num_nota"), "777");
    EXPECT_EQ(w<QLineEdit>("db_num_nota")->text(), "777");
    EXPECT_EQ(count("select count(*) from contnotas"), 1);
}

// Closing the program over work not stored (an invoice typed here, a company's
// city changed on its register), by the window's close box or by "Sair", asks
// once, naming both screens, the one in front first: Enter, the answer that
// keeps the work, leaves the window open on that screen with every text as
// typed; "Sim" closes it, stores nothing of either and writes the logoff row.
TEST_F(NotasTest, ClosingTheProgramOverWorkNotStoredAsksAndEnterKeepsIt)
{
    abre();
    clica("bt_nova_nota");
    digita("db_num_nota", "999");
    digita("db_vl_bruto", "1000,50");
    openScreen("deempresas1", "pn_empresas_cad");
    ui::type(w<QLineEdit>("dbe_municipio"), "Vinhedo");
    const QString cidade = dbs->scalar(db, "select group_concat(mun_prest order by id_prest) from prestador").toString();
    const QString pergunta = "question: As telas \"Cadastro de empresas\" e \"Lançar Notas Fiscais\" têm dados "
                             "digitados ou alterados que não foram gravados.\nDeseja fechar o programa e descartá-los ?";

    prompts->clear();
    prompts->answers.push_back(zubtest::ScriptedPrompts::kPressEnter);
    EXPECT_FALSE(win->close());
    EXPECT_EQ(prompts->shown, QStringList{pergunta});
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->currentPanel(), "pn_empresas_cad");
    EXPECT_EQ(w<QLineEdit>("dbe_municipio")->text(), "Vinhedo");
    ClientDataSet *ds = invoicesData().cds_not;
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(w<QLineEdit>("db_num_nota")->text(), "999");
    EXPECT_DOUBLE_EQ(ds->asFloat("vlr_bruto_cont"), 1000.5);
    EXPECT_TRUE(accessLog(db).isEmpty() || accessLog(db).last().value(2) != "logoff");

    // From the register alone, kept again: the window stays on it.
    openScreen("Notas_fiscais", "pn_notas");
    prompts->clear();
    prompts->answers.push_back(zubtest::ScriptedPrompts::kPressEscape);
    child<QAction>("Sair1")->trigger();
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->currentPanel(), "pn_notas");

    prompts->clear();
    prompts->answers.push_back(mrYes);
    child<QAction>("Sair1")->trigger();
    EXPECT_EQ(prompts->shown, (QStringList{QString(pergunta).replace(
                                  "\"Cadastro de empresas\" e \"Lançar Notas Fiscais\"",
                                  "\"Lançar Notas Fiscais\" e \"Cadastro de empresas\"")}));
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(count("select count(*) from contnotas"), 0);
    EXPECT_EQ(dbs->scalar(db, "select group_concat(mun_prest order by id_prest) from prestador").toString(), cidade);
    ASSERT_FALSE(accessLog(db).isEmpty());
    EXPECT_EQ(accessLog(db).last().value(2), "logoff");
}

} // namespace
