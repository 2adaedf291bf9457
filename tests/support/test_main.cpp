// Entry point of every test program: the program's application object on the
// offscreen platform, so that screens can be created and driven without a display.
#include "core/shell/application.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // SANE sees no scanner unless a test offers its own (support/sanetest.h):
    // the register lists the scanners when it opens, and asking every backend
    // of the machine for its devices takes seconds and leaves files open.
    QTemporaryDir noScanners;
    qputenv("SANE_CONFIG_DIR", noScanners.path().toLocal8Bit());
    zub::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
