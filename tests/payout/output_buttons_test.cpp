// The deposit screen's outputs come and go (hidden until a run, each hidden
// again by its own work, the request-date list shown while its box is ticked):
// every control of the screen stays where the user saw it, so that a click
// aimed at a button lands on that button. A mail run keeps its button until
// everything it was given went, and each output counts as running from its
// click, so that the window does not close under it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMap>
#include <QUrl>
#include <QTimer>
#include <functional>

#include "core/base/prompts.h"
#include "core/base/settings.h"
#include "core/shell/updater.h"
#include "payout/deposit_result.h"
#include "support/httpserver.h"
#include "payout/outputs_fixture.h"
#include "support/qtprint.h"

using namespace zub;
using namespace depfix;
using namespace outfix;
namespace ui = zubtest::ui;

namespace {

class OutputButtonsTest : public OutputsTest {
protected:
    // Where each control of the rows that change, and the grid below them, sits on the screen.
    QMap<QString, QRect> places()
    {
        QApplication::processEvents();
        QWidget *screen = win->screen("pn_gera_depositos");
        QMap<QString, QRect> out;
        for (const char *name :
             {"chb_dt_sol", "dbl_dt_sol", "bt_gera_lista_dep", "bt_gera_relat_dep_imp", "bt_gera_relat_dep_pdf",
              "chb_env_relat", "Button39", "bt_relatorio", "bt_lan_not_ger", "bt_sol_not_ger", "bt_sol_not_ext",
              "chb_sms_ext", "lb_comp_notas", "dtp_comp_notas", "dbg_gera_ret", "Button46"}) {
            const QWidget *w = child<QWidget>(name);
            out.insert(name, QRect(w->mapTo(screen, QPoint(0, 0)), w->size()));
        }
        return out;
    }
    static QStringList texts(const QMap<QString, QRect> &places)
    {
        QStringList out;
        for (auto it = places.cbegin(); it != places.cend(); ++it)
            out << QStringLiteral("%1 %2,%3 %4x%5")
                       .arg(it.key())
                       .arg(it.value().x())
                       .arg(it.value().y())
                       .arg(it.value().width())
                       .arg(it.value().height());
        return out;
    }
    // Every control shown is what a click at the middle of its place reaches.
    void expectReachedWhereTheyWere(const QMap<QString, QRect> &where)
    {
        QWidget *screen = win->screen("pn_gera_depositos");
        for (auto it = where.cbegin(); it != where.cend(); ++it) {
            QWidget *w = child<QWidget>(it.key().toLatin1().constData());
            if (!w->isVisible())
                continue;
            QWidget *at = screen->childAt(it.value().center());
            EXPECT_TRUE(at == w || w->isAncestorOf(at))
                << it.key().toStdString() << " is not where it was: " << (at ? at->objectName().toStdString() : "-");
        }
    }
};

TEST_F(OutputButtonsTest, NothingMovesWhenOutputsHideOrShow)
{
    // The office's screen.
    win->resize(1366, 768);
    ui::showActive(win.get());
    openScreen();
    const QMap<QString, QRect> before = places();

    const struct {
        const char *what;
        std::function<void()> act;
        QStringList hidden; // by the act
    } steps[] = {
        {"a run shows the outputs", [&] { runList(); }, {}},
        {"the group's requests hide theirs and the system invoices'",
         [&] {
             prompts->answers = {mrYes};
             request("bt_sol_not_ger");
         },
         {"bt_sol_not_ger", "bt_lan_not_ger"}},
        {"the statements hide theirs",
         [&] {
             prompts->answers = {mrYes};
             sendStatements();
         },
         {"bt_relatorio"}},
        {"the outside companies' requests hide theirs and the text-message box",
         [&] {
             prompts->answers = {mrYes};
             request("bt_sol_not_ext");
         },
         {"bt_sol_not_ext", "chb_sms_ext"}},
        {"the request-date list shows beside its box",
         [&] { QTest::mouseClick(child<QCheckBox>("chb_dt_sol"), Qt::LeftButton); },
         {}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        for (const QString &name : step.hidden)
            EXPECT_FALSE(child<QWidget>(name.toLatin1().constData())->isVisible()) << name.toStdString();
        EXPECT_EQ(texts(places()), texts(before));
        expectReachedWhereTheyWere(before);
    }
    EXPECT_TRUE(child<QWidget>("dbl_dt_sol")->isVisible());
}

// What a result's record of messages sent leaves to offer: the rows whose key
// was not sent, and, of rows alike, as many as were not sent.
TEST(SentMailTest, OffersTheRowsNotSent)
{
    const struct {
        const char *what;
        QStringList sent;
        QStringList keys;
        QList<int> offered;
    } cases[] = {
        {"nothing sent", {}, {"a", "b", "c"}, {0, 1, 2}},
        {"one sent", {"b"}, {"a", "b", "c"}, {0, 2}},
        {"one of two alike sent", {"a"}, {"a", "b", "a"}, {1, 2}},
        {"both alike sent", {"a", "a"}, {"a", "b", "a"}, {1}},
        {"a key the list no longer has", {"z"}, {"a"}, {0}},
        {"everything sent", {"a", "b"}, {"b", "a"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SentMail record;
        for (const QString &k : c.sent)
            record.add(k);
        EXPECT_EQ(record.unsent(c.keys), c.offered);
    }
}

// Each mail run whose second message fails (its server is gone meanwhile):
// the run says how to send the rest and keeps its button, with what goes with
// it; the next click offers only the row left and sends it, and then the
// button goes. A new list starts afresh and offers every row again.
TEST_F(OutputButtonsTest, AMailRunKeepsItsButtonUntilEverythingWent)
{
    addCompany(611, "OUTRA EMPRESA DO GRUPO LTDA", "adm.outra@example.com", 603, "CARLA OUTRA TESTE");
    addCompany(612, "OUTRA EXTERNA LTDA", "adm.outra.externa@example.com", 604, "DANIEL EXTERNO TESTE", false);
    dbs->exec(dbs->clientDb(), "update medicos set email='carla@example.com' where numero=603");
    // A port where nothing listens.
    const int gone = QUrl(zubtest::downUrl()).port();
    ASSERT_GT(gone, 0);
    const struct {
        const char *button;
        std::function<QStringList()> send; // clicks the button and sends to every row listed
        QStringList companions;            // hidden with the button
        QString secondTo;                  // where the second row's message goes
    } runs[] = {
        {"bt_sol_not_ger", [&] { return request("bt_sol_not_ger"); }, {"bt_lan_not_ger"}, "adm.outra@example.com"},
        {"bt_sol_not_ext", [&] { return request("bt_sol_not_ext"); }, {"chb_sms_ext"},
         "adm.outra.externa@example.com"},
        {"bt_relatorio", [&] { return sendStatements(); }, {}, "carla@example.com"},
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(r.button);
        const QStringList shown = QStringList{r.button} + r.companions;
        const auto visible = [&](bool expected) {
            for (const QString &name : shown)
                EXPECT_EQ(child<QWidget>(name.toLatin1().constData())->isVisible(), expected) << name.toStdString();
        };
        runList();
        prompts->onLongRunStep = [&](const QString &, int position, int) {
            if (position == 1)
                settings().mailPort = gone;
        };
        prompts->answers = {mrYes};
        const QStringList first = r.send();
        prompts->onLongRunStep = nullptr;
        settings().mailPort = mail->port();
        ASSERT_EQ(first.size(), 2);
        const QString summary = prompts->messages.value(prompts->messages.size() - 1);
        EXPECT_TRUE(summary.contains(" 1 com falha.")) << summary.toStdString();
        EXPECT_TRUE(summary.endsWith("\nPara enviar o que faltou, clique de novo em \"" +
                                     child<QPushButton>(r.button)->text() + "\": só os não enviados serão oferecidos."))
            << summary.toStdString();
        visible(true);

        mail->clear();
        prompts->clear();
        prompts->answers = {mrYes};
        EXPECT_EQ(r.send(), QStringList{first[1]});
        ASSERT_FALSE(mail->messages().isEmpty());
        EXPECT_EQ(mail->messages()[0].rcptTos.value(0), r.secondTo);
        EXPECT_TRUE(prompts->messages.contains("Envio encerrado: 1 e-mail(s) enviado(s), 0 não enviado(s), 0 com falha."))
            << prompts->messages.join('\n').toStdString();
        visible(false);

        runList();
        prompts->answers = {mrCancel};
        EXPECT_EQ(r.send(), first);
        visible(true);
    }
}

// From its click each output counts as running: while its access-log row waits
// for the public-address page, the window refuses to close, so no row of the
// output comes after the program's logoff row.
TEST_F(OutputButtonsTest, AnOutputWaitingForThePublicAddressHoldsTheWindowOpen)
{
    runList();
    zubtest::HttpServer::Options slow;
    slow.delaySeconds = 2;
    zubtest::HttpServer site(QString(), slow);
    site.put("/ip.php", "IP publico atual:200.1.2.3");
    settings().webAddress = site.url();
    const struct {
        const char *button;
        const char *dialog; // the recipients dialog it shows, closed by its window button
    } outputs[] = {
        {"bt_sol_not_ext", "E-mail para:"},
        {"bt_relatorio", "Relatório para :"},
        {"bt_lan_not_ger", nullptr},
    };
    for (const auto &o : outputs) {
        SCOPED_TRACE(o.button);
        const int logged = int(accessLog(dbs->clientDb()).size());
        int loggedAtClose = -1;
        bool closed = true;
        QTimer::singleShot(300, win.get(), [&] {
            loggedAtClose = int(accessLog(dbs->clientDb()).size());
            closed = win->close();
        });
        prompts->clear();
        // The run goes on counting as running while its dialog waits for the
        // user: the window does not close and the update check waits.
        bool closedInDialog = false;
        int updateChecks = -1;
        if (o.dialog) {
            zubtest::whenShown(o.dialog, [&](QWidget *d) {
                closedInDialog = win->close();
                win->timer_versaoTimer();
                updateChecks = int(site.requests().count(zub::kUpdateControlPath));
                d->close();
            });
            prompts->answers = {mrCancel};
        }
        click(o.button);
        EXPECT_EQ(loggedAtClose, logged) << "the close came while the page was awaited";
        EXPECT_FALSE(closed);
        EXPECT_TRUE(win->isVisible());
        EXPECT_EQ(prompts->messages.value(0), "Aguarde o fim do trabalho em andamento para fechar o programa.");
        if (o.dialog) {
            EXPECT_FALSE(closedInDialog);
            EXPECT_EQ(prompts->messages.value(1), prompts->messages.value(0));
            EXPECT_EQ(updateChecks, 0);
        }
        const QList<QStringList> log = accessLog(dbs->clientDb());
        ASSERT_EQ(log.size(), logged + 1);
        EXPECT_EQ(log.last().value(1), child<QPushButton>(o.button)->text());
    }
}

} // namespace
