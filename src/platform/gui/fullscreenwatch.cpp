#include "platform/gui/fullscreenwatch.h"

namespace {
constexpr int PollMs = 1000;
}

FullScreenWatch::FullScreenWatch(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, &FullScreenWatch::poll);
}

void FullScreenWatch::watch(const QRect &screen)
{
    m_screen = screen;
    if (!m_timer.isActive())
        m_timer.start();
    poll();
}

void FullScreenWatch::poll()
{
    const bool fullScreen = FullScreenProbe::activeWindowFullScreen(m_screen);
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    Q_EMIT changed(fullScreen);
}
