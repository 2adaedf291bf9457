#pragma once
#include <stdexcept>
#include <QString>

namespace zub {

// A failed connection, statement or dataset operation. The text is the one the
// user sees in the standard error box.
class DbError : public std::runtime_error {
public:
    // What the failure means for the work that was under way.
    enum class Kind {
        Refused,        // the server refused the statement (or the program refused a value); nothing repeated
        ConnectionLost, // the connection is gone; work that surely did not happen may be repeated
        RolledBack,     // the server rolled the whole transaction back (a deadlock); nothing is stored
        Uncertain,      // the answer to a commit was lost: it may or may not have been stored
        Busy,           // another program holds the lock of this work (unitlock.h); nothing was done
    };

    explicit DbError(const QString &text, int nativeCode = 0, Kind kind = Kind::Refused)
        : std::runtime_error(text.toStdString()), m_text(text), m_code(nativeCode), m_kind(kind)
    {
    }
    QString text() const { return m_text; }
    int nativeCode() const { return m_code; }
    Kind kind() const { return m_kind; }
    bool connectionLost() const { return m_kind == Kind::ConnectionLost; }

private:
    QString m_text;
    int m_code;
    Kind m_kind;
};

} // namespace zub
