#pragma once
// Turns SQL with named parameters (":name") into SQL with positional '?'
// placeholders. Comments ("#" and "-- " to the end of the line, "/* */") are
// removed first, so a parameter that appears only in a comment is not one; text
// inside quotes is left alone.
#include <QString>
#include <QStringList>

namespace zub {

struct ParsedSql {
    QString sql;       // comments removed, parameters replaced by '?'
    QStringList names; // one entry per placeholder, in order (a name may repeat)
};

ParsedSql parseNamedParams(const QString &sql);

} // namespace zub
