// Every field the program declares for a column of a table has that column's
// type and, for a text, its size, as a freshly loaded schema gives them in
// information_schema: a list that retypes a size and gets it wrong refuses a
// text the column holds, or lets through one the server then refuses.
#include <gtest/gtest.h>

#include <QMultiHash>
#include <QRegularExpression>

#include "core/data/dataset.h"
#include "invoices/invoice_xml.h"
#include "screens.h"
#include "support/shellfixture.h"

using namespace zubtest;

namespace {

struct Column {
    QString table;
    QString type; // information_schema's data_type
    int chars;    // the longest text; -1 for columns that are no text
};
// The columns of both databases by their name, in lower case.
using Columns = QMultiHash<QString, Column>;

Columns schemaColumns(TestDatabases &dbs)
{
    Columns out;
    for (const QString &db : {dbs.loginDb(), dbs.clientDb()})
        for (const QVariantList &r :
             dbs.rows(db,
                      "select lower(table_name), lower(column_name), lower(data_type), "
                      "coalesce(character_maximum_length, -1) from information_schema.columns where table_schema=?",
                      {db}))
            out.insert(r[1].toString(), {r[0].toString(), r[2].toString(), r[3].toInt()});
    return out;
}

bool typeFits(zub::FieldType declared, const QString &column)
{
    using T = zub::FieldType;
    static const QHash<T, QStringList> fits = {
        {T::String, {"char", "varchar"}},
        {T::Memo, {"varchar", "text", "mediumtext", "longtext"}},
        {T::Integer, {"tinyint", "smallint", "mediumint", "int"}},
        {T::LargeInt, {"tinyint", "smallint", "mediumint", "int", "bigint"}},
        {T::Float, {"float", "double", "decimal"}},
        {T::Date, {"date"}},
        {T::DateTime, {"datetime", "timestamp"}},
        {T::Blob, {"blob", "mediumblob", "longblob"}},
    };
    return fits.value(declared).contains(column);
}

// A field as its list declares it ("cod_nota:s10").
QString declaration(const zub::FieldDef &f)
{
    static const char letters[] = "smilfdtb"; // in the order of zub::FieldType
    const QString size = f.type == zub::FieldType::String && f.size > 0 ? QString::number(f.size) : QString();
    return f.name + u':' + QLatin1Char(letters[int(f.type)]) + size;
}

// What ds declares against the columns it reads. A field is a column's when a
// table its statement names (or the table it stores to) has a column of that
// name and the statement does not compute a value under that name ("... as
// name"); a statement made only at run time may read any table. A name that
// several of those tables hold fits when it fits one of them.
QStringList faultsOf(const zub::ClientDataSet &ds, const Columns &columns)
{
    QStringList faults;
    const QString sql = ds.sql();
    const QString store = ds.updateTable().toLower();
    const auto says = [&sql](const QString &pattern, const QString &name) {
        return sql.contains(QRegularExpression(pattern.arg(QRegularExpression::escape(name)),
                                               QRegularExpression::CaseInsensitiveOption));
    };
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const zub::FieldDef &f = ds.field(i);
        const QString name = f.name.toLower();
        if (f.lookup || says(QStringLiteral("\\bas\\s+`?%1`?\\b"), name))
            continue;
        QList<Column> read;
        for (const Column &c : columns.values(name))
            if (sql.isEmpty() || c.table == store || says(QStringLiteral("\\b%1\\b"), c.table))
                read << c;
        if (read.isEmpty())
            continue;
        const auto fits = [&](const Column &c) {
            return typeFits(f.type, c.type) && (f.type != zub::FieldType::String || c.chars == f.size);
        };
        if (std::any_of(read.cbegin(), read.cend(), fits))
            continue;
        QStringList held;
        for (const Column &c : read)
            held << QStringLiteral("%1.%2 %3%4").arg(c.table, name, c.type,
                                                      c.chars >= 0 ? QStringLiteral("(%1)").arg(c.chars) : QString());
        faults << QStringLiteral("%1: %2 reads %3").arg(ds.objectName(), declaration(f), held.join(QStringLiteral(", ")));
    }
    return faults;
}

class FieldListsTest : public ShellTest {};

// The check itself, on lists of the test's own: what it must report and what
// it must let pass.
TEST_F(FieldListsTest, TheCheckTellsARetypedColumnFromAComputedValue)
{
    const Columns columns = schemaColumns(*dbs);
    struct Case {
        const char *sql, *fields;
        bool fault;
    };
    const Case cases[] = {
        {"select cod_nota from contnotas", "cod_nota:s44", false},
        {"select cod_nota from contnotas", "cod_nota:s10", true},
        {"select cod_nota from contnotas", "cod_nota:i", true},
        // A name two tables hold: the table the statement reads decides.
        {"select nome from zubernacolo", "nome:s80", false},
        {"select nome from zubernacolo", "nome:s70", true},
        // A value computed under a column's name is no column.
        {"select r_social as pagador from prestador", "pagador:s60", false},
        {"select concat(num_nota,'/',cod_nota)as cod_nota from contnotas", "cod_nota:s60", false},
        // A statement made at run time may read any table.
        {"", "prestador_nom_cont:s60", true},
        {"", "prestador_nom_cont:s80 deposito:s28", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " / " + c.fields);
        zub::ClientDataSet *ds = scratchDataSet(QStringLiteral("cds_check%1").arg(++n), c.sql, c.fields);
        EXPECT_EQ(faultsOf(*ds, columns).size(), c.fault ? 1 : 0) << faultsOf(*ds, columns).join('\n').toStdString();
    }
}

// Every dataset of the program, as a user's work makes them: the data module's
// own and every group's, each page of the table of screens opened through its
// command.
TEST_F(FieldListsTest, EveryDeclaredColumnHasItsTypeAndSizeInTheSchema)
{
    loginAsAdmin();
    for (const zub::ScreenDef &d : zub::screenTable()) {
        if (!d.make || !d.command.menu || d.command.offer == zub::MenuCommand::Never)
            continue;
        openMenuItem(zubtest::commandOf(d));
        prompts->clear();
    }
    const Columns columns = schemaColumns(*dbs);
    const QList<zub::ClientDataSet *> lists = zub::dm->findChildren<zub::ClientDataSet *>();
    QStringList faults, names;
    for (const zub::ClientDataSet *ds : lists) {
        names << ds->objectName();
        faults << faultsOf(*ds, columns);
    }
    // Among them the lists of each group and of the data module.
    for (const char *name : {"cds_login", "cds_cad_emp", "cds_versao", "cds_cad_prof", "cds_zub", "cds_gera_ret",
                             "cds_not", "cds_quit", "cds_fisco"})
        EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

// The invoice import refuses a value wider than the column it fills: its
// widths are the columns' (the description alone is cut, to a width of its own).
TEST_F(FieldListsTest, TheImportsWidthsAreThoseOfTheColumnsItFills)
{
    namespace w = zub::invoice_xml::width;
    struct Case {
        int width;
        const char *table, *column;
    };
    const Case cases[] = {
        {w::num_nota, "contnotas", "num_nota"},  {w::cod_nota, "contnotas", "cod_nota"},
        {w::r_social, "prestador", "r_social"},  {w::cnpj_prest, "prestador", "cnpj_prest"},
        {w::end_prest, "prestador", "end_prest"}, {w::mun_prest, "prestador", "mun_prest"},
        {w::est_prest, "prestador", "est_prest"}, {w::mun_cod, "prestador", "mun_cod"},
        {w::cep_prest, "prestador", "cep_prest"},
    };
    const Columns columns = schemaColumns(*dbs);
    for (const Case &c : cases) {
        int chars = -1;
        for (const Column &col : columns.values(c.column))
            if (col.table == c.table)
                chars = col.chars;
        EXPECT_EQ(c.width, chars) << c.table << "." << c.column;
    }
}

} // namespace
