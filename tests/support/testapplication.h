#pragma once

#include <QCoreApplication>
#include <QtGlobal>

// Makes sure the test program has its one Qt application object of type App (QGuiApplication for image
// plugins, QApplication for widgets); it lives until the program ends. Without an X display the
// offscreen platform stands in, so suites that need no real screen also run headless.
template <typename App>
void EnsureTestApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test";
    static char *argv[] = {name, nullptr};
    new App(argc, argv);
}
