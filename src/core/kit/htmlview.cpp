#include "core/kit/htmlview.h"

#include <QTextDocument>

namespace zub {

namespace {

// The view's document: every resource the text names is left out. (The
// document itself would otherwise read a file of this computer that an image
// or a style sheet names.)
class TextOnlyDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        Q_UNUSED(type);
        Q_UNUSED(name);
        return QVariant();
    }
};

} // namespace

HtmlView::HtmlView(QWidget *parent) : QTextBrowser(parent)
{
    setDocument(new TextOnlyDocument(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant HtmlView::loadResource(int type, const QUrl &name)
{
    Q_UNUSED(type);
    Q_UNUSED(name);
    return QVariant();
}

void WBLoadHTML(HtmlView *WebBrowser, const QString &HTMLCode)
{
    if (WebBrowser)
        WebBrowser->setHtml(HTMLCode);
}

} // namespace zub
