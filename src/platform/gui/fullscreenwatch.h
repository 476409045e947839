#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

#include <functional>
#include <memory>

// Whether the window the user works in covers a screen as a full-screen window.
namespace FullScreenProbe {
// True when the active window is full screen and its centre lies inside screen (the toolkit's global
// logical pixels).
// False where the window system cannot tell.
bool activeWindowFullScreen(const QRect &screen);

// Calls onChange on this thread each time the window system announces something that may change the
// answer: another window became active, the windows were restacked, or the active window's state or
// geometry changed. Announcements stop when the returned object goes; null where the window system
// announces nothing.
std::unique_ptr<QObject> announceChanges(std::function<void()> onChange);
} // namespace FullScreenProbe

// Asks FullScreenProbe whenever the window system announces a change, and reports each change of the
// answer. A slow poll stays beside the announcements for a window manager that does not make them all
// (and a one-second poll where there are none), so a full-screen window is still seen, only later.
class FullScreenWatch : public QObject {
    Q_OBJECT
public:
    explicit FullScreenWatch(QObject *parent = nullptr);
    ~FullScreenWatch() override;

    // Starts watching the screen the pets live on; a later call only changes the screen.
    void watch(const QRect &screen);
    bool fullScreen() const { return m_fullScreen; }

Q_SIGNALS:
    void changed(bool fullScreen);

private:
    void poll();

    QTimer m_timer;
    std::unique_ptr<QObject> m_announcements;
    bool m_watching = false;
    QRect m_screen;
    bool m_fullScreen = false;
};
