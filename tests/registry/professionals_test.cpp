// The professionals register: storing a professional with the chosen company and
// a generated password, the checks every stored record passes, the CPF lookup,
// and the access-log row written by every click of the save button.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "core/settings.h"
#include "registry/prof_cadastro.h"
#include "registry/prof_rules.h"
#include "support/dmfixture.h"
#include "support/httpserver.h"

using namespace zub;

namespace {

const QString kSave = QStringLiteral("Incluir/alterar dados do profissional");
const QString kRegistered = QStringLiteral("Já existe este CPF cadastrado para o profissional : ");
const QString kInvalid = QStringLiteral("CPF  -  I N V Á L I D O ");
// Not in the demo register; check digits right.
const QString kNewCpf = QStringLiteral("529.982.247-25");

class ProfessionalsTest : public zubtest::DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        // The access log writes no row without the public-address page.
        web = std::make_unique<zubtest::HttpServer>();
        web->put("/ip.php", "seu endereco ip: 203.0.113.7");
        settings().webAddress = web->url();
        screen = std::make_unique<TProfCadastro>();
        screen->resize(1400, 740);
        screen->activate();
    }
    void TearDown() override
    {
        screen.reset();
        web.reset();
        DmTest::TearDown();
    }

    template <typename T> T *w(const char *name)
    {
        T *found = screen->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit *edit(const char *name) { return w<QLineEdit>(name); }
    void type(const char *name, const QString &text)
    {
        QLineEdit *e = edit(name);
        e->setText(text);
        emit e->editingFinished();
    }
    void click(const char *name) { w<QPushButton>(name)->click(); }
    // Picks the entry whose data (or, without data, whose text) matches.
    void pick(const char *name, const QVariant &value)
    {
        QComboBox *box = w<QComboBox>(name);
        int i = box->findData(value);
        if (i < 0)
            i = box->findText(value.toString());
        ASSERT_GE(i, 0) << name << " has no " << value.toString().toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    static int medicos() { return count("select count(*) from medicos"); }
    static QList<QVariantList> logRows()
    {
        return dbs->rows(dbs->clientDb(), "select evento, extr from acesso_zub order by id_acesso");
    }

    std::unique_ptr<zubtest::HttpServer> web;
    std::unique_ptr<TProfCadastro> screen;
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
    // Accents, an apostrophe and the column's whole width (70).
    const QString nome = QStringLiteral("JOÃO D'ÁVILA CONCEIÇÃO ").leftJustified(70, u'X');
    type("dbe_nome_prof", nome);
    type("dbe_cpf_prof", kNewCpf);
    pick("dblc_empresa_prof", 201);
    pick("dblc_banco_prof", "237");
    w<QCheckBox>("dbch_prof_ativ_cad")->setChecked(true);
    click("BT_GERA_SENHA_CAD");
    const QString senha = edit("dbe_senha")->text();
    EXPECT_TRUE(QRegularExpression("^[0-9A-Z]{6}$").match(senha).hasMatch()) << senha.toStdString();
    // Another screen moves the shared company cursor after the choice.
    ASSERT_TRUE(dm->cds_cad_emp->locate("id_prest", 19));

    click("bt_inclui_prof");

    EXPECT_EQ(prompts->messages, QStringList{"Cadastro realizado com sucesso !"});
    const auto rows = dbs->rows(dbs->clientDb(),
                                "select nome, senha, id_emp_med_assoc, cnpj_assoc, nome_emp_assoc, banco, "
                                "em_atividade_med from medicos where cpf = ?",
                                {kNewCpf});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), nome);
    EXPECT_EQ(rows[0][1].toString(), senha);
    EXPECT_EQ(rows[0][2].toInt(), 201);
    EXPECT_EQ(rows[0][3].toString(), "41827395000188");
    EXPECT_EQ(rows[0][4].toString(), "ALMEIDA COSTA ORTOPEDIA LTDA");
    EXPECT_EQ(rows[0][5].toString(), "237");
    EXPECT_EQ(rows[0][6].toString(), "s");
    const auto log = logRows();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0][0].toString(), kSave);
    EXPECT_EQ(log[0][1].toString(), nome + " " + kNewCpf);
    // The form is ready for the next professional.
    EXPECT_EQ(dm->dataSet("cds_cad_prof")->state(), DataSetState::Insert);
    EXPECT_TRUE(edit("dbe_nome_prof")->text().isEmpty());
}

TEST_F(ProfessionalsTest, NumberEditsStoreWhatTheyShow)
{
    type("dbe_nome_prof", "NUMEROS LONGOS");
    type("dbe_cpf_prof", kNewCpf);
    type("dbe_senha", "AB12CD");
    for (const char *name : {"dbe_cep_prof", "dbe_crm"}) {
        QLineEdit *e = edit(name);
        e->setFocus();
        QTest::keyClicks(e, "123456789012");
        emit e->editingFinished();
        EXPECT_EQ(e->text(), "123456789") << name;
    }
    click("bt_inclui_prof");
    ASSERT_EQ(prompts->messages, QStringList{"Cadastro realizado com sucesso !"});
    const auto row = dbs->rows(dbs->clientDb(), "select cep, crm from medicos where cpf = ?", {kNewCpf})[0];
    EXPECT_EQ(row[0].toLongLong(), 123456789);
    EXPECT_EQ(row[1].toLongLong(), 123456789);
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
    int logged = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cpf.toStdString() + " / " + c.senha.toStdString());
        prompts->clear();
        screen->activate();
        type("dbe_nome_prof", "PEDRO TESTE");
        type("dbe_cpf_prof", c.cpf);
        type("dbe_senha", c.senha);
        click("bt_inclui_prof");
        EXPECT_EQ(prompts->messages, QStringList{c.message});
        EXPECT_EQ(medicos(), before);
        const auto log = logRows();
        ASSERT_EQ(log.size(), ++logged);
        EXPECT_EQ(log.last()[1].toString(), "PEDRO TESTE " + c.cpf);
    }
}

TEST_F(ProfessionalsTest, ChangingAProfessionalAsksAboutItsOwnCpfAndRealignsItsCompany)
{
    // Carlos's stored company name drifted from the company's own.
    dbs->exec(dbs->clientDb(), "update medicos set nome_emp_assoc = 'NOME ANTIGO', cnpj_assoc = '1' where numero = 1");
    screen->activate();
    const int before = medicos();
    pick("dbl_nome_med", "CARLOS EDUARDO MENDES PEREIRA");
    EXPECT_EQ(edit("dbe_cpf_prof")->text(), "284.615.379-55");
    type("dbe_email", "carlos@clinica.example");

    prompts->answers = {mrCancel};
    click("bt_inclui_prof");
    EXPECT_EQ(prompts->shown.last(), "question: " + kRegistered + "CARLOS EDUARDO MENDES PEREIRA");
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select email from medicos where numero = 1").toString(),
              "carlos.mendes@example.com");
    EXPECT_EQ(edit("dbe_email")->text(), "carlos@clinica.example"); // kept as typed

    prompts->answers = {mrYes};
    click("bt_inclui_prof");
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
    type("dbe_nome_prof", "CARLOS HOMONIMO");
    type("dbe_cpf_prof", "28461537955"); // Carlos's CPF without punctuation
    type("dbe_senha", "ZX9Y8W");
    prompts->answers = {mrYes};
    click("bt_inclui_prof");
    EXPECT_EQ(prompts->shown.first(), "question: " + kRegistered + "CARLOS EDUARDO MENDES PEREIRA");
    EXPECT_EQ(count("select count(*) from medicos where replace(replace(cpf,'.',''),'-','') = '28461537955'"), 2);
}

TEST_F(ProfessionalsTest, EveryPendingRecordPassesTheChecksWhicheverWayTheUserMoved)
{
    const int before = medicos();
    // A new professional without a password, left for another record.
    type("dbe_nome_prof", "SEM SENHA");
    type("dbe_cpf_prof", kNewCpf);
    pick("dbl_nome_med", "ANA PAULA RIBEIRO SANTOS");
    type("dbe_cel_prof", "19990000000");

    click("bt_inclui_prof");
    // The save stops on the record that fails, shown on the form.
    EXPECT_EQ(prompts->messages, QStringList{"Insira uma senha"});
    EXPECT_EQ(edit("dbe_nome_prof")->text(), "SEM SENHA");
    EXPECT_EQ(medicos(), before);
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select tel2 from medicos where numero = 2").toString(), "19992345678");

    type("dbe_senha", "QW12ER");
    prompts->clear();
    click("bt_inclui_prof");
    EXPECT_EQ(prompts->messages, QStringList{"Cadastro realizado com sucesso !"});
    EXPECT_EQ(medicos(), before + 1);
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select tel2 from medicos where numero = 2").toString(), "19990000000");
}

TEST_F(ProfessionalsTest, VerifyingACpfReportsARegisteredOneBeforeItsValidity)
{
    const struct {
        QString cpf, message;
    } cases[] = {
        {"284.615.379-55", kRegistered + "CARLOS EDUARDO MENDES PEREIRA"},
        {"28461537955", kRegistered + "CARLOS EDUARDO MENDES PEREIRA"},
        {kNewCpf, "CPF VÁLIDO"},
        {"52998224725", "CPF VÁLIDO"},
        {"00000000000", kInvalid},
        {"529.982.247-26", kInvalid},
    };
    // A registered CPF is reported as registered even when its digits are wrong.
    dbs->exec(dbs->clientDb(), "update medicos set cpf = '123.456.789-00' where numero = 5");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cpf.toStdString());
        prompts->clear();
        type("dbe_cpf_prof", c.cpf);
        click("BT_VER_CPF_CAD");
        EXPECT_EQ(prompts->messages, QStringList{c.message});
    }
    prompts->clear();
    type("dbe_cpf_prof", "12345678900");
    click("BT_VER_CPF_CAD");
    EXPECT_EQ(prompts->messages, QStringList{kRegistered + "RODRIGO TAVARES NUNES"});
}

} // namespace
