#pragma once
// The access log: one row of acesso_zub for each login, each closing of the main
// window and each significant action of the registry and payout screens, with
// the user, the computer's names and addresses, the program's version and the
// time. A row that cannot be stored is said, never lost in silence, and never
// stops the work it records.
#include <QString>
#include <functional>

namespace zub {

// Writes one access-log row with ativi as event and extr as extra text, through
// the contract connection (before any login that is still the login database).
// The public address comes from the page "/ip.php" of the firm's web site; when
// that page cannot be read (no web address set, server down, timeout) the row
// is written with an empty public address. The row is written like any other
// write (repeated when it surely was not stored, read back when that is
// uncertain); a row that is not stored is said in the error box, and the
// caller's work goes on. Never throws.
void grava_log(const QString &ativi, const QString &extr);

// The page of the firm's web site that answers with the caller's public address
// from its 18th character on.
constexpr const char *kPublicAddressPage = "/ip.php";

// The caption the software tag is taken from (the main window's caption). The
// main window installs its provider; without one the tag is built from "".
void setCaptionProvider(std::function<QString()> provider);

// Last response of the public-address page and the address taken from it; a
// failed request leaves the previous values (its row carries no address).
QString LinkPag();
QString ip_publico();

// The computer's name and the name of the user logged on to it, at most 15
// characters each.
QString NomeComputador();
QString UserComputador();
// The first IPv4 address of an interface that is up and not the loopback; empty
// when there is none.
QString localIpAddress();

// "Zub - " followed by the caption's last 11 characters.
QString softwareTag(const QString &caption);

} // namespace zub
