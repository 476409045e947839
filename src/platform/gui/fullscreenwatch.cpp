#include "platform/gui/fullscreenwatch.h"

namespace {
// Without announcements the answer comes within a second; with them the poll only catches what a
// window manager left unannounced, and costs a wake-up every ten seconds.
constexpr int PollMs = 1000;
constexpr int SafetyPollMs = 10000;
} // namespace

FullScreenWatch::FullScreenWatch(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &FullScreenWatch::poll);
}

FullScreenWatch::~FullScreenWatch() = default;

void FullScreenWatch::watch(const QRect &screen)
{
    m_screen = screen;
    if (!m_watching) {
        m_watching = true;
        m_announcements = FullScreenProbe::announceChanges([this] { poll(); });
        m_timer.start(m_announcements ? SafetyPollMs : PollMs);
    }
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
