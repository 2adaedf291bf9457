/*
 * Lays the deposit report out on a ReportCanvas from a plain DepositReportInput.
 * DepositReportWriter draws the sections in a fixed order and carries state between them: a
 * running row number shared by the group and outside invoice sections, the professional total that
 * the bank section repeats, and the group sums that the last section adds to its own. Each section
 * installs its tab layout with setLayout and restores it with restoreTabs(1) before every row.
 * depositReport packages the body and the per-page header into a Report that owns a copy of the
 * input.
 */
#include "payout/deposit_report.h"

#include <memory>

#include "core/base/numfmt.h"
#include "payout/payout_rules.h"

namespace zub {

namespace {

using payout_rules::kSplitCents;

// Fewer lines than this left on a page: the next row starts a new one.
constexpr int kMinLinesLeft = 4;

const QString kArial = QStringLiteral("Arial");

// A tab stop: where it starts, how wide it is and how text aligns in it, in the canvas's units.
struct Col {
    double start;
    double width;
    Justify justify;
};

// Professionals.
const Col kLayoutP[] = {{1.0, 4.0, Justify::Left},   {5.0, 3.0, Justify::Center},  {8.0, 3.0, Justify::Left},
                        {11.0, 2.0, Justify::Right}, {13.0, 1.0, Justify::Right},  {14.0, 2.0, Justify::Right},
                        {16.0, 2.0, Justify::Right}, {18.0, 1.0, Justify::Right},  {19.0, 3.0, Justify::Left},
                        {22.0, 3.0, Justify::Right}, {25.0, 2.0, Justify::Right}};
// Each titles array has one entry per tab of its layout, so printTitles fills the row exactly;
// kTitlesP pairs with the eleven tabs of kLayoutP.
const char *const kTitlesP[] = {"Nome", "CPF",     "Banco",   "Num.Banco", "Agencia", "Conta",
                                "Valor", " ",      "Empresa", "CNPJ",      "Data dep"};
// Banks.
const Col kLayoutB[] = {{1.0, 3.0, Justify::Center}, {4.0, 3.0, Justify::Left}, {7.0, 4.0, Justify::Right}};
const char *const kTitlesB[] = {"Num Banco", "BANCO", "VALOR"};
// Group companies: two title lines, one or two lines a row.
const Col kLayoutG[] = {{1.0, 5.0, Justify::Left},   {6.0, 3.0, Justify::Left},   {9.0, 1.0, Justify::Right},
                        {10.0, 2.0, Justify::Right}, {12.0, 2.0, Justify::Right}, {14.0, 3.0, Justify::Right},
                        {17.0, 2.0, Justify::Right}, {19.0, 2.0, Justify::Right}, {21.0, 2.0, Justify::Right},
                        {23.0, 2.0, Justify::Right}, {25.0, 2.0, Justify::Right}};
// Group rows have two title lines: kTitlesG1 fills all eleven tabs, and kTitlesG2 fills only the
// first six, matching the optional second line of each row.
const char *const kTitlesG1[] = {"Empresa", "Nome",    "Banco",               "agencia",   "Conta",     "CNPJ",
                                 "VL NOTA", "VL Dep(-6.15)(-iss)", "Num. nota", "Dt solicit", "Status"};
const char *const kTitlesG2[] = {"Profissional", "Banco prof",   "Ag Prof",       "Conta Prof",
                                 "Liquido Prof", "dt trasnf Prof"};
// Outside companies.
const Col kLayoutE[] = {{1.0, 5.0, Justify::Left},   {6.0, 4.0, Justify::Left},   {10.0, 1.0, Justify::Left},
                        {11.0, 1.0, Justify::Right}, {12.0, 2.0, Justify::Right}, {14.0, 4.0, Justify::Right},
                        {18.0, 2.0, Justify::Right}, {20.0, 2.0, Justify::Right}, {22.0, 2.0, Justify::Center},
                        {24.0, 1.0, Justify::Left}};
// The last title is empty; that tab holds the group-company flag and the running number.
const char *const kTitlesE[] = {"Empresa", "Profissinal", "Banco",     "agencia", "Conta",
                                "CNPJ",    "VL NOTA",     "VL Dep(-6.15)(-iss)", "Num. nota", ""};

// Replaces the canvas tabs and saves them under 1, so rows can call restoreTabs(1) to start again
// at the first tab.
template <size_t N> void setLayout(ReportCanvas &c, const Col (&cols)[N])
{
    c.clearTabs();
    for (const Col &col : cols)
        c.addTab(col.start, col.width, col.justify);
    c.saveTabs(1);
}

template <size_t N> void printTitles(ReportCanvas &c, const char *const (&titles)[N])
{
    for (const char *t : titles)
        c.printTab(QString::fromUtf8(t));
}

// An amount of a list: its format() text without the thousands commas. A value
// the list leaves NULL (an era without it) is empty and counts 0.
double amount(const QString &text)
{
    // Empty means the column was NULL for this era and counts as zero; any other text that
    // parseMysqlFormat rejects throws ReportError and stops the whole report.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double v = parseMysqlFormat(text, &ok);
    if (!ok)
        throw ReportError(QStringLiteral("Valor inválido no relatório de depósitos: \"%1\"").arg(text));
    return v;
}

class DepositReportWriter {
public:
    // The request date shows only when the screen's box was checked and listsNoRequestDates does
    // not name the payer.
    DepositReportWriter(ReportCanvas &c, const DepositReportInput &in)
        : c(c), in(in), placeList(placeListOf(in.places)),
          requestDateApplies(in.requestDateChecked && !payout_rules::listsNoRequestDates(in.payerId))
    {
    }

    // The order matters: section 4 adds in groupNet and groupGross from section 3, and the running
    // number continues from one section to the other.
    void draw()
    {
        setLayout(c, kLayoutP);
        if (in.inibe_pagi_liq_med == QLatin1String("0"))
            professionals();
        if (in.inibe_pagi_bancos == QLatin1String("0"))
            banks();
        // Sections 3 and 4 always print; only sections 1 and 2 follow the payer's switches.
        groupCompanies();
        outsideCompanies();
    }

private:
    static QString placeListOf(const QStringList &places)
    {
        // Always seven slots, truncated or padded with empty ones, so {"A","B"} gives "A B"
        // followed by five spaces.
        QStringList seven = places.mid(0, 7);
        while (seven.size() < 7)
            seven << QString();
        return seven.join(u' ');
    }

    QString workText() const { return QStringLiteral("Trabalhos de ") + placeList + QStringLiteral(" ref a trabalhos de ") + in.mes_trabalho; }

    // Called before rows so that a row never begins with fewer than kMinLinesLeft lines left on
    // the page.
    void pageCheck()
    {
        if (c.linesLeft() < kMinLinesLeft)
            c.newPage();
    }

    void heading(const QString &title)
    {
        const double middle = c.pageWidth() / 2;
        c.setFont(kArial, 15);
        c.setBold(true);
        c.printCenter(title, middle);
        c.newLine();
        c.printCenter(QStringLiteral("TRABALHOS EM: ") + placeList + QStringLiteral("  NO MÊS: ") + in.mes_trabalho,
                      middle);
        c.newLine();
        c.setFont(kArial, 11);
        // The newLine below runs either way, so the heading keeps the same height when the request
        // date is hidden.
        if (requestDateApplies)
            c.printCenter(QStringLiteral("Data de solicitacao: ") + in.requestDate.toString(QStringLiteral("dd-MM-yyyy")),
                          middle);
        c.newLine();
        c.setFont(kArial, 13);
        c.printCenter(QStringLiteral("Pagador : ") + in.payerText, middle);
        c.newLine(2);
    }

    void professionalLine(const DepositReportProfessional &p, const QString &value)
    {
        c.restoreTabs(1);
        for (const QString *t : {&p.nome, &p.cpf, &p.nom_banco, &p.banco, &p.agencia, &p.conta})
            c.printTab(*t);
        c.printTab(value);
        c.printTab(QStringLiteral(" "));
        c.printTab(p.r_social);
        c.printTab(p.cnpj_prest);
        // An empty deposit date prints as a blank to be filled in by hand.
        c.printTab(p.data_deposito.isEmpty() ? QStringLiteral("___________________") : p.data_deposito);
    }

    void professionalTitles()
    {
        c.setFont(kArial, 10);
        c.setBold(true);
        printTitles(c, kTitlesP);
        c.newLine(2);
    }

    // Section 1: one line per professional; amounts above 90,000.00 as an
    // empty line, one line per transfer and an empty line.
    void professionals()
    {
        heading(QStringLiteral("Lista para depósito(Profissionais)"));
        professionalTitles();
        c.setFont(kArial, 8);
        for (const DepositReportProfessional &p : in.professionals) {
            // Only the exact text "0.00" is skipped; such rows still feed the bank sums in section
            // 2.
            if (p.deposito == QLatin1String("0.00"))
                continue;
            pageCheck();
            const double value = amount(p.deposito);
            // Rounding to whole cents keeps the split exact even where value * 100 is not a whole
            // double.
            const qint64 cents = qRound64(value * 100);
            if (cents <= kSplitCents) {
                professionalLine(p, p.deposito);
            } else {
                c.newLine();
                // Full transfers, then the rest when there is one: an exact
                // multiple of 90,000.00 has no transfer of zero.
                const qint64 full = cents / kSplitCents;
                const qint64 rest = cents % kSplitCents;
                for (qint64 i = 0; i < full; ++i) {
                    professionalLine(p, formatMask(kSplitCents / 100.0, QStringLiteral("#.00")));
                    c.newLine();
                }
                if (rest != 0) {
                    professionalLine(p, formatMask(rest / 100.0, QStringLiteral("#.00")));
                    c.newLine();
                }
            }
            // The total adds the unsplit amount once, however many transfer lines were printed.
            professionalTotal += value;
            c.newLine();
        }
        c.newLine();
        // When the total would fall near the end of the page, it moves to a new page under a
        // larger repeated title and the column titles.
        if (c.linesLeft() < kMinLinesLeft) {
            c.newPage();
            c.newLine();
            c.setFont(kArial, 17);
            c.printCenter(QStringLiteral("Lista para depósito - TRABALHOS DO MES DE: ") + placeList +
                              QStringLiteral(" ref a trabalhos de ") + in.mes_trabalho,
                          c.pageWidth() / 2);
            c.newLine(2);
            professionalTitles();
        }
        if (professionalTotal > 0)
            c.printRight(workText() + QStringLiteral(" Soma do total dos depósitos: R$ ") +
                             formatMask(professionalTotal, QStringLiteral("###,###.##")),
                         25.0);
        c.newLine(2);
        pageCheck();
        c.newLine();
        // Section 2 always starts on a new page.
        c.newPage();
    }

    // Section 2: the month's banks with the sum of their professionals' deposits.
    void banks()
    {
        setLayout(c, kLayoutB);
        const double middle = c.pageWidth() / 2;
        c.setFont(kArial, 8);
        c.setBold(true);
        c.printCenter(QStringLiteral("Lista para depósito separada por banco"), middle);
        c.newLine();
        c.printCenter(workText(), middle);
        c.newLine(2);
        c.setFont(kArial, 8);
        printTitles(c, kTitlesB);
        c.newLine(3);

        QHash<QString, double> byBank;
        // Sums the deposits keyed by bank code; a listed bank with no professionals gets 0 from
        // value().
        for (const DepositReportProfessional &p : in.professionals)
            byBank[p.banco] += amount(p.deposito);
        double sum = 0;
        for (const DepositReportBank &b : in.banks) {
            pageCheck();
            c.restoreTabs(1);
            c.printTab(b.banco);
            c.printTab(b.nom_banco);
            const double total = byBank.value(b.banco);
            c.printTab(formatMask(total, QStringLiteral("#.00")));
            sum += total;
            c.newLine();
        }
        c.printRight(workText() + QStringLiteral(" Somatório dos bancos : R$ ") +
                         formatMask(sum, QStringLiteral("###,###.##")),
                     25.0);
        c.newLine(2);
        // The grand total is section 1's accumulated total, not the bank sum, so it prints 0 when
        // section 1 is switched off.
        c.printCenter(QStringLiteral("Total GERAL : R$ ") + formatMask(professionalTotal, QStringLiteral("###,###.##")),
                      middle);
        c.newPage();
    }

    // Section 3: the invoices of the group's companies.
    void groupCompanies()
    {
        setLayout(c, kLayoutG);
        c.newLine();
        heading(QStringLiteral("Lista para depósito por Empresas"));
        c.setFont(kArial, 7);
        c.setBold(true);
        printTitles(c, kTitlesG1);
        c.newLine();
        printTitles(c, kTitlesG2);
        c.newLine(3);

        c.restoreTabs(1);
        c.setFont(kArial, 7);
        // Payers with exige_lanc_ind "s" get a second line per invoice with the professional's
        // bank data and share.
        const bool secondLine = in.exige_lanc_ind == QLatin1String("s");
        for (const DepositReportGroupInvoice &g : in.groupInvoices) {
            pageCheck();
            c.restoreTabs(1);
            c.printTab(QString::number(running) + u'-' + g.r_social_zub);
            for (const QString *t : {&g.nome, &g.n_banco, &g.ag, &g.cc, &g.cnpj_prest, &g.nota, &g.liquido_nota})
                c.printTab(*t);
            // value() returns an empty invoice when zub_id_nota is empty or not in the register,
            // so the number and status print blank.
            const DepositReportInvoice invoice = in.invoices.value(g.zub_id_nota);
            c.printTab(invoice.num_nota);
            // Prints an empty text when the date is hidden, so the status still lands in its own
            // tab.
            c.printTab(requestDateApplies ? g.dt_solic_nota : QString());
            c.printTab(invoice.status_nota);
            c.newLine();
            if (secondLine) {
                c.restoreTabs(1);
                c.printTab(QStringLiteral(">> ") + g.nome);
                for (const QString *t : {&g.banco, &g.agencia, &g.conta, &g.soma_para_deposito})
                    c.printTab(*t);
                c.printTab(g.tx_total_ate_medico + QStringLiteral(" %"));
                c.printTab(QStringLiteral("___/___/___"));
                c.newLine(2);
            }
            ++running;
            pageCheck();
            groupGross += amount(g.nota);
            // groupNet is printed only in section 4, where it is added to the outside invoices'
            // net.
            groupNet += amount(g.liquido_nota);
            groupProfessionals += amount(g.soma_para_deposito);
        }
        c.newLine();
        c.printLeft(QStringLiteral("Somatório bruto das notas das empresas acima   : R$  ") +
                        formatMask(groupGross, QStringLiteral("###,###.00")),
                    10.0);
        c.newLine();
        c.printLeft(QStringLiteral("Somatório de depositos aos profissionais acima : R$  ") +
                        formatMask(groupProfessionals, QStringLiteral("###,###.00")),
                    10.0);
        c.newLine(3);
    }

    // Section 4: the invoices of outside companies, the grand sums, the fee and the version.
    void outsideCompanies()
    {
        c.newLine(2);
        setLayout(c, kLayoutE);
        c.newLine();
        c.setFont(kArial, 7);
        c.setBold(true);
        printTitles(c, kTitlesE);
        c.newLine(2);
        c.setBold(false);
        double gross = 0;
        double net = 0;
        for (const DepositReportOutsideInvoice &e : in.outsideInvoices) {
            pageCheck();
            c.restoreTabs(1);
            // running continues from section 3, so the numbers run across both invoice sections
            // without restarting.
            c.printTab(QString::number(running) + u'-' + e.r_social_zub);
            c.printTab(e.nome);
            c.printTab(u' ' + e.n_banco);
            for (const QString *t : {&e.ag, &e.cc, &e.cnpj_prest, &e.nota, &e.liquido_nota})
                c.printTab(*t);
            c.printTab(QStringLiteral(" "));
            // The running number is printed again at the end of the row, next to the group-company
            // flag.
            c.printTab(e.empresa_do_grupo + u' ' + QString::number(running));
            c.newLine();
            ++running;
            pageCheck();
            gross += amount(e.nota);
            net += amount(e.liquido_nota);
        }
        c.newLine();
        c.printRight(QStringLiteral("Somatório de depositos (liquido da nota) das empresas : R$  ") +
                         formatMask(groupNet + net, QStringLiteral("###,###.00")),
                     27.0);
        c.newLine(3);
        c.printRight(QStringLiteral("Somatório de BRUTO das notas : R$  ") +
                         formatMask(groupGross + gross, QStringLiteral("###,###.00")),
                     24.0);
        c.newLine(2);
        // The transfer fee line appears only when either invoice section had rows.
        if (!in.groupInvoices.isEmpty() || !in.outsideInvoices.isEmpty())
            c.printRight(QStringLiteral("DOC/TED : R$ ") + formatMask(in.transferFee, QStringLiteral("##.00")), 10.0);
        c.setFont(kArial, 5);
        // Only the last eleven characters of the window caption are printed as the version.
        c.printRight(QStringLiteral("versão:  ") + in.caption.right(11), 25.0);
    }

    ReportCanvas &c;
    const DepositReportInput &in;
    const QString placeList;
    const bool requestDateApplies;
    // Filled by section 1 and read again by section 2's grand total.
    double professionalTotal = 0;
    // Numbers the rows of sections 3 and 4 together, starting at 1.
    int running = 1;
    double groupGross = 0;
    double groupNet = 0;
    double groupProfessionals = 0;
};

} // namespace

// A fresh writer on every draw, so the totals and the running number start over each time the body
// is drawn.
void drawDepositReport(ReportCanvas &c, const DepositReportInput &in) { DepositReportWriter(c, in).draw(); }

void drawDepositReportHeader(ReportCanvas &c, const DepositReportInput &in)
{
    c.setFont(kArial, 8);
    // Aligned to the right margin; pageOfPages supplies the page counter text.
    c.printRight(c.pageOfPages() + QStringLiteral(" - data: ") +
                     in.printedAt.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - Hora: ") +
                     in.printedAt.time().toString(QStringLiteral("HH:mm")) + QStringLiteral(" - por: ") + in.userName,
                 c.pageWidth() - c.rightMargin());
    c.newLine();
}

Report depositReport(const DepositReportInput &in)
{
    // The input is copied into shared ownership so that both drawing callbacks stay valid after
    // the caller's input is gone.
    auto shared = std::make_shared<const DepositReportInput>(in);
    return Report(
        QStringLiteral("Lista para depósito"), [shared](ReportCanvas &c) { drawDepositReport(c, *shared); },
        [shared](ReportCanvas &c) { drawDepositReportHeader(c, *shared); });
}

QString depositReportFileName(const QString &place, const QString &month, const QString &payer)
{
    QString name = place + u' ' + month + QStringLiteral(" - ") + payer;
    for (QChar &ch : name)
        if (ch.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(ch))
            ch = u'-';
    return name;
}

} // namespace zub
