#pragma once
// The login variables of the main window: filled from the logged-in user's row
// (cds_login) by every login and read by the access log and the screens.
#include <QString>

namespace zub {

struct Session {
    QString user;        // login
    QString cod;         // the user's password as read at login
    int Acesso = 0;      // level (0 when no row matched)
    QString nome;        // the user's name
    QString endpoint;    // server of the contract's database
    QString db_user;
    QString dbname;
    QString db_pass;
    QString db_contrato; // the contract's firm name
    bool loggedIn = false;
};

Session &session();

} // namespace zub
