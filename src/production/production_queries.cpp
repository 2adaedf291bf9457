/*
 * Builds the bound statements of the production, earnings and list screens by joining SQL
 * fragments from production_sql and filling a map of named values. Each statement's placeholders
 * are filled by helpers in the unnamed namespace: a month or day range, a deposit period, the
 * group-fee dates, or two months. The delete window is chosen by the user's level. formattedSum
 * adds up the columns the screens total under their grids.
 */
#include "production/production_queries.h"

#include <QLocale>

#include <cmath>

#include "core/base/firm_rules.h"
#include "core/base/helpers.h"
#include "core/base/numfmt.h"
#include "production/production_rules.h"
#include "production/production_sql.h"

namespace zub::production_queries {

using namespace zub::fees;
namespace sql = production_sql;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

QVariantMap productionValues(const ProductionSearch &in)
{
    QVariantMap v;
    // The conditions keep data >= :inicio and data < :fim, so one day is [date, next day):
    // 05/11/2020 selects only the rows of the 5th.
    if (in.exactDay) {
        v["inicio"] = in.date;
        v["fim"] = in.date.addDays(1);
    } else {
        putMonth(v, in.date);
    }
    // Every professional of the month is every name there is.
    v["nome"] = containsPattern(in.everyProfessional ? QString() : in.professional);
    v["pagador"] = numberText(in.payerId);
    v["procedimento"] = containsPattern(in.procedure);
    // With 1 the specialty test is true for every row, even where the left join found no
    // professional, yet :especialidade is still bound because the text names it.
    v["qualquer_especialidade"] = in.specialty.isEmpty() ? 1 : 0;
    v["especialidade"] = containsPattern(in.specialty);
    // Both places go into "loc_zub = :local1 or loc_zub = :local2", an exact match and not a
    // pattern.
    v["local1"] = textValue(in.place1);
    v["local2"] = textValue(in.place2);
    return v;
}

void putPeriod(QVariantMap &v, const QDate &from, const QDate &to)
{
    v["de"] = from;
    v["ate"] = to;
}

QVariant intValue(const QVariant &v) { return integerValue(v); }

// The days the net deposit's rules change on with the group fee.
void putGroupFeeStart(QVariantMap &v)
{
    // The net deposit tests data < :taxa_grupo_desde and data > :vespera_taxa_grupo, so its second
    // rule begins exactly on kGroupFeeFrom.
    v["taxa_grupo_desde"] = firm_rules::kGroupFeeFrom;
    v["vespera_taxa_grupo"] = firm_rules::kGroupFeeFrom.addDays(-1);
}

void putMonths(QVariantMap &v, const QDate &earlier, const QDate &current)
{
    // Each month becomes a half-open range [first day, first of next month), as kEntraram and
    // kSairam compare with >= and <.
    v["anterior_inicio"] = firstOfMonth(earlier);
    v["anterior_fim"] = firstOfNextMonth(earlier);
    v["atual_inicio"] = firstOfMonth(current);
    v["atual_fim"] = firstOfNextMonth(current);
}

} // namespace

// ---------------------------------------------------------------- production

QString monthTitle(const QDate &d)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d, QStringLiteral("MMMM/yyyy"));
}

Statement productionSums(const ProductionSearch &in)
{
    // The sums and the rows share the same conditions and values, so the totals cover exactly the
    // rows the grid lists.
    return boundStatement(s(sql::kProducaoSomas) + s(sql::kProducaoCondicoes) + s(sql::kProducaoSomasFim),
                          productionValues(in));
}

Statement productionRows(const ProductionSearch &in)
{
    return boundStatement(s(sql::kProducaoLinhas) + s(sql::kProducaoCondicoes) + s(sql::kProducaoLinhasFim),
                          productionValues(in));
}

int deleteWindowDays(int level)
{
    // Only kOfficeLevel gets the office window; every other level gets the longer one.
    return level == firm_rules::kOfficeLevel ? production_rules::kDeleteWindowOffice
                                             : production_rules::kDeleteWindowOthers;
}

bool deletionAllowed(const QDate &data, const QDateTime &now, int level)
{
    // Example with the 60-day window: at 01/03/2021 10:00 the limit is 31/12/2020 10:00. A row of
    // 31/12/2020 (midnight) is refused and one of 01/01/2021 is allowed. An invalid date is always
    // refused.
    return data.isValid() && QDateTime(data, QTime(0, 0)) > now.addDays(-deleteWindowDays(level));
}

// The SQL repeats the window test through data > :limite, so a row that left the window after
// deletionAllowed passed is left in place.
Statement deleteWithinWindow(const QVariant &numero, const QDateTime &now, int level)
{
    // A day's midnight is later than now less the window exactly when the
    // day is later than that moment's day.
    return boundStatement(s(sql::kApagaNoPrazo),
                          {{"numero", numero}, {"limite", now.addDays(-deleteWindowDays(level)).date()}});
}

QString deleteQuestion(const QVariant &numero)
{
    return QStringLiteral("Tem certeza de realizar a exclusão do procedimento %1 ?").arg(numero.toString());
}

QString deleteRefusedMessage() { return QStringLiteral("Deleção não permitida"); }
QString deleteFailedMessage() { return QStringLiteral("Não é possível este comando !"); }

// ---------------------------------------------------------------- earnings

Statement earningsByCompany(const CompanyEarnings &in)
{
    QString text = s(sql::kRendEmpresas);
    // The order of the fragments matters: kRendEmpresas ends in "where ", the group fragment ends
    // in "and ", the period has none, and the payer fragment begins with "and".
    if (in.groupOnly)
        text += s(sql::kRendEmpresasDoGrupo);
    text += s(sql::kRendPeriodo);
    if (!in.everyPayer)
        text += s(sql::kRendDoPagador);
    text += s(sql::kRendEmpresasFim);
    QVariantMap v;
    putPeriod(v, in.from, in.to);
    v["pagador"] = numberText(in.payerId);
    return boundStatement(text, v);
}

Statement earningsOfProfessional(const ProfessionalEarnings &in)
{
    QVariantMap v;
    putPeriod(v, in.from, in.to);
    v["id_nome"] = intValue(in.professional);
    v["local"] = prefixPattern(in.placePrefix);
    putGroupFeeStart(v);
    // The net deposit is put in place of %1, inside format(%1,2).
    return boundStatement(s(sql::kRendProfissional).arg(s(sql::kDepositoLiquido)), v);
}

Statement earningsOfCompanyProfessionals(const CompanyProfessionals &in)
{
    QString text = s(sql::kRendEmpresaProf).arg(s(sql::kDepositoLiquido));
    // The net deposit expression is appended as " order by …" after the group by, so the sort is
    // ascending.
    if (in.byValue)
        text += s(sql::kRendEmpresaProfPorValor).arg(s(sql::kDepositoLiquido));
    QVariantMap v;
    putPeriod(v, in.from, in.to);
    v["id_prest"] = intValue(in.companyId);
    putGroupFeeStart(v);
    return boundStatement(text, v);
}

double formattedSum(const QList<QVariant> &values)
{
    // The texts are added in cents, so that many rows add exactly what they
    // show; numbers are added as they are.
    qint64 cents = 0;
    double numbers = 0;
    for (const QVariant &v : values) {
        if (v.isNull())
            continue;
        // Texts are turned to whole cents before adding. Three texts of 0.10 give exactly 30
        // cents, where adding doubles gives 0.30000000000000004.
        if (v.typeId() == QMetaType::QString)
            cents += toCents(parseMysqlFormat(v.toString()));
        else
            numbers += v.toDouble();
    }
    return double(cents) / 100.0 + numbers;
}

// ---------------------------------------------------------------- lists

Statement professionalsOfCompany(const QString &cnpj)
{
    return boundStatement(s(sql::kListaProf), {{"cnpj", textValue(cnpj)}});
}

Statement professionalsOfSpecialty(const QString &specialty, bool active)
{
    // The flag becomes the 's' or 'n' that em_atividade_med holds.
    return boundStatement(s(sql::kListaProfEsp), {{"especialidade", textValue(specialty)},
                                                  {"ativo", active ? QStringLiteral("s") : QStringLiteral("n")}});
}

Statement clinicalStaff(const QDate &month, const QVariant &payerId)
{
    QVariantMap v;
    putMonth(v, month);
    v["pagador"] = numberText(payerId);
    return boundStatement(s(sql::kCorpoClinico), v);
}

Statement ethicsCommittee(const QVariant &payerId)
{
    // The payer is bound twice: as text for the payer column and as an integer for com_etic, which
    // the list compares with the payer's number.
    return boundStatement(s(sql::kComissaoEtica), {{"pagador", numberText(payerId)}, {"comissao", intValue(payerId)}});
}

Statement staffJoined(const QVariant &payerId, const QDate &earlier, const QDate &current)
{
    QVariantMap v;
    putMonths(v, earlier, current);
    v["pagador"] = numberText(payerId);
    return boundStatement(s(sql::kEntraram), v);
}

Statement staffLeft(const QVariant &payerId, const QDate &earlier, const QDate &current)
{
    QVariantMap v;
    putMonths(v, earlier, current);
    v["pagador"] = numberText(payerId);
    // As in ethicsCommittee, com_etic is compared with the payer's number, so members of this
    // payer's committee are kept off the list.
    v["comissao"] = intValue(payerId);
    return boundStatement(s(sql::kSairam), v);
}

} // namespace zub::production_queries
