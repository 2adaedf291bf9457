#pragma once
// What the tests of the anesthetist and on-call forms do as a user: choose an
// entry of a box by typing its first letters, type into edits and leave them,
// click buttons and grid rows, read labels, edits and grid cells; and put
// production rows of their own into the database.
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "core/kit/binders.h"
#include "support/hostile.h"
#include "support/shellfixture.h"
#include "support/ui.h"

namespace zubtest {

// Registers of the demo data the entry forms choose from. ANA PAULA and
// CARLOS are partners of QK (a group company, Gestão 's', tx_ate_medico
// 27.5); JULIANA and RODRIGO work through companies of their own (Gestão 'n').
namespace demo {
inline const QString kAna = QStringLiteral("ANA PAULA RIBEIRO SANTOS");
inline const QString kJuliana = QStringLiteral("JULIANA FERREIRA LIMA");
inline const QString kRodrigo = QStringLiteral("RODRIGO TAVARES NUNES");
inline const QString kPvn = QStringLiteral("PVN - Pronto Atendimento Norte");
inline const QString kHospital = QStringLiteral("Hospital Santa Helena");
// Payers: the billing firm (19), Santa Helena (197) and Nossa Senhora (771).
inline const QString kFirm = QStringLiteral("ZELPA GESTÃO E FATURAMENTO MÉDICO LTDA");
inline const QString kSantaHelena = QStringLiteral("HOSPITAL SANTA HELENA DE VALINHOS LTDA");
inline const QString kNossaSenhora = QStringLiteral("ASSOCIAÇÃO BENEFICENTE NOSSA SENHORA DAS GRAÇAS");
} // namespace demo

class EntryScreenTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The production of the demo months is not these fixtures'.
        dbs->exec(dbs->clientDb(), "truncate table zubernacolo");
    }

    template <typename T> T *named(const QString &name) const { return child<T>(qPrintable(name)); }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    QString text(const char *name) const
    {
        if (auto *l = win->findChild<QLabel *>(QString::fromLatin1(name)))
            return l->text();
        return edit(name)->text();
    }

    // Picks an entry of a box by typing its first letters, as the keyboard
    // does (after a pause, so that the typing starts a new search): up to six,
    // and none from the first blank (which would open the list) or accent on.
    void choose(const char *box, const QString &entry, int letters = 6)
    {
        auto *b = child<QComboBox>(box);
        ui::focus(b);
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QString typed;
        for (const QChar c : entry.left(letters)) {
            if (c == u' ' || c.unicode() > 0x7e)
                break;
            typed += c;
        }
        QTest::keyClicks(b, typed);
        EXPECT_EQ(b->currentText(), entry) << box;
    }
    // Types into an edit and leaves it with Tab.
    void typeIn(const char *name, const QString &t)
    {
        auto *e = edit(name);
        ui::type(e, t);
        ui::tab(e);
    }
    void typeDate(const char *name, const QDate &d) { typeIn(name, d.toString("dd/MM/yyyy")); }
    void click(const char *button) { ui::click(child<QPushButton>(button)); }

    zub::DbGrid *grid(const char *name) const { return child<zub::DbGrid>(name); }
    int gridRows(const char *name) const { return grid(name)->model()->rowCount(); }
    QString cell(const char *name, int row, const QString &field) const
    {
        zub::DbGrid *g = grid(name);
        return g->model()->index(row, g->columnOfField(field)).data().toString();
    }
    // Clicks the grid's row whose column `field` shows `value`.
    void clickRow(const char *name, const QString &field, const QString &value)
    {
        zub::DbGrid *g = grid(name);
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (cell(name, r, field) == value) {
                ui::clickCell(g, r, field);
                return;
            }
        ADD_FAILURE() << value.toStdString() << " not listed in " << name;
    }

    // Pastes every hostile text into an edit (of a control: a box, a picker)
    // and clicks a save: the text is stored exactly (in column, when it names
    // one), or refused with its message when the edit is left and again by
    // the save, and kept, marked. Then the valid text goes back.
    void pasteTable(QWidget *control, QLineEdit *edit, const char *save, const QString &valid, const char *column,
                    const std::function<QString(const HostileText &)> &refusal,
                    const std::function<void()> &before = {})
    {
        for (const HostileText &h : hostileTexts()) {
            SCOPED_TRACE(control->objectName().toStdString() + ": " + h.what);
            if (before)
                before();
            const int rows = stored();
            prompts->clear();
            ui::paste(edit, h.text);
            click(save);
            if (const QString r = refusal(h); r.isEmpty()) {
                EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
                EXPECT_EQ(stored(), rows + 1);
                if (column) {
                    EXPECT_EQ(lastRow({column})[column].toString(), h.text);
                }
            } else {
                EXPECT_EQ(prompts->errors, (QStringList{r, "Nada foi gravado. Corrija o que está marcado:\n" + r}));
                EXPECT_EQ(stored(), rows);
                EXPECT_EQ(edit->text(), h.text);
                EXPECT_TRUE(zub::isMarkedRefused(control));
            }
            ui::paste(edit, valid);
            ui::tab(edit);
            EXPECT_FALSE(zub::isMarkedRefused(control));
        }
    }

    static int stored() { return count("select count(*) from zubernacolo"); }
    static int lastNumero() { return dbs->scalar(dbs->clientDb(), "select max(numero) from zubernacolo").toInt(); }
    // The last row's columns, by name.
    static QVariantMap lastRow(const QStringList &columns)
    {
        const QVariantList row = dbs->rows(dbs->clientDb(), "select " + columns.join(',') +
                                                                " from zubernacolo order by numero desc limit 1")
                                     .value(0);
        QVariantMap out;
        for (int i = 0; i < columns.size() && i < row.size(); ++i)
            out.insert(columns[i], row[i]);
        return out;
    }
};

// Compares a stored row with the values a save binds, column by column: numbers
// as numbers, dates and times as such, texts exactly (NULL told apart from '').
inline void expectStored(const QVariantMap &row, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QVariant got = row.value(it.key());
        const QVariant want = it.value();
        ASSERT_TRUE(row.contains(it.key()));
        EXPECT_EQ(got.isNull(), want.isNull());
        switch (want.typeId()) {
        case QMetaType::Double: EXPECT_DOUBLE_EQ(got.toDouble(), want.toDouble()); break;
        case QMetaType::Int: EXPECT_EQ(got.toInt(), want.toInt()); break;
        case QMetaType::QDate: EXPECT_EQ(got.toDate(), want.toDate()); break;
        case QMetaType::QDateTime: EXPECT_EQ(got.toDateTime(), want.toDateTime()); break;
        default: EXPECT_EQ(got.toString(), want.toString()); break;
        }
    }
}

} // namespace zubtest
