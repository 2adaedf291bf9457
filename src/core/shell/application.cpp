#include "core/shell/application.h"

#include <QLibraryInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionComplex>
#include <QTranslator>

#include "core/data/dberror.h"
#include "core/base/prompts.h"
#include "core/kit/widgethelpers.h"

namespace zub {

namespace {

// The toolkit hands a fill or line of more than 96 screen lines (or, for a
// line along the x axis, pixels) to worker threads; for a scroll bar beside a
// grid or a page, waking the threads costs many times the drawing itself. A
// long scroll bar is drawn in bands across its length, each short enough to be
// drawn by the window's own thread, and looks the same.
class BandedScrollBarStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const QRect r = option->rect;
        const bool across = r.width() > r.height();
        if (control != CC_ScrollBar || (across ? r.width() : r.height()) <= kBand) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const int end = across ? r.right() : r.bottom();
        for (int from = across ? r.left() : r.top(); from <= end; from += kBand) {
            painter->save();
            painter->setClipRect(across ? QRect(from, r.top(), kBand, r.height())
                                        : QRect(r.left(), from, r.width(), kBand),
                                 Qt::IntersectClip);
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            painter->restore();
        }
    }

private:
    // Pixels of a band: fewer than 96 on screens of up to twice the usual
    // pixel density too.
    static constexpr int kBand = 40;
};

} // namespace

bool loadQtTranslation(QTranslator &translator, const QLocale &locale)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The program speaks Portuguese: the system's own variant of it where the
    // toolkit has one, Brazilian Portuguese for every other language.
    return (locale.language() == QLocale::Portuguese &&
            translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir)) ||
           translator.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                           QStringLiteral("_"), dir);
}

QString qtTranslationFile(const QLocale &locale)
{
    QTranslator probe;
    return loadQtTranslation(probe, locale) ? probe.filePath() : QString();
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setStyle(new BandedScrollBarStyle);
    // The dialogs the toolkit draws itself speak the office's language; a
    // machine without the translations shows them in English and works the same.
    auto *translator = new QTranslator(this);
    if (loadQtTranslation(*translator, QLocale::system()))
        installTranslator(translator);
    else
        delete translator;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // A button does its work once per click: the second click of a double
    // click (the system sends it as a double click, also when it waited in the
    // queue while the first click's work ran) does nothing, so that a save, a
    // run or a send is not made twice. A button whose quick repeats are meant
    // (a zoom step) counts both.
    if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QPushButton *>(receiver) &&
        !takesQuickRepeats(receiver))
        return true;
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
