#pragma once
// Invoices of a test's own in contnotas, and PDFs to store on them.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QVariant>
#include <gtest/gtest.h>

#include "support/samplepdf.h"
#include "support/testdb.h"

namespace invfix {

struct Nota {
    int prestador = 114;
    int tomador = 197;
    QString num = QStringLiteral("1");
    QVariant cnpj = {};  // the issuer's CNPJ as the invoice keeps it (null: the company's)
    QDate emissao = {};
    QDate compet = {};
    double valor = 0;
    QVariant img = {};   // the PDF's bytes, or null
    QString sistema = QStringLiteral("n");
    QVariant fisc = {}, ret = {}, errado = {};
    QVariant dataDep = {}, formaPag = {};
    QVariant loc = {};
};

// The demo invoices go first, so that each test sees only its own.
inline void clearNotas(zubtest::TestDatabases *dbs) { dbs->exec(dbs->clientDb(), "delete from contnotas"); }

inline int insertNota(zubtest::TestDatabases *dbs, const Nota &n)
{
    const QString db = dbs->clientDb();
    dbs->exec(db,
              "insert into contnotas (prestador_id_cont, tomador_id_cont, prestador_nom_cont, prest_cnpj_cont, "
              "num_nota, emissao_cont, compet_cont, vlr_bruto_cont, vlr_liq_cont, img_nota, nota_do_sistema, "
              "fiscalizacao, fisc_retirada, vlr_errado, data_dep, forma_pag, loc_trabalhos) "
              "select ?, ?, (select r_social from prestador where id_prest=?), "
              "coalesce(?, (select cnpj_prest from prestador where id_prest=?)), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?",
              {n.prestador, n.tomador, n.prestador, n.cnpj, n.prestador, n.num, n.emissao, n.compet, n.valor,
               n.valor * 0.9, n.img, n.sistema, n.fisc, n.ret, n.errado, n.dataDep, n.formaPag, n.loc});
    return dbs->scalar(db, "select max(id_cont) from contnotas").toInt();
}

// A file the user picks in a dialog, written in the folder; returns its path.
inline QString userFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace invfix
