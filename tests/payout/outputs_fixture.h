#pragma once
// The deposit screen after a run, for the outputs that read its result (deposit
// dates, invoice requests, payout statements, system invoices): the deposit
// screen's world (deposit_screen_fixture.h) with the partner's and the
// non-partner's rows of 10/11/2020, the admin logged in at 17/12/2020 09:30, and a local mail
// server with a login that the payer's account, the consultancy's account and
// the text-message gateway point at.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <functional>

#include "payout/deposit_screen_fixture.h"
#include "support/reportdialogs.h"
#include "support/smtpserver.h"
#include "support/ui.h"

namespace zub {
class Tf_mail_geridas;
class Tf_relatorio;
} // namespace zub

namespace outfix {

inline const QString kPayerMail = QStringLiteral("notas@pagador.test");
inline const QString kGateway = QStringLiteral("sms@gateway.test");
inline const QString kMailbox1 = QStringLiteral("repasse@xrbn.test");
inline const QString kMailbox2 = QStringLiteral("repasse2@xrbn.test");

class OutputsTest : public zubtest::WithMailServer<depfix::DepositScreen> {
protected:
    void SetUp() override;

    // Opens the screen, chooses work date, payer and place (and, when given,
    // the request date whose entry starts with it) and runs the list.
    void runList(const QString &workDate = QStringLiteral("10/11/2020"), const QString &requestDate = QString(),
                 const QString &place = depfix::kPlaceA, const QString &payer = depfix::kPayerName);
    void click(const char *button);
    // While a mail run sends: the menu, the update check and every control of
    // the screen but the gauge, its caption and "Cancelar" are held still.
    bool heldForSending();
    // A company of the group (or outside it) with one partner professional,
    // whose work copies the partner's of the fixture (its rows at every place).
    void addCompany(int id, const QString &name, const QString &admin, int professional, const QString &who,
                    bool group = true);

    // Runs act on the dialog of type T titled title as soon as it shows, while
    // the click that shows it waits (the dialog is left to act to close).
    template <typename T> void whenShown(const QString &title, std::function<void(T *)> act)
    {
        zubtest::whenShown(title, [act](QWidget *w) { act(qobject_cast<T *>(w)); });
    }
    // Clicks an invoice-request button, runs act (ticks) on the mail dialog as
    // it shows, leaves it with "Enviar" and returns the captions it listed.
    QStringList request(const char *button, std::function<void(zub::Tf_mail_geridas *)> act = {});
    // The same with the statements button and its dialog.
    QStringList sendStatements(std::function<void(zub::Tf_relatorio *)> act = {});

private:
    template <typename T>
    QStringList sendFrom(const char *button, const QString &title, const char *enviar, std::function<void(T *)> act);
};

} // namespace outfix
