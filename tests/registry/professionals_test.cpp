// The professionals register, through the main window as a user works: storing
// a professional with the chosen company and a generated password, the checks
// every stored record passes, the CPF lookup, the access-log row written by
// every click of the save button, and what the form does with what is typed or
// pasted into it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include "core/kit/binders.h"
#include "registry/prof_cadastro.h"
#include "registry/registry_rules.h"
#include "support/hostile.h"
#include "support/pastefields.h"
#include "support/shellfixture.h"
#include "support/ui.h"
#include "registry/registry_data.h"

using namespace zub;
namespace ui = zubtest::ui;

namespace {

const QString kSave = QStringLiteral("Incluir/alterar dados do profissional");
const QString kRegistered = QStringLiteral("Já existe este CPF cadastrado para o profissional : ");
const QString kInvalid = QStringLiteral("CPF  -  I N V Á L I D O ");
// Not in the demo register; check digits right.
const QString kNewCpf = QStringLiteral("529.982.247-25");

class ProfessionalsTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The access log writes no row without the public-address page.
        serveWeb();
        loginAsAdmin();
        open();
    }
    // Brings the register to the front through its menu item: an empty new
    // record (what a case before left typed is given up).
    void open()
    {
        openScreenAnew<TProfCadastro>("Cadastro", "pn_prof_cadastro");
        prompts->clear();
    }
    template <typename T = QLineEdit> T *w(const char *name) { return ui::find<T>(win.get(), name); }
    // Types into an edit and leaves it with Tab.
    void enter(const char *name, const QString &text)
    {
        ui::type(w(name), text);
        ui::tab(w(name));
    }
    void click(const char *name) { ui::click(w<QPushButton>(name)); }
    void pick(const char *name, const QString &text) { ui::pick(w<QComboBox>(name), text); }
    void save() { click("bt_inclui_prof"); }
    static int medicos() { return count("select count(*) from medicos"); }
    // The access-log rows of the save button, as "extr" texts.
    static QStringList saveLog()
    {
        QStringList out;
        for (const auto &r : dbs->rows(dbs->clientDb(), "select extr from acesso_zub where evento = ? order by id_acesso",
                                       {kSave}))
            out << r[0].toString();
        return out;
    }
};

TEST(ProfessionalRules, GeneratedPasswordsHaveSixCharactersDrawnFromTheWholeAlphabet)
{
    const QRegularExpression form(QStringLiteral("^[0-9A-Z]{6}$"));
    QSet<QChar> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString p = prof::generatePassword();
        ASSERT_TRUE(form.match(p).hasMatch()) << p.toStdString();
        for (QChar c : p)
            seen.insert(c);
    }
    // 6000 draws miss one of 36 characters with a probability far below 1e-60.
    EXPECT_EQ(seen.size(), 36);
}

TEST(ProfessionalRules, TheRegisterComparesCpfsWithoutDotsAndDashes)
{
    EXPECT_EQ(prof::normalisedCpf("284.615.379-55"), "28461537955");
    EXPECT_EQ(prof::normalisedCpf("28461537955"), "28461537955");
    // Other punctuation stays, so the CPF check refuses it.
    EXPECT_EQ(prof::normalisedCpf("284 615/379-55"), "284 615/37955");
}

TEST_F(ProfessionalsTest, ANewProfessionalKeepsTheCompanyChosenOnTheScreenAndAGeneratedPassword)
{
    // Accents, an apostrophe and the column's whole width (70), typed in lower
    // case into an edit that keeps capitals.
    const QString nome = QStringLiteral("joão d'ávila conceição ").leftJustified(70, u'x');
    enter("dbe_nome_prof", nome);
    EXPECT_EQ(w("dbe_nome_prof")->text(), nome.toUpper());
    enter("dbe_cpf_prof", kNewCpf);
    pick("dblc_empresa_prof", "ALMEIDA COSTA ORTOPEDIA LTDA");
    pick("dblc_banco_prof", "Bradesco");
    ui::click(w<QCheckBox>("dbch_prof_ativ_cad"));
    click("BT_GERA_SENHA_CAD");
    const QString senha = w("dbe_senha")->text();
    EXPECT_TRUE(QRegularExpression("^[0-9A-Z]{6}$").match(senha).hasMatch()) << senha.toStdString();
    // Another screen moves the shared company cursor after the choice.
    ASSERT_TRUE(dm->cds_cad_emp->locate("id_prest", 19));

    save();

    EXPECT_EQ(prompts->messages, QStringList{"Cadastro realizado com sucesso !"});
    const auto rows = dbs->rows(dbs->clientDb(),
                                "select nome, senha, id_emp_med_assoc, cnpj_assoc, nome_emp_assoc, banco, "
                                "em_atividade_med, prop_cir from medicos where cpf = ?",
                                {kNewCpf});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), nome.toUpper());
    EXPECT_EQ(rows[0][1].toString(), senha);
    EXPECT_EQ(rows[0][2].toInt(), 201);
    EXPECT_EQ(rows[0][3].toString(), "41827395000188");
    EXPECT_EQ(rows[0][4].toString(), "ALMEIDA COSTA ORTOPEDIA LTDA");
    EXPECT_EQ(rows[0][5].toString(), "237");
    EXPECT_EQ(rows[0][6].toString(), "s");
    EXPECT_TRUE(rows[0][7].isNull()); // a box never touched stores nothing
    EXPECT_EQ(saveLog(), QStringList{nome.toUpper() + " " + kNewCpf});
    // The form is ready for the next professional, who is in the name box now.
    EXPECT_EQ(registryData().cds_cad_prof->state(), DataSetState::Insert);
    EXPECT_TRUE(w("dbe_nome_prof")->text().isEmpty());
    EXPECT_GE(w<QComboBox>("dbl_nome_med")->findText(nome.toUpper()), 0);
}

// A number or a date the column cannot hold stays in its edit, marked and named
// by its caption; nothing is stored until it is corrected.
TEST_F(ProfessionalsTest, ARefusedNumberOrDateIsKeptUntilCorrected)
{
    const struct {
        const char *edit, *column;
        QString typed, message, corrected;
        QVariant stored;
    } cases[] = {
        {"dbe_cep_prof", "cep", "123456789012", "Valor inválido em cep: 123456789012", "13010210", 13010210},
        {"dbe_crm", "crm", "12 345", "Valor inválido em crm: 12 345", "2147483647", 2147483647},
        {"dbe_dt_nasc_prof", "nasc_data", "31/02/1982", "Valor inválido em Data de nascimento: 31/02/1982",
         "28/02/1982", QDate(1982, 2, 28)},
        {"dbe_dt_crm", "crm_dt_exp", "2020-01-01xyz", "Valor inválido em Data de inscrição no CRM: 2020-01-01xyz",
         "2020-01-01", QDate(2020, 1, 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit);
        open();
        enter("dbe_nome_prof", "NUMEROS E DATAS");
        enter("dbe_cpf_prof", kNewCpf);
        enter("dbe_senha", "AB12CD");
        ui::type(w(c.edit), c.typed);
        save(); // the click leaves the edit
        EXPECT_EQ(prompts->errors, (QStringList{c.message, zubtest::storeRefused(c.message)}));
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join('|').toStdString();
        EXPECT_EQ(w(c.edit)->text(), c.typed);
        EXPECT_TRUE(isMarkedRefused(w(c.edit)));
        EXPECT_EQ(count("select count(*) from medicos where cpf = ?", {kNewCpf}), 0);

        prompts->clear();
        enter(c.edit, c.corrected);
        EXPECT_FALSE(isMarkedRefused(w(c.edit)));
        save();
        EXPECT_EQ(prompts->shown, QStringList{"message: Cadastro realizado com sucesso !"});
        EXPECT_EQ(dbs->scalar(dbs->clientDb(), QString("select %1 from medicos where cpf = ?").arg(c.column), {kNewCpf}),
                  c.stored);
        dbs->exec(dbs->clientDb(), "delete from medicos where cpf = ?", {kNewCpf});
    }
}

TEST_F(ProfessionalsTest, ARefusedSaveStoresNothingButIsLoggedFirst)
{
    struct Case {
        QString cpf, senha, message;
    };
    const Case cases[] = {
        {"", "AB12CD", "Insira um CPF !"},
        {kNewCpf, "", "Insira uma senha"},
        {"529.982.247-24", "AB12CD", kInvalid}, // wrong check digit
        {"111.111.111-11", "AB12CD", kInvalid}, // repeated digits fit the check digits
        {"529.982.247-2A", "AB12CD", kInvalid},
        {"529 982 247 25", "AB12CD", kInvalid},
        {"529/982/247-25", "AB12CD", kInvalid},
        {"5299822472", "AB12CD", kInvalid},
    };
    const int before = medicos();
    QStringList logged;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cpf.toStdString() + " / " + c.senha.toStdString());
        open();
        enter("dbe_nome_prof", "PEDRO TESTE");
        enter("dbe_cpf_prof", c.cpf);
        enter("dbe_senha", c.senha);
        save();
        EXPECT_EQ(prompts->shown, QStringList{"message: " + c.message});
        EXPECT_EQ(medicos(), before);
        logged << "PEDRO TESTE " + c.cpf;
        EXPECT_EQ(saveLog(), logged);
    }
    // The edit that was empty has the focus.
    EXPECT_EQ(QApplication::focusWidget(), w("dbe_cpf_prof"));
}

TEST_F(ProfessionalsTest, ChangingAProfessionalAsksAboutItsOwnCpfAndRealignsItsCompany)
{
    // Carlos's stored company name drifted from the company's own.
    dbs->exec(dbs->clientDb(), "update medicos set nome_emp_assoc = 'NOME ANTIGO', cnpj_assoc = '1' where numero = 1");
    open();
    const int before = medicos();
    pick("dbl_nome_med", "CARLOS EDUARDO MENDES PEREIRA");
    EXPECT_EQ(w("dbe_cpf_prof")->text(), "284.615.379-55");
    EXPECT_EQ(w<QComboBox>("dblc_empresa_prof")->currentText(), "QK SERVIÇOS MÉDICOS LTDA");

    // Only looked at: confirming stores nothing and says so.
    prompts->answers = {mrYes};
    save();
    EXPECT_EQ(prompts->shown,
              (QStringList{"question: " + kRegistered + "CARLOS EDUARDO MENDES PEREIRA",
                           "message: Não foi executar. Tente novamente"}));
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select nome_emp_assoc from medicos where numero = 1").toString(),
              "NOME ANTIGO");

    enter("dbe_email", "carlos@clinica.example");
    prompts->clear();
    prompts->answers = {mrCancel};
    save();
    EXPECT_EQ(prompts->shown, QStringList{"question: " + kRegistered + "CARLOS EDUARDO MENDES PEREIRA"});
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select email from medicos where numero = 1").toString(),
              "carlos.mendes@example.com");
    EXPECT_EQ(w("dbe_email")->text(), "carlos@clinica.example"); // kept as typed

    prompts->answers = {mrYes};
    save();
    EXPECT_EQ(prompts->messages.last(), "Cadastro realizado/alterado com sucesso !");
    const auto row = dbs->rows(dbs->clientDb(),
                               "select email, id_emp_med_assoc, cnpj_assoc, nome_emp_assoc from medicos "
                               "where numero = 1")[0];
    EXPECT_EQ(row[0].toString(), "carlos@clinica.example");
    EXPECT_EQ(row[1].toInt(), 114);
    EXPECT_EQ(row[2].toString(), "09341725000118");
    EXPECT_EQ(row[3].toString(), "QK SERVIÇOS MÉDICOS LTDA");
    // The empty new record the screen opened with was dropped, not stored.
    EXPECT_EQ(medicos(), before);
}

TEST_F(ProfessionalsTest, ASecondRegistrationOfACpfIsStoredOnlyAfterConfirmation)
{
    enter("dbe_nome_prof", "CARLOS HOMONIMO");
    enter("dbe_cpf_prof", "28461537955"); // Carlos's CPF without punctuation
    enter("dbe_senha", "ZX9Y8W");
    prompts->answers = {mrYes};
    save();
    EXPECT_EQ(prompts->shown,
              (QStringList{"question: " + kRegistered + "CARLOS EDUARDO MENDES PEREIRA",
                           "message: Cadastro realizado/alterado com sucesso !"}));
    EXPECT_EQ(count("select count(*) from medicos where replace(replace(cpf,'.',''),'-','') = '28461537955'"), 2);
}

TEST_F(ProfessionalsTest, EveryPendingRecordPassesTheChecksWhicheverWayTheUserMoved)
{
    const int before = medicos();
    // A new professional without a password, left for another record.
    enter("dbe_nome_prof", "SEM SENHA");
    enter("dbe_cpf_prof", kNewCpf);
    pick("dbl_nome_med", "ANA PAULA RIBEIRO SANTOS");
    enter("dbe_cel_prof", "19990000000");

    save();
    // The save stops on the record that fails, shown on the form.
    EXPECT_EQ(prompts->shown, QStringList{"message: Insira uma senha"});
    EXPECT_EQ(w("dbe_nome_prof")->text(), "SEM SENHA");
    EXPECT_EQ(medicos(), before);
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select tel2 from medicos where numero = 2").toString(), "19992345678");

    enter("dbe_senha", "QW12ER");
    prompts->clear();
    save();
    EXPECT_EQ(prompts->shown, QStringList{"message: Cadastro realizado com sucesso !"});
    EXPECT_EQ(medicos(), before + 1);
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select tel2 from medicos where numero = 2").toString(), "19990000000");
}

TEST_F(ProfessionalsTest, VerifyingACpfReportsARegisteredOneBeforeItsValidity)
{
    // A registered CPF is reported as registered even when its digits are wrong.
    dbs->exec(dbs->clientDb(), "update medicos set cpf = '123.456.789-00' where numero = 5");
    const struct {
        QString cpf, message;
    } cases[] = {
        {"284.615.379-55", kRegistered + "CARLOS EDUARDO MENDES PEREIRA"},
        {"28461537955", kRegistered + "CARLOS EDUARDO MENDES PEREIRA"},
        {"12345678900", kRegistered + "RODRIGO TAVARES NUNES"},
        {kNewCpf, "CPF VÁLIDO"},
        {"52998224725", "CPF VÁLIDO"},
        {"00000000000", kInvalid},
        {"529.982.247-26", kInvalid},
        {"1' or '1'='1", kInvalid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cpf.toStdString());
        prompts->clear();
        enter("dbe_cpf_prof", c.cpf);
        click("BT_VER_CPF_CAD");
        EXPECT_EQ(prompts->shown, QStringList{"message: " + c.message});
    }
}

// Every hostile text pasted into every edit of the form, then saved with the
// mouse: stored exactly as the edit shows it, or refused with a message that
// names the edit, kept and marked for correction; never cut, never "sucesso"
// after a refusal.
TEST_F(ProfessionalsTest, PastedTextsAreStoredExactlyOrRefusedAndKept)
{
    using F = zubtest::PastedField;
    const F fields[] = {
        {"dbe_nome_prof", "nome", "Nome", F::Text, 70, true},
        {"dbe_mae_prof", "nome_mae", "Nome da mãe", F::Text, 100, true},
        {"dbe_dt_nasc_prof", "nasc_data", "Data de nascimento", F::Date},
        {"dbe_crm", "crm", "crm", F::Whole},
        {"dbe_uf_crm", "crm_uf", "UF do CRM", F::Text, 2, true},
        {"dbe_dt_crm", "crm_dt_exp", "Data de inscrição no CRM", F::Date},
        {"dbe_cns_prof", "cns_prof", "cns_prof", F::Text, 30},
        {"dbe_rg_prof", "rg", "Documento RG", F::Text, 20, true},
        {"dbe_dt_rg_prof", "rg_data", "Data do RG", F::Date},
        {"dbe_senha", "senha", "senha", F::Text, 6},
        {"dbe_natural_prof", "nat_med", "Naturalidade (cidade)", F::Text, 50, true},
        {"dbe_uf_nat_prof", "uf_nat_med", "Estado (naturalalidade)", F::Text, 2, true},
        {"dbe_email", "email", "email", F::Text, 50},
        {"dbe_endereco_prof", "endereco", "endereco", F::Text, 50, true},
        {"dbe_cidade_prof", "cidade", "cidade", F::Text, 50, true},
        {"dbe_estado_prof", "estado", "estado", F::Text, 2, true},
        {"dbe_cep_prof", "cep", "cep", F::Whole},
        {"dbe_fixo_prof", "tel1", "Tel fixo (com ddd)", F::Text, 12},
        {"dbe_cel_prof", "tel2", "Celular (com ddd)", F::Text, 12},
        {"dbe_agenca_prof", "agencia", "agencia", F::Text, 10},
        {"dbe_conta_prof", "conta", "conta", F::Text, 20},
    };
    for (const F &f : fields) {
        for (const zubtest::HostileText &h : zubtest::hostileTexts()) {
            SCOPED_TRACE(std::string(f.control) + " / " + h.what);
            open();
            if (QByteArray(f.control) != "dbe_nome_prof")
                ui::type(w("dbe_nome_prof"), "COLAGEM");
            if (QByteArray(f.control) != "dbe_senha")
                ui::type(w("dbe_senha"), "AB12CD");
            ui::type(w("dbe_cpf_prof"), kNewCpf);
            ui::paste(w(f.control), h.text);
            save();
            if (f.takes(h.text)) {
                EXPECT_EQ(prompts->shown, QStringList{"message: Cadastro realizado com sucesso !"});
                EXPECT_EQ(dbs->scalar(dbs->clientDb(), QString("select %1 from medicos where cpf = ?").arg(f.column),
                                      {kNewCpf}),
                          f.stored(h.text));
                dbs->exec(dbs->clientDb(), "delete from medicos where cpf = ?", {kNewCpf});
            } else {
                const QString problem = f.refusal(h.text);
                EXPECT_EQ(prompts->errors, (QStringList{problem, zubtest::storeRefused(problem)}));
                EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join('|').toStdString();
                EXPECT_EQ(w(f.control)->text(), f.shown(h.text));
                EXPECT_TRUE(isMarkedRefused(w(f.control)));
                EXPECT_EQ(count("select count(*) from medicos where cpf = ?", {kNewCpf}), 0);
            }
        }
    }
    // The CPF is checked before anything is looked up: a text too long for it
    // is refused as such, any other is not a valid CPF.
    const F cpf = {"dbe_cpf_prof", "cpf", "cpf (xxx.yyy.zzz-cc)", F::Text, 14};
    const int before = medicos();
    for (const zubtest::HostileText &h : zubtest::hostileTexts()) {
        SCOPED_TRACE(std::string("dbe_cpf_prof / ") + h.what);
        open();
        ui::type(w("dbe_nome_prof"), "COLAGEM");
        ui::type(w("dbe_senha"), "AB12CD");
        ui::paste(w(cpf.control), h.text);
        save();
        if (cpf.takes(h.text)) {
            EXPECT_EQ(prompts->shown, QStringList{"message: " + kInvalid});
        } else {
            const QString problem = cpf.refusal(h.text);
            EXPECT_EQ(prompts->errors, (QStringList{problem, zubtest::storeRefused(problem)}));
            EXPECT_TRUE(prompts->messages.isEmpty());
        }
        EXPECT_EQ(w(cpf.control)->text(), h.text);
        EXPECT_EQ(medicos(), before);
    }
}

} // namespace
