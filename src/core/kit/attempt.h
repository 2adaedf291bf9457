#pragma once
// The one way a handler tries a piece of work and reports its failure:
//
//     if (!attempt(QStringLiteral("A lista de depósitos não foi gerada"), [&] { run(); }))
//         return;
//
// On a database or file error the user sees what failed, its cause in
// Portuguese and, on a line of its own, the server's text:
//     "A lista de depósitos não foi gerada: a conexão com o banco de dados foi perdida.
//      Can't connect to server on '127.0.0.1' (115)"
// A lost connection has already been repeated by the connection itself where
// that was safe (see DbConnection); what still fails is reported once, here.
// Errors a handler does not try are caught at the slot boundary by guard()
// and shown the same way, without the "what"; a button runs its handler there
// through onClick().
#include <QAbstractButton>
#include <QString>
#include <exception>
#include <functional>

namespace zub {

class DbConnection;

// Shows failureMessage(what, e) in the standard error box.
void showFailure(const QString &what, const std::exception &e);

template <typename F> bool attempt(const QString &what, F &&work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        showFailure(what, e);
        return false;
    }
}

// The same, and notice is shown once when conn reconnects during the work (for
// the listings whose screens tell the user that a reconnection is being tried).
bool attemptNoticing(DbConnection *conn, const QString &notice, const QString &what,
                     const std::function<void()> &work);

// Runs a handler body at the slot boundary: an error the handler did not try
// is shown in the standard error box (its cause first, the server's own text
// after it) instead of ending the program.
template <typename F> void guard(F &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        showFailure(QString(), e);
    }
}

// The one way to wire a button: each click runs receiver's handler under
// guard(). The connection goes with the receiver. A screen wires its buttons
// with Screen::onClick, which also waits until the screen is bound.
template <typename R, typename H> void onClick(QAbstractButton *button, R *receiver, void (H::*handler)())
{
    QObject::connect(button, &QAbstractButton::clicked, receiver, [receiver, handler] {
        guard([&] { (receiver->*handler)(); });
    });
}

} // namespace zub
