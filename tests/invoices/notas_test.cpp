// The invoice register, through the main window as the office works: invoices
// typed and saved, the month's search, the row colours, the link list,
// deletes; and the XML import's questions and companies.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/base/prompts.h"
#include "core/data/connection.h"
#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "invoices/invoices_data.h"
#include "invoices/notas.h"
#include "invoices/notas_fixture.h"
#include "support/hostile.h"
#include "support/pastefields.h"
#include "support/ui.h"

using namespace zub;
namespace ui = zubtest::ui;

namespace {

using zubtest::ImportaXmlTest;
using zubtest::NotasTest;

// A service invoice typed as the office types it: the withholdings from the
// gross, the snapshots of issuer and taker, the user, the dates of the pickers.
TEST_F(NotasTest, TypedInvoiceIsSavedWithWithholdingsAndSnapshots)
{
    abre();
    EXPECT_EQ(invoicesData().cds_not->state(), DataSetState::Insert);
    EXPECT_EQ(w<QComboBox>("dbc_descricao")->currentText(), "Prestação de serviços médicos");
    digita("db_num_nota", "000123");
    ui::pick(w<QComboBox>("dblc_prest"), "ALMEIDA COSTA ORTOPEDIA LTDA");
    ui::pick(w<QComboBox>("dblc_tomad"), "ZELPA GESTÃO E FATURAMENTO MÉDICO LTDA");
    ui::pick(w<QComboBox>("dblc_prof_nota"), "MARCOS VINICIUS ALMEIDA COSTA");
    ui::pick(w<QComboBox>("dblc_loc_zub"), "Hospital Santa Helena");
    ui::pick(w<QComboBox>("dblc_banco_dep"), "Bradesco");
    digita("dtp_dt_trab", "10/11/2020");
    // IR rounds at the half cent: 233 × 1.5 % = 3.495.
    digita("db_vl_bruto", "233");
    EXPECT_EQ(w<QLineEdit>("db_ir_ret")->text(), "3.50");
    EXPECT_EQ(w<QLineEdit>("db_pis_ret")->text(), "1.51");
    EXPECT_EQ(w<QLineEdit>("db_cofins_ret")->text(), "6.99");
    EXPECT_EQ(w<QLineEdit>("db_cssll_ret")->text(), "2.33");
    EXPECT_EQ(w<QLineEdit>("db_liq")->text(), "218.67");
    clica("bt_inclui_nota");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();

    const QVariantList r = linha(
        "select num_nota, prestador_id_cont, tomador_id_cont, prof_id_cont, loc_trabalhos, banco_dep_cont, "
        "prest_cnpj_cont, prestador_nom_cont, tomad_end_cont, tomad_mun_cont, tomad_tipo_iss_cont, tomad_cnpj_cont, "
        "log_user, emissao_cont, compet_cont, dt_trabalhos, vlr_bruto_cont, vlr_ir_ret_cont, vlr_pis_ret_cont, "
        "vlr_confis_ret_cont, vlr_csl_ret_cont, vlr_liq_cont, descricao_nota, nota_do_sistema, prest_end_cont "
        "from contnotas");
    ASSERT_EQ(r.size(), 25);
    EXPECT_EQ(r[0].toString(), "000123");
    EXPECT_EQ(r[1].toInt(), 201);
    EXPECT_EQ(r[2].toInt(), 19);
    EXPECT_EQ(r[3].toInt(), 3);
    EXPECT_EQ(r[4].toString(), "2");
    EXPECT_EQ(r[5].toString(), "Bradesco");
    EXPECT_EQ(r[6].toString(), "41827395000188");
    EXPECT_EQ(r[7].toString(), "ALMEIDA COSTA ORTOPEDIA LTDA");
    EXPECT_EQ(r[8].toString(), "AV. BRASIL 1500 SALA 804 - CENTRO");
    EXPECT_EQ(r[9].toString(), "Campinas");
    EXPECT_EQ(r[10].toString(), "perc");
    EXPECT_EQ(r[11].toString(), "12045678000170");
    EXPECT_EQ(r[12].toString(), "admin");
    EXPECT_EQ(r[13].toDate(), QDate(2020, 12, 17));
    EXPECT_EQ(r[14].toDate(), QDate(2020, 12, 17));
    EXPECT_EQ(r[15].toDate(), QDate(2020, 11, 10));
    const double valores[] = {233, 3.50, 1.51, 6.99, 2.33, 218.67};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(r[16 + i].toDouble(), valores[i]) << i;
    EXPECT_EQ(r[22].toString(), "Prestação de serviços médicos");
    EXPECT_EQ(r[23].toString(), "n");
    // The issuer's address is written only by its edit or the import.
    EXPECT_TRUE(r[24].isNull());
    // Listed (this month by competence), browsed, counted.
    EXPECT_EQ(numerosNaLista(), QStringList{"000123"});
    EXPECT_EQ(w<QLabel>("lb_qt_not")->text(), "1");
    EXPECT_EQ(invoicesData().cds_not->state(), DataSetState::Browse);
}

// The withholdings of each choice of "Retenções", worked out by hand; a gross
// of "0", empty or one blank leaves every amount as it was.
TEST_F(NotasTest, WithholdingsFollowTheChoiceAndTheLimit)
{
    abre();
    struct Case {
        const char *radio, *bruto, *ir, *pis, *cofins, *csll, *liq;
    } cases[] = {
        {"rd_ret_com", "214.99", "0.00", "0.00", "0.00", "0.00", "214.99"},
        {"rd_ret_com", "215", "3.23", "1.40", "6.45", "2.15", "201.77"},
        {"rd_ret_com", "1000,50", "15.01", "6.50", "30.02", "10.01", "938.96"},
        {"rd_ret_sem", "5000", "0.00", "0.00", "0.00", "0.00", "5000.00"},
        {"rd_ret_ir", "100.00", "1.50", "0.00", "0.00", "0.00", "98.50"},
        {"rd_ret_ir", "100.30", "1.50", "0.00", "0.00", "0.00", "98.80"},
    };
    const char *saidas[] = {"db_ir_ret", "db_pis_ret", "db_cofins_ret", "db_cssll_ret", "db_liq"};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.radio) + " " + c.bruto);
        ui::click(w<QRadioButton>(c.radio));
        digita("db_vl_bruto", QString::fromLatin1(c.bruto));
        const char *esperados[] = {c.ir, c.pis, c.cofins, c.csll, c.liq};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w<QLineEdit>(saidas[i])->text(), QLatin1String(esperados[i])) << saidas[i];
    }
    for (const char *vazio : {"0", "", " "}) {
        digita("db_vl_bruto", QString::fromLatin1(vazio));
        EXPECT_EQ(w<QLineEdit>("db_ir_ret")->text(), "1.50") << vazio;
        EXPECT_EQ(w<QLineEdit>("db_liq")->text(), "98.80") << vazio;
    }
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
}

// Today's works date is refused; a save the server refuses says so with its
// reason and keeps the invoice for correction; a re-save of a browsed invoice
// keeps its empty works date and takes its snapshots from its own companies.
TEST_F(NotasTest, SaveGuardsRefusalsAndResaves)
{
    abre();
    digita("db_num_nota", "77");
    ui::pick(w<QComboBox>("dblc_prest"), "FERREIRA LIMA CIRURGIA LTDA");
    ui::pick(w<QComboBox>("dblc_tomad"), "QK SERVIÇOS MÉDICOS LTDA");
    clica("bt_inclui_nota");
    EXPECT_EQ(prompts->messages, QStringList{"A data dos servços não pode ser hoje !"});
    EXPECT_EQ(count("select count(*) from contnotas"), 0);

    dbs->exec(db, "alter table contnotas add constraint bruto_teto check (vlr_bruto_cont < 1000000)");
    prompts->clear();
    digita("dtp_dt_trab", "01/12/2020");
    digita("db_vl_bruto", "2000000");
    clica("bt_inclui_nota");
    ASSERT_FALSE(prompts->errors.isEmpty());
    EXPECT_TRUE(prompts->errors.join('\n').contains("bruto_teto")) << prompts->errors.join('|').toStdString();
    EXPECT_EQ(prompts->messages, QStringList{"nao deu"});
    EXPECT_EQ(count("select count(*) from contnotas"), 0);
    EXPECT_NE(invoicesData().cds_not->state(), DataSetState::Browse);
    prompts->clear();
    digita("db_vl_bruto", "500");
    clica("bt_inclui_nota");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(count("select count(*) from contnotas where num_nota='77' and vlr_bruto_cont=500"), 1);

    // An invoice without a works date, and with stale snapshots.
    const int id = nota("88", QDate(2020, 12, 3), QDate(2020, 12, 4), "n", 202, 114);
    dbs->exec(db, "update contnotas set prest_cnpj_cont='velho', tomad_cnpj_cont='velho', log_user='outro' "
                  "where id_cont=?", {id});
    clica("bt_busca_notas");
    ASSERT_TRUE(invoicesData().cds_not->locate("id_cont", id));
    EXPECT_TRUE(w<DatePicker>("dtp_dt_trab")->text().isEmpty());
    // The issuer list stands elsewhere: the snapshot is still the invoice's own issuer's.
    invoicesData().cds_prest->first();
    prompts->clear();
    clica("bt_inclui_nota");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    const QVariantList r = linha("select emissao_cont, dt_trabalhos, compet_cont, prest_cnpj_cont, tomad_cnpj_cont, "
                                 "log_user from contnotas where id_cont=?", {id});
    EXPECT_EQ(r[0].toDate(), QDate(2020, 12, 4));
    EXPECT_TRUE(r[1].isNull());
    EXPECT_EQ(r[2].toDate(), QDate(2020, 12, 3));
    EXPECT_EQ(r[3].toString(), "52739146000157");
    EXPECT_EQ(r[4].toString(), "09341725000118");
    EXPECT_EQ(r[5].toString(), "admin");
}

// The month is a range on the date searched (its last day in, the next month's
// first day out, the picker's day playing no part), of the type chosen, in
// issue-date order; an invoice whose taker is not registered is listed, and one
// with neither a competence nor an issue date is listed in every month.
TEST_F(NotasTest, SearchTakesTheMonthAndTheTypeChosen)
{
    nota("nov-30", QDate(2020, 11, 30), QDate(2020, 12, 1));
    nota("dez-01", QDate(2020, 12, 1), QDate(2020, 11, 20), "s");
    nota("dez-31", QDate(2020, 12, 31), QDate(2020, 12, 31));
    nota("jan-01", QDate(2021, 1, 1), QDate(2020, 12, 30));
    nota("outro", QDate(2020, 12, 15), QDate(2020, 12, 15), "x");
    nota("sem-tomador", QDate(2020, 12, 10), QDate(2020, 12, 10), "n", 201, 9999);
    dbs->exec(db, "insert into contnotas (num_nota, vlr_bruto_cont) values ('sem-datas', 1000.5)");
    abre();
    struct Case {
        const char *por, *tipo;
        QStringList esperado;
    } cases[] = {
        {"rd_buscanotapor_compet", "rg_tipo_nota_todas", {"sem-datas", "dez-01", "sem-tomador", "outro", "dez-31"}},
        {"rd_buscanotapor_compet", "rg_tipo_nota_emitidas", {"sem-datas", "sem-tomador", "dez-31"}},
        {"rd_buscanotapor_compet", "rg_tipo_nota_sistema", {"dez-01"}},
        {"rd_buscanotapor_emissao", "rg_tipo_nota_todas",
         {"sem-datas", "nov-30", "sem-tomador", "outro", "jan-01", "dez-31"}},
        {"rd_buscanotapor_emissao", "rg_tipo_nota_emitidas",
         {"sem-datas", "nov-30", "sem-tomador", "jan-01", "dez-31"}},
    };
    digita("dt_notas", "28/12/2020");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.por) + " " + c.tipo);
        ui::click(w<QRadioButton>(c.por));
        ui::click(w<QRadioButton>(c.tipo));
        clica("bt_busca_notas");
        EXPECT_EQ(numerosNaLista(), c.esperado);
        EXPECT_EQ(w<QLabel>("lb_qt_not")->text(), QString::number(c.esperado.size()));
        EXPECT_EQ(w<QLabel>("Label255")->text(), "2020-12");
    }
    // The list ends on its last row: the pickers show its dates.
    EXPECT_EQ(w<DatePicker>("dtp_compet")->date(), QDate(2020, 12, 31));
}

// Red without PDF, purple for a system invoice without PDF, green otherwise.
TEST_F(NotasTest, RowsAreColouredByPdfAndOrigin)
{
    const int comPdf = nota("pdf", QDate(2020, 12, 2), QDate(2020, 12, 2), "s");
    dbs->exec(db, "update contnotas set img_nota='%PDF-1.4' where id_cont=?", {comPdf});
    nota("sem", QDate(2020, 12, 3), QDate(2020, 12, 3), "n");
    nota("sistema", QDate(2020, 12, 4), QDate(2020, 12, 4), "s");
    nota("outro", QDate(2020, 12, 5), QDate(2020, 12, 5), "x");
    abre();
    auto *grid = w<DbGrid>("dbg_not1");
    const QHash<QString, QColor> esperado = {{"pdf", QColor(0, 128, 0)},
                                             {"sem", QColor(255, 0, 0)},
                                             {"sistema", QColor(128, 0, 128)},
                                             {"outro", QColor(0, 128, 0)}};
    const ClientDataSet *ds = invoicesData().cds_not;
    for (int r = 0; r < ds->recordCount(); ++r) {
        const QString num = ds->textAt(r, "num_nota");
        if (!esperado.contains(num))
            continue;
        for (const char *col : {"id_cont", "tomador", "status_nota"}) {
            const QVariant c = grid->model()->data(grid->model()->index(r, grid->columnOfField(col)), Qt::ForegroundRole);
            EXPECT_EQ(c.value<QColor>(), esperado[num]) << num.toStdString() << " " << col;
        }
    }
}

// The taker's own invoices of the same works month within 36 months are
// offered; the chosen one's number is stored with the invoice.
TEST_F(NotasTest, LinkListOffersTheTakersInvoicesOfTheWorksMonth)
{
    const auto propria = [&](const char *num, const QDate &trab) {
        dbs->exec(db, "insert into contnotas (num_nota, prestador_id_cont, tomador_id_cont, dt_trabalhos, "
                      "loc_trabalhos, compet_cont) values (?, 19, 197, ?, '2', ?)",
                  {num, trab, trab});
    };
    propria("501", QDate(2020, 12, 5));
    propria("502", QDate(2020, 12, 31));
    propria("503", QDate(2020, 11, 30));
    propria("401", QDate(2017, 12, 20));
    propria("402", QDate(2017, 12, 10)); // more than 36 months before 17/12/2020
    const int id = nota("9", QDate(2020, 12, 9), QDate(2020, 12, 9), "n", 201, 19);
    abre();
    ASSERT_TRUE(invoicesData().cds_not->locate("id_cont", id));
    auto *vinc = w<QComboBox>("dbl_vinc_nota");
    const auto oferecidas = [&] {
        QStringList out;
        for (int i = 0; i < vinc->count(); ++i)
            out << vinc->itemText(i);
        return out;
    };
    // The works date is the invoice's own: typed once the invoice is edited.
    clica("bt_edita_nota");
    digita("dtp_dt_trab", "20/12/2020");
    clica("bt_busca_vinc");
    EXPECT_EQ(oferecidas(), (QStringList{"501 - Hospital Santa Helena - 05/12/2020",
                                         "502 - Hospital Santa Helena - 31/12/2020"}));
    digita("dtp_dt_trab", "01/12/2017");
    clica("bt_busca_vinc");
    EXPECT_EQ(oferecidas(), QStringList{"401 - Hospital Santa Helena - 20/12/2017"});
    ui::pick(vinc, "401 - Hospital Santa Helena - 20/12/2017");
    clica("bt_inclui_nota");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(dbs->scalar(db, "select vinc_not from contnotas where id_cont=?", {id}).toInt(), 401);
}

// Yes deletes, Cancel keeps; a new invoice never saved is only given up.
TEST_F(NotasTest, DeleteAsksAndANewInvoiceIsOnlyCancelled)
{
    const int a = nota("a", QDate(2020, 12, 2), QDate(2020, 12, 2));
    const int b = nota("b", QDate(2020, 12, 3), QDate(2020, 12, 3));
    abre();
    // A new invoice being typed: deleting it asks nothing.
    clica("bt_nova_nota");
    digita("db_num_nota", "novo");
    clica("bt_deleta_nota");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(numerosNaLista(), (QStringList{"a", "b"}));
    EXPECT_EQ(count("select count(*) from contnotas"), 2);

    ASSERT_TRUE(invoicesData().cds_not->locate("id_cont", a));
    prompts->answers.push_back(mrCancel);
    clica("bt_deleta_nota");
    EXPECT_EQ(prompts->shown, QStringList{QString("question: Deletar a nota de ID: %1 ?").arg(a)});
    EXPECT_EQ(count("select count(*) from contnotas"), 2);

    ASSERT_TRUE(invoicesData().cds_not->locate("id_cont", a));
    prompts->answers.push_back(mrYes);
    clica("bt_deleta_nota");
    EXPECT_EQ(count("select count(*) from contnotas where id_cont=?", {a}), 0);
    EXPECT_EQ(count("select count(*) from contnotas where id_cont=?", {b}), 1);
    EXPECT_EQ(numerosNaLista(), QStringList{"b"});
}

// Every hostile text pasted into each field of the form: stored exactly, or
// refused with the field's name and kept for correction; never cut.
TEST_F(NotasTest, PastedTextsAreStoredExactlyOrRefusedAndKept)
{
    using F = zubtest::PastedField;
    const F campos[] = {
        {"db_num_nota", "num_nota", "Número da nota", F::Text, 15},
        {"db_cod_nota", "cod_nota", "COD", F::Text, 44},
        {"db_os", "prest_tipo_iss_cont", "OS", F::Text, 10},
        {"dbc_descricao", "descricao_nota", "Descriçao dos Serviços", F::Text, 80},
        {"db_vl_bruto", "vlr_bruto_cont", "Valor dos Serviços", F::Number},
    };
    abre();
    ClientDataSet *ds = invoicesData().cds_not;
    for (const F &f : campos) {
        for (const zubtest::HostileText &h : zubtest::hostileTexts()) {
            SCOPED_TRACE(std::string(f.control) + " / " + h.what);
            dbs->exec(db, "delete from contnotas");
            if (ds->state() == DataSetState::Insert)
                clica("bt_deleta_nota");
            clica("bt_nova_nota");
            digita("db_num_nota", "1");
            ui::pick(w<QComboBox>("dblc_prest"), "ALMEIDA COSTA ORTOPEDIA LTDA");
            ui::pick(w<QComboBox>("dblc_tomad"), "QK SERVIÇOS MÉDICOS LTDA");
            digita("dtp_dt_trab", "01/12/2020");
            prompts->clear();
            QWidget *campo = w<QWidget>(f.control);
            ui::paste(campo, h.text);
            ui::tab(campo);
            clica("bt_inclui_nota");
            const QString sql = QStringLiteral("select %1 from contnotas").arg(QLatin1String(f.column));
            if (f.takes(h.text)) {
                EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
                const auto rows = dbs->rows(db, sql);
                ASSERT_EQ(rows.size(), 1);
                EXPECT_EQ(rows[0][0], f.stored(h.text));
            } else {
                const QString refusal = f.refusal(h.text);
                EXPECT_EQ(prompts->errors, (QStringList{refusal, zubtest::storeRefused(refusal)}));
                EXPECT_EQ(count("select count(*) from contnotas"), 0);
                const auto *box = qobject_cast<QComboBox *>(campo);
                EXPECT_EQ(box ? box->currentText() : qobject_cast<QLineEdit *>(campo)->text(), h.text);
                ui::type(campo, "");
                ui::tab(campo);
            }
        }
    }
}

// ---------------------------------------------------------------- XML import


// Both companies known: every mapped field in the new record, left in insert
// state with the pickers and the search month following it; saved as typed.
TEST_F(ImportaXmlTest, ServiceInvoiceWithBothCompaniesKnown)
{
    empresa(501, "Clinica Anestesica Serra Azul Ltda", "11222333000181");
    empresa(502, "Hospital Sao Lucas do Vale S/A", "44555666000172");
    abre();
    importa("bt_imp_xml", "nfse-1.00.xml");
    EXPECT_TRUE(vistos().isEmpty()) << vistos().join('|').toStdString();
    EXPECT_EQ(ds()->state(), DataSetState::Insert);
    EXPECT_EQ(ds()->text("num_nota"), "2871");
    EXPECT_EQ(ds()->text("cod_nota"), "A7K2-M9QX");
    EXPECT_EQ(ds()->asDate("emissao_cont"), QDate(2023, 4, 3));
    EXPECT_EQ(ds()->asDate("compet_cont"), QDate(2023, 3, 31));
    EXPECT_EQ(ds()->asDate("dt_trabalhos"), QDate(2023, 3, 31));
    EXPECT_DOUBLE_EQ(ds()->asFloat("vlr_bruto_cont"), 12500);
    EXPECT_DOUBLE_EQ(ds()->asFloat("vlr_ir_ret_cont"), 187.5);
    EXPECT_DOUBLE_EQ(ds()->asFloat("vlr_liq_cont"), 11731.25);
    EXPECT_EQ(ds()->text("descricao_nota"), "Servicos medicos de anestesiologia prestados em marco de 2023");
    EXPECT_EQ(ds()->asInteger("prestador_id_cont"), 501);
    EXPECT_EQ(ds()->asInteger("tomador_id_cont"), 502);
    EXPECT_EQ(w<DatePicker>("dtp_emissao")->date(), QDate(2023, 4, 3));
    EXPECT_EQ(w<DatePicker>("dtp_dt_trab")->date(), QDate(2023, 3, 31));
    EXPECT_EQ(w<DatePicker>("dt_notas")->date(), QDate(2023, 3, 31));
    EXPECT_EQ(w<QComboBox>("dblc_tomad")->currentText(), "Hospital Sao Lucas do Vale S/A");
    // The list still shows December 2020, and the type chosen would leave the invoice out.
    ui::click(w<QRadioButton>("rg_tipo_nota_sistema"));
    clica("bt_inclui_nota");
    EXPECT_TRUE(vistos().isEmpty()) << vistos().join('|').toStdString();
    const int id = dbs->scalar(db, "select id_cont from contnotas where num_nota='2871' and "
                                   "prest_cnpj_cont='11222333000181' and tomador_id_cont=502 and "
                                   "emissao_cont='2023-04-03'").toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(count("select count(*) from contnotas"), 1);
    // The list shows it, in its month: the month box and its label agree, and a line says it was stored.
    EXPECT_EQ(w<DatePicker>("dt_notas")->date(), QDate(2023, 3, 31));
    EXPECT_EQ(w<QLabel>("Label255")->text(), "2023-03");
    EXPECT_TRUE(w<QRadioButton>("rg_tipo_nota_todas")->isChecked());
    EXPECT_EQ(numerosNaLista(), QStringList{"2871"});
    EXPECT_EQ(ds()->asInteger("id_cont"), id);
    EXPECT_EQ(ds()->state(), DataSetState::Browse);
    EXPECT_EQ(w<QLabel>("lb_nota_gravada")->text(), QString("Nota 2871 gravada (ID %1).").arg(id));

    // The same file again: the duplicate question; No takes the new record
    // away and the status line says the import stopped.
    prompts->answers.push_back(mrNo);
    importa("bt_imp_xml", "nfse-1.00.xml");
    ASSERT_EQ(vistos().size(), 1);
    EXPECT_TRUE(vistos()[0].contains("Esta nota da empresa 2871  cod: A7K2-M9QX")) << vistos()[0].toStdString();
    EXPECT_EQ(w<QLabel>("lb_nota_gravada")->text(), "A importação parou: a nota não foi importada.");
    EXPECT_EQ(ds()->state(), DataSetState::Browse);
    EXPECT_FALSE(ds()->hasPendingChanges());
    EXPECT_EQ(ds()->asInteger("id_cont"), id);
    prompts->clear();
    prompts->answers.push_back(mrYes);
    importa("bt_imp_xml", "nfse-1.00.xml");
    EXPECT_EQ(ds()->text("num_nota"), "2871");
}

// An unknown taker is registered after the two questions, exactly as the
// document writes it; its new id goes into the invoice.
TEST_F(ImportaXmlTest, UnknownTakerIsRegisteredThroughTheTwoQuestions)
{
    empresa(501, "Grupo Cirurgico Horizonte S/S", "33444555000190");
    abre();
    prompts->answers = {mrYes, mrNo};
    importa("bt_imp_xml", "nfse-2.03.xml");
    EXPECT_EQ(vistos(),
              (QStringList{"question: D'Ávila Serviços Ltda nao existe como tomador de servico. Deseja cadastrar ?",
                           "question: D'Ávila Serviços Ltda E uma empresa ?"}));
    const QVariantList r = linha("select id_prest, r_social, end_prest, mun_cod, mun_prest, est_prest, cep_prest, "
                                 "tipopessoa, pagador, simples, empresa_do_grupo from prestador "
                                 "where cnpj_prest='66777888000102'");
    ASSERT_EQ(r.size(), 11);
    EXPECT_EQ(r[1].toString(), "D'Ávila Serviços Ltda");
    EXPECT_EQ(r[2].toString(), "Travessa São João d'El-Rei s/n Bloco B - Água Verde");
    EXPECT_EQ(r[3].toString(), "4106902");
    EXPECT_TRUE(r[4].isNull());
    EXPECT_EQ(r[5].toString(), "PR");
    EXPECT_EQ(r[6].toString(), "80240000");
    EXPECT_EQ(r[7].toString(), "f");
    EXPECT_EQ(r[8].toString(), "s");
    EXPECT_EQ(r[9].toString(), "s");
    EXPECT_EQ(r[10].toString(), "n");
    EXPECT_EQ(ds()->asInteger("prestador_id_cont"), 501);
    EXPECT_EQ(ds()->asInteger("tomador_id_cont"), r[0].toInt());
    // Both lookups offer it at once.
    EXPECT_EQ(w<QComboBox>("dblc_tomad")->currentText(), "D'Ávila Serviços Ltda");
    EXPECT_GE(w<QComboBox>("dblc_prest")->findText("D'Ávila Serviços Ltda"), 0);
}

// Cancel at the issuer question ends the import, and the status line says so:
// nothing registered, and nothing of what was read so far is left to be saved.
TEST_F(ImportaXmlTest, CancelAtTheIssuerQuestionRegistersNothing)
{
    abre();
    const int empresas = count("select count(*) from prestador");
    prompts->answers = {mrCancel};
    importa("bt_imp_xml", "nfse-2.03.xml");
    EXPECT_EQ(vistos(),
              QStringList{"question: Grupo Cirurgico Horizonte S/S nao existe como prestador de servico. Deseja "
                          "cadastrar ?"});
    EXPECT_EQ(w<QLabel>("lb_nota_gravada")->text(), "A importação parou: a nota não foi importada.");
    EXPECT_EQ(count("select count(*) from prestador"), empresas);
    EXPECT_EQ(ds()->state(), DataSetState::Browse);
    EXPECT_FALSE(ds()->hasPendingChanges());
}

// Another office registers the same company between the questions and the
// insert: the insert's locked look-up finds it, and it is not registered twice.
TEST_F(ImportaXmlTest, ACompanyRegisteredMeanwhileIsNotRegisteredTwice)
{
    empresa(501, "Grupo Cirurgico Horizonte S/S", "33444555000190");
    abre();
    prompts->answers = {mrYes, mrNo};
    bool outro = false;
    DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &, bool answered) {
        if (!answered && !outro && sql.contains("for update")) {
            outro = true;
            dbs->exec(db, "insert into prestador (id_prest, r_social, cnpj_prest) values "
                          "(777, 'D''Ávila Serviços Ltda', '66777888000102')");
        }
    });
    importa("bt_imp_xml", "nfse-2.03.xml");
    DbConnection::setFaultHookForTests(nullptr);
    EXPECT_TRUE(outro);
    EXPECT_EQ(count("select count(*) from prestador where cnpj_prest='66777888000102'"), 1);
    EXPECT_EQ(ds()->asInteger("tomador_id_cont"), 777);
}

// A product invoice keeps its whole access key (so its duplicate test finds
// it by the key), registers a supplier with its city, and one without items
// says that its description was not read.
TEST_F(ImportaXmlTest, ProductInvoicesWithAndWithoutItems)
{
    empresa(501, "Clinica Anestesica Serra Azul Ltda", "11222333000181");
    abre();
    prompts->answers = {mrYes, mrYes};
    importa("bt_imp_xml_prod", "nfe-4.00-proc.xml");
    EXPECT_EQ(vistos().size(), 2);
    EXPECT_EQ(ds()->text("cod_nota"), "41230599888777000160550010000045211123456781");
    EXPECT_DOUBLE_EQ(ds()->asFloat("vlr_bruto_cont"), 500);
    EXPECT_EQ(ds()->text("descricao_nota"), "Luva cirurgica esteril 7,5 - caixa com 50 pares");
    EXPECT_EQ(ds()->asInteger("tomador_id_cont"), 501);
    EXPECT_EQ(count("select count(*) from prestador where cnpj_prest='99888777000160' and tipopessoa='j' and "
                    "simples='n' and mun_prest is not null"),
              1);
    clica("bt_inclui_nota");
    EXPECT_EQ(count("select count(*) from contnotas where cod_nota='41230599888777000160550010000045211123456781'"), 1);
    // Another number with the same key, issuer and date is still found.
    dbs->exec(db, "update contnotas set num_nota='1'");
    prompts->clear();
    prompts->answers.push_back(mrNo);
    importa("bt_imp_xml_prod", "nfe-4.00-proc.xml");
    ASSERT_FALSE(vistos().isEmpty());
    EXPECT_TRUE(vistos()[0].startsWith("question: Esta nota da empresa")) << vistos()[0].toStdString();

    prompts->clear();
    empresa(502, "Comercio de Gases Medicinais Ltda", "77666555000128");
    empresa(503, "Grupo Cirurgico Horizonte S/S", "33444555000190");
    importa("bt_imp_xml_prod", "nfe-2.00-demi-sem-itens.xml");
    EXPECT_EQ(prompts->messages, QStringList{"Nao importou descricao"});
    EXPECT_TRUE(ds()->isNull("descricao_nota"));
    EXPECT_EQ(ds()->asInteger("prestador_id_cont"), 502);
    EXPECT_EQ(ds()->asInteger("tomador_id_cont"), 503);
}

// A file with a DOCTYPE naming an external entity, a truncated file and a
// cancelled dialog: a message (or nothing), no record, nothing written.
TEST_F(ImportaXmlTest, RefusedFilesAndCancelledDialogWriteNothing)
{
    abre();
    const int empresas = count("select count(*) from prestador");
    const int linhas = ds()->recordCount();
    for (const char *arquivo : {"doctype-entidade-externa.xml", "nfse-truncada.xml"}) {
        SCOPED_TRACE(arquivo);
        prompts->clear();
        importa("bt_imp_xml", arquivo);
        ASSERT_EQ(prompts->errors.size(), 1);
        EXPECT_FALSE(prompts->errors[0].isEmpty());
        EXPECT_EQ(ds()->recordCount(), linhas);
    }
    prompts->clear();
    prompts->files.push_back(QString());
    clica("bt_imp_xml_prod");
    EXPECT_TRUE(vistos().isEmpty());
    EXPECT_EQ(ds()->recordCount(), linhas);
    EXPECT_EQ(count("select count(*) from prestador"), empresas);
    EXPECT_EQ(count("select count(*) from contnotas"), 0);
}

} // namespace
