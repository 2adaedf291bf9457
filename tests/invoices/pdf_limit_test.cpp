// The largest PDF the server takes, through the register, on a server of the
// test's own whose largest packet is small (and so are the files): a file one
// byte over what it takes is refused before it is read, naming the file, its
// size and the limit; a file of exactly the limit is stored whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPdfView>
#include <QSqlQuery>
#include <memory>

#include "core/data/u_dm.h"
#include "core/kit/dbgrid.h"
#include "invoices/invoice_fixture.h"
#include "invoices/notas.h"
#include "support/ownserver.h"
#include "support/shellfixture.h"
#include "support/ui.h"

using namespace zub;
namespace ui = zubtest::ui;

namespace {

// The server's largest packet for the program's sessions, and what the
// program leaves of it for a PDF.
constexpr qint64 kPacote = 65536;
constexpr qint64 kLimite = kPacote - 1024;

class PdfLimitTest : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        server = std::make_unique<zubtest::OwnServer>();
        // The test's databases go to that server.
        const DbSettings admin = server->adminSettings(QString());
        for (const auto &[name, value] : {std::pair{"ZUB_TEST_DB_HOST", admin.host},
                                          std::pair{"ZUB_TEST_DB_PORT", QString::number(admin.port)},
                                          std::pair{"ZUB_TEST_DB_USER", admin.user},
                                          std::pair{"ZUB_TEST_DB_PASS", admin.password}}) {
            saved.append({name, qgetenv(name)});
            qputenv(name, value.toUtf8());
        }
        ShellTest::SetUp();
        // Sessions opened from now on take the smaller packet: the program's.
        QSqlQuery q(dbs->admin(dbs->clientDb()));
        ASSERT_TRUE(q.exec(QStringLiteral("set global max_allowed_packet=%1").arg(kPacote)));
        dm->my_log->disconnect();
        dm->my_conexao_med->disconnect();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        for (const auto &[name, value] : saved)
            qputenv(name, value);
        server.reset();
    }
    QString arquivo(const QString &name, const QByteArray &bytes) const
    {
        return invfix::userFile(work->path(), name, bytes);
    }
    QVariant pdf(int id) const
    {
        return dbs->scalar(dbs->clientDb(), "select img_nota from contnotas where id_cont=?", {id});
    }

    std::unique_ptr<zubtest::OwnServer> server;
    QList<std::pair<const char *, QByteArray>> saved;
};

TEST_F(PdfLimitTest, AFileOverTheServersLimitIsRefusedAndOneAtTheLimitIsStoredWhole)
{
    invfix::clearNotas(dbs);
    const int a = invfix::insertNota(dbs, {.prestador = 201, .tomador = 19, .num = "1", .emissao = {2020, 12, 2},
                                           .compet = {2020, 12, 2}, .sistema = "s"});
    loginAsAdmin();
    openScreen<TNotas>("Notas_fiscais", "pn_notas");
    ui::clickCell(ui::find<DbGrid>(win.get(), "dbg_not1"), 0, "num_nota");

    const QString grande = arquivo("nota grande.pdf", zubtest::makePdfOfSize(kLimite + 1));
    prompts->files.push_back(grande);
    ui::click(ui::find<QAbstractButton>(win.get(), "bt_grava_img_nota"));
    EXPECT_EQ(prompts->errors, QStringList{QStringLiteral("nao gravou a imagem da nota \nO arquivo %1 tem %2 bytes "
                                                          "(0.1 MB) e o banco de dados aceita no máximo %3 bytes "
                                                          "(0.1 MB) por PDF.")
                                               .arg(QDir::toNativeSeparators(grande))
                                               .arg(kLimite + 1)
                                               .arg(kLimite)});
    EXPECT_TRUE(pdf(a).isNull());

    prompts->clear();
    const QByteArray cabe = zubtest::makePdfOfSize(kLimite);
    prompts->files.push_back(arquivo("nota.pdf", cabe));
    ui::click(ui::find<QAbstractButton>(win.get(), "bt_grava_img_nota"));
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
    EXPECT_EQ(pdf(a).toByteArray(), cabe);
    EXPECT_EQ(ui::find<QPdfView>(win.get(), "pdfv_nota")->document(), win->gt_pdf_nota);
}

} // namespace
