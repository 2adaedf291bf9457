// Measures the deposit report of a large payer-month written to PDF against
// its floor: a bare QPainter on a bare QPdfWriter drawing the very texts the
// report drew (recorded from a first run), in its fonts, at its places and
// with its cuts, one pass, no layout. Both files are read back as text
// (pdftotext): the same number of pages, and every professional's transfer
// lines in both, as many times in each. Prints the medians and their ratio;
// exits 1 when the answers differ or the ratio is over its goal.
//
//   zubbench_report [professionals] [reps] [copy.pdf]   (default 1000 and 7; the
//   last report written is kept as copy.pdf when one is named)
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

#include "core/base/numfmt.h"
#include "harness.h"
#include "core/kit/report.h"
#include "payout/deposit_report.h"
#include "silentprompts.h"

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

// The floor: a bare painter on a bare QPdfWriter drawing the texts the report
// drew, in its fonts, where it drew them, cut where it cut them, page by page;
// a text placed by its width (an amount to the right, a title centred, a name
// that may be cut) is measured first, as any drawing of it must.
double bare(const std::vector<zub::ReportCanvas::Drawn> &drawn, const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter p(&writer);
    int page = drawn.empty() ? 1 : drawn.front().page;
    const QFont *font = nullptr;
    std::unique_ptr<QFontMetricsF> metrics;
    double widths = 0;
    for (const zub::ReportCanvas::Drawn &d : drawn) {
        for (; page < d.page; ++page)
            writer.newPage();
        if (!font || *font != d.font) {
            p.setFont(d.font);
            font = &d.font;
            metrics = std::make_unique<QFontMetricsF>(d.font, &writer);
        }
        if (d.measured)
            widths += metrics->horizontalAdvance(d.text);
        if (d.clip.isEmpty()) {
            p.drawText(d.at, d.text);
        } else {
            p.save();
            p.setClipRect(d.clip);
            p.drawText(d.at, d.text);
            p.restore();
        }
    }
    return widths;
}

// The professionals' transfer lines a PDF holds: each CPF the text of the
// file shows and how many times, in order of CPF.
QStringList transferLines(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000) || text.exitStatus() != QProcess::NormalExit || text.exitCode() != 0)
        return {QStringLiteral("pdftotext could not read %1: %2").arg(pdf, QString::fromLocal8Bit(text.readAllStandardError()))};
    std::map<QString, int> count;
    static const QRegularExpression cpf(QStringLiteral("\\b1000\\d{7}\\b"));
    const QString all = QString::fromUtf8(text.readAllStandardOutput());
    for (auto it = cpf.globalMatch(all); it.hasNext();)
        ++count[it.next().captured()];
    QStringList out{QStringLiteral("%1 pages").arg(all.count(u'\f'))};
    for (const auto &[k, n] : count)
        out << QStringLiteral("%1 x%2").arg(k).arg(n);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Nothing is shown: the report's status window stays out of both sides.
    bench::SilentPrompts silent;
    zub::setPrompts(&silent);
    const int n = argc > 1 ? atoi(argv[1]) : 1000;
    const int reps = std::max(bench::kMinReps, argc > 2 ? atoi(argv[2]) : bench::kMinReps);
    const zub::DepositReportInput in = month(n);
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("report.pdf")), theirs = dir.filePath(QStringLiteral("bare.pdf"));
    bench::Table table(reps, 1);
    bench::Row &row =
        table.add(QStringLiteral("deposit report PDF (%1 prof.) / its texts drawn bare on QPdfWriter").arg(n), 1.5);
    double measuredWidths = 0;
    // What the report draws, recorded once, before anything is timed.
    std::vector<zub::ReportCanvas::Drawn> drawn;
    QString error;
    zub::ReportCanvas::setDrawnObserverForTests([&](const zub::ReportCanvas::Drawn &d) { drawn.push_back(d); });
    const bool wrote = zub::depositReport(in).writePdf(ours, &error);
    zub::ReportCanvas::setDrawnObserverForTests(nullptr);
    if (!wrote) {
        std::fprintf(stderr, "report bench failed: %s\n", qPrintable(error));
        return 1;
    }
    try {
    // The self-check's report leaves one professional out.
    zub::DepositReportInput short_ = in;
    short_.professionals.removeFirst();
    table.measure(row,
                  {nullptr,
                   [&] {
                       if (!zub::depositReport(in).writePdf(ours, &error))
                           throw std::runtime_error(error.toStdString());
                   },
                   [&] { return transferLines(ours); }, nullptr, nullptr,
                   [&] {
                       if (!zub::depositReport(short_).writePdf(ours, &error))
                           throw std::runtime_error(error.toStdString());
                   }},
                  {nullptr, [&] { measuredWidths = bare(drawn, theirs); }, [&] { return transferLines(theirs); }, nullptr});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "report bench failed: %s\n", e.what());
        return 1;
    }
    if (argc > 3) {
        QFile::remove(QString::fromLocal8Bit(argv[3]));
        QFile::copy(ours, QString::fromLocal8Bit(argv[3]));
    }
    return table.finish("report bench");
}
