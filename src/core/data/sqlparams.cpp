/*
 * Converts SQL in one left-to-right character scan that copies into out.sql. Quoted runs are
 * copied verbatim, line and block comments are dropped, and each ":name" is replaced by '?' with
 * the name appended to out.names. Anything else is copied one character at a time.
 */
#include "core/data/sqlparams.h"

namespace zub {

namespace {
bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
} // namespace

ParsedSql parseNamedParams(const QString &sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Quoted text or identifier: copy up to the closing quote, honouring backslash
        // escapes and doubled quotes.
        if (c == u'\'' || c == u'"' || c == u'`') {
            out.sql += c;
            ++i;
            while (i < n) {
                const QChar d = sql[i];
                out.sql += d;
                ++i;
                // Backslash escapes hold only inside ' and ", not inside backticks; 'it\'s' stays
                // one string.
                if (d == u'\\' && c != u'`' && i < n) {
                    out.sql += sql[i];
                    ++i;
                } else if (d == c) {
                    // A doubled quote, as in 'a''b', is copied and the quoted run goes on.
                    if (i < n && sql[i] == c) {
                        out.sql += sql[i];
                        ++i;
                    } else {
                        break;
                    }
                }
            }
            continue;
        }
        // Line comments: "#" and "-- " run to the end of the line; the line break stays.
        if (c == u'#' || (c == u'-' && i + 1 < n && sql[i + 1] == u'-' &&
                          (i + 2 >= n || sql[i + 2].isSpace()))) {
            // Stops before the '\n', which the next iteration copies.
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            out.sql += u' ';
            continue;
        }
        // The preceding character must not be part of a name, so "x:y" is not a parameter. "12:30"
        // is not one either, since a digit cannot start a name.
        if (c == u':' && i + 1 < n && isNameStart(sql[i + 1]) && (i == 0 || !isNameChar(sql[i - 1]))) {
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // Kept as written; Query lower-cases it when binding.
            out.names << sql.mid(i + 1, j - i - 1);
            out.sql += u'?';
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

} // namespace zub
