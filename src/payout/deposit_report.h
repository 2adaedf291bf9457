#pragma once
// The deposit report: the paper (or PDF) form of one payer's deposit list for
// a work month and up to seven billing places. Four sections on A4 landscape:
//   1. the professionals to be paid, with their bank data and amounts (amounts
//      above 90,000.00 split into transfers of at most 90,000.00);
//   2. the totals per bank;
//   3. the invoices expected from the group's companies, with the number and
//      status that the invoice register keeps;
//   4. the invoices expected from outside companies, the grand sums, the
//      month's transfer fee and the program's version.
// The payer's two switches turn sections 1 and 2 off. Every page starts with
// "Página n de T", the date, the hour and the user.
//
// The layout reads only the plain input below; deposit_report_source.h fills
// it from a deposit run's result and the database.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/kit/report.h"

namespace zub {

// Values are the lists' texts as they come (amounts as the database's
// format() texts, dates as dd/MM/yyyy); a value the list leaves NULL is empty.

// A row of the per-professional list.
struct DepositReportProfessional {
    QString nome, cpf, nom_banco, banco, agencia, conta, deposito, r_social, cnpj_prest, data_deposito;
};

// A row of the bank list: the banks of the month's professionals.
struct DepositReportBank {
    QString banco, nom_banco;
};

// An invoice expected from a group company.
struct DepositReportGroupInvoice {
    QString r_social_zub, nome, n_banco, ag, cc, cnpj_prest, nota, liquido_nota;
    QString zub_id_nota; // the linked invoice of the register, empty for none
    QString dt_solic_nota, banco, agencia, conta, soma_para_deposito, tx_total_ate_medico;
};

// An invoice expected from an outside company.
struct DepositReportOutsideInvoice {
    QString r_social_zub, nome, n_banco, ag, cc, cnpj_prest, nota, liquido_nota, empresa_do_grupo;
};

// Number and status of an invoice of the register.
struct DepositReportInvoice {
    QString num_nota, status_nota;
};

struct DepositReportInput {
    // The payer, as its company row holds it (ids and switches as texts).
    QString payerId;
    QString inibe_pagi_liq_med; // "0": section 1 prints
    QString inibe_pagi_bancos;  // "0": section 2 prints
    QString exige_lanc_ind;     // "s": a second line per group invoice
    QString payerText;          // the payer as the deposit screen's box shows it
    QStringList places;         // the seven place boxes, empty ones included
    QString mes_trabalho;       // 'yyyy-mm'
    bool requestDateChecked = false;
    QDate requestDate;

    QList<DepositReportProfessional> professionals;
    QList<DepositReportBank> banks;
    QList<DepositReportGroupInvoice> groupInvoices;
    QList<DepositReportOutsideInvoice> outsideInvoices;
    // The register's invoices by id (the rows' zub_id_nota).
    QHash<QString, DepositReportInvoice> invoices;

    double transferFee = 0; // the bank-transfer fee of the last run
    QString userName;       // the logged-in user
    QString caption;        // the main window's caption (its end is the version)
    QDateTime printedAt;
};

// Draws the four sections (the body of the report).
void drawDepositReport(ReportCanvas &c, const DepositReportInput &in);
// The line at the top of every page.
void drawDepositReportHeader(ReportCanvas &c, const DepositReportInput &in);
// The whole report, ready for a PDF file, a printer or the print button's choice.
Report depositReport(const DepositReportInput &in);

// The PDF button's preset file name: place, month and payer, cleaned of the
// characters a file name cannot hold ("S/A" becomes "S-A").
QString depositReportFileName(const QString &place, const QString &month, const QString &payer);

} // namespace zub
