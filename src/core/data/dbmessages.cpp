#include "core/data/dbmessages.h"

#include <QRegularExpression>

#include "core/data/dberror.h"

namespace zub {

namespace {
QString quotedName(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("'([^']*)'"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}
} // namespace

QString friendlyDbMessage(const DbError &e)
{
    const QString raw = e.text();
    switch (e.kind()) {
    case DbError::Kind::ConnectionLost:
        return QStringLiteral("A conexão com o banco de dados foi perdida.\n") + raw;
    case DbError::Kind::RolledBack:
        return QStringLiteral("O banco de dados desfez a gravação por um conflito com outro usuário: nada foi "
                              "gravado.\n") +
               raw;
    case DbError::Kind::Uncertain:
    case DbError::Kind::Busy:
        return raw;
    case DbError::Kind::Refused:
        break;
    }
    QString lead;
    switch (e.nativeCode()) {
    case 1406:
        lead = QStringLiteral("O texto é maior do que o campo %1 permite.").arg(quotedName(raw));
        break;
    case 1264:
        lead = QStringLiteral("O valor está fora do limite do campo %1.").arg(quotedName(raw));
        break;
    case 1366:
    case 1292:
        lead = QStringLiteral("Valor inválido para o campo.");
        break;
    case 1048:
        lead = QStringLiteral("O campo %1 precisa ser preenchido.").arg(quotedName(raw));
        break;
    case 1062:
        lead = QStringLiteral("Já existe um registro com esse valor.");
        break;
    default:
        return raw;
    }
    return lead + QStringLiteral(" (") + raw + u')';
}


} // namespace zub
