#pragma once

// The image decoders need a GUI application (its format plugins); fuzz targets run without a display.

#include <QGuiApplication>

#include <cstdlib>

inline void StartOffscreenGui(const char *name)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(name), nullptr};
    new QGuiApplication(argc, argv); // lives until the process ends
}
