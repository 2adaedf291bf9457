// The on-call shifts form: the rate table across every boundary date, payer
// and Gestão, the two calculators worked out by hand, the guards of the saves,
// and the rows the saves store on a real server (with the gross duplicate guard
// and the month lists).
#include <gtest/gtest.h>

#include <functional>

#include "fee_statements.h"
#include "production/oncall_fees.h"

using namespace zub::oncall_fees;

namespace {

// Each case is a date, a Gestão text and a payer, with the three texts the cell should hold. A
// table of the expected tx, imp and ate texts, with N in tx for a combination that gives no cell.
TEST(OncallRates, TheTableByDateGestaoAndPayer)
{
    // N: the cell sets nothing. A null text: the cell leaves that edit alone.
    const char *const N = "nothing";
    // tx, imp and ate are the three rate edits. nullptr means the cell leaves that edit as the
    // user has it.
    const struct {
        QDate date;
        const char *gestao;
        QVariant payer;
        const char *tx, *imp, *ate;
    } cases[] = {
        // Gestão 's' up to 31/05/2016: no row.
        {QDate(2016, 5, 31), "s", 19, N, N, N},
        // A
        {QDate(2016, 6, 1), "s", 19, "13.0", nullptr, nullptr},
        {QDate(2017, 2, 28), "s", 114, "13.0", nullptr, nullptr},
        {QDate(2016, 12, 1), "s", 197, "14.7", nullptr, nullptr},
        {QDate(2016, 12, 1), "s", 771, N, N, N},
        {QDate(2016, 12, 1), "s", 555, N, N, N},
        // B
        {QDate(2017, 3, 1), "s", 19, "10.0", nullptr, "25.0"},
        {QDate(2017, 3, 15), "s", 19, "10.0", nullptr, "25.0"},
        {QDate(2017, 12, 31), "s", 114, "13.0", nullptr, "27.50"},
        {QDate(2017, 6, 1), "s", 197, "11.758", nullptr, nullptr},
        {QDate(2017, 12, 15), "s", 771, N, N, N},
        {QDate(2017, 6, 1), "s", 555, N, N, N},
        // C
        {QDate(2018, 1, 1), "s", 19, "10.90", "17.50", "25.00"},
        {QDate(2019, 3, 31), "s", 114, "13.00", "17.50", "27.50"},
        {QDate(2018, 6, 1), "s", 197, "11.758", nullptr, nullptr},
        {QDate(2018, 12, 31), "s", 771, "0.00", "18.50", "18.50"},
        {QDate(2019, 3, 31), "s", 555, N, N, N},
        // D
        {QDate(2019, 4, 1), "s", 19, "11.758", "17.50", "25.00"},
        {QDate(2021, 1, 1), "s", 114, "13.00", "17.50", "25.00"},
        {QDate(2019, 4, 1), "s", 197, "11.758", nullptr, "25.00"},
        {QDate(2019, 4, 1), "s", 771, "0.00", "18.50", "18.50"},
        {QDate(2019, 4, 1), "s", 555, "0.00", "18.50", "18.50"},
        // E
        {QDate(2010, 1, 1), "n", 19, "13", nullptr, nullptr},
        {QDate(2017, 2, 28), "n", 114, "13", nullptr, nullptr},
        {QDate(2017, 2, 28), "n", 197, "13", nullptr, nullptr},
        {QDate(2017, 2, 28), "n", 771, N, N, N},
        {QDate(2017, 2, 28), "n", 555, N, N, N},
        // F
        {QDate(2017, 3, 1), "n", 19, "11.758", nullptr, nullptr},
        {QDate(2022, 1, 1), "n", 114, "13", nullptr, nullptr},
        {QDate(2017, 3, 1), "n", 197, "11.758", nullptr, nullptr},
        {QDate(2019, 4, 1), "n", 771, N, N, N},
        {QDate(2019, 4, 1), "n", 555, N, N, N},
        // Gestão neither 's' nor 'n', or no payer chosen: nothing.
        {QDate(2019, 4, 1), "S", 19, N, N, N},
        {QDate(2019, 4, 1), "", 19, N, N, N},
        {QDate(2019, 4, 1), "s", QVariant(), N, N, N},
    };
    // An empty optional and a null expectation both become "(kept)". This lets every field be
    // compared as one string, and a failure prints readably.
    auto text = [](const std::optional<QString> &t) { return t ? t->toStdString() : std::string("(kept)"); };
    auto want = [](const char *t) { return t ? std::string(t) : std::string("(kept)"); };
    for (const auto &c : cases) {
        // The trace labels each failure with its date, Gestão and payer. A payer of QVariant()
        // prints as an empty text.
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " + c.gestao + " " +
                     c.payer.toString().toStdString());
        // rateCell returns no value when no row of the table covers the date, Gestão and payer.
        // Both an unknown Gestão and a null payer land here.
        const std::optional<RateCell> cell = rateCell(c.date, c.gestao, c.payer);
        if (c.tx == N) {
            EXPECT_FALSE(cell.has_value());
            continue;
        }
        // ASSERT_TRUE returns from the whole test, so the first case that should have a cell but
        // does not stops the remaining cases.
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(text(cell->tx), want(c.tx));
        EXPECT_EQ(text(cell->imp), want(c.imp));
        EXPECT_EQ(text(cell->ate), want(c.ate));
    }
}

// The cell sets what it names and nothing else; the fee and the whole
// percentage it does not name are the user's, kept only for the selection they
// were typed for; the estimate the user typed stays.
TEST(OncallRates, ApplyingSetsWhatTheCellNamesAndNeverCarriesAFeeOrAWholePercentage)
{
    // These are what the edits show before applying: tx 13, imp 16 and ate 27.50. imp "16" comes
    // through in every case, since no cell below names imp.
    const RateTexts shown{"13", "16", "27.50"};
    const struct {
        const char *what;
        QDate date;
        const char *gestao;
        int payer;
        // sameSelection says the shown texts were typed for this same date, Gestão and payer. Only
        // then are an unnamed ate (row F) or an empty cell's tx and ate kept. Otherwise they
        // become "".
        bool sameSelection;
        RateTexts want;
        // txTyped and ateTyped report that the value in that edit is left to the user, not set by
        // the cell. Both are true for an empty cell or no row. Only ateTyped is true when the cell
        // names tx alone.
        bool txTyped, ateTyped;
    } cases[] = {
        {"row B names tx and ate", QDate(2017, 3, 15), "s", 19, false, {"10.0", "16", "25.0"}, false, false},
        {"row C names all three", QDate(2018, 12, 31), "s", 771, false, {"0.00", "18.50", "18.50"}, false, false},
        {"row A names tx only", QDate(2016, 12, 1), "s", 197, false, {"14.7", "16", ""}, false, true},
        {"row E", QDate(2017, 2, 28), "n", 114, false, {"13", "16", ""}, false, true},
        {"row F", QDate(2017, 3, 1), "n", 197, false, {"11.758", "16", ""}, false, true},
        {"row F, as typed for it", QDate(2017, 3, 1), "n", 197, true, {"11.758", "16", "27.50"}, false, true},
        {"a cell of nothing", QDate(2017, 12, 15), "s", 771, false, {"", "16", ""}, true, true},
        {"a cell of nothing, as typed for it", QDate(2017, 12, 15), "s", 771, true, {"13", "16", "27.50"}, true,
         true},
        {"no row", QDate(2016, 5, 31), "s", 19, false, {"", "16", ""}, true, true},
    };
    for (const auto &c : cases) {
        // applyRates returns the new edit texts together with the two flags.
        const AppliedRates a = applyRates(shown, c.date, c.gestao, c.payer, c.sameSelection);
        // Comparing the three texts as one QStringList prints all of them side by side when any
        // one differs.
        EXPECT_EQ(QStringList({a.texts.tx, a.texts.imp, a.texts.ate}), QStringList({c.want.tx, c.want.imp, c.want.ate}))
            << c.what;
        EXPECT_EQ(a.txTyped, c.txTyped) << c.what;
        EXPECT_EQ(a.ateTyped, c.ateTyped) << c.what;
    }
}

// Amounts from 0 to what a DOUBLE keeps to the cent, quantities up to 999
// shifts, the whole percentage under 100; a refusal names the field and the
// text and says why.
TEST(OncallInput, AmountsQuantitiesAndPercentagesInRange)
{
    using Check = zub::TypedInput (*)(const QString &, const QString &);
    // Each check takes the text and the field name, and the field name shows up in the refusal
    // message.
    const struct {
        Check check;
        const char *text;
        // A nullptr why means the text is accepted. A non-empty why is the reason, which appears
        // in parentheses after the text.
        const char *why; // nullptr: accepted; "": not a number of its kind
    } cases[] = {
        {amountInput, "0", nullptr},
        {amountInput, "1234,56", nullptr},
        {amountInput, "9999999999999.99", nullptr},
        {amountInput, "-5", "o valor não pode ser negativo"},
        {amountInput, "10000000000000", "no máximo 9999999999999.99"},
        {amountInput, "99999999999999999999", "no máximo 9999999999999.99"},
        {amountInput, "1e3", ""},
        {quantityInput, "0", nullptr},
        {quantityInput, "999", nullptr},
        {quantityInput, "1000", "de 1 a 999 plantões"},
        {quantityInput, "-5", "de 1 a 999 plantões"},
        {quantityInput, "01987654321", "de 1 a 999 plantões"},
        {quantityInput, "99999999999", ""},
        {quantityInput, "1.5", ""},
        {rateInput, "0", nullptr},
        {rateInput, "99.99", nullptr},
        {rateInput, "100", "de 0 a menos de 100"},
        {rateInput, "-1", "de 0 a menos de 100"},
    };
    for (const auto &c : cases) {
        // "1234,56" is accepted, so a comma works as the decimal separator. "1e3" is refused as
        // not a number, so exponents are not read. "01987654321" parses and then fails the range,
        // while "99999999999" does not parse as a quantity at all.
        const zub::TypedInput in = c.check(c.text, "Campo");
        EXPECT_EQ(in.ok, c.why == nullptr) << c.text;
        QString want;
        if (c.why)
            want = QString("Valor inválido em Campo: ") + c.text + (*c.why ? QString(" (") + c.why + ")" : QString());
        EXPECT_EQ(in.problem, want) << c.text;
    }
    // A value per shift whose entry passes the largest amount names the value.
    EXPECT_EQ(grossFigures("9000000000000", "2", {"10.0", "17.5", "25.0"}).problem,
              "Valor inválido em Bruto faturado ( dep+taxa pagador+impostos): 9000000000000 (2 plantões passam de "
              "9999999999999.99)");
    // entryNet multiplies quantity by value the same way. The quantity comes first and the
    // per-shift value second.
    EXPECT_EQ(entryNet("2", "9000000000000").problem,
              "Valor inválido em Valor liquido estimado do plantão: 9000000000000 (2 plantões passam de "
              "9999999999999.99)");
    // 9000000000000 / (1 − 0.25) = 12000000000000. The net alone is in range, but the grossed-up
    // total is not, so the message says the gross would pass the limit.
    EXPECT_EQ(netFigures("9000000000000", {"10.0", "17.5", "25.0"}).problem,
              "Valor inválido em Liquido para depósito: 9000000000000 (o bruto passaria de 9999999999999.99)");
}

// total = net / (1 − ate%), taxes = total × imp%, fee = total × tx%, and depositAndTaxes = total −
// fee. All are rounded to cents, and the texts drop trailing zeros ("1000", "122.7").
TEST(OncallCalculators, NetGrossedUpToCents)
{
    const struct {
        const char *net;
        RateTexts rates;
        const char *total, *taxes, *fee, *depositAndTaxes;
    } cases[] = {
        // 750 / 0.75
        {"750", {"10.0", "17.5", "25.0"}, "1000", "175", "100", "900"},
        // 1234.56 / 0.75 = 1646.08; × 0.175 = 288.064; × 0.11758 = 193.546…
        {"1234.56", {"11.758", "17.50", "25.00"}, "1646.08", "288.06", "193.55", "1452.53"},
        // 100 / 0.815 = 122.699…; 122.7 × 0.185 = 22.6995 rounds up
        {"100", {"0.00", "18.50", "18.50"}, "122.7", "22.7", "0", "122.7"},
        {"1000,5", {"10.0", "17.5", "25.0"}, "1334", "233.45", "133.4", "1200.6"},
    };
    // Fourth case: 1000.5 / 0.75 = 1334. Then 1334 × 0.175 = 233.45, 1334 × 0.10 = 133.4, and 1334
    // − 133.4 = 1200.6.
    for (const auto &c : cases) {
        const NetFigures n = netFigures(c.net, c.rates);
        EXPECT_EQ(n.problem, "") << c.net;
        EXPECT_EQ(n.total.text, c.total) << c.net;
        EXPECT_EQ(n.taxes.text, c.taxes) << c.net;
        EXPECT_EQ(n.fee.text, c.fee) << c.net;
        EXPECT_EQ(n.depositAndTaxes.text, c.depositAndTaxes) << c.net;
    }

    // The entry's net is quantity × value per shift: 3 × 250.5 = 751.5.
    const EntryNet e = entryNet("3", "250.5");
    EXPECT_EQ(e.net.text, "751.5");
    // A fractional quantity is refused as not a number, under the net form's label for the
    // quantity.
    EXPECT_EQ(entryNet("1.5", "100").problem, "Valor inválido em Quant de plantões: 1.5");
    EXPECT_EQ(entryNet("2", "cem").problem, "Valor inválido em Valor liquido estimado do plantão: cem");
}

// billed = value per shift × quantity. fee = billed × tx%, and prof = billed − fee. taxes = prof ×
// imp% and net = prof − taxes. taxes and net keep three decimals here, unlike the net calculator's
// cents.
TEST(OncallCalculators, GrossSplitIntoFeeTaxesAndNet)
{
    // f = 2000; fee 11.758 % = 235.16; taxes 17.5 % of 1764.84 = 308.847; net 1455.993.
    const GrossFigures g = grossFigures("1000", "2", {"11.758", "17.50", "25.00"});
    EXPECT_EQ(g.problem, "");
    EXPECT_EQ(g.billed.text, "2000");
    EXPECT_EQ(g.fee.text, "235.16");
    EXPECT_EQ(g.taxes.text, "308.847");
    EXPECT_EQ(g.net.text, "1455.993");
    EXPECT_EQ(g.prof.text, "1764.84");
}

// An empty or blank rate counts as missing, and " " is treated like "". When tx and ate are both
// missing, tx is the one named. A rate of 100 or a non-number is refused under that rate's own
// label, and an empty net gets its own "Preencha" message.
TEST(OncallCalculators, MissingOrBadRatesAreNamed)
{
    const char *const missingAte = "Falta Tx total até profissional: nenhuma regra de taxas a preencheu para esta "
                                   "data, gestão e pagador; informe-a ou escolha outra combinação.";
    const char *const missingTx = "Falta Tx - pagador: nenhuma regra de taxas a preencheu para esta data, gestão e "
                                  "pagador; informe-a ou escolha outra combinação.";
    EXPECT_EQ(netFigures("750", {"10.0", "17.5", ""}).problem, missingAte);
    EXPECT_EQ(grossFigures("1000", "2", {"10.0", "17.5", ""}).problem, missingAte);
    EXPECT_EQ(netFigures("750", {"", "17.5", ""}).problem, missingTx);
    EXPECT_EQ(grossFigures("1000", "2", {" ", "17.5", "25.0"}).problem, missingTx);
    EXPECT_EQ(grossFigures("1000", "2", {"100", "17.5", "25.0"}).problem,
              "Valor inválido em Tx - pagador: 100 (de 0 a menos de 100)");
    EXPECT_EQ(netFigures("750", {"10.0", "dez", "25.0"}).problem,
              "Valor inválido em Imposto e custos da empresa medica (estim): dez");
    EXPECT_EQ(netFigures("", {"10.0", "17.5", "25.0"}).problem, "Preencha o campo Liquido para depósito: ele está vazio.");
}

// ---------------------------------------------------------------- the saves

// Two shifts of 375 net for the billing firm on 15/03/2017 (row B: tx 10.0,
// ate 25.0): a total of 1000, a fee of 100, a deposit with taxes of 900.
SaveInput validShift()
{
    // prof holds the number, name, registry digits, provider id, company name and two flags. The
    // row later stores them as id_nome, nome, cnpj_zub, id_prest_zub, r_social_zub, socio_zub and
    // opta_simples.
    SaveInput in;
    in.prof = {12, "CARLOS D'AVILA", "52739146000157", 202, "D'AVILA PLANTOES LTDA", "s", "s"};
    in.place = "PVN 5 ANDAR";
    // The payer's two trailing flags end up in pag_exige_nota_ind and pag_exige_lanc_ind.
    in.payer = {19, "ZELPA SERVICOS", "s", "n"};
    in.dateConfirmed = true;
    in.workDate = QDate(2017, 3, 15);
    in.requestDate = QDate(2017, 4, 2);
    in.rates = {"10.0", "17.5", "25.0"};
    in.perShift = "375";
    in.quantity = "2";
    in.net = "750";
    in.observation = "obs";
    in.dif = "1";
    in.user = "admin";
    // now carries 500 ms, but the row on the server expects whole seconds for zub_dt_lanc.
    in.now = QDateTime(QDate(2017, 4, 2), QTime(10, 15, 30, 500));
    return in;
}

// Most cases also break a later guard, so the expected message shows which guard runs first. The
// order is professional, place, payer, quantity and value, digit checks, date confirmation, then
// rates.
TEST(OncallSaves, GuardsInOrder)
{
    const char *const missingTx = "Falta Tx - pagador: nenhuma regra de taxas a preencheu para esta data, gestão e "
                                  "pagador; informe-a ou escolha outra combinação.";
    const struct {
        const char *what;
        std::function<void(SaveInput &)> change;
        const char *problem;
    } cases[] = {
        {"valid", [](SaveInput &) {}, ""},
        {"no professional", [](SaveInput &s) { s.prof.numero = QVariant(); s.place.clear(); },
         "selecione um plantonista"},
        {"no place", [](SaveInput &s) { s.place.clear(); s.payer.id = QVariant(); }, "Selecione uma localidade"},
        {"no payer", [](SaveInput &s) { s.payer.id = QVariant(); s.quantity = "0"; }, "Selecione a empresa pagadora"},
        {"no shifts", [](SaveInput &s) { s.quantity = "0"; s.perShift = "0"; s.dateConfirmed = false; },
         "Valores inválidos para quantidade/valor de plantão: %Q é 0."},
        {"no value", [](SaveInput &s) { s.perShift = "0,00"; s.dateConfirmed = false; },
         "Valores inválidos para quantidade/valor de plantão: %V fica em 0.00."},
        {"a value under half a cent", [](SaveInput &s) { s.perShift = "0,0049"; },
         "Valores inválidos para quantidade/valor de plantão: %V fica em 0.00."},
        {"a fraction of a shift", [](SaveInput &s) { s.quantity = "0.0"; }, "Valor inválido em %Q: 0.0"},
        {"letters in the value", [](SaveInput &s) { s.perShift = "3OO"; }, "Valor inválido em %V: 3OO"},
        {"date not confirmed", [](SaveInput &s) { s.dateConfirmed = false; },
         "Clique em uma data para confirmar a data do trabalho realizado"},
        {"differential", [](SaveInput &s) { s.dif = "um"; }, "Valor inválido em Diferencial: um"},
        {"a negative value", [](SaveInput &s) { s.perShift = "-375"; },
         "Valor inválido em %V: -375 (o valor não pode ser negativo)"},
        {"too many shifts", [](SaveInput &s) { s.quantity = "1000"; },
         "Valor inválido em %Q: 1000 (de 1 a 999 plantões)"},
        {"no rates for the payer: the fee and the percentage typed are used", [](SaveInput &s) {
             // Payer 771 with Gestão "s" on 15/12/2017 has an empty cell. The typed tx 10.0 and
             // ate 25.0 are then used, and the save passes.
             s.payer.id = 771;
             s.workDate = QDate(2017, 12, 15);
         }, ""},
        {"no rates for the payer and no percentage typed", [](SaveInput &s) {
             s.payer.id = 771;
             s.workDate = QDate(2017, 12, 15);
             s.rates.ate = "";
         },
         "Falta Tx total até profissional: nenhuma regra de taxas a preencheu para esta data, gestão e pagador; "
         "informe-a ou escolha outra combinação."},
        {"a percentage typed out of range", [](SaveInput &s) {
             // With groupCompany "n", the 15/03/2017 shift follows row F, which does not name ate.
             // So the typed 100 is checked and refused.
             s.prof.groupCompany = "n";
             s.rates.ate = "100";
         },
         "Valor inválido em Tx total até profissional: 100 (de 0 a menos de 100)"},
        {"no rates for the payer and no fee typed", [](SaveInput &s) {
             s.payer.id = 771;
             s.workDate = QDate(2017, 12, 15);
             // Clearing the typed fee leaves tx missing, since the empty cell does not set it.
             s.rates.tx = "";
         },
         missingTx},
        {"no rates for the payer and neither typed", [](SaveInput &s) {
             // With both tx and ate missing, tx is still the one reported.
             s.payer.id = 771;
             s.workDate = QDate(2017, 12, 15);
             s.rates.tx = "";
             s.rates.ate = "";
         },
         missingTx},
        {"a fee typed out of range", [](SaveInput &s) {
             // Row F gives payer 771 no cell, so the typed fee of 100 reaches the range check.
             s.prof.groupCompany = "n";
             s.payer.id = 771;
             s.rates.tx = "100";
         },
         "Valor inválido em Tx - pagador: 100 (de 0 a menos de 100)"},
        {"a rate never set", [](SaveInput &s) { s.rates.imp = ""; },
         "Falta Imposto e custos da empresa medica (estim): nenhuma regra de taxas a preencheu para esta data, "
         "gestão e pagador; informe-a ou escolha outra combinação."},
    };
    // Both saves run through the same cases. %Q and %V are replaced with each form's own labels,
    // spelled exactly as the saves report them.
    const struct {
        const char *save;
        QString (*problem)(const SaveInput &);
        const char *quantity, *perShift;
    } saves[] = {
        {"net", netSaveProblem, "Quant de plantões", "Valor liquido estimado do plantão"},
        {"gross", grossSaveProblem, "Quant Plantôes", "Bruto faturado ( dep+taxa pagador+impostos)"},
    };
    for (const auto &save : saves)
        for (const auto &c : cases) {
            SaveInput in = validShift();
            c.change(in);
            QString expected = QString::fromUtf8(c.problem);
            // Each replace returns the string itself, so the two substitutions chain.
            expected.replace("%Q", save.quantity).replace("%V", save.perShift);
            EXPECT_EQ(save.problem(in), expected) << save.save << ": " << c.what;
        }
    // The net of the entry, typed over what the shifts give.
    SaveInput letters = validShift();
    // The typed net is checked for digits on its own, apart from the quantity and the per-shift
    // value.
    letters.net = "7S0";
    EXPECT_EQ(netSaveProblem(letters), "Valor inválido em Liquido para depósito: 7S0");
    // A gross past the largest amount names the value per shift when the net
    // is the one its shifts give, else the net typed.
    SaveInput huge = validShift();
    huge.perShift = "9000000000000";
    huge.quantity = "1";
    huge.net = "9000000000000";
    const QString tooLarge = "Valor inválido em %1 (o bruto passaria de 9999999999999.99)";
    EXPECT_EQ(netSaveProblem(huge), tooLarge.arg("Valor liquido estimado do plantão: 9000000000000"));
    // This is the same amount written as "9000000000000,0". The expected message now names the
    // typed net, so this spelling does not count as the net the shifts give.
    huge.net = "9000000000000,0";
    EXPECT_EQ(netSaveProblem(huge), tooLarge.arg("Liquido para depósito: 9000000000000,0"));
    SaveInput noNet = validShift();
    // 0.004 rounds to 0.00, so the net counts as empty, the same way a value under half a cent
    // does.
    noNet.net = "0.004";
    EXPECT_EQ(netSaveProblem(noNet), "Valores inválidos para quantidade/valor de plantão: Liquido para depósito fica "
                                     "em 0.00.");
}

TEST(OncallSaves, ValuesFollowTheCurrentDateAndPayerNotStaleRates)
{
    // The edits still show another selection's rates; the row takes row B's.
    SaveInput in = validShift();
    // These tx and ate texts belong to another selection. The checks below expect row B's 10.0 and
    // 25.0 in their place, and only imp 17.5 comes from the edits.
    in.rates = {"13", "17.5", "27.50"};
    const QVariantMap v = netValues(in);
    EXPECT_EQ(v["tx_zelpa"], 10.0);
    EXPECT_EQ(v["tx_total_ate_medico"], 25.0);
    // vzub = 750 / 0.75 = 1000, the fee is 10 % of that = 100, and v_prof = 1000 − 100 = 900.
    EXPECT_EQ(v["vzub"], 1000.0);
    EXPECT_EQ(v["v_ret_p_zelpa"], 100.0);
    EXPECT_EQ(v["v_prof"], 900.0);
    // valor is the total per shift: 1000 / 2 = 500.
    EXPECT_EQ(v["valor"], 500.0);
    // Each values map must have exactly as many keys as its column list, one for every column.
    EXPECT_EQ(v.keys().size(), netColumns().size());
    EXPECT_EQ(grossValues(in).keys().size(), grossColumns().size());
}

// ---------------------------------------------------------------- on the server

class OncallDbTest : public ::testing::Test {
protected:
    // One set of test databases serves the whole suite and is deleted once at its end.
    static void SetUpTestSuite() { dbs = new zubtest::TestDatabases(false); }
    static void TearDownTestSuite() { delete dbs; dbs = nullptr; }
    // Each test starts with an empty zubernacolo and with only professional 12 in medicos. The
    // doubled quote escapes the apostrophe in the SQL literal.
    void SetUp() override
    {
        dbs->exec(dbs->clientDb(), "delete from zubernacolo");
        dbs->exec(dbs->clientDb(), "delete from medicos");
        dbs->exec(dbs->clientDb(), "insert into medicos (numero,nome) values (12,'CARLOS D''AVILA')");
    }
    static zubtest::TestDatabases *dbs;
};
zubtest::TestDatabases *OncallDbTest::dbs = nullptr;

// The order here matches the expected list in the row test. Splitting on ',' gives the column name
// to print when one value differs.
const char *const kRowColumns =
    "id_nome,nome,data,procedimento,valor,qzub,vzub,complzub,compl_menos_reten,v_menos_reten,tx_zelpa,"
    "v_ret_p_zelpa,tx_anest,v_anest,v_prof,v_tot_zub,loc_zub,obs_zub,v_unit_com_compl,socio_zub,cnpj_zub,"
    "r_social_zub,id_prest_zub,tx_total_ate_medico,opta_simples,id_prestador_pagador,nom_prestador_pagador_zub,"
    "dt_solic_nota,zub_dif,pag_exige_nota_ind,pag_exige_lanc_ind,zub_user,zub_dt_lanc";

TEST_F(OncallDbTest, TheNetSaveStoresItsRow)
{
    // runWrite returns the number of rows written, so 1 means the insert stored its row.
    ASSERT_EQ(zubtest::runWrite(*dbs, netInsertSql(), netValues(validShift())), 1);
    const auto rows = dbs->rows(dbs->clientDb(), QString("select %1 from zubernacolo").arg(kRowColumns));
    ASSERT_EQ(rows.size(), 1);
    // procedimento is "plantão". valor 500, vzub 1000, fee 100 and v_prof 900 come from the net
    // calculation, and the complement columns are 0. The payer id is stored as the text "19", and
    // zub_dif is the number 1.
    const QVariantList expected = {
        12, "CARLOS D'AVILA", QDate(2017, 3, 15), "plantão", 500.0, 2, 1000.0, 0.0, 0.0, 0.0, 10.0, 100.0, 0.0,
        0.0, 900.0, 1000.0, "PVN 5 ANDAR", "obs", 0.0, "s", "52739146000157", "D'AVILA PLANTOES LTDA", 202, 25.0,
        "s", "19", "ZELPA SERVICOS", QDate(2017, 4, 2), 1, "s", "n", "admin",
        QDateTime(QDate(2017, 4, 2), QTime(10, 15, 30))};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[0][i], expected[i]) << QString(kRowColumns).split(',')[i].toStdString();
}

// A gross save stores a row once. An identical second write is refused, and a different
// differential is enough to make a new row.
TEST_F(OncallDbTest, TheGrossSaveStoresOnceAndItsListsFindIt)
{
    SaveInput in = validShift();
    in.perShift = "1000";
    in.workDate = QDate(2019, 4, 1); // row D, payer 19: tx 11.758, ate 25.00
    // tx and ate are left empty because row D sets them. Only imp comes from the edits, so
    // grossSaveProblem still passes.
    in.rates = {"", "17.50", ""};
    ASSERT_EQ(grossSaveProblem(in), "");
    EXPECT_EQ(zubtest::runWrite(*dbs, grossInsertSql(), grossValues(in)), 1);
    // The same values a second time write 0 rows, which is the duplicate guard at work.
    EXPECT_EQ(zubtest::runWrite(*dbs, grossInsertSql(), grossValues(in)), 0);
    in.dif = "2";
    EXPECT_EQ(zubtest::runWrite(*dbs, grossInsertSql(), grossValues(in)), 1);

    const auto rows = dbs->rows(dbs->clientDb(),
                                "select valor,qzub,vzub,tx_zelpa,v_ret_p_zelpa,tx_total_ate_medico,v_prof,v_tot_zub,"
                                "opta_simples,zub_dif from zubernacolo order by numero");
    ASSERT_EQ(rows.size(), 2);
    // billed 1000 × 2 = 2000. The fee is 11.758 % = 235.16, and v_prof = 2000 − 235.16 = 1764.84.
    // rows[0] is the first row stored, the one with zub_dif 1.
    const QVariantList expected = {1000.0, 2, 2000.0, 11.758, 235.16, 25.0, 1764.84, 2000.0, "s", 1};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[0][i], expected[i]) << i;

    // Both month lists find the rows of the professional's name, place and payer.
    const ListInput list{QDate(2019, 4, 30), "D'AVILA", "PVN 5 ANDAR", 19};
    EXPECT_EQ(zubtest::listRows(*dbs, monthList(list)).size(), 2);
    EXPECT_EQ(zubtest::listRows(*dbs, monthListByRegistryName(list)).size(), 2);
    // 01/05/2019 falls in the next month, so the April rows do not show.
    const ListInput otherMonth{QDate(2019, 5, 1), "D'AVILA", "PVN 5 ANDAR", 19};
    EXPECT_EQ(zubtest::listRows(*dbs, monthList(otherMonth)).size(), 0);
    // Under SQL LIKE, '_' would match the space in the stored name. Expecting no rows checks that
    // the typed text is taken literally.
    const ListInput wildcard{QDate(2019, 4, 30), "CARLOS_D", "PVN 5 ANDAR", 19};
    EXPECT_EQ(zubtest::listRows(*dbs, monthList(wildcard)).size(), 0);
}

} // namespace
