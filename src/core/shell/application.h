#pragma once
// The program's application object. Handlers catch their own errors; this is
// the last net: an error that escapes a handler is shown with its own text in
// the standard error box instead of ending the program.
#include <QApplication>
#include <QLocale>

class QTranslator;

namespace zub {

// The file of the toolkit's own texts (file, print and question dialogs) for a
// locale: the program speaks Portuguese, so a Portuguese locale gets its own
// variant where the toolkit has one, and every other locale (or a Portuguese
// one without its own) Brazilian Portuguese. Empty when not even that is
// installed.
QString qtTranslationFile(const QLocale &locale);
// Loads that file into translator; false when not even Brazilian Portuguese is
// installed.
bool loadQtTranslation(QTranslator &translator, const QLocale &locale);

class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace zub
