#include "core/data/commitcheck.h"

#include "core/base/prompts.h"
#include "core/data/dberror.h"

namespace zub {

void runCheckingCommit(const std::function<void()> &write, const std::function<bool()> &isStored)
{
    try {
        write();
    } catch (const DbError &e) {
        if (e.kind() != DbError::Kind::Uncertain)
            throw;
        bool stored = false;
        try {
            stored = isStored();
        } catch (const DbError &) {
            throw e; // still unknown: the commit's own account stands
        }
        // The server's text stays on a line of its own, after the program's account.
        const QString server = e.text().section(u'\n', 1);
        if (!stored)
            throw DbError(QStringLiteral("A conexão com o banco de dados caiu ao confirmar a gravação. Os dados foram "
                                         "lidos de novo: a gravação não foi feita.\n") +
                              server,
                          e.nativeCode(), DbError::Kind::Uncertain);
        prompts().message(QStringLiteral("A conexão com o banco de dados caiu ao confirmar a gravação. Os dados foram "
                                         "lidos de novo: a gravação está feita."));
    }
}

} // namespace zub
