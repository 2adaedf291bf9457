// The register's withholdings, the firms' tax-position arithmetic and the
// colours of invoice rows, as tables of cases worked out by hand.
#include <gtest/gtest.h>

#include "invoices/invoice_grid.h"
#include "invoices/invoices_rules.h"

using namespace zub;
using namespace zub::invoices_rules;

TEST(InvoicesRules, WithholdingsOfEachChoice)
{
    struct Case {
        Retencao r;
        const char *bruto;
        double ir, pis, cofins, csll, liq;
    } cases[] = {
        {Retencao::Com, "214.99", 0, 0, 0, 0, 214.99},
        {Retencao::Com, "215.00", 3.23, 1.40, 6.45, 2.15, 201.77},
        // 3.495 rounds away from zero; 1.5145 down.
        {Retencao::Com, "233", 3.50, 1.51, 6.99, 2.33, 218.67},
        // A decimal comma as typed; COFINS 30.015 and CSLL 10.005 round up.
        {Retencao::Com, "1000,50", 15.01, 6.50, 30.02, 10.01, 938.96},
        {Retencao::Sem, "5000", 0, 0, 0, 0, 5000},
        {Retencao::SoIr, "100.00", 1.50, 0, 0, 0, 98.50},
        {Retencao::SoIr, "100.30", 1.50, 0, 0, 0, 98.80},
        {Retencao::Com, "0.00", 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bruto);
        const auto r = calculaRetencoes(QString::fromLatin1(c.bruto), c.r);
        ASSERT_TRUE(r);
        EXPECT_DOUBLE_EQ(r->ir, c.ir);
        EXPECT_DOUBLE_EQ(r->pis, c.pis);
        EXPECT_DOUBLE_EQ(r->cofins, c.cofins);
        EXPECT_DOUBLE_EQ(r->csll, c.csll);
        EXPECT_NEAR(r->liquido, c.liq, 1e-9);
    }
    for (const char *nada : {"0", "", " ", "abc", "1.234,5"})
        EXPECT_FALSE(calculaRetencoes(QString::fromLatin1(nada), Retencao::Com)) << nada;
}

TEST(InvoicesRules, FirmPositionFromItsFigures)
{
    // Issued 10000, received 3000 of which 1000 with credit; withheld 139.50 and 45.
    PosicaoFirma f;
    f.brutoProprio = 10000;
    f.bruto = 3000;
    f.pisProvisao = 165;
    f.cofinsProvisao = 760;
    f.pisCredito = 16.5;
    f.cofinsCredito = 76;
    f.imp5952 = 139.5;
    f.imp1708 = 45;
    ResultadoPosicao r = calculaPosicaoFirma(f);
    EXPECT_DOUBLE_EQ(r.saldo, 7000);
    EXPECT_DOUBLE_EQ(r.pisDevido, 148.5);
    EXPECT_DOUBLE_EQ(r.cofinsDevido, 684);
    EXPECT_DOUBLE_EQ(r.saldoFinal, 6167.5);
    EXPECT_DOUBLE_EQ(r.totalImpostos, 200 + 684 + 148.5 + 139.5 + 45);
    // A credit above the provision: a negative due raises the final balance
    // and lowers the grand total.
    f.pisCredito = 200;
    r = calculaPosicaoFirma(f);
    EXPECT_DOUBLE_EQ(r.pisDevido, -35);
    EXPECT_DOUBLE_EQ(r.saldoFinal, 7000 + 35 - 684);
    EXPECT_DOUBLE_EQ(r.totalImpostos, 200 + 684 - 35 + 139.5 + 45);
    // The company balance rounds each gross to the cent first.
    EXPECT_DOUBLE_EQ(saldoEmpresa(700.005, 300.004), 700.01 - 300.00);
}

TEST(InvoicesRules, RowColours)
{
    struct Case {
        QVariant tem;
        const char *sistema;
        CorNota cor;
    } cases[] = {
        {QVariant(), "n", CorNota::Vermelho}, {QVariant(), "s", CorNota::Roxo},
        {1, "n", CorNota::Verde},             {1, "s", CorNota::Verde},
        {QVariant(), "", CorNota::Verde},     {QVariant(), "x", CorNota::Verde},
    };
    for (const Case &c : cases)
        EXPECT_EQ(corNota(c.tem, QString::fromLatin1(c.sistema)), c.cor) << c.sistema << " " << c.tem.isNull();
}
