// The EWMH answer: the root window's _NET_ACTIVE_WINDOW, and _NET_WM_STATE_FULLSCREEN in that window's
// _NET_WM_STATE. Every reply is taken with its error, so a window that vanished meanwhile is simply "no".

#include "platform/gui/fullscreenwatch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/gui/devicepixels.h"

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// A connection of its own, opened on first use and kept: blocking for replies on the toolkit's connection
// lets the library read the toolkit's events off the socket behind its back, delaying them.
xcb_connection_t *connection(int &screen)
{
    static int number = 0;
    static xcb_connection_t *const c = [] {
        xcb_connection_t *opened = xcb_connect(nullptr, &number);
        if (xcb_connection_has_error(opened)) {
            xcb_disconnect(opened);
            return static_cast<xcb_connection_t *>(nullptr);
        }
        return opened;
    }();
    screen = number;
    return c;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_generic_error_t *error = nullptr;
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::string(name).size()), name), &error));
    std::free(error);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t rootWindow(xcb_connection_t *c, int screen)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int n = screen; n > 0 && it.rem > 1; --n)
        xcb_screen_next(&it);
    return it.rem ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// A property of type and format 32, or nothing.
Reply<xcb_get_property_reply_t> propertyReply(xcb_connection_t *c, xcb_get_property_cookie_t cookie, xcb_atom_t type)
{
    xcb_generic_error_t *error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, &error));
    std::free(error);
    if (reply && (reply->type != type || reply->format != 32))
        reply.reset();
    return reply;
}

// The questions about the active window, sent together: one round trip answers them all.
struct WindowQuestions {
    xcb_get_property_cookie_t state;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
};

// The window's centre in root coordinates, if it still exists.
bool centreOnRoot(xcb_connection_t *c, const WindowQuestions &asked, QPoint &centre)
{
    xcb_generic_error_t *error = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, asked.geometry, &error));
    std::free(error);
    error = nullptr;
    Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(c, asked.origin, &error));
    std::free(error);
    if (!geometry || !origin)
        return false;
    centre = QPoint(origin->dst_x + geometry->width / 2, origin->dst_y + geometry->height / 2);
    return true;
}

} // namespace

bool FullScreenProbe::activeWindowFullScreen(const QRect &screen)
{
    // Only where the toolkit itself runs on X.
    if (!qGuiApp || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return false;
    int screenNumber = 0;
    xcb_connection_t *c = connection(screenNumber);
    if (!c)
        return false;
    static const xcb_atom_t activeAtom = atom(c, "_NET_ACTIVE_WINDOW");
    static const xcb_atom_t stateAtom = atom(c, "_NET_WM_STATE");
    static const xcb_atom_t fullScreenAtom = atom(c, "_NET_WM_STATE_FULLSCREEN");
    if (activeAtom == XCB_ATOM_NONE || stateAtom == XCB_ATOM_NONE || fullScreenAtom == XCB_ATOM_NONE)
        return false;
    // One round trip while the active window stays the same (a full-screen window the pets step aside
    // for, polled every second): its questions go along with the question which window is active.
    // When another window became active, a second round trip asks about that one.
    const xcb_window_t root = rootWindow(c, screenNumber);
    static xcb_window_t lastActive = XCB_WINDOW_NONE;
    const auto ask = [&](xcb_window_t window) {
        return WindowQuestions{xcb_get_property(c, 0, window, stateAtom, XCB_ATOM_ATOM, 0, 64),
                               xcb_get_geometry(c, window), xcb_translate_coordinates(c, window, root, 0, 0)};
    };
    const auto drop = [&](const WindowQuestions &asked) {
        xcb_discard_reply(c, asked.state.sequence);
        xcb_discard_reply(c, asked.geometry.sequence);
        xcb_discard_reply(c, asked.origin.sequence);
    };
    const xcb_get_property_cookie_t activeAsked = xcb_get_property(c, 0, root, activeAtom, XCB_ATOM_WINDOW, 0, 1);
    std::optional<WindowQuestions> guessed;
    if (lastActive != XCB_WINDOW_NONE)
        guessed = ask(lastActive);
    const auto active = propertyReply(c, activeAsked, XCB_ATOM_WINDOW);
    xcb_window_t window = XCB_WINDOW_NONE;
    if (active && xcb_get_property_value_length(active.get()) >= 4)
        window = *static_cast<const xcb_window_t *>(xcb_get_property_value(active.get()));
    if (guessed && window != lastActive) {
        drop(*guessed);
        guessed.reset();
    }
    lastActive = window;
    if (window == XCB_WINDOW_NONE)
        return false;
    const WindowQuestions asked = guessed ? *guessed : ask(window);
    const auto state = propertyReply(c, asked.state, XCB_ATOM_ATOM);
    bool fullScreen = false;
    if (state) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(state.get()));
        const int count = xcb_get_property_value_length(state.get()) / 4;
        for (int i = 0; i < count && !fullScreen; ++i)
            fullScreen = atoms[i] == fullScreenAtom;
    }
    QPoint centre;
    if (!fullScreen) {
        // Their answers are not needed: dropped as they come, without waiting for them.
        xcb_discard_reply(c, asked.geometry.sequence);
        xcb_discard_reply(c, asked.origin.sequence);
        return false;
    }
    if (!centreOnRoot(c, asked, centre))
        return false;
    // The screen comes in the toolkit's logical pixels, the centre in the root window's device pixels.
    const QScreen *on = QGuiApplication::screenAt(screen.center());
    return (on ? DevicePixels::globalOnRoot(screen, *on) : screen).contains(centre);
}
