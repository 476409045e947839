#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Handles the window thread's events until done() holds or timeoutMs have passed; returns whether it held.
inline bool WaitUntilWhileHandlingEvents(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
