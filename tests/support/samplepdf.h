#pragma once
// PDFs for tests: n pages of a given size, made the way any program would.
#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace zubtest {

inline const QSizeF kA4(595, 842);
inline const QSizeF kA5(420, 595);

inline QByteArray makePdf(int pages, const QSizeF &size = kA4)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter p(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        p.drawText(QPointF(100, 100), QStringLiteral("folha %1").arg(i + 1));
    }
    p.end();
    return bytes;
}

} // namespace zubtest
