#pragma once
// The program's application object. Handlers catch their own errors; this is
// the last net: an error that escapes a handler is shown with its own text in
// the standard error box instead of ending the program.
#include <QApplication>
#include <QLocale>

namespace zub {

// The file of the toolkit's own texts (file, print and question dialogs) for a
// locale: the system's language where the toolkit is translated into it,
// Brazilian Portuguese otherwise. Empty when not even that is installed.
QString qtTranslationFile(const QLocale &locale);

class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace zub
