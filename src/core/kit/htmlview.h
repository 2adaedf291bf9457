#pragma once
// HtmlView: shows a stored HTML text (an e-mail's body) as a page, read-only.
// It shows only the text itself: it loads nothing the text points to (images,
// style sheets, on the network, on this computer or inline), follows no link
// that is clicked, and runs no script (Qt's rich text has none).
#include <QTextBrowser>

namespace zub {

class HtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlView(QWidget *parent = nullptr);

    // Nothing is read, also for a page asked for by its address.
    QVariant loadResource(int type, const QUrl &name) override;
};

// Shows HTMLCode in the view, replacing what it showed.
void WBLoadHTML(HtmlView *WebBrowser, const QString &HTMLCode);

} // namespace zub
