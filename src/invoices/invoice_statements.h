#pragma once
// The statements that the register, the fiscal analysis and the tax positions
// build from their choices. Only fixed pieces go into the text (a date column,
// an index hint, a type condition); every value a user chose (dates, a
// company's tax number, name or id, a group flag) is a bound parameter.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zub::invoice_statements {

struct Statement {
    QString sql;
    QVariantMap values; // named parameters, without the ':'
};

// ---- register -------------------------------------------------------------

// "BUSCA NOTA POR:"
enum class NotasPor { Competencia, Emissao };
// "Tipos de notas" of the register, "Tipo de nota:" of the analysis.
enum class TipoNota { Todas, Emitidas, DoSistema };

// The condition that a type adds (" and nota_do_sistema='n'" ...), or none.
QString tipoCondicao(TipoNota tipo);

// The invoices of the month of `mes` (its day plays no part) by competence or
// issue date, of one type, in issue-date order.
Statement buscaNotas(const QDate &mes, NotasPor por, TipoNota tipo);

// ---- fiscal analysis --------------------------------------------------------

// "Busca por:": the date column of the period.
enum class DataAnalise { Competencia, Emissao, Quitacao };
QString colunaData(DataAnalise d);

// Both ends included.
struct Periodo {
    QDate ini, fim;
};

enum class ListaAnalise {
    EmpresaAcima,  // "Lista notas empresa acima": the issuer's CNPJ like `empresa`
    TodasEmp,      // "Lista notas de todas as emp": the type condition
    Somatorio,     // "Somatório de notas": sums per issuer
    EmitidasZelpa, // "Notas emitidas pela ZELPA"
    EmitidasQk,    // "Notas emitidas pela QK"
    EmitidasEmp,   // "Notas emitidas pela emp acima": the issuer's name like `empresa`
};

// The list of a button. `empresa` is the company text the button matches (a
// CNPJ or a name), unused by the others.
Statement listaAnalise(ListaAnalise lista, DataAnalise data, const Periodo &p, TipoNota tipo,
                       const QString &empresa);
// The number ("qt_notas") and the gross sum ("bruto_zub_zelpa") of the
// invoices of an issued list.
Statement contaEmitidas(ListaAnalise lista, DataAnalise data, const Periodo &p, const QString &empresa);
Statement somaEmitidas(ListaAnalise lista, DataAnalise data, const Periodo &p, const QString &empresa);

// The columns the text filter of the analysis grid searches, when the list has them.
QStringList colunasFiltro();

// ---- tax positions ----------------------------------------------------------

// What a tax-position button is about: the firm (or company) that took the
// invoices, how its own issued invoices are told apart, and how its list looks.
struct Posicao {
    enum Quem { Zelpa, Qk, Empresa } quem = Zelpa;
    int tomador = 0;      // the taker's id_prest
    QString proprioNome;  // the firms' own issued invoices: issuer name like this
    bool usaTipo = false; // only the billing firm's figures follow "Tipo de nota"
    bool agrupa = false;  // one row per issuer (the company's list is always per invoice)
};
// The three members.
Posicao posicaoZelpa(bool agrupa);
Posicao posicaoQk(bool agrupa);
Posicao posicaoEmpresa(int idPrest);

// The common choices of every statement of an action.
struct Escolhas {
    DataAnalise data = DataAnalise::Competencia;
    Periodo periodo;
    bool grupo = false; // "Empresas associadas"
    TipoNota tipo = TipoNota::Todas;
};

// Step 3: the received invoices.
Statement notasDadas(const Posicao &p, const Escolhas &e);
// Steps 5 and 6: their number and their sums.
Statement contaDadas(const Posicao &p, const Escolhas &e);
Statement somaDadas(const Posicao &p, const Escolhas &e);
// Step 7: the gross sum of the firm's own issued invoices and its provisions.
Statement somaProprias(const Posicao &p, const Escolhas &e);
// Step 10: the credits on what the firm received from companies that allow them.
Statement creditosPisCofins(const Posicao &p, const Escolhas &e);

} // namespace zub::invoice_statements
