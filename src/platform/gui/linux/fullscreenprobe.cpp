// The EWMH answer: the root window's _NET_ACTIVE_WINDOW, and _NET_WM_STATE_FULLSCREEN in that window's
// _NET_WM_STATE. Every reply is taken with its error, so a window that vanished meanwhile is simply "no".
// The announcements are property and structure events on a connection of our own: the root window's
// _NET_ACTIVE_WINDOW and _NET_CLIENT_LIST_STACKING, and the active window's _NET_WM_STATE, size and place.

#include "platform/gui/fullscreenwatch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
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


// What the probe keeps between calls, all on the window thread.
struct ProbeState {
    xcb_connection_t *c = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t active = XCB_ATOM_NONE, state = XCB_ATOM_NONE, fullScreen = XCB_ATOM_NONE,
               stacking = XCB_ATOM_NONE;
    xcb_window_t lastActive = XCB_WINDOW_NONE; // the active window of the last answer
    bool announcing = false;                   // events are selected: root's, and the watched window's
    xcb_window_t watched = XCB_WINDOW_NONE;    // the window whose events are selected
};

// The state once its connection and atoms are had; null where the toolkit does not run on X or the
// server cannot be reached.
ProbeState *probeState()
{
    if (!qGuiApp || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return nullptr;
    static ProbeState *const state = []() -> ProbeState * {
        int screenNumber = 0;
        static ProbeState s;
        s.c = connection(screenNumber);
        if (!s.c)
            return nullptr;
        s.root = rootWindow(s.c, screenNumber);
        s.active = atom(s.c, "_NET_ACTIVE_WINDOW");
        s.state = atom(s.c, "_NET_WM_STATE");
        s.fullScreen = atom(s.c, "_NET_WM_STATE_FULLSCREEN");
        s.stacking = atom(s.c, "_NET_CLIENT_LIST_STACKING");
        if (s.root == XCB_WINDOW_NONE || s.active == XCB_ATOM_NONE || s.state == XCB_ATOM_NONE ||
            s.fullScreen == XCB_ATOM_NONE)
            return nullptr;
        return &s;
    }();
    return state;
}

// Whether an event may change the answer.
bool announcesChange(const ProbeState &s, const xcb_generic_event_t *event)
{
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (e->window == s.root)
            return e->atom == s.active || e->atom == s.stacking;
        return e->window == s.watched && e->atom == s.state;
    }
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == s.watched;
    case XCB_UNMAP_NOTIFY:
        return reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window == s.watched;
    case XCB_DESTROY_NOTIFY:
        return reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == s.watched;
    default:
        return false; // errors of a window that went meanwhile among them
    }
}

// Takes every event off the connection (read from the socket when fromSocket, else only those read
// already while waiting for replies); true when one of them may change the answer.
bool takeEvents(const ProbeState &s, bool fromSocket)
{
    bool change = false;
    while (xcb_generic_event_t *event = fromSocket ? xcb_poll_for_event(s.c) : xcb_poll_for_queued_event(s.c)) {
        change = change || announcesChange(s, event);
        std::free(event);
    }
    return change;
}

// Events of the active window from now on, none of the one before. True when the window changed.
bool watchWindow(ProbeState &s, xcb_window_t window)
{
    if (!s.announcing || window == s.watched)
        return false;
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    const uint32_t wanted = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // A window that went meanwhile answers with an error event, which takeEvents drops.
    if (s.watched != XCB_WINDOW_NONE)
        xcb_change_window_attributes(s.c, s.watched, XCB_CW_EVENT_MASK, &none);
    if (window != XCB_WINDOW_NONE)
        xcb_change_window_attributes(s.c, window, XCB_CW_EVENT_MASK, &wanted);
    s.watched = window;
    return true;
}

// One answer. askAgain tells whether a change may have gone unannounced: the window's questions went out
// before its events were selected.
bool askOnce(ProbeState &s, const QRect &screen, bool &askAgain)
{
    xcb_connection_t *c = s.c;
    // One round trip while the active window stays the same: its questions go along with the question
    // which window is active. When another window became active, a second round trip asks about that one.
    const auto ask = [&](xcb_window_t window) {
        return WindowQuestions{xcb_get_property(c, 0, window, s.state, XCB_ATOM_ATOM, 0, 64),
                               xcb_get_geometry(c, window), xcb_translate_coordinates(c, window, s.root, 0, 0)};
    };
    const auto drop = [&](const WindowQuestions &asked) {
        xcb_discard_reply(c, asked.state.sequence);
        xcb_discard_reply(c, asked.geometry.sequence);
        xcb_discard_reply(c, asked.origin.sequence);
    };
    const xcb_get_property_cookie_t activeAsked = xcb_get_property(c, 0, s.root, s.active, XCB_ATOM_WINDOW, 0, 1);
    std::optional<WindowQuestions> guessed;
    if (s.lastActive != XCB_WINDOW_NONE)
        guessed = ask(s.lastActive);
    const auto active = propertyReply(c, activeAsked, XCB_ATOM_WINDOW);
    xcb_window_t window = XCB_WINDOW_NONE;
    if (active && xcb_get_property_value_length(active.get()) >= 4)
        window = *static_cast<const xcb_window_t *>(xcb_get_property_value(active.get()));
    if (guessed && window != s.lastActive) {
        drop(*guessed);
        guessed.reset();
    }
    s.lastActive = window;
    // Selected before the window's questions go out: a change after their answers is announced.
    const bool selectedNow = watchWindow(s, window);
    if (window == XCB_WINDOW_NONE) {
        xcb_flush(c);
        return false;
    }
    askAgain = selectedNow && guessed;
    const WindowQuestions asked = guessed ? *guessed : ask(window);
    const auto state = propertyReply(c, asked.state, XCB_ATOM_ATOM);
    bool fullScreen = false;
    if (state) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(state.get()));
        const int count = xcb_get_property_value_length(state.get()) / 4;
        for (int i = 0; i < count && !fullScreen; ++i)
            fullScreen = atoms[i] == s.fullScreen;
    }
    QPoint centre;
    if (!fullScreen) {
        // Their answers are not needed: dropped as they come, without waiting for them.
        xcb_discard_reply(c, asked.geometry.sequence);
        xcb_discard_reply(c, asked.origin.sequence);
        xcb_flush(c);
        return false;
    }
    if (!centreOnRoot(c, asked, centre))
        return false;
    // The screen comes in the toolkit's logical pixels, the centre in the root window's device pixels.
    const QScreen *on = QGuiApplication::screenAt(screen.center());
    return (on ? DevicePixels::globalOnRoot(screen, *on) : screen).contains(centre);
}

// Reads the announcements as they come to the connection's socket.
class Announcements : public QObject {
public:
    Announcements(ProbeState &state, std::function<void()> onChange)
        : m_state(state), m_onChange(std::move(onChange)),
          m_readable(xcb_get_file_descriptor(state.c), QSocketNotifier::Read)
    {
        connect(&m_readable, &QSocketNotifier::activated, this, [this] {
            if (takeEvents(m_state, true))
                m_onChange();
        });
        const uint32_t wanted = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_state.c, m_state.root, XCB_CW_EVENT_MASK, &wanted);
        xcb_flush(m_state.c);
        m_state.announcing = true;
    }
    ~Announcements() override
    {
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(m_state.c, m_state.root, XCB_CW_EVENT_MASK, &none);
        watchWindow(m_state, XCB_WINDOW_NONE);
        m_state.announcing = false;
        xcb_flush(m_state.c);
        takeEvents(m_state, true);
    }

private:
    ProbeState &m_state;
    std::function<void()> m_onChange;
    QSocketNotifier m_readable;
};

} // namespace

bool FullScreenProbe::activeWindowFullScreen(const QRect &screen)
{
    ProbeState *s = probeState();
    if (!s)
        return false;
    // Events read while waiting for the replies never reach the socket's notifier: one that may change
    // the answer makes it ask again (three times at most; the slow poll catches what that leaves).
    bool answer = false;
    for (int round = 0; round < 3; ++round) {
        bool askAgain = false;
        answer = askOnce(*s, screen, askAgain);
        const bool announced = takeEvents(*s, false);
        if (!askAgain && !announced)
            break;
    }
    return answer;
}

std::unique_ptr<QObject> FullScreenProbe::announceChanges(std::function<void()> onChange)
{
    ProbeState *s = probeState();
    if (!s || s->announcing)
        return nullptr;
    return std::make_unique<Announcements>(*s, std::move(onChange));
}
