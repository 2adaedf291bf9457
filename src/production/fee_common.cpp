/*
 * These helpers are shared by the production forms. A Statement pairs SQL with only the named
 * parameters it mentions, and openOn is the one path that reopens a dataset on it. A Figure holds
 * a display text and the number parsed back from that same text, so a save stores what the form
 * shows. Typed numbers and whole numbers are validated into TypedInput results. Names and places
 * become escaped LIKE patterns, and a professional, a payer and an author are mapped into the
 * value map an insert binds.
 */
#include "production/fee_common.h"

#include "core/base/helpers.h"
#include "core/base/numfmt.h"
#include "core/data/dataset.h"
#include "core/data/fieldinput.h"
#include "core/data/sqlparams.h"
#include "production/surgeon_fees.h"

namespace zub::fees {

Statement boundStatement(const QString &sql, const QVariantMap &values)
{
    Statement st;
    st.sql = sql;
    // Only the names parsed from the SQL are kept: extra values are dropped, and a named parameter
    // missing from values gets an invalid QVariant.
    for (const QString &name : parseNamedParams(sql).names)
        st.values.insert(name, values.value(name));
    return st;
}

QString insertSql(const QStringList &columns, const char *statement)
{
    // For columns id_nome and nome, %1 becomes "id_nome,nome" and %2 becomes "id_nome,:nome", so
    // the first ':' must come from the statement itself.
    return QString::fromLatin1(statement).arg(columns.join(u','), columns.join(QStringLiteral(",:")));
}

Figure generalFigure(double v)
{
    Figure f;
    f.text = generalFormat(v);
    // The value is parsed back from the text, so it carries exactly the rounding the form shows.
    f.value = parseNumber(f.text);
    return f;
}

Figure maskedFigure(double v, const QString &mask)
{
    Figure f;
    f.text = formatMask(v, mask);
    // An empty masked text (a zero) maps straight to 0 without parsing.
    f.value = f.text.isEmpty() ? 0 : parseNumber(f.text);
    return f;
}

bool typedNumber(const QString &text, double *value)
{
    double v = 0;
    // Surrounding blanks are ignored; on failure *value is set to 0, not left as it was.
    const bool ok = parseTypedNumber(text.trimmed(), &v);
    if (value)
        *value = ok ? v : 0;
    return ok;
}

bool typedWhole(const QString &text, int *value)
{
    // Validity comes from isWholeQuantity; the text is converted only when it passed.
    const bool ok = surgeon_fees::isWholeQuantity(text);
    if (value)
        *value = ok ? text.trimmed().toInt() : 0;
    return ok;
}

TypedInput numberInput(const QString &text, const QString &caption)
{
    TypedInput in;
    double v = 0;
    in.ok = typedNumber(text, &v);
    // value is filled only on success; otherwise problem carries the caption and the text.
    if (in.ok)
        in.value = v;
    else
        in.problem = invalidValueMessage(caption, text);
    return in;
}

TypedInput wholeInput(const QString &text, const QString &caption)
{
    TypedInput in;
    int v = 0;
    in.ok = typedWhole(text, &v);
    if (in.ok)
        in.value = v;
    else
        in.problem = invalidValueMessage(caption, text);
    return in;
}

double amountText(const QString &text, bool *ok)
{
    // A blank amount is accepted as 0, unlike typedNumber, which refuses it.
    if (text.trimmed().isEmpty()) {
        if (ok)
            *ok = true;
        return 0;
    }
    double v = 0;
    const bool good = typedNumber(text, &v);
    if (ok)
        *ok = good;
    return v;
}

namespace {

// A text inside a LIKE pattern matching itself: backslash, '%' and '_' escaped.
QString likeEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        // Each special character gets one backslash before it, so "a_b%" becomes "a\_b\%".
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

QString containsPattern(const QString &text) { return QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%'); }

QString prefixPattern(const QString &text) { return likeEscaped(text) + QLatin1Char('%'); }

void putMonth(QVariantMap &values, const QDate &d)
{
    // The values form a half-open range: the first of the month up to, but not including, the
    // first of the next.
    values.insert(QStringLiteral("inicio"), firstOfMonth(d));
    values.insert(QStringLiteral("fim"), firstOfNextMonth(d));
}

Professional professionalOf(const ClientDataSet &list, const QString &nome)
{
    Professional p;
    p.numero = list.value(QStringLiteral("numero"));
    p.nome = nome;
    p.cnpjAssoc = list.text(QStringLiteral("cnpj_assoc"));
    p.companyId = list.value(QStringLiteral("id_prest"));
    p.companyName = list.text(QStringLiteral("r_social"));
    p.groupCompany = list.text(QStringLiteral("empresa_do_grupo"));
    p.simples = list.text(QStringLiteral("simples"));
    return p;
}

void openOn(ClientDataSet *ds, const Statement &st)
{
    ds->close();
    ds->setSql(st.sql);
    for (auto it = st.values.cbegin(); it != st.values.cend(); ++it)
        ds->setParam(it.key(), it.value());
    ds->open();
}

void putProfessional(QVariantMap &v, const Professional &p)
{
    // A null numero or company id binds as a typed null integer, not as 0.
    v["id_nome"] = integerValue(p.numero);
    v["nome"] = textValue(p.nome);
    v["socio_zub"] = textValue(p.groupCompany);
    v["cnpj_zub"] = textValue(p.cnpjAssoc);
    v["r_social_zub"] = textValue(p.companyName);
    v["id_prest_zub"] = integerValue(p.companyId);
    v["opta_simples"] = textValue(p.simples);
}

void putPayerAndAuthor(QVariantMap &v, const QVariant &payerId, const QString &payerName, const QString &user,
                       const QDateTime &now)
{
    // The payer id is stored as text through numberText, so a null id becomes an empty string.
    v["id_prestador_pagador"] = numberText(payerId);
    v["nom_prestador_pagador_zub"] = textValue(payerName);
    v["zub_user"] = textValue(user);
    v["zub_dt_lanc"] = entryTime(now);
}

QString textValue(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

QDateTime entryTime(const QDateTime &now)
{
    const QTime t = now.time();
    // The milliseconds are dropped; the date and the hour, minute and second are kept.
    return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()));
}

QVariant integerValue(const QVariant &v)
{
    // A QVariant built from the Int metatype is null yet typed, so it binds as an integer NULL.
    return v.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(v.toInt());
}

// generalFormat of the double gives "19" for 19, with no trailing decimals.
QString numberText(const QVariant &v) { return v.isNull() ? QString() : generalFormat(v.toDouble()); }

QString deleteSql() { return QString::fromLatin1(production_sql::kApagaLancamento); }

QString rowAlreadyGoneMessage(const QVariant &numero)
{
    return QStringLiteral("O registro %1 já não existe: nada foi deletado.").arg(numero.toString());
}

QString deleteTitle() { return QStringLiteral("Deletando procedimento !"); }
QString deleteYes() { return QStringLiteral("SIM"); }
QString deleteCancel() { return QStringLiteral("Cancelar"); }
QString deleteFailedMessage() { return QStringLiteral("Procedimento não Deletado.... tente novamente."); }

} // namespace zub::fees
