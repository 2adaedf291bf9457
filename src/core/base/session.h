#pragma once
// The login variables of the main window: filled from the logged-in user's row
// (cds_login) by every login and read by the access log and the screens; no
// screen reads the login row itself.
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
    int contr_id = 0;    // the contract's id
    int tempo_alteracao = 0;          // days in which a production row may still be deleted
    QString modo;                     // the contract's fee mode
    bool contr_mult_pagador = false;  // the contract works with several payers
    bool loggedIn = false;
};

Session &session();

} // namespace zub
