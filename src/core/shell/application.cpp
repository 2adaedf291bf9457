#include "core/shell/application.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComplex>

#include "core/data/dberror.h"
#include "core/base/prompts.h"

namespace zub {

namespace {

// The toolkit spreads a fill of a gradient over many screen lines across
// worker threads; for a scroll bar beside a grid or a page, waking the
// threads costs many times the fill itself. A tall scroll bar is drawn in
// bands short enough to be filled by the window's own thread, and looks the same.
class BandedScrollBarStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const QRect r = option->rect;
        if (control != CC_ScrollBar || r.height() <= kBand) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        for (int top = r.top(); top <= r.bottom(); top += kBand) {
            painter->save();
            painter->setClipRect(QRect(r.left(), top, r.width(), kBand), Qt::IntersectClip);
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            painter->restore();
        }
    }

private:
    // Lines of a band: a fill of fewer than 96 device lines stays on one
    // thread, on screens of up to twice the usual pixel density too.
    static constexpr int kBand = 40;
};

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setStyle(new BandedScrollBarStyle);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        prompts().error(e.text());
    } catch (const std::exception &e) {
        prompts().error(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace zub
