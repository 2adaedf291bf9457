#pragma once
// The program's application object. Handlers catch their own errors; this is
// the last net: an error that escapes a handler is shown with its own text in
// the standard error box instead of ending the program.
#include <QApplication>

namespace zub {

class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace zub
