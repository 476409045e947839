#pragma once

#include <QRegion>

#include <functional>
#include <memory>

class QPainter;
class QWidget;

// Where a see-through overlay's scene is drawn when the window system allows it: a window of its own
// inside the overlay's window, covering one widget, filled straight from a buffer in memory the window
// system shares. Sending a picture costs no round trip: whether the window system has read the last one
// is asked at the next paint (ready()), and what it reports meanwhile waits for that paint too unless
// the owner asks to be woken (setWatching). So a step of moving pets costs the program one wake-up.
//
// The widget keeps taking the mouse and the keys: the surface's window takes no input events, which
// pass on to the overlay's window below it. Areas the overlay's other widgets cover are cut out of the
// surface (setCovered), so those widgets, painted by the toolkit, stay on top.
//
// Everything is in the widget's logical pixels. One thread only: the widget's.
class OverlaySurface {
public:
    // A surface over widget (which must lie in a created, see-through top-level window), or nullptr where
    // the window system cannot give one (no X11, no shared memory with the server, no 32-bit visual):
    // the widget then paints through the toolkit as usual.
    static std::unique_ptr<OverlaySurface> create(QWidget *widget);
    virtual ~OverlaySurface() = default;

    // Paints area (the widget's logical pixels) with paintArea and sends it to the screen. The painter
    // works in the widget's logical pixels, clipped to area, which is all transparent when it starts.
    // It paints into a part of a buffer just big enough for area; a few such parts take turns, so a paint
    // need not wait for the window system to read the one before: a step of moving pets touches the
    // same few pages of memory each time, not rows all over a screen-sized picture. Only when ready(); a
    // paint of nothing sends nothing (but sends what was asked before it, as a shape).
    virtual void paint(const QRegion &area, const std::function<void(QPainter &)> &paintArea) = 0;
    // Shows area all transparent: filled on the server, nothing is sent.
    virtual void clear(const QRegion &area) = 0;
    // Follows the widget's place and size in its window and its device pixel ratio; true when what the
    // window showed is gone (made anew, resized): everything is to be painted again.
    virtual bool follow() = 0;
    // Whether the buffer has room for the next paint beside the pictures the window system may not have
    // read yet. Reads what it sent meanwhile without waiting.
    virtual bool ready() = 0;
    // Waits until ready() would say yes.
    virtual void waitUntilReady() = 0;
    // The areas the window system lost since the last call (another window moved away, the overlay was
    // shown again): to be painted again.
    virtual QRegion takeExposed() = 0;
    // Gives back the buffer's memory beyond what the last paint used (a larger paint once, the whole
    // screen shown again, keeps none of it). Nothing while the window system may still read it.
    virtual void releaseSpare() = 0;
    // Areas of the widget that other widgets of the window cover: left out of the surface.
    virtual void setCovered(const QRegion &area) = 0;
    // While on, wake() runs as soon as the window system reports something (an exposure), instead of
    // at the next paint. Off costs no wake-up at all: for while paints come often anyway.
    virtual void setWatching(bool on) = 0;
    void setWakeHandler(std::function<void()> wake) { m_wake = std::move(wake); }

protected:
    void wake()
    {
        if (m_wake)
            m_wake();
    }

private:
    std::function<void()> m_wake;
};
