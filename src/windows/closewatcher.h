#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

// Hides a window as soon as the pointer, having been over it, is no longer strictly inside it (on its
// border counts as outside). The window starts the watch when the pointer moves over it; a window the
// pointer never reaches is never hidden. Polls the pointer on the window thread with a short timer, so
// the window's geometry is only ever read where Qt allows it.
class CloseWatcher : public QObject {
    Q_OBJECT
public:
    explicit CloseWatcher(QWidget *window);

    // Starts watching unless a watch runs already or the pointer is not over the window after all.
    void start();
    void stop() { m_timer.stop(); }
    bool running() const { return m_timer.isActive(); }

    // Whether (x, y) lies strictly inside the rectangle left, top, width, height.
    static bool strictlyInside(int x, int y, int left, int top, int width, int height)
    {
        return left < x && x < left + width && top < y && y < top + height;
    }

private:
    bool pointerInside() const;
    void check();

    QWidget *m_window;
    QTimer m_timer;
};
