#pragma once
// The deposit screen through the real main window, over the payout world of
// deposit_fixture.h (the registers and both professionals' rows of 10/11/2020),
// with the demo administrator logged in: opening it through its menu, typing
// dates, choosing entries by typing, clicking the run button, reading labels
// and grid cells.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "payout/deposit_fixture.h"
#include "payout/gera_depositos.h"
#include "support/shellfixture.h"
#include "support/ui.h"

namespace depfix {

class DepositScreen : public zubtest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        serveWeb();
        insertRegisters(dbs);
        insertBoth(dbs, QDate(2020, 11, 10));
        loginAsAdmin();
    }

    void openScreen() { ShellTest::openScreen<zub::TGeraDepositos>("Gerarpagamento1", "pn_gera_depositos"); }
    // Types a date into a picker and leaves it, as a user does.
    void typeDate(const char *pickerName, const QString &ddmmyyyy)
    {
        auto *dtp = child<zub::DatePicker>(pickerName);
        zubtest::ui::type(dtp, ddmmyyyy);
        zubtest::ui::tab(dtp);
    }
    void typeWorkDate(const QString &ddmmyyyy) { typeDate("dtp_trab", ddmmyyyy); }
    // Chooses an entry of a chooser by typing the start of its text (after a
    // pause, so that the typing starts a new search; a blank would open the list).
    void choose(const char *box, const QString &start)
    {
        auto *c = child<QComboBox>(box);
        zubtest::ui::focus(c);
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(c, start);
    }
    void clickRun() { zubtest::ui::click(child<QPushButton>("bt_gera_lista_dep")); }
    QString label(const char *name) { return child<QLabel>(name)->text(); }
    QString gridCell(int row, const QString &field)
    {
        auto *g = child<zub::DbGrid>("dbg_gera_ret");
        return g->model()->index(row, g->columnOfField(field)).data().toString();
    }
};

} // namespace depfix
