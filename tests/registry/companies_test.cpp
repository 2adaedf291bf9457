// The company register over the shared company cursor: the form and grid, the
// store button with its access-log row and mobile-number check, the payer flag,
// the name filter and what the screen never shows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

#include "core/dbgrid.h"
#include "core/session.h"
#include "core/settings.h"
#include "registry/empresas_cad.h"
#include "support/dmfixture.h"
#include "support/httpserver.h"

using namespace zub;
using zubtest::DmTest;

namespace {

const QString kOk = "Inserido / Atualizado com sucesso !";
const QString kFalhou = "Não inserido/atualizado...";
const QString kCaption = "Validar / Atualizar dados incluidos ou alterados";

class EmpresasTest : public DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        // The access log needs the firm's public-address page.
        web = std::make_unique<zubtest::HttpServer>();
        web->put("/ip.php", "Seu IP publico : 203.0.113.9");
        settings().webAddress = web->url();
        ASSERT_TRUE(loginAs("admin", zubtest::demoAdminPassword()));
        tela = std::make_unique<TEmpresasCad>();
        tela->activate();
        ASSERT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    }

    template <typename T> T *w(const char *name) { return tela->findChild<T *>(QString::fromLatin1(name)); }
    DbGrid *grid() { return w<DbGrid>("dbg_cad_emp_n"); }
    QModelIndex cell(int row, const QString &field) { return grid()->model()->index(row, grid()->columnOfField(field)); }

    void vaiPara(int id)
    {
        ASSERT_TRUE(dm->cds_cad_emp->locate("id_prest", id));
    }
    void valida()
    {
        prompts->clear();
        w<QPushButton>("bt_valida_cad_emp")->click();
    }
    static int logs(const QString &extr)
    {
        return count("select count(*) from acesso_zub where evento=? and extr=?", {kCaption, extr});
    }
    static QVariant coluna(int id, const QString &sql)
    {
        return dbs->scalar(dbs->clientDb(), "select " + sql + " from prestador where id_prest=?", {id});
    }

    std::unique_ptr<zubtest::HttpServer> web;
    std::unique_ptr<TEmpresasCad> tela;
};

TEST_F(EmpresasTest, MobileNumbersAreCheckedAfterTheClickIsLogged)
{
    const QString msg1 = "O numero do celular do administrador parece estar faltando digito ou fora do padrão. "
                         "Deve conter o DDD+numero.";
    const QString msg2 = "O numero do celular do amdministrador COPIA parece estar faltando digito ou fora do "
                         "padrão. Deve conter o DDD+numero.";
    const QString razao = "HOSPITAL SANTA HELENA DE VALINHOS LTDA";
    const struct {
        QString cel1, cel2, mensagem;
    } casos[] = {
        {"1198765432", "", msg1},           // 10 digits
        {"119876543210", "", msg1},         // 12 digits
        {"11a87654321", "", msg1},          // a letter typed
        {"11987654321", "1998765", msg2},   // the copy is short
        {"11987654321", "19987654321", kOk},
        {"", "", kOk},                      // no number at all
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((c.cel1 + " / " + c.cel2).toStdString());
        tela->activate(); // the menu again: pending changes from the case before are gone
        vaiPara(197);
        const QVariant antes1 = coluna(197, "cel_adm_1"), antes2 = coluna(197, "cel_adm_2");
        const int logsAntes = logs(razao);
        w<QLineEdit>("dbe_municipio")->setText("Valinhos - SP");
        w<QLineEdit>("dbe_cel_adm_1")->setText(c.cel1);
        w<QLineEdit>("dbe_cel_adm_2")->setText(c.cel2);
        valida();
        EXPECT_EQ(prompts->shown, QStringList{"message: " + c.mensagem});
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
            EXPECT_EQ(w<QLineEdit>("dbe_cel_adm_1")->text(), c.cel1); // kept for correction
        }
    }
    // The demo companies have 0 stored for "no number"; they store like any other.
    vaiPara(114);
    w<QLineEdit>("dbe_ag")->setText("3413");
    valida();
    EXPECT_EQ(prompts->messages, QStringList{kOk});
    EXPECT_EQ(coluna(114, "ag").toString(), "3413");
}

TEST_F(EmpresasTest, TextThatIsNoNumberIsRefusedInNumberColumns)
{
    vaiPara(771);
    // Through the grid and through the form.
    const struct {
        QString field, texto;
        bool pelaGrade;
    } casos[] = {
        {"cel_adm_1", "onze", true},
        {"tx_ate_medico", "27,5", true},
        {"quant_de_prof", "dez", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.field.toStdString());
        prompts->clear();
        const QString antes = dm->cds_cad_emp->text(c.field);
        if (c.pelaGrade) {
            grid()->model()->setData(cell(dm->cds_cad_emp->recNo(), c.field), c.texto, Qt::EditRole);
        } else {
            auto *e = w<QLineEdit>("dbe_quant_prof");
            e->setText(c.texto);
            emit e->editingFinished();
            EXPECT_EQ(e->text(), antes);
        }
        ASSERT_EQ(prompts->errors.size(), 1);
        EXPECT_TRUE(prompts->errors[0].contains("'" + c.texto + "' não é um valor válido")) << prompts->errors[0].toStdString();
        EXPECT_EQ(dm->cds_cad_emp->text(c.field), antes);
    }
    EXPECT_FALSE(dm->cds_cad_emp->hasChanges());
}

TEST_F(EmpresasTest, NewCompanyProposesTheFeeAndItsNameRoundTripsExactly)
{
    w<QPushButton>("bt_inclui_emp")->click();
    EXPECT_EQ(dm->cds_cad_emp->state(), DataSetState::Insert);
    EXPECT_EQ(w<QLineEdit>("dbe_tx_ate_med")->text(), "27.50");
    QString nome = "Clínica D'Ávila \\ São João – Ação & Cia \"Médica\" ";
    nome += QString(60 - nome.size(), u'Ç');
    ASSERT_EQ(nome.size(), 60);
    w<QLineEdit>("dbe_r_social")->setText(nome);
    valida();
    EXPECT_EQ(prompts->messages, QStringList{kOk});
    const auto rows = dbs->rows(dbs->clientDb(), "select id_prest,tx_ate_medico from prestador where r_social=?",
                                {nome});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 27.5);
    EXPECT_EQ(coluna(rows[0][0].toInt(), "r_social").toString(), nome);
    // The new row knows its key, so a further change updates it instead of adding one.
    EXPECT_EQ(dm->cds_cad_emp->asInteger("id_prest"), rows[0][0].toInt());
    w<QLineEdit>("dbe_estado")->setText("MG");
    valida();
    EXPECT_EQ(count("select count(*) from prestador where r_social=? and est_prest='MG'", {nome}), 1);
}

TEST_F(EmpresasTest, ChoiceBoxesStoreTheTextPickedAndShowAnyOtherStoredText)
{
    dbs->exec(dbs->clientDb(), "update prestador set simples='S' where id_prest=771");
    tela->activate();
    vaiPara(771);
    auto *simples = w<QComboBox>("dbc_simples");
    EXPECT_EQ(simples->currentIndex(), -1);
    EXPECT_EQ(simples->placeholderText(), "S");

    auto escolhe = [](QComboBox *box, const QString &texto) {
        const int i = box->findText(texto);
        ASSERT_GE(i, 0);
        box->setCurrentIndex(i);
        emit box->activated(i);
    };
    escolhe(simples, "s");
    escolhe(w<QComboBox>("dbc_iss"), "prof");
    escolhe(w<QComboBox>("db_exige_nota_por_lanc"), "n");
    valida();
    EXPECT_EQ(prompts->messages, QStringList{kOk});
    EXPECT_EQ(coluna(771, "concat(simples,tipo_iss,exige_lanc_ind)").toString(), "sprofn");
}

TEST_F(EmpresasTest, ARefusedStoreIsReportedAndNothingIsLost)
{
    // Two pending changes; the second cannot be stored, so neither is.
    vaiPara(197);
    grid()->model()->setData(cell(dm->cds_cad_emp->recNo(), "mun_prest"), "Vinhedo", Qt::EditRole);
    vaiPara(114);
    const QString longo = QString(61, u'Q');
    w<QLineEdit>("dbe_r_social")->setText(longo);
    valida();
    EXPECT_EQ(prompts->messages, QStringList{kFalhou});
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].contains("r_social")) << prompts->errors[0].toStdString();
    EXPECT_EQ(w<QLineEdit>("dbe_r_social")->text(), longo);
    EXPECT_EQ(coluna(114, "r_social").toString(), "QK SERVIÇOS MÉDICOS LTDA");
    EXPECT_EQ(coluna(197, "mun_prest").toString(), "Valinhos");

    // Corrected, both are stored.
    w<QLineEdit>("dbe_r_social")->setText(longo.left(60));
    valida();
    EXPECT_EQ(prompts->messages, QStringList{kOk});
    EXPECT_EQ(coluna(114, "r_social").toString(), longo.left(60));
    EXPECT_EQ(coluna(197, "mun_prest").toString(), "Vinhedo");

    // The server out of reach: the store is reported as not done and the change stays.
    dm->my_conexao_med->disconnect();
    dm->my_conexao_med->setServer("127.0.0.1:1");
    w<QLineEdit>("dbe_municipio")->setText("Louveira");
    valida();
    EXPECT_EQ(prompts->messages, QStringList{kFalhou});
    EXPECT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(dm->cds_cad_emp->hasChanges());
    EXPECT_EQ(dm->cds_cad_emp->text("mun_prest"), "Louveira");
}

TEST_F(EmpresasTest, NameFilterKeepsItsRowsAcrossReopening)
{
    const int todas = count("select count(*) from prestador");
    const int comSa = count("select count(*) from prestador where upper(r_social) like '%SA%'");
    ASSERT_GT(comSa, 0);
    ASSERT_LT(comSa, todas);
    auto *busca = w<QLineEdit>("ed_busca_emp");
    busca->setText("sa");
    ClientDataSet *ds = dm->cds_cad_emp;
    EXPECT_EQ(ds->recordCount(), comSa);
    EXPECT_EQ(grid()->model()->rowCount(), comSa);
    for (int r = 0; r < ds->recordCount(); ++r)
        EXPECT_TRUE(ds->textAt(r, "r_social").toUpper().contains("SA"));
    tela->activate();
    EXPECT_EQ(ds->recordCount(), comSa);
    busca->setText("'");
    EXPECT_EQ(ds->recordCount(), 0);
    EXPECT_TRUE(prompts->shown.isEmpty());
    busca->clear();
    EXPECT_EQ(ds->recordCount(), todas);
}

TEST_F(EmpresasTest, MovingTheCompanyCursorFiresTheSharedDataChange)
{
    QSignalSpy mudou(dm, &Tdm::ds_cad_empDataChange);
    grid()->setCurrentIndex(cell(2, "r_social"));
    EXPECT_EQ(dm->cds_cad_emp->recNo(), 2);
    EXPECT_GE(mudou.count(), 1);
    EXPECT_EQ(w<QLineEdit>("dbe_r_social")->text(), dm->cds_cad_emp->textAt(2, "r_social"));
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
        ASSERT_TRUE(loginAs(c.login, c.senha));
        tela->activate();
        EXPECT_EQ(w<QCheckBox>("dbch_emp_pagador")->isEnabled(), c.varios);
        const auto editavel = [&](const QString &f) {
            return bool(grid()->model()->flags(cell(0, f)) & Qt::ItemIsEditable);
        };
        EXPECT_EQ(editavel("pagador"), c.varios);
        EXPECT_FALSE(editavel("id_prest"));
        EXPECT_TRUE(editavel("r_social"));
    }
}

TEST_F(EmpresasTest, MailAndCertificatePasswordsAreNeverShownOrCopied)
{
    dbs->exec(dbs->clientDb(),
              "update prestador set mail_remet='pag@example.com', mail_remet_pass='Segr3do#mail', "
              "passwd_certif='Cert#77' where id_prest=197");
    tela->activate();
    vaiPara(197);
    const QString copia = gridAsText(grid(), true);
    for (const QString segredo : {"Segr3do#mail", "Cert#77"}) {
        EXPECT_FALSE(copia.contains(segredo));
        for (const QLineEdit *e : tela->findChildren<QLineEdit *>())
            EXPECT_NE(e->text(), segredo) << e->objectName().toStdString();
    }
    valida();
    EXPECT_EQ(count("select count(*) from acesso_zub where extr like '%Segr3do%' or extr like '%Cert#77%'"), 0);
    // Stored exactly as they were.
    EXPECT_EQ(coluna(197, "mail_remet_pass").toString(), "Segr3do#mail");
}

} // namespace
