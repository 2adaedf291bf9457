/*
 * Builds each Statement (SQL text plus named values) for the register's month search, the fiscal
 * analysis lists and the tax-position steps by joining fixed fragments from invoices_sql around a
 * date column picked from the user's option. notasPor chooses the indexed way into the invoice
 * table, periodo adds the range condition on the date column, and periodoValores binds its ends.
 * condicoesDadas builds the received-invoice conditions that the list, count, sums and credits of
 * a tax position all reuse. That way, one position's statements filter their rows in the same way.
 */
#include "invoices/invoice_statements.h"

#include "core/base/firm_rules.h"
#include "core/base/helpers.h"
#include "invoices/invoices_rules.h"
#include "invoices/invoices_sql.h"

namespace zub::invoice_statements {

namespace rules = invoices_rules;
namespace sql = invoices_sql;

namespace {
// Every fragment in invoices_sql is a plain char pointer, so each piece of text goes through this
// Latin-1 conversion.
QString s(const char *text) { return QString::fromLatin1(text); }
} // namespace

// Todas, and any value the switch does not name, give an empty string, so appending the result
// adds no condition at all.
QString tipoCondicao(TipoNota tipo)
{
    switch (tipo) {
    case TipoNota::Emitidas:
        return s(sql::kTipoEmitidas);
    case TipoNota::DoSistema:
        return s(sql::kTipoDoSistema);
    case TipoNota::Todas:
        break;
    }
    return QString();
}

// The month condition is kBuscaNotasMes with the chosen column in its %1, bound to :inicio and
// :fim from firstOfMonth and firstOfNextMonth of mes.
Statement buscaNotas(const QDate &mes, NotasPor por, TipoNota tipo)
{
    // The month is a range on the index of the date searched.
    const bool compet = por == NotasPor::Competencia;
    const QString col = s(compet ? sql::kColCompetencia : sql::kColEmissao);
    Statement st;
    // The type condition comes right after the month condition, so it extends the same WHERE
    // before the ordering is added.
    st.sql = s(sql::kBuscaNotasColunas) + s(compet ? sql::kBuscaNotasPorCompetencia : sql::kBuscaNotasPorEmissao) +
             s(sql::kBuscaNotasJuncoes) + s(sql::kBuscaNotasMes).arg(col) + tipoCondicao(tipo) +
             s(sql::kBuscaNotasOrdem);
    st.values = {{QStringLiteral("inicio"), firstOfMonth(mes)}, {QStringLiteral("fim"), firstOfNextMonth(mes)}};
    return st;
}

// ---------------------------------------------------------------- analysis

namespace {

// These pieces are built once, when the program starts, and are shared by every statement below.
const QString kJoinPrest = s(sql::kAnaJuntaEmissor);
const QString kJoinTomad = s(sql::kAnaJuntaTomador);
const QString kJoinLocal = s(sql::kAnaJuntaLocal);
const QString kJoinMed = s(sql::kAnaJuntaProfissional);
const QString kTemNota = s(sql::kAnaTemNota);
const QString kImp5952 = s(sql::kAnaImp5952);

// Only the column goes into the text. Its :ini and :fim are bound separately by periodoValores, so
// every caller must also call it, either directly or through condicoesDadas.
QString periodo(const QString &col) { return s(sql::kAnaPeriodo).arg(col); }

// The invoice table read through the index of the date column of the period,
// or, for a list of one issuer's or one taker's invoices, through the index of
// that company's invoices by that date alone: never the whole table, nor the
// company's other periods, nor every company's invoices of the period (which
// the server would read for a company found by its name, not knowing how few
// rows the name leaves).
QString notasPor(const QString &col, const char *empresa = nullptr)
{
    // The issue-date column reads through its own named index, and any other column is used as its
    // own index name. Example: notasPor(quitação column, kPorEmissor) puts kAnaPorEmissor, with
    // that column in its %1, into the %1 of kAnaNotasPor.
    const QString indice = col == QLatin1String(sql::kColEmissao) ? s(sql::kIndiceEmissao) : col;
    return s(sql::kAnaNotasPor).arg(empresa ? s(empresa).arg(indice) : indice);
}
// These stay char pointers so that notasPor's null default can mean "no company index".
const char *kPorEmissor = sql::kAnaPorEmissor;
const char *kPorTomador = sql::kAnaPorTomador;

void periodoValores(Statement &st, const Periodo &p)
{
    // insert replaces an existing key, so binding a period twice keeps only the last one.
    st.values.insert(QStringLiteral("ini"), p.ini);
    st.values.insert(QStringLiteral("fim"), p.fim);
}

// The issuer condition of an issued list (and of its count and sum).
QString emissorEmitidas(ListaAnalise lista, Statement &st, const QString &empresa)
{
    // All three cases return the same condition text and differ only in the :emissor value.
    // EmitidasEmp, and any other list, bind the user's text as given, which may be empty.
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
    return s(sql::kAnaEmissorComo);
}

} // namespace

// Competencia, and any value the switch does not name, fall through to the competence column.
QString colunaData(DataAnalise d)
{
    switch (d) {
    case DataAnalise::Emissao:
        return s(sql::kColEmissao);
    case DataAnalise::Quitacao:
        return s(sql::kColQuitacao);
    case DataAnalise::Competencia:
        break;
    }
    return s(sql::kColCompetencia);
}

QStringList colunasFiltro()
{
    return {QStringLiteral("Emissor"), QStringLiteral("tomador"), QStringLiteral("loc_local")};
}

// The period is bound before the switch, so every list has :ini and :fim. The date column chosen
// here is used for the index, the range and the last ordering key.
Statement listaAnalise(ListaAnalise lista, DataAnalise data, const Periodo &p, TipoNota tipo, const QString &empresa)
{
    Statement st;
    periodoValores(st, p);
    const QString ponto = colunaData(data);
    switch (lista) {
    case ListaAnalise::EmpresaAcima:
        // The statement ends with the date column name appended as is, so rows are ordered by it
        // after the fragment's own keys. :cnpj carries the company text.
        st.sql = s(sql::kAnaEmpresaAcima) +
                 kImp5952 + s(sql::kAnaRetencoesFim) +
                 kTemNota + s(sql::kAnaDoSistema) + notasPor(ponto, kPorEmissor) + kJoinPrest + kJoinTomad +
                 kJoinLocal + kJoinMed + s(sql::kAnaOnde) + periodo(ponto) +
                 s(sql::kAnaCnpjOrdem) + ponto;
        st.values.insert(QStringLiteral("cnpj"), empresa);
        break;
    case ListaAnalise::TodasEmp:
        st.sql = s(sql::kAnaTodasEmp) +
                 kImp5952 + s(sql::kAnaRetencoesFim) +
                 kTemNota + s(sql::kAnaDoSistema) + notasPor(ponto) + kJoinPrest + kJoinTomad +
                 kJoinLocal + kJoinMed + s(sql::kAnaOnde) + periodo(ponto) + tipoCondicao(tipo) +
                 s(sql::kAnaOrdem) + ponto;
        break;
    case ListaAnalise::Somatorio: {
        // By competence, else by issue date (also for "Quitação(caixa)").
        const QString col = s(data == DataAnalise::Competencia ? sql::kColCompetencia : sql::kColEmissao);
        st.sql = s(sql::kAnaSomatorio) +
                 kTemNota + s(sql::kAnaDoSistema) + notasPor(col) + kJoinPrest +
                 s(sql::kAnaOnde) + periodo(col) +
                 s(sql::kAnaPorEmpresa);
        break;
    }
    case ListaAnalise::EmitidasZelpa:
    case ListaAnalise::EmitidasQk:
    case ListaAnalise::EmitidasEmp: {
        // The company's issued list leaves out the invoice-number and deposit-date pieces.
        // emissorEmitidas binds :emissor while the text is being joined.
        const bool emp = lista == ListaAnalise::EmitidasEmp;
        st.sql = s(sql::kAnaEmitidasInicio) +
                 (emp ? QString() : s(sql::kAnaNumNota)) +
                 s(sql::kAnaEmitidasValores) +
                 (emp ? QString() : s(sql::kAnaDataDep)) + s(sql::kAnaEmitidasUsuario) + kTemNota +
                 s(sql::kAnaDoSistema) + notasPor(ponto, kPorEmissor) + kJoinPrest + kJoinLocal +
                 s(sql::kAnaOnde) + periodo(ponto) + emissorEmitidas(lista, st, empresa) +
                 s(sql::kAnaEmitidasOrdem);
        break;
    }
    }
    return st;
}

Statement contaEmitidas(ListaAnalise lista, DataAnalise data, const Periodo &p, const QString &empresa)
{
    Statement st;
    periodoValores(st, p);
    // This uses the same date column, issuer index, issuer join and period as the issued lists.
    // The issuer condition is added last, by emissorEmitidas, after the period.
    st.sql = s(sql::kAnaConta) + notasPor(colunaData(data), kPorEmissor) + kJoinPrest +
             s(sql::kAnaOndeNaLinha) + periodo(colunaData(data));
    st.sql += emissorEmitidas(lista, st, empresa);
    return st;
}

Statement somaEmitidas(ListaAnalise lista, DataAnalise data, const Periodo &p, const QString &empresa)
{
    Statement st;
    periodoValores(st, p);
    st.sql = s(sql::kAnaSomaEmitidas) +
             notasPor(colunaData(data), kPorEmissor) + kJoinPrest + s(sql::kAnaOndeNaLinha) +
             periodo(colunaData(data));
    st.sql += emissorEmitidas(lista, st, empresa);
    return st;
}

// ---------------------------------------------------------------- tax positions

Posicao posicaoZelpa(bool agrupa)
{
    // The billing firm is the only position that follows "Tipo de nota", because usaTipo is set
    // only here.
    Posicao p;
    p.quem = Posicao::Zelpa;
    p.tomador = firm_rules::kBillingFirm;
    p.proprioNome = QString::fromLatin1(rules::kZelpaNome);
    p.usaTipo = true;
    p.agrupa = agrupa;
    return p;
}

Posicao posicaoQk(bool agrupa)
{
    Posicao p;
    // usaTipo stays false, so the QK figures ignore the invoice type.
    p.quem = Posicao::Qk;
    p.tomador = firm_rules::kFirmQK;
    p.proprioNome = QString::fromLatin1(rules::kQkNome);
    p.agrupa = agrupa;
    return p;
}

Posicao posicaoEmpresa(int idPrest)
{
    Posicao p;
    // There is no proprioNome, and usaTipo and agrupa stay false. condicoesDadas and somaProprias
    // then use the other-issuer conditions and bind the company's id.
    p.quem = Posicao::Empresa;
    p.tomador = idPrest;
    return p;
}

namespace {

// The conditions of the received invoices, in their order: the period, the
// firm's own issued invoices left out, the taker, the group, then the type.
QString condicoesDadas(const Posicao &p, const Escolhas &e, Statement &st)
{
    // :tomador and :grupo are bound for every position. :grupo is one of two fixed patterns,
    // chosen by e.grupo.
    periodoValores(st, e.periodo);
    st.values.insert(QStringLiteral("tomador"), p.tomador);
    st.values.insert(QStringLiteral("grupo"), e.grupo ? QStringLiteral("%s%") : QStringLiteral("%%"));
    QString w = periodo(colunaData(e.data));
    // A company's received invoices only need an issuer other than itself. The firms instead
    // exclude their own issued invoices, found by :proprio.
    if (p.quem == Posicao::Empresa) {
        w += s(sql::kDadasDeOutroEmissor);
    } else {
        w += s(sql::kDadasNaoProprias);
        st.values.insert(QStringLiteral("proprio"), p.proprioNome);
    }
    w += s(sql::kDadasTomadorGrupo);
    if (p.usaTipo)
        w += tipoCondicao(e.tipo);
    return w;
}

const QString kDezColunas = s(sql::kDadasColunasFim);

// The seven amounts of a received list, per invoice or summed.
QString seteValores(bool somados)
{
    // Each item is the column (wrapped in kSomado when summed), then kComo, its name and a comma.
    // Every caller puts kDezColunas right after it.
    QString out;
    for (const auto &[coluna, nome] : sql::kSeteValores)
        out += (somados ? s(sql::kSomado).arg(s(coluna)) : s(coluna)) + s(sql::kComo) + s(nome) + u',';
    return out;
}

} // namespace

Statement notasDadas(const Posicao &p, const Escolhas &e)
{
    Statement st;
    // The conditions are built first, so their values are already in st before the text is joined.
    const QString where = condicoesDadas(p, e, st);
    const QString fim = kTemNota + s(sql::kAnaDoSistema) + notasPor(colunaData(e.data), kPorTomador);
    QString sql;
    QString joins = kJoinPrest + kJoinLocal;
    QString tail;
    if (p.quem == Posicao::Zelpa) {
        const bool g = p.agrupa;
        // kDadasZelpa takes two pieces: the gross column, summed when grouped, and the name piece,
        // which is used only when grouped.
        sql = s(sql::kDadasZelpa).arg(g ? s(sql::kSomado).arg(s(sql::kBruto)) : s(sql::kBruto),
                                      g ? s(sql::kDadasZelpaNome) : QString()) +
              seteValores(g) + kDezColunas + fim;
        joins += kJoinMed;
        tail = g ? s(sql::kAnaPorEmpresa) : s(sql::kAnaOrdemEmpresa);
    } else if (p.quem == Posicao::Qk && p.agrupa) {
        sql = s(sql::kDadasQkAgrupadas) +
              seteValores(true) + kDezColunas + fim;
        joins += kJoinMed;
        tail = s(sql::kAnaPorEmpresa);
    } else {
        // QK per invoice, and the chosen company (grouped by invoice, so one row each).
        const bool empresa = p.quem == Posicao::Empresa;
        sql = s(sql::kDadasPorNota) +
              seteValores(empresa) + kDezColunas + fim;
        tail = empresa ? s(sql::kAnaPorNotaOrdemEmpresa) : s(sql::kAnaOrdemEmpresa);
    }
    // The final order is select and columns, joins, kAnaOnde, conditions, then the grouping or
    // ordering.
    st.sql = sql + joins + s(sql::kAnaOnde) + where + tail;
    return st;
}

Statement contaDadas(const Posicao &p, const Escolhas &e)
{
    Statement st;
    // This counts the rows of notasDadas with the same conditions, through the taker index and the
    // issuer join only.
    const QString where = condicoesDadas(p, e, st);
    st.sql = s(sql::kAnaConta) + notasPor(colunaData(e.data), kPorTomador) + kJoinPrest +
             s(sql::kAnaOndeNaLinha) + where;
    return st;
}

Statement somaDadas(const Posicao &p, const Escolhas &e)
{
    Statement st;
    const QString where = condicoesDadas(p, e, st);
    st.sql = s(sql::kDadasSomas) +
             notasPor(colunaData(e.data), kPorTomador) + kJoinPrest + s(sql::kAnaOndeNaLinha) + where;
    return st;
}

Statement somaProprias(const Posicao &p, const Escolhas &e)
{
    Statement st;
    // Unlike the received statements, this binds its own values, and it reads through the issuer
    // index because these are the firm's own invoices. The PIS and COFINS percentages go in as
    // parameters.
    periodoValores(st, e.periodo);
    st.values.insert(QStringLiteral("grupo"), e.grupo ? QStringLiteral("%s%") : QStringLiteral("%%"));
    st.values.insert(QStringLiteral("pis_perc"), rules::kPisPercent);
    st.values.insert(QStringLiteral("cofins_perc"), rules::kCofinsPercent);
    QString w = periodo(colunaData(e.data));
    if (p.quem == Posicao::Empresa) {
        // A company is matched by its id as issuer (:emissor takes p.tomador). The firms are
        // matched by their own name.
        w += s(sql::kPropriasDoEmissor);
        st.values.insert(QStringLiteral("emissor"), p.tomador);
    } else {
        w += s(sql::kPropriasComo);
        st.values.insert(QStringLiteral("proprio"), p.proprioNome);
    }
    w += s(sql::kPropriasGrupo);
    if (p.usaTipo)
        w += tipoCondicao(e.tipo);
    st.sql = s(sql::kPropriasSomas) +
             notasPor(colunaData(e.data), kPorEmissor) + kJoinPrest + s(sql::kAnaOndeNaLinha) + w;
    return st;
}

Statement creditosPisCofins(const Posicao &p, const Escolhas &e)
{
    Statement st;
    // The list's conditions without its type, the credit flag, then the type.
    Posicao semTipo = p;
    semTipo.usaTipo = false;
    QString w = condicoesDadas(semTipo, e, st) + s(sql::kDadasAbatePisCofins);
    if (p.usaTipo)
        w += tipoCondicao(e.tipo);
    st.values.insert(QStringLiteral("pis_perc"), rules::kPisPercent);
    st.values.insert(QStringLiteral("cofins_perc"), rules::kCofinsPercent);
    st.sql = s(sql::kDadasCreditos) +
             notasPor(colunaData(e.data), kPorTomador) + kJoinPrest + s(sql::kAnaOndeNaLinha) + w;
    return st;
}

} // namespace zub::invoice_statements
