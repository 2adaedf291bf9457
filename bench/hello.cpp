// The floor of start-up: a hello-world main window with a menu bar and a label,
// linked with exactly the program's libraries, ended as soon as the label is
// painted. The program's start-up to its painted login panel is timed against it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "paintwatch.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Arquivo"))->addAction(QStringLiteral("Sair"), &window, &QWidget::close);
    auto *label = new QLabel(QStringLiteral("Olá"));
    window.setCentralWidget(label);
    PaintWatch watch;
    label->installEventFilter(&watch);
    window.show();
    return app.exec();
}
