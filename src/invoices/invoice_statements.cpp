#include "invoices/invoice_statements.h"

#include "core/base/helpers.h"
#include "invoices/invoices_rules.h"
#include "invoices/invoices_sql.h"

namespace zub::invoice_statements {

namespace rules = invoices_rules;
namespace sql = invoices_sql;

namespace {
QString s(const char *text) { return QString::fromLatin1(text); }
} // namespace

QString tipoCondicao(TipoNota tipo)
{
    switch (tipo) {
    case TipoNota::Emitidas:
        return QStringLiteral(" and nota_do_sistema='n'");
    case TipoNota::DoSistema:
        return QStringLiteral(" and nota_do_sistema='s'");
    case TipoNota::Todas:
        break;
    }
    return QString();
}

Statement buscaNotas(const QDate &mes, NotasPor por, TipoNota tipo)
{
    // The month is a range on the index of the date searched.
    const bool compet = por == NotasPor::Competencia;
    const QString col = compet ? QStringLiteral("compet_cont") : QStringLiteral("emissao_cont");
    Statement st;
    st.sql = QString::fromLatin1(invoices_sql::kBuscaNotasColunas) +
             (compet ? QStringLiteral("from contnotas use index (compet_cont) \n")
                     : QStringLiteral("from contnotas use index (emit_cont) \n")) +
             QString::fromLatin1(invoices_sql::kBuscaNotasJuncoes) +
             QStringLiteral("where (%1 >= :inicio) and (%1 < :fim) ").arg(col) + tipoCondicao(tipo) +
             // Invoices of one day keep the order they were entered in.
             QStringLiteral(" \norder by emissao_cont,id_cont");
    st.values = {{QStringLiteral("inicio"), firstOfMonth(mes)}, {QStringLiteral("fim"), firstOfNextMonth(mes)}};
    return st;
}

// ---------------------------------------------------------------- analysis

namespace {

const QString kJoinPrest = s(sql::kAnaJuntaEmissor);
const QString kJoinTomad = s(sql::kAnaJuntaTomador);
const QString kJoinLocal = s(sql::kAnaJuntaLocal);
const QString kJoinMed = s(sql::kAnaJuntaProfissional);
const QString kTemNota = s(sql::kAnaTemNota);
const QString kImp5952 = s(sql::kAnaImp5952);

QString periodo(const QString &col) { return QStringLiteral("%1 >= :ini and %1 <= :fim").arg(col); }

// The invoice table read through the index of the date column of the period,
// or, for a list of one issuer's or one taker's invoices, through the index of
// that company when it reads less: never the whole table.
QString notasPor(const QString &col, const char *empresa = nullptr)
{
    const QString indice = col == QLatin1String("emissao_cont") ? QStringLiteral("emit_cont") : col;
    return QStringLiteral(" \nfrom contnotas force index (%1%2)")
        .arg(indice, empresa ? QStringLiteral(",") + QLatin1String(empresa) : QString());
}
const char *kPorEmissor = "prestador_id_cont";
const char *kPorTomador = "tomador_id_cont";

void periodoValores(Statement &st, const Periodo &p)
{
    st.values.insert(QStringLiteral("ini"), p.ini);
    st.values.insert(QStringLiteral("fim"), p.fim);
}

// The issuer condition of an issued list (and of its count and sum).
QString emissorEmitidas(ListaAnalise lista, Statement &st, const QString &empresa)
{
    switch (lista) {
    case ListaAnalise::EmitidasZelpa:
        st.values.insert(QStringLiteral("emissor"), QString::fromLatin1(rules::kZelpaNome));
        break;
    case ListaAnalise::EmitidasQk:
        st.values.insert(QStringLiteral("emissor"), QString::fromLatin1(rules::kQkNome));
        break;
    default:
        st.values.insert(QStringLiteral("emissor"), empresa);
        break;
    }
    return QStringLiteral(" and c1.r_social like :emissor");
}

} // namespace

QString colunaData(DataAnalise d)
{
    switch (d) {
    case DataAnalise::Emissao:
        return QStringLiteral("emissao_cont");
    case DataAnalise::Quitacao:
        return QStringLiteral("data_dep");
    case DataAnalise::Competencia:
        break;
    }
    return QStringLiteral("compet_cont");
}

QStringList colunasFiltro()
{
    return {QStringLiteral("Emissor"), QStringLiteral("tomador"), QStringLiteral("loc_local")};
}

Statement listaAnalise(ListaAnalise lista, DataAnalise data, const Periodo &p, TipoNota tipo, const QString &empresa)
{
    Statement st;
    periodoValores(st, p);
    const QString ponto = colunaData(data);
    switch (lista) {
    case ListaAnalise::EmpresaAcima:
        st.sql = s(sql::kAnaEmpresaAcima) +
                 kImp5952 + s(sql::kAnaRetencoesFim) +
                 kTemNota + QStringLiteral(",nota_do_sistema") + notasPor(ponto, kPorEmissor) + kJoinPrest + kJoinTomad +
                 kJoinLocal + kJoinMed + QStringLiteral(" \nwhere ") + periodo(ponto) +
                 QStringLiteral(" and c1.cnpj_prest like :cnpj \norder by ") + ponto;
        st.values.insert(QStringLiteral("cnpj"), empresa);
        break;
    case ListaAnalise::TodasEmp:
        st.sql = s(sql::kAnaTodasEmp) +
                 kImp5952 + s(sql::kAnaRetencoesFim) +
                 kTemNota + QStringLiteral(",nota_do_sistema") + notasPor(ponto) + kJoinPrest + kJoinTomad +
                 kJoinLocal + kJoinMed + QStringLiteral(" \nwhere ") + periodo(ponto) + tipoCondicao(tipo) +
                 QStringLiteral(" \norder by ") + ponto;
        break;
    case ListaAnalise::Somatorio: {
        // By competence, else by issue date (also for "Quitação(caixa)").
        const QString col = data == DataAnalise::Competencia ? QStringLiteral("compet_cont")
                                                             : QStringLiteral("emissao_cont");
        st.sql = s(sql::kAnaSomatorio) +
                 kTemNota + QStringLiteral(",nota_do_sistema") + notasPor(col) + kJoinPrest +
                 QStringLiteral(" \nwhere ") + periodo(col) +
                 QStringLiteral(" \ngroup by c1.r_social order by c1.r_social");
        break;
    }
    case ListaAnalise::EmitidasZelpa:
    case ListaAnalise::EmitidasQk:
    case ListaAnalise::EmitidasEmp: {
        const bool emp = lista == ListaAnalise::EmitidasEmp;
        st.sql = s(sql::kAnaEmitidasInicio) +
                 (emp ? QString() : QStringLiteral("num_nota,")) +
                 s(sql::kAnaEmitidasValores) +
                 (emp ? QString() : QStringLiteral("data_dep,")) + QStringLiteral("log_user,id_cont,") + kTemNota +
                 QStringLiteral(",nota_do_sistema") + notasPor(ponto, kPorEmissor) + kJoinPrest + kJoinLocal +
                 QStringLiteral(" \nwhere ") + periodo(ponto) + emissorEmitidas(lista, st, empresa) +
                 QStringLiteral(" \norder by emissao_cont");
        break;
    }
    }
    return st;
}

Statement contaEmitidas(ListaAnalise lista, DataAnalise data, const Periodo &p, const QString &empresa)
{
    Statement st;
    periodoValores(st, p);
    st.sql = s(sql::kAnaConta) + notasPor(colunaData(data), kPorEmissor) + kJoinPrest +
             QStringLiteral(" where ") + periodo(colunaData(data));
    st.sql += emissorEmitidas(lista, st, empresa);
    return st;
}

Statement somaEmitidas(ListaAnalise lista, DataAnalise data, const Periodo &p, const QString &empresa)
{
    Statement st;
    periodoValores(st, p);
    st.sql = s(sql::kAnaSomaEmitidas) +
             notasPor(colunaData(data), kPorEmissor) + kJoinPrest + QStringLiteral(" where ") +
             periodo(colunaData(data));
    st.sql += emissorEmitidas(lista, st, empresa);
    return st;
}

// ---------------------------------------------------------------- tax positions

Posicao posicaoZelpa(bool agrupa)
{
    Posicao p;
    p.quem = Posicao::Zelpa;
    p.tomador = rules::kIdZelpa;
    p.proprioNome = QString::fromLatin1(rules::kZelpaNome);
    p.usaTipo = true;
    p.agrupa = agrupa;
    return p;
}

Posicao posicaoQk(bool agrupa)
{
    Posicao p;
    p.quem = Posicao::Qk;
    p.tomador = rules::kIdQk;
    p.proprioNome = QString::fromLatin1(rules::kQkNome);
    p.agrupa = agrupa;
    return p;
}

Posicao posicaoEmpresa(int idPrest)
{
    Posicao p;
    p.quem = Posicao::Empresa;
    p.tomador = idPrest;
    return p;
}

namespace {

// The conditions of the received invoices, in their order: the period, the
// firm's own issued invoices left out, the taker, the group, then the type.
QString condicoesDadas(const Posicao &p, const Escolhas &e, Statement &st)
{
    periodoValores(st, e.periodo);
    st.values.insert(QStringLiteral("tomador"), p.tomador);
    st.values.insert(QStringLiteral("grupo"), e.grupo ? QStringLiteral("%s%") : QStringLiteral("%%"));
    QString w = periodo(colunaData(e.data));
    if (p.quem == Posicao::Empresa) {
        w += QStringLiteral(" and prestador_id_cont <> :tomador");
    } else {
        w += QStringLiteral(" and c1.r_social not like :proprio");
        st.values.insert(QStringLiteral("proprio"), p.proprioNome);
    }
    w += QStringLiteral(" and tomador_id_cont = :tomador and c1.empresa_do_grupo like :grupo");
    if (p.usaTipo)
        w += tipoCondicao(e.tipo);
    return w;
}

const QString kDezColunas = s(sql::kDadasColunasFim);

// The seven amounts of a received list, per invoice or summed.
QString seteValores(bool somados)
{
    const auto v = [somados](const QString &expr, const char *alias) {
        return (somados ? QStringLiteral("sum(%1)").arg(expr) : expr) + QStringLiteral(" as ") +
               QLatin1String(alias) + u',';
    };
    return v(QStringLiteral("vlr_bruto_cont"), "vl_bruto_total") +
           v(QStringLiteral("vlr_ir_ret_cont"), "vl_ir_ret_total") + v(QStringLiteral("vlr_pis_ret_cont"), "vl_pis_total") +
           v(QStringLiteral("vlr_confis_ret_cont"), "vl_confis_total") +
           v(QStringLiteral("vlr_csl_ret_cont"), "vl_csl_total") + v(kImp5952, "IMP5952_total") +
           v(QStringLiteral("vlr_ir_ret_cont"), "IMP1708_total");
}

} // namespace

Statement notasDadas(const Posicao &p, const Escolhas &e)
{
    Statement st;
    const QString where = condicoesDadas(p, e, st);
    const QString fim = kTemNota + QStringLiteral(",nota_do_sistema") + notasPor(colunaData(e.data), kPorTomador);
    QString sql;
    QString joins = kJoinPrest + kJoinLocal;
    QString tail;
    if (p.quem == Posicao::Zelpa) {
        const bool g = p.agrupa;
        const QString bruto = g ? QStringLiteral("sum(vlr_bruto_cont)") : QStringLiteral("vlr_bruto_cont");
        sql = QStringLiteral("select c1.r_social as Emissor,") + bruto +
              QStringLiteral(" as vl_bruto_total,descricao_nota,dt_trabalhos,") + (g ? QStringLiteral("nome,") : QString()) +
              QStringLiteral("loc_local,num_nota,compet_cont,emissao_cont,data_dep as quitada,") + seteValores(g) +
              kDezColunas + fim;
        joins += kJoinMed;
        tail = g ? QStringLiteral(" \ngroup by c1.r_social order by c1.r_social") : QStringLiteral(" \norder by c1.r_social");
    } else if (p.quem == Posicao::Qk && p.agrupa) {
        sql = s(sql::kDadasQkAgrupadas) +
              seteValores(true) + kDezColunas + fim;
        joins += kJoinMed;
        tail = QStringLiteral(" \ngroup by c1.r_social order by c1.r_social");
    } else {
        // QK per invoice, and the chosen company (grouped by invoice, so one row each).
        const bool empresa = p.quem == Posicao::Empresa;
        sql = s(sql::kDadasPorNota) +
              seteValores(empresa) + kDezColunas + fim;
        tail = empresa ? QStringLiteral(" \ngroup by id_cont order by c1.r_social") : QStringLiteral(" \norder by c1.r_social");
    }
    st.sql = sql + joins + QStringLiteral(" \nwhere ") + where + tail;
    return st;
}

Statement contaDadas(const Posicao &p, const Escolhas &e)
{
    Statement st;
    const QString where = condicoesDadas(p, e, st);
    st.sql = s(sql::kAnaConta) + notasPor(colunaData(e.data), kPorTomador) + kJoinPrest +
             QStringLiteral(" where ") + where;
    return st;
}

Statement somaDadas(const Posicao &p, const Escolhas &e)
{
    Statement st;
    const QString where = condicoesDadas(p, e, st);
    st.sql = s(sql::kDadasSomas) +
             notasPor(colunaData(e.data), kPorTomador) + kJoinPrest + QStringLiteral(" where ") + where;
    return st;
}

Statement somaProprias(const Posicao &p, const Escolhas &e)
{
    Statement st;
    periodoValores(st, e.periodo);
    st.values.insert(QStringLiteral("grupo"), e.grupo ? QStringLiteral("%s%") : QStringLiteral("%%"));
    st.values.insert(QStringLiteral("pis_perc"), rules::kPisPercent);
    st.values.insert(QStringLiteral("cofins_perc"), rules::kCofinsPercent);
    QString w = periodo(colunaData(e.data));
    if (p.quem == Posicao::Empresa) {
        w += QStringLiteral(" and prestador_id_cont = :emissor");
        st.values.insert(QStringLiteral("emissor"), p.tomador);
    } else {
        w += QStringLiteral(" and c1.r_social like :proprio");
        st.values.insert(QStringLiteral("proprio"), p.proprioNome);
    }
    w += QStringLiteral(" and c1.empresa_do_grupo like :grupo");
    if (p.usaTipo)
        w += tipoCondicao(e.tipo);
    st.sql = s(sql::kPropriasSomas) +
             notasPor(colunaData(e.data), kPorEmissor) + kJoinPrest + QStringLiteral(" where ") + w;
    return st;
}

Statement creditosPisCofins(const Posicao &p, const Escolhas &e)
{
    Statement st;
    // The list's conditions without its type, the credit flag, then the type.
    Posicao semTipo = p;
    semTipo.usaTipo = false;
    QString w = condicoesDadas(semTipo, e, st) + QStringLiteral(" and c1.abate_pis_cof = 's'");
    if (p.usaTipo)
        w += tipoCondicao(e.tipo);
    st.values.insert(QStringLiteral("pis_perc"), rules::kPisPercent);
    st.values.insert(QStringLiteral("cofins_perc"), rules::kCofinsPercent);
    st.sql = s(sql::kDadasCreditos) +
             notasPor(colunaData(e.data), kPorTomador) + kJoinPrest + QStringLiteral(" where ") + w;
    return st;
}

} // namespace zub::invoice_statements
