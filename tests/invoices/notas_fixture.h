#pragma once
// The invoice register opened through the main window by the demo
// administrator, on a table of invoices of the test's own; and the same with
// the XML import's sample files and companies.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "core/data/dataset.h"
#include "invoices/invoices_data.h"
#include "invoices/notas.h"
#include "support/shellfixture.h"
#include "support/ui.h"

namespace zubtest {

inline QString amostra(const char *name) { return QStringLiteral(ZUB_TEST_DATA_DIR "/xml/") + QLatin1String(name); }

class NotasTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        db = dbs->clientDb();
        // The demo invoices are not part of these cases.
        dbs->exec(db, "delete from contnotas");
        loginAsAdmin();
    }
    zub::TNotas *abre() { return openScreen<zub::TNotas>("Notas_fiscais", "pn_notas"); }
    template <typename T> T *w(const char *name) { return ui::find<T>(win.get(), QString::fromLatin1(name)); }
    void clica(const char *button) { ui::click(w<QAbstractButton>(button)); }
    void digita(const char *control, const QString &text)
    {
        ui::type(w<QWidget>(control), text);
        ui::tab(w<QWidget>(control));
    }
    // An invoice written straight into the table; returns its id.
    int nota(const QString &num, const QVariant &compet, const QVariant &emissao, const QString &sistema = "n",
             int emissor = 201, int tomador = 19)
    {
        dbs->exec(db,
                  "insert into contnotas (num_nota, compet_cont, emissao_cont, nota_do_sistema, prestador_id_cont, "
                  "tomador_id_cont, vlr_bruto_cont) values (?,?,?,?,?,?,100)",
                  {num, compet, emissao, sistema, emissor, tomador});
        return dbs->scalar(db, "select max(id_cont) from contnotas").toInt();
    }
    // The same with the snapshots of its companies and the user's login, as
    // "Incluir" writes them: saving it again finds nothing to store.
    int notaCompleta(const QString &num, const QDate &compet, const QDate &emissao)
    {
        dbs->exec(db,
                  "insert into contnotas (num_nota, compet_cont, emissao_cont, prestador_id_cont, tomador_id_cont, "
                  "vlr_bruto_cont, prestador_nom_cont, prest_cnpj_cont, tomad_end_cont, tomad_mun_cont, "
                  "tomad_tipo_iss_cont, tomad_cnpj_cont, log_user) "
                  "select ?, ?, ?, e.id_prest, t.id_prest, 100, e.r_social, e.cnpj_prest, t.end_prest, t.mun_prest, "
                  "t.tipo_iss, t.cnpj_prest, 'admin' from prestador e, prestador t "
                  "where e.id_prest=201 and t.id_prest=19",
                  {num, compet, emissao});
        return dbs->scalar(db, "select max(id_cont) from contnotas").toInt();
    }
    QStringList numerosNaLista() const
    {
        QStringList out;
        const zub::ClientDataSet *ds = zub::invoicesData().cds_not;
        for (int r = 0; r < ds->recordCount(); ++r)
            if (!ds->valueAt(r, "id_cont").isNull())
                out << ds->textAt(r, "num_nota");
        return out;
    }
    // What was shown, without the file dialogs.
    QStringList vistos() const
    {
        QStringList out;
        for (const QString &s : prompts->shown)
            if (!s.startsWith(QLatin1String("open: ")))
                out << s;
        return out;
    }
    QVariantList linha(const QString &sql, const QVariantList &v = {})
    {
        const auto rows = dbs->rows(db, sql, v);
        return rows.isEmpty() ? QVariantList() : rows.first();
    }
    QString db;
};

class ImportaXmlTest : public NotasTest {
protected:
    void empresa(int id, const char *nome, const char *cnpj)
    {
        dbs->exec(db, "insert into prestador (id_prest, r_social, cnpj_prest, end_prest, mun_prest, tipo_iss) "
                      "values (?,?,?,'Rua A 1','Curitiba','perc')",
                  {id, QString::fromUtf8(nome), cnpj});
    }
    void importa(const char *botao, const char *arquivo)
    {
        prompts->files.push_back(amostra(arquivo));
        clica(botao);
    }
    zub::ClientDataSet *ds() { return zub::invoicesData().cds_not; }
};

} // namespace zubtest
