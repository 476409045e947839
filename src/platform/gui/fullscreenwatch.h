#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

// Whether the window the user works in covers a screen as a full-screen window.
namespace FullScreenProbe {
// True when the active window is full screen and its centre lies inside screen (the toolkit's global
// logical pixels).
// False where the window system cannot tell.
bool activeWindowFullScreen(const QRect &screen);
} // namespace FullScreenProbe

// Asks FullScreenProbe once a second and reports each change. A poll rather than property-change events:
// the active window changes often and the toolkit owns the event queue, while two or three short
// requests a second cost nothing and still answer within a second.
class FullScreenWatch : public QObject {
    Q_OBJECT
public:
    explicit FullScreenWatch(QObject *parent = nullptr);

    // Starts watching the screen the pets live on; a later call only changes the screen.
    void watch(const QRect &screen);
    bool fullScreen() const { return m_fullScreen; }

Q_SIGNALS:
    void changed(bool fullScreen);

private:
    void poll();

    QTimer m_timer;
    QRect m_screen;
    bool m_fullScreen = false;
};
