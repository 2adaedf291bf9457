// The bank register (with the transfer fee of bank '1' that the deposit list
// reads) and the billing places.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "core/dbgrid.h"
#include "registry/banco_cad.h"
#include "support/dmfixture.h"

using namespace zub;
using zubtest::DmTest;

namespace {

const QString kBancoOk = "Banco inserido / Atualizado com sucesso !";
const QString kBancoFalhou = "Banco não inserido/atualizado...";

class BancosTest : public DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        tela = std::make_unique<TBancoCad>();
        tela->activate();
    }
    template <typename T> T *w(const char *name) { return tela->findChild<T *>(QString::fromLatin1(name)); }
    DbGrid *grid() { return w<DbGrid>("dbg_banco_cad"); }
    void grava()
    {
        prompts->clear();
        w<QPushButton>("bt_insere_alt_banco")->click();
    }
    static int bancos() { return count("select count(*) from cod_banco"); }

    std::unique_ptr<TBancoCad> tela;
};

TEST_F(BancosTest, FeeOfBank1ChangedHereIsWhatTheDepositListReads)
{
    const int antes = bancos();
    ClientDataSet *ds = dm->cds_banco;
    EXPECT_EQ(ds->state(), DataSetState::Insert); // opened ready for a new bank
    // Leaving the new row untouched for bank '1'.
    ASSERT_TRUE(ds->locate("num_banco", "1"));
    w<QLineEdit>("dbe_vl_doc")->setText("14.75");
    grava();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kBancoOk});
    EXPECT_EQ(bancos(), antes);
    dm->cds_doc->close();
    dm->cds_doc->open();
    ASSERT_EQ(dm->cds_doc->recordCount(), 1);
    EXPECT_DOUBLE_EQ(dm->cds_doc->asFloat("valor_doc"), 14.75);
}

TEST_F(BancosTest, UntouchedNewRowsStoreNothing)
{
    const int antes = bancos();
    tela->activate(); // the menu twice: the first empty row is discarded
    EXPECT_EQ(dm->cds_banco->recordCount(), antes + 1);
    w<QPushButton>("bt_novo_banco")->click();
    w<QPushButton>("bt_novo_banco")->click();
    grava();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kBancoOk});
    EXPECT_EQ(bancos(), antes);
    EXPECT_EQ(count("select count(*) from cod_banco where num_banco is null and nom_banco is null"), 0);
}

TEST_F(BancosTest, NewBankRoundTripsAndATooLongNameStaysPending)
{
    // At most 30 characters are typed into the name.
    auto *nomeEd = w<QLineEdit>("dbe_nom_banco");
    QTest::keyClicks(nomeEd, QString(31, u'x'));
    EXPECT_EQ(nomeEd->text(), QString(30, u'x'));

    const QString nome = "Banco D'Ávila \\ Sul – Ação";
    w<QLineEdit>("dbe_num_banco")->setText("077");
    nomeEd->setText(nome);
    w<QLineEdit>("dbe_vl_doc")->setText("7.5");
    grava();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kBancoOk});
    const auto rows = dbs->rows(dbs->clientDb(), "select num_banco,valor_doc from cod_banco where nom_banco=?", {nome});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), "077");
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 7.5);

    // In the grid the name may be longer than the form allows, but not longer than the column.
    ClientDataSet *ds = dm->cds_banco;
    ASSERT_TRUE(ds->locate("num_banco", "077"));
    const QString longo = QString(51, u'B');
    const QModelIndex c = grid()->model()->index(ds->recNo(), grid()->columnOfField("nom_banco"));
    ASSERT_TRUE(grid()->model()->setData(c, longo, Qt::EditRole));
    // The form limits what is typed, not what it shows.
    EXPECT_EQ(w<QLineEdit>("dbe_nom_banco")->text(), longo);
    grava();
    EXPECT_EQ(prompts->messages, QStringList{kBancoFalhou});
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].contains("nom_banco")) << prompts->errors[0].toStdString();
    EXPECT_EQ(ds->text("nom_banco"), longo);
    EXPECT_TRUE(ds->hasChanges());
    EXPECT_EQ(count("select count(*) from cod_banco where nom_banco=?", {nome}), 1);

    // The server out of reach: reported as not stored, the change still pending.
    dm->my_conexao_med->disconnect();
    dm->my_conexao_med->setServer("127.0.0.1:1");
    grava();
    EXPECT_EQ(prompts->messages, QStringList{kBancoFalhou});
    EXPECT_EQ(prompts->errors.size(), 1);
    EXPECT_EQ(ds->text("nom_banco"), longo);
    EXPECT_TRUE(ds->hasChanges());
}

} // namespace
