#include "payout/deposit_lists.h"

#include <QList>
#include <algorithm>
#include <QStringList>

#include "payout/deposit_run.h"
#include "payout/deposit_sql.h"

namespace zub {

namespace {

namespace sql = deposit_sql;

// One column of a select list: its name and, when it is not the plain column
// of that name, the expression.
struct Col {
    QString name;
    QString expr;
};
using Cols = QList<Col>;

// Plain columns, written as they stand ("medicos.nome" is named "nome").
Cols plain(const char *list)
{
    Cols out;
    for (QString c : QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts)) {
        c = c.trimmed();
        const int dot = c.lastIndexOf(u'.');
        out << Col{dot < 0 ? c : c.mid(dot + 1), dot < 0 ? QString() : c};
    }
    return out;
}

// The columns of every era, in the order they first appear.
QStringList unionOf(const QList<Cols> &eras)
{
    QStringList names;
    for (const Cols &cols : eras)
        for (const Col &c : cols)
            if (!names.contains(c.name))
                names << c.name;
    return names;
}

// "select" with every column of the union: the era's own, NULL for the others.
QString selectList(const Cols &cols, const QStringList &all)
{
    QStringList items;
    for (const QString &name : all) {
        auto it = std::find_if(cols.begin(), cols.end(), [&](const Col &c) { return c.name == name; });
        if (it == cols.end())
            items << QStringLiteral("NULL as ") + name;
        else if (it->expr.isEmpty())
            items << name;
        else
            items << it->expr + QStringLiteral(" as ") + name;
    }
    return QStringLiteral("select ") + items.join(u',') + u' ';
}

// --- shared expressions

// A production value after the firm's fee and the company's share, with the row's own rates.
const QString kNet = QStringLiteral("v_prof/((100-tx_zelpa)/100)*((100-tx_total_ate_medico)/100)");
// The invoice factor: 'doc' lines count nothing, 'doc2' lines their net value, the rest in full.
const QString kFactor = QStringLiteral("(case when procedimento='doc' then 0 when procedimento='doc2' then "
                                       "((100-tx_zelpa)/100)*((100-tx_total_ate_medico)/100) else 1 end)");
const QString kLessRate = QStringLiteral("(sum(v_prof)-(sum(v_prof)*p_prest_ret/100))");
// The four withholding rates of the company lists.
const Cols kTaxes = {
    {"pis", "format(sum(v_prof)*0.65/100,2)"},
    {"cofins", "format(sum(v_prof)*3/100,2)"},
    {"cssll", "format(sum(v_prof)*1/100,2)"},
    {"ir", "format(sum(v_prof)*1.5/100,2)"},
};
// Invoice value of the oldest eras: grossed back from the firm's fee when there is one.
const QString kOldNota = QStringLiteral(
    "format(if(tx_zelpa='0' or tx_zelpa is null,sum(v_prof),sum(v_prof)/((100-tx_zelpa)/100)*0.87),2)");
const QString kOldLiquido = QStringLiteral("format(if(tx_zelpa='0' or tx_zelpa is null,sum(v_prof)*0.9385,"
                                           "sum(v_prof)/((100-tx_zelpa)/100)*0.87*0.9385),2)");
// Keeps production rows with a positive value; fee lines always count.
const QString kPositive =
    QStringLiteral(" and (case when procedimento not like 'doc%' then v_prof>0 else 1=1 end) ");

QString placeCondition() { return sql::places(QStringLiteral("and  (loc_zub= ")); }

// --- per professional

const QString kProfessionalBody = QStringLiteral(
    "from zubernacolo  USE INDEX (pagador_data_loc) left join prestador on "
    "prestador.id_prest=zubernacolo.id_prest_zub left "
    "join prestador_ret on prestador.id_prest=prestador_ret.id_prest left join medicos on "
    "medicos.numero=zubernacolo.id_nome left join cod_banco on medicos.banco=cod_banco.num_banco where ");

const Cols kProfessionalBank =
    plain("data_deposito,v_imp_prof,cpf,nom_banco,banco,agencia,conta,desc_almoco") +
    Cols{{"n_banco_emp", "n_banco"}, {"ag_emp", "ag"}, {"cc_emp", "cc"}};

Cols professionalCols(DatedRule era)
{
    const QString liq = QStringLiteral("format(sum(%1),2)").arg(kNet);
    const QString notaLiquida = QStringLiteral("format(sum(v_prof*%1)*0.9385,2)").arg(kFactor);
    switch (era) {
    case DatedRule::P1:
    case DatedRule::P2: {
        // The fold of P2: payers that require individual launch took the
        // transfer fee off deposits made up to 19/12/2019 to another bank.
        const QString fold = era == DatedRule::P1
                                 ? QString()
                                 : QStringLiteral("+(case when :exige_lanc_ind='s' and medicos.banco<>prestador.n_banco "
                                                  "and data_deposito<='2019-12-19' then -13.00 else 0 end)");
        return plain("medicos.nome,medicos.email,zubernacolo.socio_zub,empresa_do_grupo,procedimento,r_social_zub,"
                     "r_social,medicos.registrado,cnpj_prest,loc_zub,p_prest_ret") +
               Cols{{"valor_bruto", "vzub"}} +
               plain("informa_liq,tx_zelpa,tx_total_ate_medico,administrador,email_copia,opta_simples,id_nome,"
                     "id_prestador_pagador,zub_dif,dt_solic_nota") +
               Cols{{"deposito", QStringLiteral("format(if(zubernacolo.socio_zub='s',sum(%1)%3,%2%3),2)")
                                     .arg(kNet, kLessRate, fold)},
                    {"liq_estimado", liq},
                    {"nota", era == DatedRule::P1 ? QStringLiteral("format(sum(v_prof*%1),2)").arg(kFactor)
                                                  : QStringLiteral("format(sum(v_prof),2)")},
                    {"nota_liquida", notaLiquida}} +
               kProfessionalBank;
    }
    case DatedRule::P3:
        return plain("medicos.nome,empresa_do_grupo,procedimento,r_social_zub,r_social,medicos.registrado,cnpj_prest,"
                     "loc_zub,p_prest_ret") +
               Cols{{"valor_bruto", "vzub"}} +
               plain("administrador,email,email_copia,informa_liq,id_nome,zubernacolo.socio_zub,"
                     "id_prestador_pagador,zub_dif,dt_solic_nota") +
               Cols{{"deposito", QStringLiteral("format(%1,2)").arg(kLessRate)},
                    {"liq_estimado", liq},
                    {"nota", "format(sum(v_prof),2)"}} +
               kProfessionalBank;
    default:
        return plain("medicos.nome,empresa_do_grupo,medicos.registrado,procedimento,zubernacolo.socio_zub,r_social_zub,"
                     "r_social,cnpj_prest,loc_zub,p_prest_ret") +
               Cols{{"valor_bruto", "vzub"}} +
               plain("administrador,email_copia,medicos.email,informa_liq,id_prestador_pagador,zub_dif,"
                     "dt_solic_nota") +
               Cols{{"deposito", QStringLiteral("format(%1,2)").arg(kLessRate)}} + plain("id_nome") +
               Cols{{"liq_estimado", liq}, {"nota", "format(sum(v_prof)-desc_almoco,2)"}} + kProfessionalBank;
    }
}

// --- group companies

const QString kGroupBody = QStringLiteral(
    "from zubernacolo USE INDEX (pagador_data_loc) left join prestador prest on "
    "prest.id_prest=zubernacolo.id_prest_zub left "
    "join prestador pag on pag.id_prest=zubernacolo.id_prestador_pagador left join medicos med on "
    "med.numero=zubernacolo.id_nome where prest.empresa_do_grupo='s' and ");
// The month's percentage row only: joining every month's row would repeat each
// production row once per month of the company's history. The month's rows
// are read once, as a table of their own (grouped by their key, which keeps
// every row and keeps the server from folding them back into the join, where
// it would read each company's whole history once per production row).
QString oldGroupJoins()
{
    return QStringLiteral("from zubernacolo  USE INDEX (pagador_data_loc) left join prestador on "
                          "prestador.id_prest=zubernacolo.id_prest_zub left join (select * from prestador_ret "
                          "where ") +
           sql::month(QStringLiteral("compet_ret")) +
           QStringLiteral(" group by id_prest_ret) prestador_ret on prestador.id_prest=prestador_ret.id_prest "
                          "left join medicos med on med.numero=zubernacolo.id_nome left join cod_banco on "
                          "med.banco=cod_banco.num_banco ");
}

// The value of a column on the group's production row with the lowest numero
// (NULL when that row's value is NULL): a company invoice names one professional
// and one differentiator, the same whatever order the server reads the rows in.
QString firstRowOf(const QString &column, bool number)
{
    const QString tagged =
        QStringLiteral("min(concat(lpad(zubernacolo.numero,11,'0'),if(%1 is null,'n',concat('v',%1))))").arg(column);
    const QString value = QStringLiteral("if(substring(%1,12,1)='v',substring(%1,13),null)").arg(tagged);
    return number ? QStringLiteral("cast(%1 as signed)").arg(value) : value;
}

// The professional of a group invoice, from its first production row.
const Cols kFirstRow = {{"nome", firstRowOf(QStringLiteral("zubernacolo.nome"), false)},
                        {"zub_num", QStringLiteral("min(zubernacolo.numero)")}};

Cols groupCols(DatedRule era)
{
    const Cols lead = kFirstRow + Cols{{"id_nome", firstRowOf(QStringLiteral("zubernacolo.id_nome"), true)}} +
                      plain("prest.n_banco,prest.ag,prest.id_prest,prest.end_prest,prest.mun_prest,prest.cc,"
                            "prest.cnpj_prest,data,r_social_zub,loc_zub,prest.imposto_total");
    const Cols professionalBank = plain("med.banco,med.agencia,med.conta");
    const Cols rest = plain("id_prestador_pagador,prest.tipo_iss,prest.abate_pis_cof,tx_zelpa,tx_total_ate_medico,"
                            "prest.empresa_do_grupo,prest.administrador,prest.email_copia,prest.cel_adm_1,"
                            "prest.cel_adm_2,opta_simples,pag.exige_nota_ind,prest.emite_nota_individual,zub_id_nota,"
                            "pag.exige_lanc_ind,dt_solic_nota") +
                      Cols{{"zub_dif", firstRowOf(QStringLiteral("zubernacolo.zub_dif"), true)}} +
                      plain("pag_exige_lanc_ind,email");
    const QString netSum = QStringLiteral("format(sum(%1),2)").arg(kNet);
    const QString rowRates = QStringLiteral("sum(v_prof)/((100-tx_zelpa)/100)*((100-tx_total_ate_medico)/100)");
    switch (era) {
    case DatedRule::G1:
    case DatedRule::G2:
        return lead + professionalBank + rest + (era == DatedRule::G1 ? plain("iss_retido") : Cols{}) +
               Cols{{"nota", QStringLiteral("format(sum(v_prof*%1),2)").arg(kFactor)},
                    {"liquido_nota", era == DatedRule::G1
                                         ? QStringLiteral("format(sum(v_prof*%1)*(0.9385-iss_retido/100),2)").arg(kFactor)
                                         : QStringLiteral("format(sum(v_prof*%1)*0.9385,2)").arg(kFactor)}} +
               kTaxes + Cols{{"soma_para_deposito", netSum}};
    case DatedRule::G3:
    case DatedRule::G4:
        return lead + (era == DatedRule::G3 ? professionalBank : Cols{}) + rest +
               Cols{{"nota", "format(sum(v_prof),2)"}, {"liquido_nota", "format(sum(v_prof)*0.9385,2)"}} + kTaxes +
               Cols{{"soma_para_deposito",
                     era == DatedRule::G3
                         ? QStringLiteral("format(%1+(case when pag.exige_lanc_ind='s' and med.banco<>prest.n_banco "
                                          "then -13.00 else 0 end),2)")
                               .arg(rowRates)
                         : QStringLiteral("format(%1,2)").arg(rowRates)}};
    case DatedRule::G5:
        return kFirstRow +
               plain("n_banco,ag,cc,prestador.cnpj_prest,data,r_social_zub,loc_zub,imposto_total,id_prestador_pagador,"
                     "tx_zelpa,empresa_do_grupo,cel_adm_1,cel_adm_2,dt_solic_nota") +
               Cols{{"nota", kOldNota},
                    {"liquido_nota", kOldLiquido},
                    {"soma_para_deposito", "format(sum(v_prof)-(sum(v_prof)*imposto_total/100),2)"}};
    default:
        return kFirstRow + Cols{{"id_nome", firstRowOf(QStringLiteral("zubernacolo.id_nome"), true)}} +
               plain("data,prestador.cnpj_prest,prestador.n_banco,prestador.ag,prestador.cc,empresa_do_grupo,"
                     "procedimento,r_social_zub,r_social,med.registrado,loc_zub,p_prest_ret") +
               Cols{{"valor_bruto", "vzub"},
                    {"deposito", "format(sum(v_prof)-(sum(v_prof)*p_prest_ret/100)-desc_almoco,2)"}} +
               plain("data_deposito,v_imp_prof,cpf,nom_banco,med.banco,med.agencia,med.conta,desc_almoco") +
               Cols{{"n_banco_emp", "prestador.n_banco"}, {"ag_emp", "prestador.ag"}, {"cc_emp", "prestador.cc"}} +
               plain("dt_solic_nota,opta_simples,tx_zelpa,tx_total_ate_medico") +
               Cols{{"nota", kOldNota},
                    {"liquido_nota", kOldLiquido},
                    {"soma_para_deposito", QStringLiteral("format(%1,2)").arg(rowRates)}};
    }
}

QString groupFrom(DatedRule era, bool request)
{
    const QString invoice = QStringLiteral(
        "group by (case when pag.exige_lanc_ind='s' then %1 when pag.exige_nota_ind='s' then zubernacolo.nome when "
        "prest.emite_nota_individual='s' then zubernacolo.nome else r_social_zub end ) order by r_social_zub,data");
    const QString month = sql::month(QStringLiteral("zubernacolo.data"));
    switch (era) {
    case DatedRule::G1:
    case DatedRule::G2:
    case DatedRule::G3:
        return kGroupBody + month + u' ' + sql::request(request) + sql::payer() + placeCondition() + kPositive +
               invoice.arg(era == DatedRule::G3 ? QStringLiteral("zubernacolo.numero")
                                                : QStringLiteral("concat(zubernacolo.nome,zubernacolo.loc_zub, "
                                                                 "zubernacolo.zub_dif)"));
    case DatedRule::G4:
        return kGroupBody + month + u' ' + sql::payer() + placeCondition() + kPositive +
               QStringLiteral("group by prest.r_social order by zubernacolo.r_social_zub,zubernacolo.data");
    case DatedRule::G5:
        return oldGroupJoins() + QStringLiteral("where procedimento<>'doc' and empresa_do_grupo='s' and ") + month +
               u' ' + sql::payer() + placeCondition() + QStringLiteral(" group by r_social order by r_social_zub,data");
    default:
        return oldGroupJoins() + QStringLiteral("where ") + month + QStringLiteral(" and ") +
               sql::month(QStringLiteral("compet_ret")) + u' ' + sql::payer() + placeCondition() +
               QStringLiteral(" group by procedimento,r_social order by r_social_zub,data");
    }
}

// --- outside companies

const QString kOutsideBody = QStringLiteral(
    "from zubernacolo use index (pagador_data_loc) left join prestador prest on "
    "prest.id_prest=zubernacolo.id_prest_zub left "
    "join prestador pag on pag.id_prest=zubernacolo.id_prestador_pagador where prest.empresa_do_grupo='n' and ");

Cols outsideCols(DatedRule era)
{
    if (era == DatedRule::E4)
        return plain("n_banco,ag,cc,data,prestador.cnpj_prest,r_social_zub,loc_zub,imposto_total,id_prestador_pagador,"
                     "tx_zelpa,id_prest_zub,empresa_do_grupo") +
               Cols{{"nota", kOldNota},
                    {"liquido_nota", kOldLiquido},
                    {"soma_para_deposito", "format(sum(v_prof)-(sum(v_prof)*imposto_total/100),2)"}};
    const QString simplesN =
        era == DatedRule::E1 ? QStringLiteral("if(tx_zelpa='0' or tx_zelpa is null,format(sum(v_prof)*0.9385,2),"
                                              "format(sum(v_prof)*(0.9385-iss_retido/100),2))")
                             : QStringLiteral("format(sum(v_prof)*0.9385,2)");
    return plain("zubernacolo.nome,prest.n_banco,prest.ag,prest.cc,prest.cnpj_prest,data,r_social_zub,loc_zub,"
                 "prest.imposto_total,id_prestador_pagador,tx_zelpa,tx_total_ate_medico,prest.empresa_do_grupo,"
                 "prest.administrador,prest.email_copia,prest.cel_adm_1,prest.cel_adm_2,opta_simples,"
                 "pag.exige_nota_ind,prest.emite_nota_individual") +
           (era == DatedRule::E3 ? Cols{} : plain("zub_dif")) + Cols{{"nota", "format(sum(v_prof),2)"}} + kTaxes +
           Cols{{"liquido_nota", QStringLiteral("case when opta_simples='s' then format(sum(v_prof),2) when "
                                                "opta_simples='n' then %1 else '0.00' end")
                                     .arg(simplesN)},
                {"soma_para_deposito", "format(sum(v_prof)-(sum(v_prof)*prest.imposto_total/100),2)"}};
}

QString outsideFrom(DatedRule era, bool request)
{
    const QString month = sql::month(QStringLiteral("zubernacolo.data"));
    switch (era) {
    case DatedRule::E1:
    case DatedRule::E2:
        return kOutsideBody + month + u' ' + sql::request(request) + sql::payer() + placeCondition() + kPositive +
               QStringLiteral("group by (case when pag.exige_nota_ind='s' then zubernacolo.nome when "
                              "prest.emite_nota_individual='s' then zubernacolo.nome else r_social_zub end ) order by "
                              "r_social_zub,data");
    case DatedRule::E3:
        return kOutsideBody + month + u' ' + sql::payer() + placeCondition() + kPositive +
               QStringLiteral("group by prest.r_social order by r_social_zub,data");
    default:
        return QStringLiteral("from zubernacolo use index (pagador_data_loc) left join prestador on "
                              "prestador.id_prest=zubernacolo.id_prest_zub where empresa_do_grupo='n' and ") +
               month + u' ' + sql::payer() + placeCondition() +
               QStringLiteral(" group by r_social order by r_social_zub,data");
    }
}

template <typename ColsOf> QStringList unionOfEras(DatedRule first, DatedRule last, ColsOf colsOf)
{
    QList<Cols> eras;
    for (int e = int(first); e <= int(last); ++e)
        eras << colsOf(DatedRule(e));
    return unionOf(eras);
}

} // namespace

QString professionalListSql(const DepositParams &p)
{
    static const QStringList all = unionOfEras(DatedRule::P1, DatedRule::P4, professionalCols);
    const DatedRule era = professionalEra(p.workDate);
    const bool recent = era == DatedRule::P1 || era == DatedRule::P2;
    QString grouping;
    if (recent)
        grouping = p.payer.exige_lanc_ind == QLatin1String("s")
                       ? QStringLiteral(" group by zubernacolo.nome,zubernacolo.loc_zub,zub_dif ")
                       : QStringLiteral(" group by zubernacolo.nome ");
    else if (era == DatedRule::P3)
        grouping = QStringLiteral("group by registrado,medicos.nome,r_social ");
    else
        grouping = QStringLiteral("group by (case when :exige_lanc_ind ='s' then zubernacolo.numero else "
                                  "medicos.nome end ) ");
    return selectList(professionalCols(era), all) + kProfessionalBody +
           sql::month(QStringLiteral("zubernacolo.data")) + u' ' + sql::request(recent && p.requestDate) +
           QStringLiteral("and ") + sql::month(QStringLiteral("compet_ret")) + u' ' + sql::payer() + placeCondition() +
           grouping + QStringLiteral("order by r_social_zub,zubernacolo.nome,data");
}

QString placeListSql()
{
    return QStringLiteral("select medicos.nome,r_social_zub,loc_zub,p_prest_ret,sum(vzub) as total_bruto,"
                          "sum(v_menos_reten) as v_menos_ret,format(( (sum(v_prof)-(sum(v_prof)*p_prest_ret/100))-"
                          "desc_almoco),2)as deposito,v_imp_prof,cpf,nom_banco,banco,agencia,conta,desc_almoco ") +
           kProfessionalBody + sql::month(QStringLiteral("zubernacolo.data")) + QStringLiteral(" and ") +
           sql::month(QStringLiteral("compet_ret")) + u' ' + sql::payer() + placeCondition() +
           QStringLiteral(" group by loc_zub");
}

QString groupCompanyListSql(const DepositParams &p)
{
    static const QStringList all = unionOfEras(DatedRule::G1, DatedRule::G6, groupCols);
    const DatedRule era = groupCompanyEra(p.workDate);
    return selectList(groupCols(era), all) + groupFrom(era, p.requestDate.has_value());
}

QString outsideCompanyListSql(const DepositParams &p)
{
    static const QStringList all = unionOfEras(DatedRule::E1, DatedRule::E4, outsideCols);
    const DatedRule era = outsideCompanyEra(p.workDate);
    return selectList(outsideCols(era), all) + outsideFrom(era, p.requestDate.has_value());
}

} // namespace zub
