// The company register over the shared company cursor, through the main window
// as a user works: the form and grid, the store button with its access-log row,
// its mobile-number, name and e-mail checks, the payer flag, the name filter,
// what the screen never shows, and every pasted text stored exactly or refused
// and kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "core/kit/binders.h"
#include "core/kit/dbgrid.h"
#include "core/data/fieldinput.h"
#include "core/base/session.h"
#include "registry/empresas_cad.h"
#include "support/pastetable.h"
#include "support/shellfixture.h"
#include "support/ui.h"

using namespace zub;
namespace ui = zubtest::ui;

namespace {

const QString kOk = "Inserido / Atualizado com sucesso !";
const QString kFalhou = "Não inserido/atualizado...";
const QString kSemNome = "Informe a razão social da empresa antes de gravar.";
const QString kCaption = "Validar / Atualizar dados incluidos ou alterados";
const QByteArray kIpPage = "Seu IP publico : 203.0.113.9";

class EmpresasTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        loginAsAdmin();
        abre();
    }
    // The menu item, as the user chooses it (again); what a case before left
    // typed and not stored is given up.
    void abre()
    {
        openScreenAnew<TEmpresasCad>("deempresas1", "pn_empresas_cad");
        prompts->clear();
    }
    template <typename T> T *w(const char *name) { return ui::find<T>(win.get(), name); }
    QLineEdit *edit(const char *name) { return w<QLineEdit>(name); }
    DbGrid *grade() { return w<DbGrid>("dbg_cad_emp_n"); }

    static int linha(int id)
    {
        for (int r = 0; r < dm->cds_cad_emp->recordCount(); ++r)
            if (dm->cds_cad_emp->valueAt(r, "id_prest").toInt() == id)
                return r;
        return -1;
    }
    // Moves to a company by clicking its name in the grid.
    void vaiPara(int id)
    {
        ASSERT_GE(linha(id), 0) << id;
        ui::clickCell(grade(), linha(id), "r_social");
        ASSERT_EQ(dm->cds_cad_emp->asInteger("id_prest"), id);
    }
    void valida() { ui::click(w<QPushButton>("bt_valida_cad_emp")); }
    static int logs(const QString &extr)
    {
        return count("select count(*) from acesso_zub where evento=? and extr=?", {kCaption, extr});
    }
    static QVariant coluna(int id, const QString &sql)
    {
        return dbs->scalar(dbs->clientDb(), "select " + sql + " from prestador where id_prest=?", {id});
    }
};

TEST_F(EmpresasTest, MobileNumbersAreCheckedAfterTheClickIsLogged)
{
    serveWeb(kIpPage);
    const QString msg1 = "O numero do celular do administrador parece estar faltando digito ou fora do padrão. "
                         "Deve conter o DDD+numero.";
    const QString msg2 = "O numero do celular do amdministrador COPIA parece estar faltando digito ou fora do "
                         "padrão. Deve conter o DDD+numero.";
    const QString razao = "HOSPITAL SANTA HELENA DE VALINHOS LTDA";
    const struct {
        QString cel1, cel2, mensagem, recusa;
    } casos[] = {
        {"1198765432", "", msg1, {}},           // 10 digits
        {"119876543210", "", msg1, {}},         // 12 digits
        {"11a87654321", "", msg1, "Valor inválido em Celular: 11a87654321"}, // a letter typed
        {"11987654321", "1998765", msg2, {}},   // the copy is short
        {"11987654321", "19987654321", kOk, {}},
        {"", "", kOk, {}},                      // no number at all
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((c.cel1 + " / " + c.cel2).toStdString());
        abre(); // pending changes from the case before are gone
        vaiPara(197);
        const QVariant antes1 = coluna(197, "cel_adm_1"), antes2 = coluna(197, "cel_adm_2");
        const int logsAntes = logs(razao);
        prompts->clear();
        ui::type(edit("dbe_municipio"), "Valinhos - SP");
        ui::type(edit("dbe_cel_adm_1"), c.cel1);
        ui::type(edit("dbe_cel_adm_2"), c.cel2);
        valida();
        EXPECT_EQ(prompts->messages, QStringList{c.mensagem});
        EXPECT_EQ(prompts->errors, c.recusa.isEmpty() ? QStringList{} : QStringList{c.recusa});
        EXPECT_EQ(logs(razao), logsAntes + 1);
        if (c.mensagem == kOk) {
            // An empty number is stored as 0, as the column always held it.
            EXPECT_EQ(coluna(197, "cel_adm_1").toString(), c.cel1.isEmpty() ? "0" : c.cel1);
            EXPECT_EQ(coluna(197, "cel_adm_2").toString(), c.cel2.isEmpty() ? "0" : c.cel2);
            EXPECT_EQ(coluna(197, "mun_prest").toString(), "Valinhos - SP");
            EXPECT_FALSE(dm->cds_cad_emp->hasChanges());
        } else {
            EXPECT_EQ(coluna(197, "cel_adm_1"), antes1);
            EXPECT_EQ(coluna(197, "cel_adm_2"), antes2);
            EXPECT_EQ(coluna(197, "mun_prest").toString(), "Valinhos");
            EXPECT_EQ(edit("dbe_cel_adm_1")->text(), c.cel1); // kept for correction
        }
    }
    // A demo company stores a change of its own like any other.
    abre();
    vaiPara(114);
    ui::type(edit("dbe_ag"), "3413");
    valida();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kOk});
    EXPECT_EQ(coluna(114, "ag").toString(), "3413");
}

// A value its field refuses stays where it was typed, named by the field's
// caption, and nothing is stored while it is there; a decimal comma is a number.
TEST_F(EmpresasTest, TextThatIsNoNumberIsRefusedInNumberColumnsAndKept)
{
    vaiPara(771);
    const int r = linha(771);
    // In the grid: the cell's editor opens again with the text, named by the column.
    ui::pasteIntoCell(grade(), r, "cel_adm_1", "onze");
    EXPECT_EQ(prompts->errors, QStringList{"Valor inválido em cel_adm_1: onze"});
    QWidget *editor = ui::cellEditor(grade());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit *>(editor)->text(), "onze");
    QTest::keyClick(editor, Qt::Key_Escape);
    ui::pasteIntoCell(grade(), r, "tx_ate_medico", "30,5");
    ui::type(edit("dbe_imp_total"), "16,33");
    // In the form: kept and marked, named by its label.
    prompts->clear();
    QLineEdit *quant = edit("dbe_quant_prof");
    ui::type(quant, "dez");
    ui::tab(quant);
    EXPECT_EQ(prompts->errors, QStringList{"Valor inválido em Quant de profissionais: dez"});
    EXPECT_EQ(quant->text(), "dez");
    EXPECT_TRUE(isMarkedRefused(quant));

    prompts->clear();
    valida();
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(prompts->errors.last(), "Nada foi gravado. Corrija o que está marcado:\n"
                                      "Valor inválido em Quant de profissionais: dez");
    EXPECT_DOUBLE_EQ(coluna(771, "tx_ate_medico").toDouble(), 27.5);
    EXPECT_EQ(quant->text(), "dez");

    prompts->clear();
    ui::type(quant, "12");
    valida();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kOk});
    EXPECT_FALSE(isMarkedRefused(quant));
    EXPECT_DOUBLE_EQ(coluna(771, "tx_ate_medico").toDouble(), 30.5);
    EXPECT_DOUBLE_EQ(coluna(771, "imposto_total").toDouble(), 16.33);
    EXPECT_EQ(coluna(771, "quant_de_prof").toInt(), 12);
    EXPECT_EQ(edit("dbe_tx_ate_med")->text(), "30.5");
}

// A refused cell keeps its text, marked, and stops the store; it never keeps
// the keyboard once its screen is left. What the user types on another screen
// goes there, and back on this screen the cell still holds what was typed.
TEST_F(EmpresasTest, ARefusedCellNeverTakesTheKeyboardOfAnotherScreen)
{
    vaiPara(197);
    const QString refusal = "Valor inválido em taxa_do_pagador: 12abc";
    ui::clickCell(grade(), linha(197), "taxa_do_pagador");
    QTest::keyClick(grade(), Qt::Key_F2);
    QWidget *cellEdit = ui::cellEditor(grade());
    ASSERT_NE(cellEdit, nullptr);
    QTest::keyClick(cellEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cellEdit, "12abc");
    QTest::keyClick(cellEdit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(prompts->errors, QStringList{refusal});
    prompts->clear();
    valida();
    EXPECT_EQ(prompts->errors, QStringList{"Nada foi gravado. Corrija o que está marcado:\n" + refusal});
    const QVariant stored = coluna(197, "taxa_do_pagador");

    // Another screen: the typing and the store are its own.
    openScreen("Incluirlocaldaatividadel1", "pn_local_zub");
    prompts->clear();
    auto *nome = w<QLineEdit>("ed_nome_local");
    ui::type(nome, "Clinica Probe");
    EXPECT_EQ(nome->text(), "Clinica Probe");
    ui::click(w<QPushButton>("bt_inclui_loc_zub"));
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(count("select count(*) from local_zub where loc_local='Clinica Probe'"), 1);
    EXPECT_FALSE(grade()->isVisible());
    for (QWidget *e : grade()->findChildren<QLineEdit *>())
        EXPECT_FALSE(e->hasFocus());

    // Back on the companies screen the cell holds what was typed, marked, and
    // the store is still refused until it is corrected.
    openScreen<TEmpresasCad>("deempresas1", "pn_empresas_cad");
    prompts->clear();
    const QModelIndex cell = grade()->model()->index(linha(197), grade()->columnOfField("taxa_do_pagador"));
    EXPECT_EQ(cell.data().toString(), "12abc");
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), refusal);
    valida();
    EXPECT_EQ(prompts->errors, QStringList{"Nada foi gravado. Corrija o que está marcado:\n" + refusal});
    EXPECT_EQ(coluna(197, "taxa_do_pagador"), stored);
    ui::pasteIntoCell(grade(), linha(197), "taxa_do_pagador", "12.5");
    prompts->clear();
    valida();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kOk});
    EXPECT_DOUBLE_EQ(coluna(197, "taxa_do_pagador").toDouble(), 12.5);
}

TEST_F(EmpresasTest, NewCompanyProposesTheFeeAndItsNameRoundTripsExactly)
{
    ui::click(w<QPushButton>("bt_inclui_emp"));
    EXPECT_EQ(dm->cds_cad_emp->state(), DataSetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), edit("dbe_r_social"));
    EXPECT_EQ(edit("dbe_tx_ate_med")->text(), "27.50");
    // Sixty characters as the server counts them, an emoji being one.
    QString nome = QString::fromUtf8("Clínica D'Ávila \\ São João – Ação & Cia \"Médica\" \xF0\x9F\x8F\xA5 ");
    nome += QString(60 - characterCount(nome), u'Ç');
    ui::paste(edit("dbe_r_social"), nome);
    valida();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kOk});
    const auto rows = dbs->rows(dbs->clientDb(), "select id_prest,tx_ate_medico from prestador where r_social=?",
                                {nome});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 27.5);
    // The new row knows its key, so a further change updates it instead of adding one.
    EXPECT_EQ(dm->cds_cad_emp->asInteger("id_prest"), rows[0][0].toInt());
    ui::type(edit("dbe_estado"), "MG");
    valida();
    EXPECT_EQ(count("select count(*) from prestador where r_social=? and est_prest='MG'", {nome}), 1);
}

TEST_F(EmpresasTest, ACompanyIsStoredOnlyWithAName)
{
    const int antes = count("select count(*) from prestador");
    const QString razao197 = coluna(197, "r_social").toString();
    auto nova = [&] { ui::click(w<QPushButton>("bt_inclui_emp")); };
    const struct {
        const char *caso;
        std::function<void()> faz;
    } casos[] = {
        {"new company stored at once", nova},
        {"new company named with blanks", [&] {
             nova();
             ui::type(edit("dbe_r_social"), "   ");
         }},
        {"stored company's name erased", [&] {
             vaiPara(197);
             ui::type(edit("dbe_r_social"), "");
         }},
        {"new company left, then hidden by the name filter", [&] {
             nova();
             vaiPara(197);
             ui::type(edit("ed_busca_emp"), "sa");
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        abre();
        c.faz();
        prompts->clear();
        valida();
        EXPECT_EQ(prompts->shown, QStringList{"message: " + kSemNome});
        EXPECT_EQ(count("select count(*) from prestador"), antes);
        EXPECT_EQ(coluna(197, "r_social").toString(), razao197);
        // The company without a name is shown, ready for its name.
        EXPECT_TRUE(edit("ed_busca_emp")->text().isEmpty());
        EXPECT_TRUE(dm->cds_cad_emp->text("r_social").trimmed().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), edit("dbe_r_social"));
    }
    // Named, it is stored, with the fee proposed for a new company.
    ui::type(edit("dbe_r_social"), "CLÍNICA NOVA LTDA");
    prompts->clear();
    valida();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kOk});
    EXPECT_EQ(count("select count(*) from prestador"), antes + 1);
    EXPECT_DOUBLE_EQ(dbs->scalar(dbs->clientDb(), "select tx_ate_medico from prestador where r_social=?",
                                 {"CLÍNICA NOVA LTDA"})
                         .toDouble(),
                     27.5);

    // A company stored without a name elsewhere is still changed like any other.
    dbs->exec(dbs->clientDb(), "update prestador set r_social='' where id_prest=201");
    abre();
    vaiPara(201);
    ui::type(edit("dbe_municipio"), "Indaiatuba");
    valida();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kOk});
    EXPECT_EQ(coluna(201, "mun_prest").toString(), "Indaiatuba");
}

// The e-mail fields, typed in the form or pasted into the grid, are checked
// with the rule the mail senders use: an entry no e-mail can go to stops the
// store, the field is named and shown with its text as typed; a list of good
// entries and an empty field are stored exactly.
TEST_F(EmpresasTest, EmailFieldsAreCheckedWithTheSendersRule)
{
    const QString adm = "E-mail do Administrador", copia = "E-mail para cópia";
    const struct {
        const char *caso;
        const char *edit; // typed here; null: pasted into the grid's cell of the field
        const char *field;
        QString text;
        QString recusa; // the message, empty when stored
    } casos[] = {
        {"two signs", "dbe_mail_adm", "administrador", "financeiro tavares@@example",
         "E-mail inválido em " + adm + ": financeiro tavares@@example"},
        {"one bad entry of two", "dbe_mail_copia", "email_copia", "contas@clinica.com.br, fiscal@",
         "E-mail inválido em " + copia + ": fiscal@"},
        {"in the grid", nullptr, "administrador", "sem arroba", "E-mail inválido em " + adm + ": sem arroba"},
        {"a line break in a name, in the grid", nullptr, "email_copia", "Ana\nSouza <ana@clinica.com.br>",
         "E-mail inválido em " + copia + ": Ana Souza <ana@clinica.com.br>"},
        {"names and a list", "dbe_mail_adm", "administrador",
         "\"Souza, Ana\" <ana@clinica.com.br>, contas@clínica.com.br", {}},
        {"empty", "dbe_mail_copia", "email_copia", "", {}},
    };
    int corrigidos = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        abre();
        vaiPara(197);
        const QVariant antes = coluna(197, c.field);
        if (c.edit)
            ui::type(edit(c.edit), c.text);
        else
            ui::pasteIntoCell(grade(), linha(197), c.field, c.text);
        vaiPara(771); // the company is left; the store finds it
        prompts->clear();
        valida();
        QLineEdit *campo = edit(QString(c.field) == "administrador" ? "dbe_mail_adm" : "dbe_mail_copia");
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(prompts->shown, QStringList{"message: " + kOk});
            EXPECT_EQ(coluna(197, c.field).toString(), c.text);
            continue;
        }
        EXPECT_EQ(prompts->shown, QStringList{"error: " + c.recusa});
        EXPECT_EQ(coluna(197, c.field), antes);
        EXPECT_EQ(dm->cds_cad_emp->asInteger("id_prest"), 197);
        EXPECT_EQ(campo->text(), c.text);
        EXPECT_EQ(QApplication::focusWidget(), campo);
        // Corrected, it is stored.
        const QString correto = QStringLiteral("contas%1@clinica.com.br").arg(++corrigidos);
        ui::type(campo, correto);
        prompts->clear();
        valida();
        EXPECT_EQ(prompts->shown, QStringList{"message: " + kOk});
        EXPECT_EQ(coluna(197, c.field).toString(), correto);
    }

    // A new company is checked too; an address stored before, and left as it
    // is, does not stop a change of another field.
    abre();
    ui::click(w<QPushButton>("bt_inclui_emp"));
    ui::type(edit("dbe_r_social"), "CLÍNICA NOVA LTDA");
    ui::type(edit("dbe_mail_adm"), "adm@clinica");
    prompts->clear();
    valida();
    EXPECT_EQ(prompts->shown, QStringList{"error: E-mail inválido em " + adm + ": adm@clinica"});
    EXPECT_EQ(count("select count(*) from prestador where r_social='CLÍNICA NOVA LTDA'"), 0);
    dbs->exec(dbs->clientDb(), "update prestador set administrador='antigo@@exemplo' where id_prest=201");
    abre();
    vaiPara(201);
    ui::type(edit("dbe_municipio"), "Indaiatuba");
    prompts->clear();
    valida();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kOk});
    EXPECT_EQ(coluna(201, "mun_prest").toString(), "Indaiatuba");
}

TEST_F(EmpresasTest, ChoiceBoxesStoreTheTextPickedAndShowAnyOtherStoredText)
{
    dbs->exec(dbs->clientDb(), "update prestador set simples='S' where id_prest=771");
    abre();
    vaiPara(771);
    auto *simples = w<QComboBox>("dbc_simples");
    EXPECT_EQ(simples->currentIndex(), -1);
    EXPECT_EQ(simples->placeholderText(), "S");
    EXPECT_EQ(w<QComboBox>("dbl_cad_emp_banco")->currentText(), "Bradesco");

    ui::pick(simples, "s");
    ui::pick(w<QComboBox>("dbc_iss"), "prof");
    ui::pick(w<QComboBox>("db_exige_nota_por_lanc"), "n");
    ui::pick(w<QComboBox>("dbl_cad_emp_banco"), "Itaú Unibanco");
    ui::click(w<QCheckBox>("dbch_pis_cof"));
    valida();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kOk});
    EXPECT_EQ(coluna(771, "concat(simples,tipo_iss,exige_lanc_ind,abate_pis_cof)").toString(), "sprofns");
    EXPECT_EQ(coluna(771, "n_banco").toInt(), 341);
}

TEST_F(EmpresasTest, ARefusedValueStopsTheStoreAndNothingIsLost)
{
    // Two pending changes; the second is refused where it is typed, so neither is stored.
    vaiPara(197);
    ui::pasteIntoCell(grade(), linha(197), "mun_prest", "Vinhedo");
    vaiPara(114);
    const QString longo = QString(61, u'Q');
    const QString recusa = "Texto longo demais em Razão social: no máximo 60 caracteres";
    ui::paste(edit("dbe_r_social"), longo);
    prompts->clear();
    valida();
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(prompts->errors,
              (QStringList{recusa, "Nada foi gravado. Corrija o que está marcado:\n" + recusa}));
    EXPECT_EQ(edit("dbe_r_social")->text(), longo);
    EXPECT_EQ(coluna(114, "r_social").toString(), "QK SERVIÇOS MÉDICOS LTDA");
    EXPECT_EQ(coluna(197, "mun_prest").toString(), "Valinhos");

    // Corrected, both are stored.
    ui::paste(edit("dbe_r_social"), longo.left(60));
    prompts->clear();
    valida();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kOk});
    EXPECT_EQ(coluna(114, "r_social").toString(), longo.left(60));
    EXPECT_EQ(coluna(197, "mun_prest").toString(), "Vinhedo");

    // The server out of reach: the store is reported as not done and the change
    // stays; so is the click's access-log row.
    dm->my_conexao_med->disconnect();
    dm->my_conexao_med->setServer("127.0.0.1:1");
    ui::type(edit("dbe_municipio"), "Louveira");
    prompts->clear();
    valida();
    EXPECT_EQ(prompts->messages, QStringList{kFalhou});
    ASSERT_EQ(prompts->errors.size(), 2);
    EXPECT_TRUE(prompts->errors[0].startsWith("O registro de acesso \"" + kCaption + "\" não foi gravado"))
        << prompts->errors[0].toStdString();
    EXPECT_TRUE(dm->cds_cad_emp->hasChanges());
    EXPECT_EQ(dm->cds_cad_emp->text("mun_prest"), "Louveira");
    EXPECT_EQ(edit("dbe_municipio")->text(), "Louveira");
}

// A text too long for its column typed into a field of the form, then a click
// on another company: the move asks, naming what was refused; Enter (the
// answer that keeps it) stays on the company with the text as typed, marked,
// the field holding the keyboard, and "Validar" names it as before; "Sim"
// gives the text up, moves on and stores nothing of it.
TEST_F(EmpresasTest, AMoveOffATextTooLongAsksAndEnterKeepsTheTextAndTheRow)
{
    const struct {
        const char *edit, *caption, *column;
        int size;
    } campos[] = {
        {"dbe_mail_adm", "E-mail do Administrador", "administrador", 60},
        {"dbe_mail_copia", "E-mail para cópia", "email_copia", 70},
        {"dbe_municipio", "Município", "mun_prest", 60},
        {"dbe_r_social", "Razão social", "r_social", 60},
    };
    const QString antes = coluna(197, "concat_ws('|', administrador, email_copia, mun_prest, r_social)").toString();
    for (const auto &c : campos) {
        SCOPED_TRACE(c.edit);
        vaiPara(197);
        const QString longo = QString(315, u'x');
        const QString recusa = QString("Texto longo demais em %1: no máximo %2 caracteres").arg(c.caption).arg(c.size);
        const QString pergunta = "question: O que foi digitado nesta linha não foi aceito e não foi gravado:\n" +
                                 recusa + "\nDeseja descartar o que foi digitado e passar para a outra linha ?";
        ui::paste(edit(c.edit), longo);
        prompts->clear();
        prompts->answers.push_back(zubtest::ScriptedPrompts::kPressEnter);
        ui::clickCellOnce(grade(), linha(771), "r_social");
        EXPECT_EQ(prompts->shown, (QStringList{"error: " + recusa, pergunta}));
        EXPECT_EQ(dm->cds_cad_emp->asInteger("id_prest"), 197);
        EXPECT_EQ(edit(c.edit)->text(), longo);
        EXPECT_TRUE(isMarkedRefused(edit(c.edit)));
        EXPECT_EQ(QApplication::focusWidget(), edit(c.edit));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QModelIndexList marcadas = grade()->selectionModel()->selectedRows();
            return marcadas.size() == 1 && marcadas[0].row() == linha(197);
        }));
        prompts->clear();
        valida();
        EXPECT_EQ(prompts->errors, QStringList{"Nada foi gravado. Corrija o que está marcado:\n" + recusa});
        EXPECT_EQ(edit(c.edit)->text(), longo);

        prompts->clear();
        prompts->answers.push_back(mrYes);
        ui::clickCellOnce(grade(), linha(771), "r_social");
        EXPECT_EQ(prompts->shown, QStringList{pergunta});
        EXPECT_EQ(dm->cds_cad_emp->asInteger("id_prest"), 771);
        EXPECT_EQ(edit(c.edit)->text(), dm->cds_cad_emp->text(c.column));
        EXPECT_FALSE(isMarkedRefused(edit(c.edit)));
    }
    EXPECT_EQ(coluna(197, "concat_ws('|', administrador, email_copia, mun_prest, r_social)").toString(), antes);
}

// The other ways off a company whose text was refused: "Nova Empresa" asks as
// a click does, and Enter keeps the company and the text; the name filter
// keeps the company in its list with the text; another screen that reads the
// company list, and the way back to the register, read nothing over it; the
// register's own command while it is in front asks before it does.
TEST_F(EmpresasTest, ATextTooLongStaysThroughNewCompanyTheFilterAndTheMenu)
{
    vaiPara(197);
    const QString longo = QString(80, u'x');
    const QString recusa = "Texto longo demais em E-mail do Administrador: no máximo 60 caracteres";
    ui::paste(edit("dbe_mail_adm"), longo);
    prompts->clear();
    prompts->answers.push_back(zubtest::ScriptedPrompts::kPressEnter);
    ui::click(w<QPushButton>("bt_inclui_emp"));
    EXPECT_EQ(prompts->shown.value(1), "question: O que foi digitado nesta linha não foi aceito e não foi gravado:\n" +
                                           recusa +
                                           "\nDeseja descartar o que foi digitado e passar para a outra linha ?");
    EXPECT_NE(dm->cds_cad_emp->state(), DataSetState::Insert);
    EXPECT_EQ(dm->cds_cad_emp->asInteger("id_prest"), 197);
    EXPECT_EQ(edit("dbe_mail_adm")->text(), longo);

    prompts->clear();
    ui::type(edit("ed_busca_emp"), "ASSOC");
    EXPECT_EQ(dm->cds_cad_emp->asInteger("id_prest"), 197);
    EXPECT_EQ(edit("dbe_mail_adm")->text(), longo);
    EXPECT_TRUE(isMarkedRefused(edit("dbe_mail_adm")));

    openScreen("Anlisefiscal1", "pn_analisefiscal");
    openScreen<TEmpresasCad>("deempresas1", "pn_empresas_cad");
    EXPECT_EQ(dm->cds_cad_emp->asInteger("id_prest"), 197);
    EXPECT_EQ(edit("dbe_mail_adm")->text(), longo);
    EXPECT_TRUE(isMarkedRefused(edit("dbe_mail_adm")));
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();

    // The register's own command, chosen while it is in front, asks: Enter
    // keeps the text; "Sim" sets the register up anew, the text given up.
    const QString pergunta = "question: A tela \"Cadastro de empresas\" tem dados digitados ou alterados que não "
                             "foram gravados.\nDeseja descartá-los e abrir a tela de novo ?";
    prompts->answers.push_back(zubtest::ScriptedPrompts::kPressEnter);
    openScreen<TEmpresasCad>("deempresas1", "pn_empresas_cad");
    EXPECT_EQ(prompts->shown, QStringList{pergunta});
    EXPECT_EQ(edit("dbe_mail_adm")->text(), longo);
    prompts->clear();
    prompts->answers.push_back(mrYes);
    openScreen<TEmpresasCad>("deempresas1", "pn_empresas_cad");
    EXPECT_EQ(prompts->shown, QStringList{pergunta});
    EXPECT_FALSE(isMarkedRefused(edit("dbe_mail_adm")));
    EXPECT_EQ(edit("dbe_mail_adm")->text(), dm->cds_cad_emp->text("administrador"));
    EXPECT_FALSE(dm->cds_cad_emp->hasChanges());
}

// A company's name typed into the grid, its cell still open, and the window's
// close box: the text in the cell counts as typed work; Enter keeps it, and
// the cell still holds it.
TEST_F(EmpresasTest, ACellBeingTypedInIsWorkTheCloseAsksAbout)
{
    ui::clickCell(grade(), linha(771), "mun_prest");
    QTest::keyClick(grade(), Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(ui::cellEditor(grade()));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Hortolandia");
    prompts->clear();
    prompts->answers.push_back(zubtest::ScriptedPrompts::kPressEnter);
    EXPECT_FALSE(win->close());
    EXPECT_EQ(prompts->shown, QStringList{"question: A tela \"Cadastro de empresas\" tem dados digitados ou alterados "
                                          "que não foram gravados.\nDeseja fechar o programa e descartá-los ?"});
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(dm->cds_cad_emp->text("mun_prest"), "Hortolandia");
    EXPECT_EQ(coluna(771, "mun_prest").toString(), "Sumaré");
}

TEST_F(EmpresasTest, NameFilterKeepsItsRowsAcrossReopening)
{
    const int todas = count("select count(*) from prestador");
    const int comSa = count("select count(*) from prestador where upper(r_social) like '%SA%'");
    ASSERT_GT(comSa, 0);
    ASSERT_LT(comSa, todas);
    QLineEdit *busca = edit("ed_busca_emp");
    ui::type(busca, "sa");
    ClientDataSet *ds = dm->cds_cad_emp;
    EXPECT_EQ(ds->recordCount(), comSa);
    EXPECT_EQ(grade()->model()->rowCount(), comSa);
    for (int r = 0; r < ds->recordCount(); ++r)
        EXPECT_TRUE(ds->textAt(r, "r_social").toUpper().contains("SA"));
    abre();
    EXPECT_EQ(ds->recordCount(), comSa);
    ui::type(busca, "'");
    EXPECT_EQ(ds->recordCount(), 0);
    EXPECT_TRUE(prompts->shown.isEmpty());
    ui::type(busca, "");
    EXPECT_EQ(ds->recordCount(), todas);
}

TEST_F(EmpresasTest, MovingTheCompanyCursorFiresTheSharedDataChange)
{
    QSignalSpy mudou(dm, &Tdm::ds_cad_empDataChange);
    ui::clickCell(grade(), 2, "r_social");
    EXPECT_EQ(dm->cds_cad_emp->recNo(), 2);
    EXPECT_GE(mudou.count(), 1);
    EXPECT_EQ(edit("dbe_r_social")->text(), dm->cds_cad_emp->textAt(2, "r_social"));
}

TEST_F(EmpresasTest, PayerFlagFollowsTheContractAndKeysAreNeverEdited)
{
    dbs->exec(dbs->loginDb(), "insert into zub_contrato (contr_id,contr_emp_nome,contr_mult_pagador) "
                              "values (2,'Um pagador','n')");
    dbs->exec(dbs->loginDb(), "insert into zub_user (login,nome,senha,nivel,id_zub_contr,tempo_alteracao) "
                              "values ('umpag','Um Pagador','um12345',1,'2',1000)");
    const struct {
        QString login, senha;
        bool varios;
    } casos[] = {{"umpag", "um12345", false}, {"admin", zubtest::demoAdminPassword(), true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.login.toStdString());
        // The contract's row as its login reads it.
        ASSERT_TRUE(loginAs(c.login, c.senha));
        abre();
        EXPECT_EQ(w<QCheckBox>("dbch_emp_pagador")->isEnabled(), c.varios);
        const auto editavel = [&](const QString &f) {
            return bool(grade()->model()->flags(grade()->model()->index(0, grade()->columnOfField(f))) &
                        Qt::ItemIsEditable);
        };
        EXPECT_EQ(editavel("pagador"), c.varios);
        EXPECT_FALSE(editavel("id_prest"));
        EXPECT_TRUE(editavel("r_social"));
    }
}

TEST_F(EmpresasTest, MailAndCertificatePasswordsAreNeverShownOrCopied)
{
    serveWeb(kIpPage);
    dbs->exec(dbs->clientDb(),
              "update prestador set mail_remet='pag@example.com', mail_remet_pass='Segr3do#mail', "
              "passwd_certif='Cert#77' where id_prest=197");
    abre();
    vaiPara(197);
    const QString copia = gridAsText(grade(), true);
    for (const QString segredo : {"Segr3do#mail", "Cert#77"}) {
        EXPECT_FALSE(copia.contains(segredo));
        for (const QLineEdit *e : win->findChildren<QLineEdit *>())
            EXPECT_NE(e->text(), segredo) << e->objectName().toStdString();
    }
    ui::type(edit("dbe_municipio"), "Valinhos - SP");
    valida();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kOk});
    EXPECT_EQ(count("select count(*) from acesso_zub where extr like '%Segr3do%' or extr like '%Cert#77%'"), 0);
    // Stored exactly as they were.
    EXPECT_EQ(coluna(197, "mail_remet_pass").toString(), "Segr3do#mail");
    EXPECT_EQ(coluna(197, "passwd_certif").toString(), "Cert#77");
}

// Every hostile text, pasted into every edit of the form and every editable
// cell of a company's row, then stored with "Validar": stored exactly, or
// refused with its message and kept for correction. (The e-mail fields take
// addresses only: their own test above.)
TEST_F(EmpresasTest, PastedTextsAreStoredExactlyOrRefusedAndKept)
{
    vaiPara(771);
    zubtest::PasteTable t;
    t.ds = dm->cds_cad_emp;
    const struct {
        const char *edit, *field, *caption;
    } edits[] = {
        {"dbe_r_social", "r_social", "Razão social"},
        {"dbe_endereco", "end_prest", "Endereço ( rua, n, bairro )"},
        {"dbe_municipio", "mun_prest", "Município"},
        {"dbe_estado", "est_prest", "Estado"},
        {"dbe_ag", "ag", "Agência"},
        {"dbe_cc", "cc", "Conta"},
        {"dbe_cnpj", "cnpj_prest", "CNPJ"},
        {"dbe_val_iss_percentual", "valor_iss_perc", "Valor do iss (%)"},
        {"dbe_val_iss_prof", "valor_iss_prof", "Valor do iss profissional"},
        {"dbe_quant_prof", "quant_de_prof", "Quant de profissionais"},
        {"dbe_imp_total", "imposto_total", "imposto_total"},
        {"dbe_tx_ate_med", "tx_ate_medico", "Taxa até Médico"},
        {"dbe_cel_adm_1", "cel_adm_1", "Celular"},
        {"dbe_cel_adm_2", "cel_adm_2", "Celular cópia"},
    };
    for (const auto &e : edits)
        t.edits << zubtest::PastedEdit{edit(e.edit), e.field, e.caption};
    t.grid = grade();
    t.gridRow = linha(771);
    t.skipFields = {"administrador", "email_copia"};
    t.store = w<QPushButton>("bt_valida_cad_emp");
    t.doneMessage = kOk;
    t.stored = [](const QString &field) { return coluna(771, field); };
    zubtest::runPasteTable(t, *prompts);
}

} // namespace
