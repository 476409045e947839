#include "platform/gui/overlayshape.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h> // xcb_poll_for_reply

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gui/devicepixels.h"
#include "platform/gui/linux/shapesinflight.h"
#include "platform/gui/linux/surfaceshapes.h"
#include "platform/gui/shapechange.h"

namespace {

xcb_connection_t *connection()
{
    // Asked at every step: the toolkit finds its native interface by comparing type names.
    static const QGuiApplication *askedOf = nullptr;
    static xcb_connection_t *answer = nullptr;
    if (qGuiApp != askedOf) {
        askedOf = qGuiApp;
        auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        answer = x11 ? x11->connection() : nullptr;
    }
    return answer;
}

bool hasShapeExtension(xcb_connection_t *c)
{
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_shape_id);
    return ext && ext->present;
}

// A request sent after the last shape: its reply tells that the server has caught up.
struct PendingSync {
    bool pending = false;
    unsigned int sequence = 0;
    QElapsedTimer sent;
};
PendingSync pendingSync;
// A reply never takes this long unless something is wrong; the overlay is not held back for ever.
constexpr qint64 SyncGiveUpMs = 1000;

// A bounding shape that grows makes the X server expose what it uncovers, and the toolkit answers an
// exposure by sending that part of its back buffer again. When the window paints all that the shape
// uncovers right after it anyway (pets that moved), that second copy is wasted work for both sides at
// every step: such exposures are dropped. They are told apart by the sequence number of the shape
// request they answer (the paint follows in the same write); every other exposure (another window
// moved away, a shape that uncovers more than is painted next) reaches the toolkit as before. Which
// part of the window an exposure names does not tell: past a few rectangles the server names their
// bounding box.
// One per shaped window, as its child, so it goes with the window.
class ShapeExposures : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ShapeExposures(QWindow *window) : QObject(window) { qGuiApp->installNativeEventFilter(this); }

    static ShapeExposures &of(QWindow *window)
    {
        auto *filter = window->findChild<ShapeExposures *>(QString(), Qt::FindDirectChildrenOnly);
        return filter ? *filter : *new ShapeExposures(window);
    }

    void expect(xcb_window_t window, unsigned int sequence, bool covered)
    {
        if (window != m_window)
            m_shapes = {};
        m_window = window;
        m_shapes.sent(sequence, covered);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_EXPOSE)
            return false;
        const auto *expose = reinterpret_cast<const xcb_expose_event_t *>(event);
        // A whole series of exposures (up to the one with count 0) comes from one request: all of it
        // is dropped or none, so the toolkit never waits for the end of a series it did not see.
        return expose->window == m_window && m_shapes.covers(expose->sequence);
    }

private:
    xcb_window_t m_window = XCB_WINDOW_NONE;
    // The toolkit reads the events in a thread of its own: a shape's exposures may come after the
    // replies to later requests, so the shapes stay until newer ones push them out.
    ShapesInFlight m_shapes;
};

// YX-banded when each rectangle lies right of the one before in the same band (same top and height) or
// in a band wholly below it; else unsorted.
uint8_t ordering(const std::vector<xcb_rectangle_t> &rects)
{
    for (size_t i = 1; i < rects.size(); ++i) {
        const xcb_rectangle_t &a = rects[i - 1], &b = rects[i];
        const bool sameBand = b.y == a.y && b.height == a.height;
        if (sameBand ? b.x < a.x + a.width : b.y < a.y + a.height)
            return XCB_CLIP_ORDERING_UNSORTED;
    }
    return XCB_CLIP_ORDERING_YX_BANDED;
}

// The connection window's shapes go through (the surface's inside it, else the toolkit's), with the
// window's id; nullptr where shapes cannot be set. surface: the surface's connection, or nullptr.
xcb_connection_t *shapeConnection(QWindow *window, xcb_window_t &id, xcb_connection_t *&surface)
{
    if (!window || !connection())
        return nullptr;
    id = static_cast<xcb_window_t>(window->winId());
    surface = SurfaceShapes::connectionFor(id);
    xcb_connection_t *c = surface ? surface : connection();
    return hasShapeExtension(c) ? c : nullptr;
}

// The rectangles in the window's device pixels. What lies outside the window does nothing, and what lies
// far outside would wrap around X's 16-bit coordinates onto it: such parts are cut off.
std::vector<xcb_rectangle_t> deviceRects(const std::vector<QRect> &rects, qreal ratio)
{
    const QRect inside(0, 0, INT16_MAX, INT16_MAX);
    std::vector<xcb_rectangle_t> xrects;
    xrects.reserve(rects.size());
    for (const QRect &logical : rects) {
        QRect r = DevicePixels::scaledOutward(logical, ratio);
        if (r.left() < 0 || r.top() < 0 || r.right() >= INT16_MAX || r.bottom() >= INT16_MAX)
            r = r.intersected(inside);
        if (r.isEmpty())
            continue;
        xrects.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()), static_cast<uint16_t>(r.width()),
                          static_cast<uint16_t>(r.height())});
    }
    return xrects;
}

unsigned int sendRects(xcb_connection_t *c, xcb_shape_op_t op, xcb_shape_kind_t kind, xcb_window_t id,
                       const std::vector<QRect> &rects, qreal ratio)
{
    const std::vector<xcb_rectangle_t> xrects = deviceRects(rects, ratio);
    // Putting hundreds of pictures' rectangles in bands here cost more than the server saves; but when
    // they come in bands already (one picture's mask), saying so spares the server sorting them.
    return xcb_shape_rectangles(c, op, kind, ordering(xrects), id, 0, 0, static_cast<uint32_t>(xrects.size()),
                                xrects.data())
        .sequence;
}

// covered: whether what the shape uncovers is all painted right after it (in paintedNext).
void shapeSent(QWindow *window, xcb_connection_t *c, xcb_window_t id, bool surface, xcb_shape_kind_t kind,
               unsigned int sequence, bool covered, bool paintedNext)
{
    if (surface) {
        // The surface covers the window: the exposures go to it (none where the paint covers all the
        // shape uncovers), and the picture follows on the same connection, which the surface holds back
        // while the server is behind.
        if (!paintedNext)
            xcb_flush(c);
        return;
    }
    if (kind == XCB_SHAPE_SK_BOUNDING)
        ShapeExposures::of(window).expect(id, sequence, covered);
    // Only the bounding shape is costly for the server (it repaints what the shape uncovers).
    if (kind == XCB_SHAPE_SK_BOUNDING && !pendingSync.pending) {
        pendingSync.sequence = xcb_get_input_focus(c).sequence;
        pendingSync.pending = true;
        pendingSync.sent.start();
    }
    // With a paint right behind it, the shape goes out with the paint's upload and the toolkit's round
    // trip before it: the server answers all of them (the exposure, the replies) in one go, and the
    // toolkit's event reader wakes once for them instead of once for each.
    if (!paintedNext)
        xcb_flush(c);
}

// Screen number of the display name, as in ":0.1"; 0 when it names none.
int screenNumber()
{
    const char *display = std::getenv("DISPLAY");
    if (!display)
        return 0;
    const std::string name(display);
    const auto colon = name.rfind(':');
    const auto dot = name.find('.', colon == std::string::npos ? 0 : colon);
    return dot == std::string::npos ? 0 : std::atoi(name.c_str() + dot + 1);
}

} // namespace

namespace OverlayShape {

bool isSupported()
{
    xcb_connection_t *c = connection();
    return c && hasShapeExtension(c);
}

bool compositingActive()
{
    xcb_connection_t *c = connection();
    if (!c)
        return true; // other window systems blend translucent windows themselves
    // Asked every few seconds: the name's atom is looked up once, which leaves one round trip a check.
    static xcb_atom_t selection = XCB_ATOM_NONE;
    if (selection == XCB_ATOM_NONE) {
        const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber());
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
        if (!atom)
            return false;
        selection = atom->atom;
        std::free(atom);
    }
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

void setInputShape(QWindow *window, const std::vector<QRect> &rects, const QRegion &paintedNext)
{
    xcb_window_t id = XCB_WINDOW_NONE;
    xcb_connection_t *surface = nullptr;
    xcb_connection_t *c = shapeConnection(window, id, surface);
    if (!c)
        return;
    const unsigned int sequence =
        sendRects(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, rects, window->devicePixelRatio());
    shapeSent(window, c, id, surface, XCB_SHAPE_SK_INPUT, sequence, false, !paintedNext.isEmpty());
}

void setBoundingShape(QWindow *window, const std::vector<QRect> &before, const std::vector<QRect> &rects,
                      const QRegion &paintedNext, const std::vector<std::size_t> &beforeEnds,
                      const std::vector<std::size_t> &ends)
{
    xcb_window_t id = XCB_WINDOW_NONE;
    xcb_connection_t *surface = nullptr;
    xcb_connection_t *c = shapeConnection(window, id, surface);
    if (!c)
        return;
    const qreal ratio = window->devicePixelRatio();
    // Compared only where a paint follows: without one the shape goes whole, and its exposures are wanted.
    const ShapeChange change =
        paintedNext.isEmpty() ? ShapeChange() : ShapeChange::between(before, rects, beforeEnds, ends);
    const bool covered = !paintedNext.isEmpty() && change.addedWithin(paintedNext, QRect(QPoint(), window->size()));
    // The surface would be told of what the shape uncovers, in an event a step, only to find it painted.
    const bool quiet = surface && covered;
    if (quiet)
        SurfaceShapes::setExposuresWanted(id, false);
    unsigned int sequence = 0;
    if (covered && change.worthTwoSteps()) {
        // What moved leaves the shape first, while few boxes stay visible around it; coming back it
        // uncovers only what is painted next. Both go out with that paint, so the screen never shows
        // the shape without them.
        sendRects(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, change.kept, ratio);
        sequence = sendRects(c, XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING, id, change.added, ratio);
    } else {
        sequence = sendRects(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, rects, ratio);
    }
    if (quiet)
        SurfaceShapes::setExposuresWanted(id, true);
    shapeSent(window, c, id, surface, XCB_SHAPE_SK_BOUNDING, sequence, covered, !paintedNext.isEmpty());
}

void clearShape(QWindow *window, xcb_shape_kind_t kind)
{
    xcb_window_t id = XCB_WINDOW_NONE;
    xcb_connection_t *surface = nullptr;
    xcb_connection_t *c = shapeConnection(window, id, surface);
    if (!c)
        return;
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, kind, id, 0, 0, XCB_PIXMAP_NONE);
    xcb_flush(c);
}

void clearBoundingShape(QWindow *window)
{
    clearShape(window, XCB_SHAPE_SK_BOUNDING);
}

void clearInputShape(QWindow *window)
{
    clearShape(window, XCB_SHAPE_SK_INPUT);
}

bool serverCaughtUp()
{
    xcb_connection_t *c = connection();
    if (!pendingSync.pending || !c)
        return true;
    void *reply = nullptr;
    xcb_generic_error_t *error = nullptr;
    if (xcb_poll_for_reply(c, pendingSync.sequence, &reply, &error)) {
        std::free(reply);
        std::free(error);
        pendingSync.pending = false;
    } else if (pendingSync.sent.elapsed() > SyncGiveUpMs) {
        xcb_discard_reply(c, pendingSync.sequence);
        pendingSync.pending = false;
    }
    return !pendingSync.pending;
}

} // namespace OverlayShape
