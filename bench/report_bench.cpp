// Measures the deposit report of a large payer-month written to PDF against
// its floor: QPdfWriter and QPainter drawing the same texts at fixed places,
// one pass, no layout. Prints the medians and their ratio.
//
//   zubbench_report [professionals] [reps] [copy.pdf]   (default 1000 and 5; the
//   last report written is kept as copy.pdf when one is named)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/base/numfmt.h"
#include "payout/deposit_report.h"

namespace {

// A month of `n` professionals, a third of them with a group company's invoice
// and a tenth with an outside company's.
zub::DepositReportInput month(int n)
{
    zub::DepositReportInput in;
    in.payerId = "630";
    in.inibe_pagi_liq_med = "0";
    in.inibe_pagi_bancos = "0";
    in.exige_lanc_ind = "s";
    in.payerText = "HOSPITAL PAGADOR DE TESTE";
    in.places = {"HOSPITAL A", "HOSPITAL B", "", "", "", "", ""};
    in.mes_trabalho = "2019-03";
    in.caption = "Zubernacolo 20.12.17.1";
    in.userName = "Operadora";
    in.printedAt = QDateTime(QDate(2019, 4, 2), QTime(10, 0));
    const char *banks[][2] = {{"1", "BANCO DO BRASIL"}, {"33", "SANTANDER"}, {"104", "CAIXA"},
                              {"237", "BRADESCO"},       {"341", "ITAU"}};
    for (auto &b : banks)
        in.banks.append(zub::DepositReportBank{b[0], b[1]});
    for (int i = 0; i < n; ++i) {
        const QString nome = QStringLiteral("PROFISSIONAL NUMERO %1 DA SILVA").arg(i);
        const auto &bank = banks[i % 5];
        const double value = 1000 + (i * 7919 % 150000) + 0.37;
        in.professionals.append(zub::DepositReportProfessional{nome, QStringLiteral("%1").arg(10000000000LL + i), bank[1], bank[0], "1234",
                                 "123456-7", zub::mysqlFormat2(value), QStringLiteral("EMPRESA %1 LTDA").arg(i / 3),
                                 "11222333000181", "05/04/2019"});
        if (i % 3 == 0)
            in.groupInvoices.append(zub::DepositReportGroupInvoice{QStringLiteral("EMPRESA %1 LTDA").arg(i / 3), nome, bank[0], "0001", "12345",
                                     "11222333000181", zub::mysqlFormat2(value), zub::mysqlFormat2(value * 0.9385),
                                     QString::number(i), "02/04/2019", bank[0], "1234", "123456-7",
                                     zub::mysqlFormat2(value * 0.87), "13"});
        if (i % 10 == 0)
            in.outsideInvoices.append(zub::DepositReportOutsideInvoice{QStringLiteral("CLINICA EXTERNA %1 LTDA").arg(i), nome, "341", "0003", "777",
                                       "33444555000166", zub::mysqlFormat2(value), zub::mysqlFormat2(value * 0.9385),
                                       "n"});
        in.invoices.insert(QString::number(i), zub::DepositReportInvoice{QString::number(5000 + i), "EMITIDA"});
    }
    return in;
}

// The floor: every line of the report with its texts drawn at fixed places.
void bare(const zub::DepositReportInput &in, const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter p(&writer);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(8);
    p.setFont(f);
    const double cm = writer.resolution() / 2.54;
    const double line = 0.33 * cm;
    double y = cm;
    auto row = [&](const QStringList &cells) {
        if (y > 19.5 * cm) {
            writer.newPage();
            p.drawText(QPointF(20 * cm, cm), QStringLiteral("Página - data: - Hora: - por:"));
            y = 1.5 * cm;
        }
        double x = cm;
        for (const QString &c : cells) {
            p.drawText(QPointF(x, y), c);
            x += 2.5 * cm;
        }
        y += line;
    };
    for (const auto &r : in.professionals) {
        // A transfer above 90,000.00 takes a line per 90,000.00 and one for the rest.
        const double value = zub::parseMysqlFormat(r.deposito);
        for (int i = 0; i <= int(value / 90000); ++i)
            row({r.nome, r.cpf, r.nom_banco, r.banco, r.agencia, r.conta, r.deposito, r.r_social, r.cnpj_prest,
                 r.data_deposito});
    }
    for (const auto &g : in.groupInvoices) {
        row({g.r_social_zub, g.nome, g.n_banco, g.ag, g.cc, g.cnpj_prest, g.nota, g.liquido_nota, g.zub_id_nota,
             g.dt_solic_nota});
        row({g.nome, g.banco, g.agencia, g.conta, g.soma_para_deposito, g.tx_total_ate_medico, "___/___/___"});
    }
    for (const auto &e : in.outsideInvoices)
        row({e.r_social_zub, e.nome, e.n_banco, e.ag, e.cc, e.cnpj_prest, e.nota, e.liquido_nota, e.empresa_do_grupo});
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? atoi(argv[1]) : 1000;
    const int reps = argc > 2 ? atoi(argv[2]) : 5;
    const zub::DepositReportInput in = month(n);
    QTemporaryDir dir;
    std::vector<double> report, floor;
    for (int r = 0; r <= reps; ++r) { // the first round warms up
        QElapsedTimer t;
        t.start();
        QString error;
        if (!zub::depositReport(in).writePdf(dir.filePath("report.pdf"), &error)) {
            std::fprintf(stderr, "report failed: %s\n", qPrintable(error));
            return 1;
        }
        const double a = t.nsecsElapsed() / 1e6;
        t.restart();
        bare(in, dir.filePath("bare.pdf"));
        const double b = t.nsecsElapsed() / 1e6;
        if (r > 0) {
            report.push_back(a);
            floor.push_back(b);
        }
    }
    if (argc > 3) {
        QFile::remove(QString::fromLocal8Bit(argv[3]));
        QFile::copy(dir.filePath("report.pdf"), QString::fromLocal8Bit(argv[3]));
    }
    std::printf("%-34s %10s %10s %7s\n", "operation", "zub ms", "floor ms", "ratio");
    std::printf("%-34s %10.1f %10.1f %7.2f\n", qPrintable(QStringLiteral("deposit report PDF (%1 prof.)").arg(n)),
                median(report), median(floor), median(report) / median(floor));
    return 0;
}
