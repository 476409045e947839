#include "platform/gui/systemcursorconfiner.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include "platform/gui/devicepixels.h"

namespace {

// The toolkit's own connection once the application runs, so that the program's windows keep their
// clicks while the pointer is held: with a grab of the toolkit's client and owner events on, a press on
// the pet under the held pointer reaches the pet as always (a refused press still sounds), while other
// clients see nothing. Without an application (tools, tests) a connection of its own. A small input-only
// window is the confine-to window of an active pointer grab, moved with each call; the X server keeps
// the pointer inside it and drops the grab when the connection closes.
class X11CursorConfiner final : public SystemCursorConfiner {
public:
    X11CursorConfiner()
    {
        if (!std::getenv("DISPLAY"))
            return;
        int screenNumber = 0;
        char *host = nullptr;
        int display = 0;
        if (xcb_parse_display(nullptr, &host, &display, &screenNumber))
            std::free(host);
        else
            screenNumber = 0;
        if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
            m_connection = x11->connection();
        if (!m_connection) {
            m_connection = xcb_connect(nullptr, &screenNumber);
            m_owned = true;
            if (xcb_connection_has_error(m_connection)) {
                xcb_disconnect(m_connection);
                m_connection = nullptr;
                return;
            }
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber && it.rem > 1; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
    }

    ~X11CursorConfiner() override
    {
        if (!m_connection)
            return;
        release();
        if (m_window)
            xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
        if (m_owned)
            xcb_disconnect(m_connection);
    }

    bool canConfineCursor() const override { return m_connection != nullptr; }

    void setScreen(const QScreen &screen) override
    {
        const QPoint origin = screen.geometry().topLeft();
        const qreal ratio = screen.devicePixelRatio();
        std::lock_guard lock(m_mutex);
        m_origin = origin;
        m_ratio = ratio;
    }

    bool confine(int left, int top, int width, int height) override
    {
        std::lock_guard lock(m_mutex);
        if (!m_connection)
            return false;
        const QRect onRoot =
            DevicePixels::scaledOutward(QRect(left, top, std::max(1, width), std::max(1, height)), m_ratio)
                .translated(m_origin);
        // X takes the position as signed and the size as unsigned 16-bit values in a 32-bit field.
        const uint32_t geometry[] = {static_cast<uint32_t>(static_cast<int16_t>(onRoot.x())),
                                     static_cast<uint32_t>(static_cast<int16_t>(onRoot.y())),
                                     static_cast<uint32_t>(onRoot.width()), static_cast<uint32_t>(onRoot.height())};
        if (!m_window) {
            m_window = xcb_generate_id(m_connection);
            const uint32_t overrideRedirect = 1;
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, static_cast<int16_t>(onRoot.x()),
                              static_cast<int16_t>(onRoot.y()), static_cast<uint16_t>(geometry[2]),
                              static_cast<uint16_t>(geometry[3]), 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                              XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
            // The window lies on top of the pet it holds the pointer on; without an input area of its
            // own, the press goes through it to the pet.
            const xcb_query_extension_reply_t *shape = xcb_get_extension_data(m_connection, &xcb_shape_id);
            if (shape && shape->present)
                xcb_shape_rectangles(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                                     m_window, 0, 0, 0, nullptr);
        }
        xcb_configure_window(m_connection, m_window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                                 | XCB_CONFIG_WINDOW_HEIGHT,
                             geometry);
        xcb_map_window(m_connection, m_window); // the confine-to window must be viewable
        if (!m_grabbed) {
            xcb_grab_pointer_cookie_t cookie = xcb_grab_pointer(
                m_connection, 1, m_root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, m_window, XCB_NONE,
                XCB_CURRENT_TIME);
            xcb_grab_pointer_reply_t *reply = xcb_grab_pointer_reply(m_connection, cookie, nullptr);
            m_grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
            std::free(reply);
        }
        sync();
        // Nothing reads the events of a connection of its own; drop them so they do not pile up.
        if (m_owned)
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
                std::free(event);
        return m_grabbed;
    }

    void release() override
    {
        std::lock_guard lock(m_mutex);
        if (!m_connection)
            return;
        if (m_grabbed)
            xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
        m_grabbed = false;
        if (m_window)
            xcb_unmap_window(m_connection, m_window);
        sync();
    }

private:
    // A round trip: when it returns the server has carried out every request sent before, so the
    // pointer is where the caller asked before anything else happens.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    std::mutex m_mutex;
    xcb_connection_t *m_connection = nullptr;
    bool m_owned = false; // opened here, not the toolkit's
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    bool m_grabbed = false;
    QPoint m_origin;    // the rules' screen on the root window, in device pixels
    qreal m_ratio = 1;  // device pixels per logical pixel there
};

} // namespace

std::unique_ptr<SystemCursorConfiner> CreateCursorConfiner()
{
    return std::make_unique<X11CursorConfiner>();
}
