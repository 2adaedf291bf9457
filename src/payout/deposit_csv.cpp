/*
 * Builds the deposit CSV as one QString, field by field and row by row, then converts the whole
 * text to Windows-1252 in one pass. writeDepositCsv makes the folder and writes the bytes through
 * QSaveFile.
 */
#include "payout/deposit_csv.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <memory>
#include <unicode/ucnv.h>

namespace zub {

namespace {

// One field and its terminator.
void appendField(QString &out, const QString &value)
{
    // Quoting is triggered by the separator, a quote or a line break. For example, Silva "Jr";
    // Ltda becomes "Silva ""Jr""; Ltda".
    if (value.contains(u';') || value.contains(u'"') || value.contains(u'\r') || value.contains(u'\n')) {
        QString quoted = value;
        quoted.replace(u'"', QStringLiteral("\"\""));
        out += u'"' + quoted + u'"';
    } else {
        out += value;
    }
    out += u';';
}

QByteArray toWindows1252(const QString &text)
{
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> conv(ucnv_open("windows-1252", &err), ucnv_close);
    if (U_FAILURE(err))
        return text.toLatin1(); // the same letters for every accent of Portuguese
    // Characters that Windows-1252 cannot map become '?'.
    ucnv_setSubstChars(conv.get(), "?", 1, &err);
    // Windows-1252 is single-byte, so no UTF-16 unit produces more than one byte. The extra byte
    // leaves room for the terminating NUL that ucnv_fromUChars writes when there is space.
    QByteArray out(text.size() + 1, Qt::Uninitialized); // one byte a character at most
    err = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(conv.get(), out.data(), int32_t(out.size()),
                                      reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &err);
    // A failed conversion returns no bytes rather than a partly filled buffer.
    out.resize(U_FAILURE(err) ? 0 : n);
    return out;
}

} // namespace

QByteArray depositCsv(const QList<DepositReportGroupInvoice> &rows)
{
    QString text;
    // The header names follow the same order as the fields written for each row below.
    for (const char *name : {"r_social_zub", "nome", "n_banco", "ag", "cc", "cnpj_prest", "nota", "liquido_nota"})
        appendField(text, QString::fromLatin1(name));
    text += QStringLiteral("\r\n");
    for (const DepositReportGroupInvoice &r : rows) {
        for (const QString *v : {&r.r_social_zub, &r.nome, &r.n_banco, &r.ag, &r.cc, &r.cnpj_prest, &r.nota,
                                 &r.liquido_nota})
            appendField(text, *v);
        text += QStringLiteral("\r\n");
    }
    return toWindows1252(text);
}

bool writeDepositCsv(const QString &path, const QList<DepositReportGroupInvoice> &rows, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("a pasta não pôde ser criada"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QByteArray bytes = depositCsv(rows);
    // A short write or a failed commit leaves any existing file at path untouched, since QSaveFile
    // replaces the target only on commit.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace zub
