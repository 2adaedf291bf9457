// The gauge of a mail run at 1366 pixels: its caption and the name it sends to
// fit beside "Cancelar", without moving the rows below. "Cancelar" clicked
// while an invoice request waits for a server that never answers: the run ends
// at once, nothing is logged as sent, and the summary tells the message as not
// sent, or as of unknown fate when the server had got it whole, and how to
// send it; the button stays, and its next click sends only what is left.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>
#include <optional>

#include "core/base/prompts.h"
#include "payout/outputs_fixture.h"

using namespace depfix;
using namespace outfix;
namespace ui = zubtest::ui;

namespace {

class MailCancelTest : public OutputsTest {};

TEST_F(MailCancelTest, TheGaugeOfAMailRunFitsBesideCancelar)
{
    const QString longName = "SERVIÇOS MÉDICOS E HOSPITALARES DO INTERIOR PAULISTA LTDA";
    addCompany(613, longName, "adm.companhia@example.com", 605, "EDUARDO COMPANHIA TESTE", false);
    win->resize(1366, 698);
    runList();
    auto *caption = child<QLabel>("lb_pb1");
    auto *gauge = child<QProgressBar>("pg1");
    QWidget *below = child<QWidget>("bt_relatorio");
    const int belowAt = below->mapTo(win.get(), QPoint()).y();

    QStringList seen;
    prompts->onLongRunStep = [&](const QString &, int position, int) {
        if (position != 1)
            return;
        // The whole caption, and the gauge's text on one line of the gauge.
        if (caption->width() < caption->sizeHint().width())
            seen << "caption cut: " + caption->text();
        if (gauge->fontMetrics().horizontalAdvance(gauge->text()) > gauge->contentsRect().width())
            seen << "gauge text wider than the gauge: " + gauge->text();
        if (below->mapTo(win.get(), QPoint()).y() != belowAt)
            seen << "the rows below moved";
        if (!gauge->text().startsWith("1/2 "))
            seen << "gauge text: " + gauge->text();
    };
    prompts->answers = {zub::mrYes};
    request("bt_sol_not_ext");
    prompts->onLongRunStep = nullptr;

    EXPECT_TRUE(seen.isEmpty()) << seen.join('\n').toStdString();
    EXPECT_EQ(mail->messages().size(), 4); // two requests, two notices
    // Afterwards the caption stands beside the gauge again, whole, and says
    // no more of the run.
    QApplication::processEvents();
    EXPECT_EQ(caption->text(), "Progresso:");
    EXPECT_GE(caption->width(), caption->sizeHint().width());
    EXPECT_EQ(below->mapTo(win.get(), QPoint()).y(), belowAt);
}

TEST_F(MailCancelTest, CancelarStopsTheMessageInFlightAtOnceAndTheRestGoesAtTheNextClick)
{
    // A company before the fixture's one, whose request goes to the working
    // server; the fixture's company then meets a server that never answers.
    const QString first = "ALFA CLINICA DO GRUPO LTDA";
    addCompany(611, first, "adm.alfa@example.com", 603, "CARLA ALFA TESTE");
    const QString button = "Solicitar nota ao administrador por e-mail e SMS - Geridas";
    const QString notice = "\nNão conseguiu enviar o sms de aviso de pedido de nota para a " + kGroupName +
                           ": envio cancelado";
    const QString resume =
        "\nPara enviar o que faltou, clique de novo em \"" + button + "\": só os não enviados serão oferecidos.";
    const struct {
        const char *what;
        zubtest::SmtpServer::Behaviour behaviour;
        int received; // messages the server holds
        QString summary;
    } cases[] = {
        {"never greets: not sent", zubtest::SmtpServer::Behaviour::NeverGreets, 0,
         "Envio cancelado: 1 e-mail(s) enviado(s), 1 não enviado(s), 0 com falha.\nNão enviados:\n" + kGroupName +
             ": envio cancelado" + notice + resume},
        {"hangs after the message: of unknown fate", zubtest::SmtpServer::Behaviour::HangsAfterData, 1,
         "Envio cancelado: 1 e-mail(s) enviado(s), 0 não enviado(s), 0 com falha, 1 sem resposta do servidor.\n"
         "Sem resposta do servidor:\n" +
             kGroupName + ": não se sabe se o servidor aceitou a mensagem: envio cancelado" + notice + resume +
             " Os que ficaram sem resposta do servidor também serão oferecidos; confira se chegaram antes de "
             "enviá-los de novo."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dbs->exec(dbs->clientDb(), "delete from cont_mail_notas");
        zubtest::SmtpServer hung(mail->password(), c.behaviour);
        runList();

        // Once the first company is done the payer's server stops answering;
        // the click comes while the message waits: once the server holds it,
        // or a moment after the send began when it never will.
        QElapsedTimer sinceClick;
        const auto cancel = [&] {
            if (sinceClick.isValid())
                return;
            sinceClick.start();
            ui::click(child<QPushButton>("bt_cancelar_execucao"));
        };
        std::optional<zubtest::OnFirstMessage> whenHeld;
        if (c.received > 0)
            whenHeld.emplace(hung, cancel);
        prompts->onLongRunStep = [&](const QString &, int position, int) {
            if (position != 1)
                return;
            zub::settings().mailPort = hung.port();
            zub::settings().mailCaFile = hung.caFile();
            if (c.received == 0)
                QTimer::singleShot(700, cancel);
        };
        prompts->answers = {zub::mrYes};
        EXPECT_EQ(request("bt_sol_not_ger"), (QStringList{first, kGroupName}));
        prompts->onLongRunStep = nullptr;

        ASSERT_TRUE(sinceClick.isValid());
        EXPECT_LT(sinceClick.elapsed(), 2000);
        EXPECT_EQ(hung.messages().size(), c.received);
        EXPECT_EQ(dbs->rows(dbs->clientDb(), "select empresa from cont_mail_notas"), (QList<QVariantList>{{first}}));
        EXPECT_EQ(prompts->messages.value(prompts->messages.size() - 1), c.summary)
            << prompts->messages.join('\n').toStdString();
        EXPECT_EQ(win->findChild<QPushButton *>("bt_cancelar_execucao"), nullptr);
        EXPECT_TRUE(win->menuBar()->isEnabled());
        // The button stays, with the system invoices'.
        EXPECT_TRUE(child<QWidget>("bt_sol_not_ger")->isVisible());
        EXPECT_TRUE(child<QWidget>("bt_lan_not_ger")->isVisible());

        // The server answers again: the next click offers only the company
        // left, whose request goes and is logged; then the button goes.
        zub::settings().mailPort = mail->port();
        zub::settings().mailCaFile = mail->caFile();
        mail->clear();
        prompts->clear();
        prompts->answers = {zub::mrYes};
        EXPECT_EQ(request("bt_sol_not_ger"), QStringList{kGroupName});
        QStringList recipients;
        for (const zubtest::ReceivedMail &m : mail->messages())
            recipients << m.rcptTos.value(0);
        EXPECT_EQ(recipients, (QStringList{"adm.grupo@example.com", kGateway}));
        EXPECT_EQ(dbs->rows(dbs->clientDb(), "select empresa from cont_mail_notas order by Id_mail"),
                  (QList<QVariantList>{{first}, {kGroupName}}));
        EXPECT_EQ(prompts->messages.value(1), "Envio encerrado: 1 e-mail(s) enviado(s), 0 não enviado(s), 0 com falha.");
        EXPECT_FALSE(child<QWidget>("bt_sol_not_ger")->isVisible());
        EXPECT_FALSE(child<QWidget>("bt_lan_not_ger")->isVisible());
    }
}

} // namespace
