/*
 * Turns a failure into a cause clause plus a detail text, then into the finished message.
 * describeFailure picks the clause by the DbError's kind. For a refusal, refusalCause looks the
 * clause up by the server's error number and falls back to a general refusal. Any other exception
 * gives its own what() text, with no detail. failureMessage puts an optional description of the
 * failed work before the cause, ends it with a stop and puts the detail on a line of its own;
 * friendlyDbMessage is the same without that description.
 */
#include "core/data/dbmessages.h"

#include <QRegularExpression>

#include "core/data/dberror.h"

namespace zub {

namespace {

QString quotedName(const QString &text)
{
    // Takes the first run in single quotes from the server's text, so a text containing 'nome'
    // yields nome; with no quotes the result is empty, and the clause then reads without a field
    // name.
    static const QRegularExpression re(QStringLiteral("'([^']*)'"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The server's refusal by its error number; empty for one it gives no words to.
QString refusalCause(const DbError &e)
{
    const QString raw = e.text();
    switch (e.nativeCode()) {
    case 1406:
        return QStringLiteral("o texto é maior do que o campo %1 permite").arg(quotedName(raw));
    case 1264:
        return QStringLiteral("o valor está fora do limite do campo %1").arg(quotedName(raw));
    case 1366:
    case 1292:
        return QStringLiteral("valor inválido para o campo");
    case 1048:
        return QStringLiteral("o campo %1 precisa ser preenchido").arg(quotedName(raw));
    case 1062:
        return QStringLiteral("já existe um registro com esse valor");
    default:
        return {};
    }
}

// Trims both before and after chopping the dots, because blanks can sit between the words and the
// dots.
QString withoutStop(QString s)
{
    s = s.trimmed();
    while (s.endsWith(u'.'))
        s.chop(1);
    // "Nao cadastrou tomador novo .... " ends as "Nao cadastrou tomador novo".
    return s.trimmed();
}

QString sentence(const QString &clause)
{
    // Only the first character is raised; the rest of the clause keeps its case.
    return clause.isEmpty() ? clause : clause.left(1).toUpper() + clause.mid(1);
}

} // namespace

FailureText describeFailure(const std::exception &e)
{
    const auto *db = dynamic_cast<const DbError *>(&e);
    if (!db)
        return {withoutStop(QString::fromUtf8(e.what())), {}};
    const QString raw = db->text();
    switch (db->kind()) {
    case DbError::Kind::ConnectionLost:
        return {QStringLiteral("a conexão com o banco de dados foi perdida"), raw};
    case DbError::Kind::RolledBack:
        return {QStringLiteral("o banco de dados desfez a gravação por um conflito com outro usuário; nada foi gravado"),
                raw};
    case DbError::Kind::Uncertain:
    {
        // The program's own account of what it found out, then the server's text.
        const qsizetype br = raw.indexOf(u'\n');
        // The first line is the program's own account and becomes the cause, with its first letter
        // lowered so it reads as a clause; whatever follows the first newline becomes the detail.
        // With no newline, the whole text is the cause and the detail is empty.
        const QString own = withoutStop(br < 0 ? raw : raw.left(br));
        return {own.left(1).toLower() + own.mid(1), br < 0 ? QString() : raw.mid(br + 1)};
    }
    case DbError::Kind::Busy:
        // The program's own sentence: the work is being done elsewhere.
        return {raw, {}};
    case DbError::Kind::Refused:
        break;
    }
    const QString cause = refusalCause(*db);
    // An error number with no clause of its own still keeps the server's raw text as the detail.
    if (cause.isEmpty())
        return {QStringLiteral("o banco de dados recusou a operação"), raw};
    return {cause, raw};
}

QString failureMessage(const QString &what, const std::exception &e)
{
    const FailureText f = describeFailure(e);
    // With what "A lista não foi gerada." and a lost connection, this gives "A lista não foi
    // gerada: a conexão com o banco de dados foi perdida." and then the raw text on the next line.
    QString text = what.isEmpty() ? sentence(f.cause) : withoutStop(what) + QStringLiteral(": ") + f.cause;
    text += u'.';
    if (!f.detail.isEmpty())
        text += u'\n' + f.detail;
    return text;
}

QString friendlyDbMessage(const DbError &e) { return failureMessage(QString(), e); }

} // namespace zub
