// The bank register, through the main window as a user works: the transfer fee
// of bank '1' that the deposit list reads, the new row the screen opens with,
// the name's limit in the form and in the grid, and every pasted text stored
// exactly or refused and kept.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/kit/binders.h"
#include "core/kit/dbgrid.h"
#include "core/kit/screen.h"
#include "registry/banco_cad.h"
#include "support/pastetable.h"
#include "support/shellfixture.h"
#include "support/ui.h"
#include "payout/payout_data.h"
#include "registry/registry_data.h"

using namespace zub;
namespace ui = zubtest::ui;

namespace {

const QString kBancoOk = "Banco inserido / Atualizado com sucesso !";
const QString kBancoFalhou = "Banco não inserido/atualizado...";

class BancosTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        loginAsAdmin();
        abre();
    }
    void abre()
    {
        openScreen<TBancoCad>("Bancos1", "pn_banco_cad");
        prompts->clear();
    }
    QLineEdit *edit(const char *name) { return ui::find<QLineEdit>(win.get(), name); }
    DbGrid *grade() { return ui::find<DbGrid>(win.get(), "dbg_banco_cad"); }
    static int linha(const QString &numero)
    {
        for (int r = 0; r < registryData().cds_banco->recordCount(); ++r)
            if (registryData().cds_banco->textAt(r, "num_banco") == numero)
                return r;
        return -1;
    }
    // Moves to a bank by clicking its name in the grid.
    void vaiPara(const QString &numero)
    {
        ASSERT_GE(linha(numero), 0) << numero.toStdString();
        ui::clickCell(grade(), linha(numero), "nom_banco");
        ASSERT_EQ(registryData().cds_banco->text("num_banco"), numero);
    }
    void grava()
    {
        prompts->clear();
        ui::click(ui::find<QPushButton>(win.get(), "bt_insere_alt_banco"));
    }
    static int bancos() { return count("select count(*) from cod_banco"); }
};

TEST_F(BancosTest, FeeOfBank1ChangedHereIsWhatTheDepositListReads)
{
    const int antes = bancos();
    EXPECT_EQ(registryData().cds_banco->state(), DataSetState::Insert); // opened ready for a new bank
    // Leaving the new row untouched for bank '1'; the fee typed with a decimal comma.
    vaiPara("1");
    ui::type(edit("dbe_vl_doc"), "14,75");
    grava();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kBancoOk});
    EXPECT_EQ(bancos(), antes);
    payoutData().cds_doc->close();
    payoutData().cds_doc->open();
    ASSERT_EQ(payoutData().cds_doc->recordCount(), 1);
    EXPECT_DOUBLE_EQ(payoutData().cds_doc->asFloat("valor_doc"), 14.75);
    EXPECT_EQ(edit("dbe_vl_doc")->text(), "14.75");
    // Fees show as money, with two decimals.
    const QModelIndex fee = grade()->model()->index(linha("237"), grade()->columnOfField("valor_doc"));
    EXPECT_EQ(fee.data().toString(), "10.50");
    vaiPara("237");
    EXPECT_EQ(edit("dbe_vl_doc")->text(), "10.50");
}

TEST_F(BancosTest, UntouchedNewRowsStoreNothing)
{
    const int antes = bancos();
    abre(); // the menu twice: the first empty row is discarded
    EXPECT_EQ(registryData().cds_banco->recordCount(), antes + 1);
    auto *novo = ui::find<QPushButton>(win.get(), "bt_novo_banco");
    ui::click(novo);
    ui::click(novo);
    grava();
    // Nothing was stored, and the message says so.
    EXPECT_EQ(prompts->shown, QStringList{"message: " + zub::kNothingToStore});
    EXPECT_EQ(bancos(), antes);
    EXPECT_EQ(count("select count(*) from cod_banco where num_banco is null and nom_banco is null"), 0);
}

TEST_F(BancosTest, NewBankRoundTripsAndALongNameIsRefusedNeverCut)
{
    // The form takes at most 30 characters: a longer name stays as typed, and
    // nothing is stored while it is there.
    QLineEdit *nomeEd = edit("dbe_nom_banco");
    const QString recusa = "Texto longo demais em Nome do Banco: no máximo 30 caracteres";
    ui::type(edit("dbe_num_banco"), "077");
    ui::type(nomeEd, QString(31, u'x'));
    grava();
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_EQ(prompts->errors, (QStringList{recusa, "Nada foi gravado. Corrija o que está marcado:\n" + recusa}));
    EXPECT_EQ(nomeEd->text(), QString(31, u'x'));
    EXPECT_TRUE(isMarkedRefused(nomeEd));
    EXPECT_EQ(count("select count(*) from cod_banco where num_banco='077'"), 0);

    const QString nome = "Banco D'Ávila \\ Sul – Ação";
    ui::paste(nomeEd, nome);
    ui::type(edit("dbe_vl_doc"), "7.5");
    grava();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kBancoOk});
    const auto rows = dbs->rows(dbs->clientDb(), "select num_banco,valor_doc from cod_banco where nom_banco=?", {nome});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), "077");
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 7.5);

    // The grid takes up to the column's width, and the form shows it whole.
    const QString longo = QString(50, u'B');
    ui::pasteIntoCell(grade(), linha("077"), "nom_banco", longo);
    EXPECT_EQ(nomeEd->text(), longo);
    grava();
    EXPECT_EQ(prompts->shown, QStringList{"message: " + kBancoOk});
    EXPECT_EQ(count("select count(*) from cod_banco where nom_banco=?", {longo}), 1);
    ui::pasteIntoCell(grade(), linha("077"), "nom_banco", longo + "B");
    EXPECT_EQ(prompts->errors, QStringList{"Texto longo demais em Nome do Banco: no máximo 50 caracteres"});
    QTest::keyClick(ui::cellEditor(grade()), Qt::Key_Escape);
    EXPECT_EQ(registryData().cds_banco->text("nom_banco"), longo);

    // The server out of reach: reported as not stored, the change still pending.
    dm->my_conexao_med->disconnect();
    dm->my_conexao_med->setServer("127.0.0.1:1");
    ui::type(edit("dbe_vl_doc"), "8");
    grava();
    EXPECT_EQ(prompts->messages, QStringList{kBancoFalhou});
    EXPECT_EQ(prompts->errors.size(), 1);
    EXPECT_DOUBLE_EQ(registryData().cds_banco->asFloat("valor_doc"), 8);
    EXPECT_TRUE(registryData().cds_banco->hasChanges());
}

// Every hostile text, pasted into every edit of the form and every cell of a
// bank's row, then stored with the store button: stored exactly, or refused
// with its message and kept for correction.
TEST_F(BancosTest, PastedTextsAreStoredExactlyOrRefusedAndKept)
{
    vaiPara("237");
    const QVariant id = registryData().cds_banco->value("ID_BANCO");
    zubtest::PasteTable t;
    t.ds = registryData().cds_banco;
    t.edits = {{edit("dbe_num_banco"), "num_banco", "Numero do Banco"},
               {edit("dbe_nom_banco"), "nom_banco", "Nome do Banco", 30},
               {edit("dbe_vl_doc"), "valor_doc", "Valor do doc"}};
    t.grid = grade();
    t.gridRow = linha("237");
    t.store = ui::find<QPushButton>(win.get(), "bt_insere_alt_banco");
    t.doneMessage = kBancoOk;
    t.stored = [id](const QString &field) {
        return dbs->scalar(dbs->clientDb(), "select " + field + " from cod_banco where ID_BANCO=?", {id});
    };
    zubtest::runPasteTable(t, *prompts);
}

} // namespace
