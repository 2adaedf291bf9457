// The bank register (with the transfer fee of bank '1' that the deposit list
// reads) and the billing places.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "core/dbgrid.h"
#include "registry/banco_cad.h"
#include "registry/local_zub_cad.h"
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

class LocaisTest : public DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        tela = std::make_unique<TLocalZub>();
        tela->activate();
    }
    template <typename T> T *w(const char *name) { return tela->findChild<T *>(QString::fromLatin1(name)); }
    DbGrid *grid() { return w<DbGrid>("dbg_locais"); }
    void inclui(const QString &nome)
    {
        prompts->clear();
        w<QLineEdit>("ed_nome_local")->setText(nome);
        w<QPushButton>("bt_inclui_loc_zub")->click();
    }
    void salva()
    {
        prompts->clear();
        w<QPushButton>("bt_salva_local")->click();
    }
    // Sets a cell of the grid on the row of a place.
    void renomeia(const QString &de, const QString &para)
    {
        ClientDataSet *ds = dm->cds_loc_zub;
        ASSERT_TRUE(ds->locate("loc_local", de));
        const QModelIndex c = grid()->model()->index(ds->recNo(), grid()->columnOfField("loc_local"));
        ASSERT_TRUE(grid()->model()->setData(c, para, Qt::EditRole));
    }
    static int locais(const QString &nome)
    {
        return count("select count(*) from local_zub where loc_local=?", {nome});
    }

    std::unique_ptr<TLocalZub> tela;
};

TEST_F(LocaisTest, PlaceAddedRenamedAndListed)
{
    const int antes = count("select count(*) from local_zub");
    inclui("");
    inclui("   ");
    EXPECT_EQ(count("select count(*) from local_zub"), antes);
    EXPECT_TRUE(prompts->shown.isEmpty());

    const QString nome = "Clínica D'Ávila \\ Norte";
    inclui(nome);
    EXPECT_TRUE(prompts->shown.isEmpty());
    EXPECT_EQ(locais(nome), 1);
    EXPECT_TRUE(w<QLineEdit>("ed_nome_local")->text().isEmpty());
    ClientDataSet *ds = dm->cds_loc_zub;
    EXPECT_EQ(ds->recordCount(), antes + 1);
    EXPECT_TRUE(ds->locate("loc_local", nome));

    // The same name twice gives two places.
    inclui("X");
    inclui("X");
    EXPECT_EQ(locais("X"), 2);

    const QString novo = "Clínica D'Ávila \\ Sul";
    renomeia(nome, novo);
    salva();
    EXPECT_TRUE(prompts->shown.isEmpty());
    EXPECT_EQ(locais(nome), 0);
    EXPECT_EQ(locais(novo), 1);
    EXPECT_FALSE(ds->hasChanges());
    EXPECT_TRUE(ds->locate("loc_local", novo));

    // The id is what invoices keep: never edited in the grid.
    const QModelIndex id = grid()->model()->index(0, grid()->columnOfField("id_local"));
    EXPECT_FALSE(grid()->model()->flags(id) & Qt::ItemIsEditable);
}

TEST_F(LocaisTest, TooLongNamesAreRefusedAndKept)
{
    const QString longo = QString(41, u'L');
    inclui(longo);
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].contains("loc_local")) << prompts->errors[0].toStdString();
    EXPECT_EQ(w<QLineEdit>("ed_nome_local")->text(), longo);
    EXPECT_EQ(locais(longo), 0);

    renomeia("Hospital Santa Helena", longo);
    salva();
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].contains("loc_local")) << prompts->errors[0].toStdString();
    // The typed name is still in the grid, to be corrected and saved.
    EXPECT_EQ(dm->cds_loc_zub->text("loc_local"), longo);
    renomeia(longo, longo.left(40));
    salva();
    EXPECT_TRUE(prompts->shown.isEmpty());
    EXPECT_EQ(locais(longo.left(40)), 1);
    EXPECT_EQ(locais("Hospital Santa Helena"), 0);
}

} // namespace
