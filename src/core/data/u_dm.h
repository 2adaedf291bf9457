#pragma once
// Tdm: the data module. The program reaches the database only through it: it
// owns the login connection my_log, the contract connection my_conexao_med, the
// two statement queries, the logged-in user's row and the company master that
// screens of several groups share as one cursor. Everything else a screen reads
// belongs to its group's data object (see DataGroup), made on first use over the
// data module in force and gone with it.
#include <QObject>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "core/base/settings.h"
#include "core/data/connection.h"
#include "core/data/dataset.h"
#include "core/data/datasource.h"
#include "core/data/query.h"

namespace zub {

class DataGroup;

class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(const AppSettings &settings, QObject *parent = nullptr);
    ~Tdm() override;

    // --- connections ---
    DbConnection *my_log;
    DbConnection *my_conexao_med;
    // Points the contract connection at another server, user, database and password
    // and connects (a login does): first every group forgets what it keeps of
    // the last login's work (DataGroup::newLogin). Throws DbError when the
    // server cannot be reached.
    void switchClient(const QString &server, const QString &user, const QString &database,
                      const QString &password);

    // --- statement queries ---
    Query *sqlq_zub; // on the contract's database: built inserts, updates and deletes, the access log
    Query *sqlq_log; // on the login database (users and passwords)

    // --- what screens of several groups share ---
    // The logged-in user's row; login sets its two parameters.
    ClientDataSet *cds_login;
    DataSource *ds_login;
    // The company master: one cursor that the registers, production, payout and
    // fiscal screens move and read; the payer chosen on the deposit screen is its
    // current row.
    ClientDataSet *cds_cad_emp;
    DataSource *ds_cad_emp;

    // Opens the logged-in user's row for these typed texts (bound, never part of
    // the statement) and fills the session's login variables from it (empty,
    // level 0, when no row matched). Throws DbError.
    void readLogin(const QString &login, const QString &senha);
    // Reads the logged-in user's row again with the texts typed at login, and
    // the session with it (the production delete reads the change window so).
    void refreshLogin();

    // The data object of a screen group over this data module, made on first use.
    template <typename T> T &group()
    {
        static_assert(std::is_base_of_v<DataGroup, T>, "a group's data object is a DataGroup");
        auto &slot = m_groups[std::type_index(typeid(T))];
        if (!slot)
            slot = new T(this);
        return *static_cast<T *>(slot);
    }

signals:
    // The company cursor's data change (which the deposit screen handles, whichever
    // screen moves the cursor or a company list bound to it).
    void ds_cad_empDataChange(const QString &field);

private:
    std::unordered_map<std::type_index, DataGroup *> m_groups; // children of the module
};

// The program's one data module (made on first use, after the main window).
extern Tdm *dm;

// A screen group's data object: its datasets and data sources as typed members,
// declared in its constructor. Made by Tdm::group<T>() and deleted with the data
// module, so a new data module (a test, another start) starts it afresh.
class DataGroup : public QObject {
    Q_OBJECT
public:
    explicit DataGroup(Tdm *owner);
    Tdm *module() const { return m_dm; }
    // A new login: what the group keeps between its screens of the last
    // login's work (a run's result) goes. Nothing by default.
    virtual void newLogin() {}

protected:
    // A query with its stored SQL, on the contract connection unless conn is given.
    Query *query(const QString &name, const QString &sql = {}, DbConnection *conn = nullptr);
    // A dataset on its own query (or on a shared one) with its declared fields.
    ClientDataSet *dataSet(const QString &name, const QString &sql, const QString &fields);
    ClientDataSet *dataSet(const QString &name, Query *shared, const QString &fields);
    // A read-only list: the same, never written back.
    ClientDataSet *list(const QString &name, const QString &sql, const QString &fields);
    // The data source of a dataset ("ds_" + the name after "cds_" unless named).
    DataSource *source(ClientDataSet *ds, const QString &name = {});

private:
    Tdm *m_dm;
};

} // namespace zub
