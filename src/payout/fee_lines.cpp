#include "payout/fee_lines.h"

#include <QSet>
#include <QStringList>

#include "core/base/clock.h"
#include "core/base/numfmt.h"
#include "core/data/builtsql.h"
#include "core/data/u_dm.h"
#include "core/kit/longrun.h"
#include "payout/deposit_eras.h"
#include "payout/deposit_result.h"
#include "payout/payout_data.h"
#include "payout/payout_rules.h"
#include "payout/payout_sql.h"

namespace zub {

namespace {

namespace sql = payout_sql;

QString text(const char *piece) { return QString::fromLatin1(piece); }

// --- selections: one row per professional (or per distinct combination) that
// is charged (payout_sql.h: the fee lines).

struct Selection {
    const char *head;
    bool requestFilter; // the run's request date, when it has one
    bool partnersOnly;  // rows of group companies only (socio_zub 's')
    const char *tail;
};

QString selectionSql(const Selection &s, bool request)
{
    return text(s.head) + text(sql::kRunMonth) + text(sql::kRunPlaces) + text(sql::kRunPayer) +
           (s.requestFilter && request ? text(sql::kRunRequest) : QString()) +
           (s.partnersOnly ? text(sql::kFeePartnersOnly) : QString()) + text(s.tail);
}

// --- inserts

// How a line is written: with the not-exists guard (insert with select) or a
// plain insert; which columns it carries; where its place comes from.
struct InsertForm {
    bool guarded;
    bool withZubDif;
    bool withPayerFlags;
    bool rowPlace;  // the selected row's place instead of place 1
    bool zeroRate;  // tx_total_ate_medico 0 instead of the row's rate
};
const InsertForm kI1{true, true, true, false, false};   // 'doc' of A and B
const InsertForm kI2{true, false, true, true, false};   // 'docd' of A, 'doc2' of B
const InsertForm kI3{false, true, true, true, false};   // 'doc' of C
const InsertForm kI4{false, false, true, false, false}; // 'doc2' of C
const InsertForm kI5{false, false, false, false, true}; // 'doc' of D

QStringList insertColumns(const InsertForm &f)
{
    QString c = text(sql::kFeeLineLead);
    if (f.withZubDif)
        c += u',' + text(sql::kFeeLineZubDif);
    c += u',' + text(sql::kFeeLineMiddle);
    if (f.withPayerFlags)
        c += u',' + text(sql::kFeeLinePayerFlags);
    c += u',' + text(sql::kFeeLineTail);
    return c.split(u',');
}

// The insert of one guarded line.
QString guardedInsertSql(const InsertForm &f)
{
    const QStringList cols = insertColumns(f);
    QStringList aliased;
    for (const QString &c : cols)
        aliased << text(sql::kFeeLineValue).arg(c);
    return text(sql::kFeeLineGuardedInsert).arg(cols.join(u','), aliased.join(u','), text(sql::kRunMonthOfData));
}

// --- the fee of a line

enum class Charge {
    GrossUp,    // always grossed up
    ByCompany,  // by the row's socio_zub
    ByPartner,  // by the professional's socio
    Plain,      // never grossed up
};

// A request date that is missing is written (and compared) as the zero date.
QVariant requestDateOf(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d : kNoRequestDate;
}

struct Loop {
    ClientDataSet *PayoutData::*dataSet;
    Selection selection;
    const char *kind;
    InsertForm form;
    Charge charge;
    bool partnerRowsOnly = false; // skip rows whose socio_zub is not 's'
    bool lookupFirst = false;     // write only when the month has no 'doc' line of the professional
    const char *caption = "Gravando docs:";
};

const char *const kDoc2Caption = "Gravando docs 2:";

// The professionals with a 'doc' line in the month, places and payer (regime
// D): one statement for the whole loop instead of one a row. A plain read is
// enough: the run holds the lock of its payer's month from before its first
// read (deposit_run.h), so it sees every line another program stored.
QString withDocSql()
{
    return text(sql::kFeeDocProfessionals) + text(sql::kRunMonth) + text(sql::kRunPlaces) + text(sql::kRunPayer);
}

class FeeWriter {
public:
    FeeWriter(const DepositParams &p, double fee, LongRunScope &progress)
        : m_p(p), m_fee(fee), m_progress(progress), m_values(p.values())
    {
    }

    // The month's lines of the kinds (lines already deposited too, when
    // settledToo).
    void deleteLines(const char *kinds, bool settledToo)
    {
        dm->sqlq_zub->run(text(sql::kFeeLinesDelete).arg(text(kinds)) + text(sql::kRunMonth) + text(sql::kRunPlaces) +
                              text(sql::kRunPayer) + (settledToo ? QString() : text(sql::kFeeUnsettled)),
                          m_values);
    }

    void run(const Loop &loop)
    {
        ClientDataSet *sel = payoutData().*(loop.dataSet);
        openOn(sel, selectionSql(loop.selection, m_p.requestDate.has_value()), m_values);
        m_progress.step(QString::fromLatin1(loop.caption), sel->recordCount());
        const QString guarded = loop.form.guarded ? guardedInsertSql(loop.form) : QString();
        if (loop.lookupFirst) {
            m_withDoc.clear();
            for (const QString &id : firstColumn(dm->sqlq_zub, withDocSql(), m_values))
                m_withDoc.insert(id);
        }
        // Plain lines go out together; a guarded line is written on its own,
        // since its guard must see the lines written before it.
        RowInserter plain(dm->sqlq_zub, text(sql::kFeeLineTable), insertColumns(loop.form));
        for (int r = 0; r < sel->recordCount(); ++r) {
            const ClientDataSet::RowRef row = sel->rowAt(r);
            if (wanted(loop, row)) {
                if (loop.form.guarded)
                    dm->sqlq_zub->run(guarded, lineValues(loop, row));
                else
                    plain.add(lineValues(loop, row));
                // The line just written is a 'doc' line of the month, places and payer.
                if (loop.lookupFirst)
                    m_withDoc.insert(row.text("id_nome"));
            }
            m_progress.advance();
        }
        plain.flush();
    }

private:
    bool wanted(const Loop &loop, const ClientDataSet::RowRef &row)
    {
        if (loop.partnerRowsOnly && row.text("socio_zub") != QLatin1String("s"))
            return false;
        if (!loop.lookupFirst)
            return true;
        return !m_withDoc.contains(row.text("id_nome"));
    }

    double charge(const Loop &loop, const ClientDataSet::RowRef &row) const
    {
        const double tx = row.value("tx_total_ate_medico").toDouble();
        switch (loop.charge) {
        case Charge::GrossUp:
            return feeLineValue(m_fee, tx, true);
        case Charge::ByCompany:
            return feeLineValue(m_fee, tx, row.text("socio_zub") == QLatin1String("s"));
        case Charge::ByPartner:
            return feeLineValue(m_fee, tx, row.text("socio") == QLatin1String("s"));
        case Charge::Plain:
            break;
        }
        return feeLineValue(m_fee, 0, false);
    }

    QVariantMap lineValues(const Loop &loop, const ClientDataSet::RowRef &row) const
    {
        QVariantMap v = m_values;
        v.insert("id_nome", row.value("id_nome"));
        v.insert("nome", row.value("nome"));
        v.insert("data", m_p.workDate);
        v.insert("procedimento", QString::fromLatin1(loop.kind));
        v.insert("tx_zelpa", 0.0);
        v.insert("tx_total_ate_medico", loop.form.zeroRate ? QVariant(0.0) : row.value("tx_total_ate_medico"));
        v.insert("v_prof", -charge(loop, row));
        v.insert("zub_dif", row.value("zub_dif"));
        v.insert("loc_zub", loop.form.rowPlace ? row.value("loc_zub") : QVariant(m_p.place(0)));
        v.insert("obs_zub", QStringLiteral("obs"));
        v.insert("dt_solic_nota", requestDateOf(row.value("dt_solic_nota")));
        v.insert("socio_zub", row.value("empresa_do_grupo"));
        v.insert("cnpj_zub", row.value("cnpj_assoc"));
        v.insert("opta_simples", row.value("simples"));
        v.insert("pag_exige_lanc_ind", row.value("pag_exige_lanc_ind"));
        v.insert("pag_exige_nota_ind", row.value("pag_exige_nota_ind"));
        v.insert("r_social_zub", row.value("r_social"));
        v.insert("id_prest_zub", row.value("id_prest_zub"));
        v.insert("id_prestador_pagador", QString::number(m_p.payer.id));
        v.insert("nom_prestador_pagador_zub", m_p.payer.r_social);
        v.insert("zub_user", m_p.login);
        v.insert("zub_dt_lanc", clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        return v;
    }

    const DepositParams &m_p;
    double m_fee;
    LongRunScope &m_progress;
    QVariantMap m_values;
    QSet<QString> m_withDoc; // professionals with a 'doc' line already (regime D)
};

} // namespace

double feeLineValue(double fee, double txTotalAteMedico, bool partner)
{
    const double v = partner ? fee / ((100 - txTotalAteMedico) / 100) : fee;
    return parseNumber(generalFormat(v));
}

std::optional<double> writeFeeLines(const DepositParams &p, double fee, LongRunScope &progress)
{
    const QList<DatedRule> regimes = feeRegimes(p.workDate);
    if (regimes.isEmpty())
        return std::nullopt;

    const int payer = p.payer.id;
    const bool group19or114 = payout_rules::isGroupFirm(payer);
    const bool individual = p.payer.exige_lanc_ind == QLatin1String("s");
    FeeWriter w(p, fee, progress);

    for (DatedRule regime : regimes) {
        switch (regime) {
        case DatedRule::FeeA:
            w.deleteLines(sql::kFeeKindsDocDoc2Docd, false);
            if (p.modo == QLatin1String("p"))
                w.run({&PayoutData::cds_almdoc,
                       individual ? Selection{sql::kFeeHead2, true, true, sql::kFeeByNameDifPlace}
                                  : Selection{sql::kFeeHead1, true, true, sql::kFeeByName},
                       "doc", kI1, Charge::GrossUp});
            else if (p.modo == QLatin1String("t"))
                w.run({&PayoutData::cds_doc_pag, {sql::kFeeHead4, true, false, sql::kFeeByName2}, "docd", kI2,
                       Charge::ByCompany, false, false, kDoc2Caption});
            break;
        case DatedRule::FeeB:
            w.deleteLines(sql::kFeeKindsDocDoc2, false);
            w.run({&PayoutData::cds_almdoc,
                   group19or114 ? Selection{sql::kFeeHead3, true, true, sql::kFeeByName2}
                   : individual ? Selection{sql::kFeeHead2, true, true, sql::kFeeByNameDifPlace}
                                : Selection{sql::kFeeHead1, true, true, sql::kFeeByName},
                   "doc", kI1, Charge::GrossUp});
            if (group19or114 || payer == payout_rules::kPayerWithDoc2InRegimeB)
                w.run({&PayoutData::cds_doc_pag, {sql::kFeeHead4, true, false, sql::kFeeByName2}, "doc2", kI2,
                       Charge::ByCompany, false, false, kDoc2Caption});
            break;
        case DatedRule::FeeC:
            w.deleteLines(sql::kFeeKindsDocDoc2, true);
            w.run({&PayoutData::cds_almdoc,
                   group19or114 ? Selection{sql::kFeeHead3, false, false, sql::kFeeByName2}
                   : individual ? Selection{sql::kFeeHead6, false, false, sql::kFeeByNameDifPlace}
                                : Selection{sql::kFeeHead5, false, false, sql::kFeeByName},
                   "doc", kI3, Charge::ByPartner});
            if (group19or114)
                w.run({&PayoutData::cds_doc_pag, {sql::kFeeHead4, false, false, sql::kFeeByName2}, "doc2", kI4,
                       Charge::ByPartner, true, false, kDoc2Caption});
            break;
        case DatedRule::FeeD:
            w.run({&PayoutData::cds_almdoc,
                   group19or114 ? Selection{sql::kFeeHead9, false, false, sql::kFeeOrderOnly}
                   : individual ? Selection{sql::kFeeHead8, false, false, sql::kFeeOrderOnly}
                                : Selection{sql::kFeeHead7, false, false, sql::kFeeOrderOnly},
                   "doc", kI5, Charge::Plain, false, true});
            break;
        default:
            break;
        }
    }
    return fee;
}

} // namespace zub
