#include "payout/fee_lines.h"

#include "payout/payout_data.h"
#include "payout/payout_rules.h"

#include <QSet>

#include <QStringList>

#include "core/base/clock.h"
#include "core/kit/longrun.h"
#include "core/base/numfmt.h"
#include "core/data/u_dm.h"
#include "payout/deposit_eras.h"
#include "payout/deposit_run.h"
#include "payout/deposit_sql.h"

namespace zub {

namespace {

namespace sql = deposit_sql;

// --- selections: one row per professional (or per distinct combination) that
// is charged; each head ends where the month condition begins.

// Own bank differs from the company's bank (company by id).
const char *const kH1 =
    "select distinct(zubernacolo.nome),id_nome,medicos.numero,loc_zub,dt_solic_nota,desc_almoco,socio, cnpj_assoc,"
    "zub_dif, r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,simples,tx_total_ate_medico,"
    "pag_exige_lanc_ind,pag_exige_nota_ind from zubernacolo USE INDEX (pagador_data_loc) left join medicos on "
    "medicos.numero=zubernacolo.id_nome left join prestador on medicos.id_emp_med_assoc=prestador.id_prest where "
    "( medicos.banco<>prestador.n_banco ) and  ";
const char *const kH2 =
    "select zubernacolo.nome,id_nome,loc_zub,medicos.numero,dt_solic_nota,desc_almoco,socio, cnpj_assoc, "
    "zub_dif,r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,simples,tx_total_ate_medico,"
    "pag_exige_lanc_ind,pag_exige_nota_ind from zubernacolo USE INDEX (pagador_data_loc) left join medicos on "
    "medicos.numero=zubernacolo.id_nome left join prestador on medicos.id_emp_med_assoc=prestador.id_prest where "
    "medicos.banco<>prestador.n_banco and  ";
// As H1, the company found by CNPJ.
const char *const kH3 =
    "select distinct(zubernacolo.nome),id_nome,medicos.numero,loc_zub,desc_almoco,socio,cnpj_assoc,zub_dif, "
    "prestador.r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,simples,dt_solic_nota, "
    "tx_total_ate_medico,pag_exige_lanc_ind,pag_exige_nota_ind from zubernacolo USE INDEX (pagador_data_loc) left join "
    "medicos on medicos.numero=zubernacolo.id_nome left join prestador on "
    "medicos.cnpj_assoc=prestador.cnpj_prest where ( medicos.banco<>prestador.n_banco ) and  ";
// The company's bank differs from the payer's bank.
const char *const kH4 =
    "select distinct(zubernacolo.nome),id_nome,medicos.numero,loc_zub,desc_almoco,socio,cnpj_assoc, "
    "prest.r_social,zubernacolo.id_prest_zub,prest.id_prest,prest.empresa_do_grupo,prest.simples,dt_solic_nota, "
    "tx_total_ate_medico,pag_exige_lanc_ind,pag_exige_nota_ind,socio_zub "
    "from zubernacolo USE INDEX (pagador_data_loc) left "
    "join medicos on medicos.numero=zubernacolo.id_nome left join prestador prest on "
    "medicos.id_emp_med_assoc=prest.id_prest left join prestador pag on zubernacolo.id_prestador_pagador=pag.id_prest "
    "where ( prest.n_banco<>pag.n_banco)  and  ";
const char *const kH5 =
    "select distinct(zubernacolo.nome),id_nome,loc_zub,medicos.numero,dt_solic_nota,desc_almoco,socio, cnpj_assoc,"
    "zub_dif, r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,simples,tx_total_ate_medico,"
    "pag_exige_lanc_ind,pag_exige_nota_ind from zubernacolo USE INDEX (pagador_data_loc) left join medicos on "
    "medicos.numero=zubernacolo.id_nome left join prestador on medicos.id_emp_med_assoc=prestador.id_prest where "
    "( medicos.banco<>prestador.n_banco ) and  ";
const char *const kH6 =
    "select zubernacolo.nome,id_nome,medicos.numero,loc_zub,dt_solic_nota,desc_almoco,socio, cnpj_assoc, "
    "zub_dif,r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,simples,tx_total_ate_medico,"
    "pag_exige_lanc_ind,pag_exige_nota_ind from zubernacolo USE INDEX (pagador_data_loc) left join medicos on "
    "medicos.numero=zubernacolo.id_nome left join prestador on medicos.id_emp_med_assoc=prestador.id_prest where "
    "medicos.banco<>prestador.n_banco and  ";
const char *const kH7 =
    "select distinct(zubernacolo.nome),id_nome,medicos.numero,loc_zub,desc_almoco,socio,  cnpj_assoc, "
    "r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,dt_solic_nota,simples from zubernacolo USE INDEX "
    "(pagador_data_loc) left join medicos on medicos.numero=zubernacolo.id_nome left join prestador on "
    "medicos.id_emp_med_assoc=prestador.id_prest where ( medicos.banco<>prestador.n_banco ) and  ";
// No row: payers that require individual launch get no line in that regime.
const char *const kH8 =
    "select distinct(zubernacolo.nome),id_nome,medicos.numero,dt_solic_nota,loc_zub,desc_almoco,socio,cnpj_assoc, "
    "r_social,id_prest_zub,prestador.id_prest,empresa_do_grupo,simples "
    "from zubernacolo USE INDEX (pagador_data_loc) left join "
    "medicos on medicos.numero=zubernacolo.id_nome left join prestador on medicos.id_emp_med_assoc=prestador.id_prest "
    "where ( 1=0 ) and  ";
// Own bank is not bank '1' (company by CNPJ).
const char *const kH9 =
    "select distinct(zubernacolo.nome),id_nome,medicos.numero,loc_zub,desc_almoco,socio,cnpj_assoc, r_social,"
    "id_prest_zub,prestador.id_prest,empresa_do_grupo,simples,dt_solic_nota "
    "from zubernacolo USE INDEX (pagador_data_loc) left "
    "join medicos on medicos.numero=zubernacolo.id_nome left join prestador on "
    "medicos.cnpj_assoc=prestador.cnpj_prest where ( banco<>'1' and banco<>'1') and  ";

const char *const kByName = " group by zubernacolo.nome  order by zubernacolo.nome";
const char *const kByNameDifPlace = " group by zubernacolo.nome,zubernacolo.zub_dif,loc_zub  order by zubernacolo.nome";
const char *const kByName2 = " group by zubernacolo.nome order by zubernacolo.nome";
const char *const kOrderOnly = " order by zubernacolo.nome";

struct Selection {
    const char *head;
    bool requestFilter; // the run's request date, when it has one
    bool partnersOnly;  // rows of group companies only (socio_zub 's')
    const char *tail;
};

QString selectionSql(const Selection &s, bool request)
{
    return QString::fromLatin1(s.head) + sql::month(QStringLiteral("zubernacolo.data")) +
           sql::places(QStringLiteral(" and (loc_zub= ")) + sql::payer() + sql::request(s.requestFilter && request) +
           (s.partnersOnly ? QStringLiteral(" and zubernacolo.socio_zub='s'") : QString()) +
           QString::fromLatin1(s.tail);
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
    QStringList c{"id_nome", "nome", "data", "procedimento", "tx_zelpa", "tx_total_ate_medico", "v_prof"};
    if (f.withZubDif)
        c << "zub_dif";
    c << "loc_zub" << "obs_zub" << "dt_solic_nota" << "socio_zub" << "cnpj_zub" << "opta_simples";
    if (f.withPayerFlags)
        c << "pag_exige_lanc_ind" << "pag_exige_nota_ind";
    c << "r_social_zub" << "id_prest_zub" << "id_prestador_pagador" << "nom_prestador_pagador_zub" << "zub_user"
      << "zub_dt_lanc";
    return c;
}

// The insert of one guarded line.
QString guardedInsertSql(const InsertForm &f)
{
    const QStringList cols = insertColumns(f);
    const QString s = QStringLiteral("insert into zubernacolo (") + cols.join(u',') + u')';
    QStringList aliased;
    for (const QString &c : cols)
        aliased << u':' + c + QStringLiteral(" as ") + c;
    // A line is written only when no line of the same kind, professional, name,
    // month, place 1, request date, company and payer exists.
    return s + QStringLiteral(" select * from (select ") + aliased.join(u',') +
           QStringLiteral(" ) as dt where not exists ( select nome from zubernacolo where  id_nome<=>:id_nome "
                          "and nome<=>:nome and ") +
           sql::month(QStringLiteral("data")) +
           QStringLiteral(" and procedimento<=>:procedimento and loc_zub<=>:loc1 and dt_solic_nota<=>:dt_solic_nota "
                          "and id_prest_zub<=>:id_prest_zub and id_prestador_pagador<=>:pagador  limit 1 )");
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
    return QStringLiteral("select distinct id_nome from zubernacolo USE INDEX (pagador_data_loc)  where "
                          "procedimento='doc' and ") +
           sql::month(QStringLiteral("zubernacolo.data")) + sql::places(QStringLiteral("and  (loc_zub= ")) +
           sql::payer();
}

class FeeWriter {
public:
    FeeWriter(const DepositParams &p, double fee, LongRunScope &progress)
        : m_p(p), m_fee(fee), m_progress(progress), m_values(sql::values(p))
    {
    }

    void deleteLines(const char *kinds, bool settledToo)
    {
        QString s = QStringLiteral("delete from zubernacolo   where  (") + QString::fromLatin1(kinds) +
                    QStringLiteral(") and ") + sql::month(QStringLiteral("zubernacolo.data")) +
                    sql::places(QStringLiteral(" and  (loc_zub= ")) + sql::payer();
        if (!settledToo)
            s += QStringLiteral(" and data_deposito is null ");
        sql::exec(s, m_values);
    }

    void run(const Loop &loop)
    {
        ClientDataSet *sel = payoutData().*(loop.dataSet);
        sql::open(sel, selectionSql(loop.selection, m_p.requestDate.has_value()), m_values);
        m_progress.step(QString::fromLatin1(loop.caption), sel->recordCount());
        const QString guarded = loop.form.guarded ? guardedInsertSql(loop.form) : QString();
        if (loop.lookupFirst) {
            m_withDoc.clear();
            for (const QString &id : sql::texts(withDocSql(), m_values))
                m_withDoc.insert(id);
        }
        // Plain lines go out together; a guarded line is written on its own,
        // since its guard must see the lines written before it.
        sql::RowInserter plain(QStringLiteral("zubernacolo"), insertColumns(loop.form));
        for (int r = 0; r < sel->recordCount(); ++r) {
            const ClientDataSet::RowRef row = sel->rowAt(r);
            if (wanted(loop, row)) {
                if (loop.form.guarded)
                    sql::exec(guarded, lineValues(loop, row));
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
            w.deleteLines("procedimento='doc' or procedimento='doc2' or procedimento='docd'", false);
            if (p.modo == QLatin1String("p"))
                w.run({&PayoutData::cds_almdoc, individual ? Selection{kH2, true, true, kByNameDifPlace}
                                                : Selection{kH1, true, true, kByName},
                       "doc", kI1, Charge::GrossUp});
            else if (p.modo == QLatin1String("t"))
                w.run({&PayoutData::cds_doc_pag, {kH4, true, false, kByName2}, "docd", kI2, Charge::ByCompany, false, false,
                       kDoc2Caption});
            break;
        case DatedRule::FeeB:
            w.deleteLines("procedimento='doc' or procedimento='doc2'", false);
            w.run({&PayoutData::cds_almdoc,
                   group19or114 ? Selection{kH3, true, true, kByName2}
                   : individual ? Selection{kH2, true, true, kByNameDifPlace}
                                : Selection{kH1, true, true, kByName},
                   "doc", kI1, Charge::GrossUp});
            if (group19or114 || payer == payout_rules::kPayerWithDoc2InRegimeB)
                w.run({&PayoutData::cds_doc_pag, {kH4, true, false, kByName2}, "doc2", kI2, Charge::ByCompany, false, false,
                       kDoc2Caption});
            break;
        case DatedRule::FeeC:
            w.deleteLines("procedimento='doc' or procedimento='doc2'", true);
            w.run({&PayoutData::cds_almdoc,
                   group19or114 ? Selection{kH3, false, false, kByName2}
                   : individual ? Selection{kH6, false, false, kByNameDifPlace}
                                : Selection{kH5, false, false, kByName},
                   "doc", kI3, Charge::ByPartner});
            if (group19or114)
                w.run({&PayoutData::cds_doc_pag, {kH4, false, false, kByName2}, "doc2", kI4, Charge::ByPartner, true, false,
                       kDoc2Caption});
            break;
        case DatedRule::FeeD:
            w.run({&PayoutData::cds_almdoc,
                   group19or114 ? Selection{kH9, false, false, kOrderOnly}
                   : individual ? Selection{kH8, false, false, kOrderOnly}
                                : Selection{kH7, false, false, kOrderOnly},
                   "doc", kI5, Charge::Plain, false, true});
            break;
        default:
            break;
        }
    }
    return fee;
}

} // namespace zub
