#pragma once
// What a deposit run works on and what it leaves (deposit_run.h runs it). The
// result is one object that every later step (report, CSV, deposit dates,
// invoice requests, statements, system invoices) reads instead of the screen's
// controls; the payout data keeps the last one (payout_data.h).
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "core/base/helpers.h"

namespace zub {

class ClientDataSet;

// The deposit-date options, in the order of the screen's radio group.
enum class DepositDateOption { Sim = 0, SomenteSemData = 1, Nao = 2 };

// The payer as the company list's current row holds it.
struct DepositPayer {
    int id = 0;
    QString r_social;
    QString exige_lanc_ind;
    double imposto_total = 0;

    bool chosen() const { return id > 0 && !r_social.isEmpty(); }
    // The current row of a company list (none when it is closed or empty).
    static DepositPayer fromCurrentRow(const ClientDataSet *companies);
};

// The date a missing request date is written (and compared) as.
inline const QDate kNoRequestDate(1899, 12, 30);

// What one run works on.
struct DepositParams {
    DepositPayer payer;
    QDate workDate;                   // its day chooses the dated rules, its month the rows
    QStringList places;               // places 1 to 7; an empty text admits rows without a place
    std::optional<QDate> requestDate; // the request-date filter, when it is on
    QString requestText;              // the request date as the screen shows it (access log)
    QString modo;                     // the contract's fee mode of the logged-in user
    QString login;                    // the logged-in user
    DepositDateOption depositOption = DepositDateOption::Nao;
    QDate depositDate;

    QString monthText() const { return workDate.toString(QStringLiteral("yyyy-MM")); }
    QDate monthStart() const { return firstOfMonth(workDate); }
    QString place(int i) const { return i < places.size() ? places.at(i) : QString(); }
    // The values that the run's statements bind (payout_sql.h: the deposit run).
    QVariantMap values() const;
};

// The four result lists of the payout data.
enum class DepositList { PerProfessional, PerPlace, GroupCompanies, OutsideCompanies };
inline constexpr DepositList kPerProfessional = DepositList::PerProfessional;
inline constexpr DepositList kPerPlace = DepositList::PerPlace;
inline constexpr DepositList kGroupCompanies = DepositList::GroupCompanies;
inline constexpr DepositList kOutsideCompanies = DepositList::OutsideCompanies;
inline constexpr DepositList kDepositLists[] = {kPerProfessional, kPerPlace, kGroupCompanies, kOutsideCompanies};

// The rows of one of a result's lists whose message a mail server accepted,
// kept so that a mail run that was cancelled or left messages unsent can be
// finished: the next run of the same kind offers only the rest. A row is
// known by a key made of its content (the mail run makes it), never by its
// place in the list, which a sort changes. Rows with one key are counted: of
// n rows alike with m of them sent, n - m are offered again.
class SentMail {
public:
    // One message of the row with this key went.
    void add(const QString &key) { ++m_sent[key]; }
    bool isEmpty() const { return m_sent.isEmpty(); }
    // The places in keys (the rows of a list, in its order) of the rows not sent.
    QList<int> unsent(const QStringList &keys) const;
    // A key of the given parts, none of which can be taken for another's.
    static QString key(const QStringList &parts);
    // The rows of a list (in its order, each with its sentKey()) whose message
    // has not gone, offered to choose with a caption each (the recipients
    // dialog): the rows chosen.
    template <typename Row, typename Caption, typename Choose>
    QList<Row> chooseUnsent(const QList<Row> &rows, Caption caption, Choose choose) const
    {
        QStringList keys;
        for (const Row &r : rows)
            keys << r.sentKey();
        QList<Row> offered;
        QStringList captions;
        for (int i : unsent(keys)) {
            offered << rows.at(i);
            captions << caption(rows.at(i));
        }
        QList<Row> chosen;
        for (int i : choose(captions))
            chosen << offered.at(i);
        return chosen;
    }

private:
    QHash<QString, int> m_sent;
};

// What a run left.
struct DepositResult {
    DepositParams params;
    // The transfer fee charged, when a fee regime applied to the work date.
    std::optional<double> transferFee;
    int depositCount = 0;
    double depositTotal = 0;
    double lunchTotal = 0;
    // What the mail runs over this result sent, each run of its own; a new
    // run of the list (or a deposit report, which runs it again) starts with
    // nothing sent.
    SentMail groupRequestsSent;
    SentMail outsideRequestsSent;
    SentMail statementsSent;

    QString depositCountText() const { return QString::number(depositCount); }
    QString depositTotalText() const;
    QString lunchTotalText() const;
    // The lists of the payout data that hold this result (payout_data.cpp);
    // none without a data module.
    static ClientDataSet *list(DepositList which);
};

} // namespace zub
