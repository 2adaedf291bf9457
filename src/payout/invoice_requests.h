#pragma once
// Invoice requests: after a deposit run, one HTML e-mail per company invoice of
// the run's group-company list (or of its outside-company list) asks the
// company to issue its invoice to the payer. The message goes from the payer's
// own mail account to the company's administrator, with a copy to its copy
// address; every message the server accepted gets a row in the mail log
// (cont_mail_notas), and a text-message notice tells the administrators.
//
// The group run and the outside run are one routine; RequestKind holds every
// difference between them (texts of the body, order of the questions, notice).
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/data/dataset.h"
#include "core/kit/longrun.h"

namespace zub {

enum class RequestRun { Group, Outside };

struct RequestKind {
    RequestRun run;
    bool accessLog;             // the click writes an access-log row first
    bool confirmBeforeMissing;  // asks before listing the companies without an address
    const char *confirmation;
    const char *progress;       // %1: the number of e-mails
    const char *line1End;
    const char *line4End;
    const char *line6;
    const char *line8;
    bool simplesNotApplicable;  // a Simples company has no withholdings to list
    const char *line15End;
    const char *blockStart;
    bool notaFromCompany;       // one invoice per professional: the company's net value as "Nota"
    bool perCompanyDetailed;    // one invoice per company: each professional's block in full
    bool line18Payer;           // the closing line names the payer instead of the company
    const char *subjectCity;    // between place 1 and its city in the subject
    bool noticeAlways;          // otherwise only while the screen's text-message box is ticked
    const char *noticeTail;     // %1: the work month
};

const RequestKind &requestKind(RequestRun run);

// The payer as the requests name it, with its mail account.
struct RequestPayer {
    int id = 0;
    QString r_social, end_prest, mun_prest, cnpj_prest;
    QString mail_remet, mail_remet_pass, mail_remet_serv;
};

// One company invoice of the run's list.
struct RequestCompany {
    QString r_social_zub, administrador, email_copia, cel_adm_1, cel_adm_2;
    QString nota, pis, cofins, cssll, ir, liquido_nota;
    QString exige_nota_ind, emite_nota_individual, opta_simples, cnpj_prest, nome;
    QString zub_dif, zub_num;
    static RequestCompany fromRow(const ClientDataSet::RowRef &row);
    // The row's key in the run's record of requests sent (deposit_result.h).
    QString sentKey() const;
    // One invoice per professional (the payer or the company says so).
    bool perProfessional() const;
};

// One professional of the run's per-professional list.
struct RequestProfessional {
    int id_nome = 0;
    QString nome, cnpj_prest, nota, deposito, informa_liq, liq_estimado;
    static RequestProfessional fromRow(const ClientDataSet::RowRef &row);
};

// What every request of a run shares.
struct RequestContext {
    RequestPayer payer;
    QString place; // place 1 of the run
    QString city;  // its city
    QDate workDate;
    QDate competence;
    // The procedures of each professional (by id_nome) at place 1, when the
    // place's name starts with "PVN"; procedureError says why they could not
    // be read (the requests that need them then fail).
    QHash<int, QStringList> procedures;
    QString procedureError;
    bool listsProcedures() const;
};

// The 18 lines of the body (the mail log keeps lines 1 to 17). Values are
// HTML-escaped. Throws std::runtime_error when a procedure list is needed and
// could not be read.
QStringList requestBody(const RequestKind &kind, const RequestContext &c, const RequestCompany &company,
                        const QList<RequestProfessional> &professionals);
QString requestSubject(const RequestKind &kind, const RequestContext &c, const RequestCompany &company);
// The text-message notice, before its accents are removed.
QString requestNotice(const RequestKind &kind, const RequestContext &c);

struct RequestRunInput {
    RequestRun run = RequestRun::Group;
    QString event;        // the clicked button's caption, for the access log
    QDate competence;     // the competence picker
    bool textMessages = true; // the screen's "com sms - externos" box (outside run)
    LongRunView view;
    // Shows the recipients dialog with one caption per company and returns
    // the rows to send to.
    std::function<QList<int>(const QStringList &captions)> choose;
};

// Runs the requests of the last deposit run, offering only the companies whose
// request has not gone yet. True when nothing the run was given is left unsent
// (the caller then hides its buttons): every ticked company's request went.
// False when a guard or the user stopped it before
// anything was sent, and when it was cancelled or a request did not go (failed,
// of unknown fate, or left out for want of an address): the button then offers
// the rest.
bool runInvoiceRequests(const RequestRunInput &in);

} // namespace zub
