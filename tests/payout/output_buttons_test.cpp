// The deposit screen's outputs come and go (hidden until a run, each hidden
// again by its own work, the request-date list shown while its box is ticked):
// every control of the screen stays where the user saw it, so that a click
// aimed at a button lands on that button.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMap>
#include <functional>

#include "core/base/prompts.h"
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

} // namespace
