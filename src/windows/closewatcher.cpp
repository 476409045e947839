#include "windows/closewatcher.h"

#include <QCursor>
#include <QWidget>

namespace {
// Short enough that the window goes the moment the pointer leaves, long enough to cost nothing.
constexpr int CheckIntervalMs = 15;
} // namespace

CloseWatcher::CloseWatcher(QWidget *window) : QObject(window), m_window(window)
{
    m_timer.setInterval(CheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &CloseWatcher::check);
}

void CloseWatcher::start()
{
    // Qt also sends an enter event when a window appears where it last saw the pointer, which may be
    // long gone: only a pointer that is really over the window starts the watch.
    if (m_timer.isActive() || !pointerInside())
        return;
    m_timer.start();
}

bool CloseWatcher::pointerInside() const
{
    const QPoint cursor = QCursor::pos();
    const QRect place = m_window->frameGeometry();
    return strictlyInside(cursor.x(), cursor.y(), place.x(), place.y(), place.width(), place.height());
}

void CloseWatcher::check()
{
    if (pointerInside())
        return;
    m_timer.stop();
    m_window->hide();
}
