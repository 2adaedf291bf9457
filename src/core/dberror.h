#pragma once
#include <stdexcept>
#include <QString>

namespace zub {

// A failed connection, statement or dataset operation. The text is the one the
// user sees in the standard error box.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &text, int nativeCode = 0)
        : std::runtime_error(text.toStdString()), m_text(text), m_code(nativeCode) {}
    QString text() const { return m_text; }
    int nativeCode() const { return m_code; }

private:
    QString m_text;
    int m_code;
};

} // namespace zub
