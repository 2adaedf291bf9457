// A Qt hello-world: one window with one label, shown, ended as soon as the label
// is painted. The program's own start-up is timed against it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "paintwatch.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *label = new QLabel(QStringLiteral("Olá"));
    window.setCentralWidget(label);
    PaintWatch watch;
    label->installEventFilter(&watch);
    window.show();
    return app.exec();
}
