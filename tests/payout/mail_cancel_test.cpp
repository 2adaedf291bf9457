// The gauge of a mail run at 1366 pixels: its caption and the name it sends to
// fit beside "Cancelar", without moving the rows below. "Cancelar" clicked
// while an invoice request waits for a server that never answers: the run ends
// at once, nothing is logged as sent, and the summary tells the message as not
// sent, or as of unknown fate when the server had got it whole.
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
    // Afterwards the caption stands beside the gauge again, whole.
    QApplication::processEvents();
    EXPECT_TRUE(caption->text().startsWith("Enviando 2 e-mail(s) de EXTERNOS."));
    EXPECT_GE(caption->width(), caption->sizeHint().width());
    EXPECT_EQ(below->mapTo(win.get(), QPoint()).y(), belowAt);
}

TEST_F(MailCancelTest, CancelarStopsTheMessageInFlightAtOnce)
{
    const QString notice = "\nNão conseguiu enviar o sms de aviso de pedido de nota para a " + kGroupName +
                           ": envio cancelado";
    const struct {
        const char *what;
        zubtest::SmtpServer::Behaviour behaviour;
        int received; // messages the server holds
        QString summary;
    } cases[] = {
        {"never greets: not sent", zubtest::SmtpServer::Behaviour::NeverGreets, 0,
         "Envio cancelado: 0 e-mail(s) enviado(s), 1 não enviado(s), 0 com falha.\nNão enviados:\n" + kGroupName +
             ": envio cancelado" + notice},
        {"hangs after the message: of unknown fate", zubtest::SmtpServer::Behaviour::HangsAfterData, 1,
         "Envio cancelado: 0 e-mail(s) enviado(s), 0 não enviado(s), 0 com falha, 1 sem resposta do servidor.\n"
         "Sem resposta do servidor:\n" +
             kGroupName + ": não se sabe se o servidor aceitou a mensagem: envio cancelado" + notice},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        zubtest::SmtpServer hung(mail->password(), c.behaviour);
        zub::settings().mailPort = hung.port();
        zub::settings().mailCaFile = hung.caFile();
        runList();

        // The click comes while the message waits: once the server holds it,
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
            if (position == 0 && c.received == 0)
                QTimer::singleShot(700, cancel);
        };
        prompts->answers = {zub::mrYes};
        request("bt_sol_not_ger");
        prompts->onLongRunStep = nullptr;

        ASSERT_TRUE(sinceClick.isValid());
        EXPECT_LT(sinceClick.elapsed(), 2000);
        EXPECT_EQ(hung.messages().size(), c.received);
        EXPECT_EQ(count("select count(*) from cont_mail_notas"), 0);
        EXPECT_EQ(prompts->messages.value(prompts->messages.size() - 1), c.summary)
            << prompts->messages.join('\n').toStdString();
        EXPECT_EQ(win->findChild<QPushButton *>("bt_cancelar_execucao"), nullptr);
        EXPECT_TRUE(win->menuBar()->isEnabled());
    }
}

} // namespace
