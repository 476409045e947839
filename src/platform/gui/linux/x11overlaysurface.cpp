#include "platform/gui/overlaysurface.h"

#include "platform/gui/devicepixels.h"
#include "platform/gui/linux/surfaceshapes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shape.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h> // xcb_poll_for_reply

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// A reply never takes this long unless something is wrong; painting is not held back for ever.
constexpr qint64 ReplyGiveUpMs = 1000;
// Pictures sent and not yet known to be read, each in a place of its own in the buffer. The server reads
// one long before the next step, but asking costs a round trip and a read of the socket: with three
// places the question goes with every third picture, and its answer covers the two before it too.
constexpr size_t PlacesInFlight = 3;
// Places start on a cache line.
constexpr size_t PlaceAlign = 64;

class X11OverlaySurface;

xcb_connection_t *toolkitConnection()
{
    if (!qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether visual holds premultiplied ARGB the way the toolkit paints it: 8 bits each, blue lowest.
bool isArgb32(xcb_connection_t *c, xcb_visualid_t visual)
{
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(c)); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
            if (depths.data->depth != 32)
                continue;
            for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                           v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
        }
    return false;
}

template <typename T>
struct Freed {
    T *p;
    explicit Freed(T *reply) : p(reply) {}
    ~Freed() { std::free(p); }
    Freed(const Freed &) = delete;
    Freed &operator=(const Freed &) = delete;
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// The program's own second connection to the X server, shared by its surfaces. Nothing reads it in the
// background: what the server sends waits in the socket until a surface asks (or, while watched, until
// the event loop sees it arrive). The toolkit's connection has a reader thread that wakes for every
// reply and event, and a handover to the window thread after it.
class SideChannel {
public:
    static std::shared_ptr<SideChannel> get();
    ~SideChannel();

    xcb_connection_t *connection() const { return m_c; }
    bool broken() const { return xcb_connection_has_error(m_c) != 0; }
    void add(X11OverlaySurface *surface) { m_surfaces.push_back(surface); }
    void remove(X11OverlaySurface *surface);
    X11OverlaySurface *surfaceIn(xcb_window_t topLevel) const;
    // Hands the events that arrived to their surfaces, without waiting; queued: only those already read
    // from the socket (no system call).
    void readEvents(bool queued = false);
    void setWatching(bool on);

private:
    explicit SideChannel(xcb_connection_t *c) : m_c(c) {}

    xcb_connection_t *m_c;
    std::vector<X11OverlaySurface *> m_surfaces;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

std::weak_ptr<SideChannel> sideChannel;

class X11OverlaySurface final : public OverlaySurface {
public:
    X11OverlaySurface(QWidget *widget, std::shared_ptr<SideChannel> channel, uint8_t depth)
        : m_widget(widget), m_channel(std::move(channel)), m_depth(depth)
    {
        m_channel->add(this);
    }
    ~X11OverlaySurface() override;

    bool start() { return makeWindow() && (follow(), m_memory != MAP_FAILED); }

    void paint(const QRegion &area, const std::function<void(QPainter &)> &paintArea) override;
    void clear(const QRegion &area) override;
    bool follow() override;
    bool ready() override;
    void waitUntilReady() override;
    QRegion takeExposed() override;
    void releaseSpare() override;
    void setCovered(const QRegion &area) override;
    void setWatching(bool on) override { m_channel->setWatching(on); }

    xcb_window_t parent() const { return m_parent; }
    xcb_window_t window() const { return m_window; }
    void exposed(const xcb_expose_event_t &event);
    void setExposuresWanted(bool wanted)
    {
        const uint32_t mask = wanted ? XCB_EVENT_MASK_EXPOSURE : 0;
        xcb_change_window_attributes(c(), m_window, XCB_CW_EVENT_MASK, &mask);
    }

private:
    xcb_connection_t *c() const { return m_channel->connection(); }
    bool makeWindow();
    void dropWindow();
    bool makeBuffer(QSize size);
    void dropBuffer();
    void sendShape();
    void askWhenRead(); // puts a request behind the newest picture
    void forgetInFlight();
    // Where in the buffer a picture of bytes can go without touching one in flight.
    size_t placeFor(size_t bytes);
    QPainter &painterAt(size_t begin, QSize size);
    QRect toLogical(const QRect &device) const;
    // The window's device pixels of a logical area, within the window.
    QRegion toDevice(const QRegion &logical) const;

    QWidget *m_widget;
    std::shared_ptr<SideChannel> m_channel;
    uint8_t m_depth;
    xcb_window_t m_parent = XCB_WINDOW_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_gcontext_t m_gc = 0;
    QRect m_device; // the window's place in its parent, device pixels
    qreal m_ratio = 1.0;
    // The buffer: room for the whole window, of which a paint uses the start.
    xcb_shm_seg_t m_segment = 0;
    void *m_memory = MAP_FAILED;
    size_t m_bytes = 0;
    size_t m_mostUsed = 0; // end in bytes of any paint since the last release
    // A picture sent from [begin, end) of the buffer. Oldest first; the newest may carry a request
    // (sequence, 0 for none) whose reply tells that the server has read all of them.
    struct InFlight {
        size_t begin, end;
        unsigned int sequence;
        QElapsedTimer sent;
    };
    std::vector<InFlight> m_inFlight;
    std::vector<size_t> m_recentEnds; // of the last paints' places, newest last
    // A painter on each place lately painted with the box size it had there: a pet moving on paints the
    // same boxes at the same places, and beginning a painter costs more than a step's paint. Ended
    // before the buffer goes.
    struct Place {
        size_t begin;
        QImage image;
        std::unique_ptr<QPainter> painter;
    };
    std::vector<std::unique_ptr<Place>> m_places; // the painters hold on to their images' addresses
    QRegion m_exposed; // device pixels
    QRegion m_covered; // logical pixels
};

std::shared_ptr<SideChannel> SideChannel::get()
{
    if (auto existing = sideChannel.lock())
        return existing;
    if (!toolkitConnection())
        return nullptr; // not on X11
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    // File descriptors passed as segments need version 1.2 of the shared memory extension.
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_shm_id);
    bool usable = ext && ext->present;
    if (usable) {
        Freed version(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
        usable = version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2));
    }
    // Pictures are painted as the toolkit's little-endian 32-bit pixels.
    usable = usable && xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (!usable) {
        xcb_disconnect(c);
        return nullptr;
    }
    std::shared_ptr<SideChannel> channel(new SideChannel(c));
    sideChannel = channel;
    return channel;
}

SideChannel::~SideChannel()
{
    m_notifier.reset();
    xcb_disconnect(m_c);
}

void SideChannel::remove(X11OverlaySurface *surface)
{
    m_surfaces.erase(std::remove(m_surfaces.begin(), m_surfaces.end(), surface), m_surfaces.end());
}

X11OverlaySurface *SideChannel::surfaceIn(xcb_window_t topLevel) const
{
    for (X11OverlaySurface *s : m_surfaces)
        if (s->parent() == topLevel)
            return s;
    return nullptr;
}

void SideChannel::readEvents(bool queued)
{
    while (xcb_generic_event_t *event = queued ? xcb_poll_for_queued_event(m_c) : xcb_poll_for_event(m_c)) {
        // Errors (a window already gone with its parent) need nothing done.
        if ((event->response_type & 0x7f) == XCB_EXPOSE) {
            const auto *expose = reinterpret_cast<const xcb_expose_event_t *>(event);
            for (X11OverlaySurface *s : m_surfaces)
                if (s->window() == expose->window)
                    s->exposed(*expose);
        }
        std::free(event);
    }
}

void SideChannel::setWatching(bool on)
{
    if (on && !m_notifier) {
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_c), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readEvents(); });
    }
    if (m_notifier && m_notifier->isEnabled() != on) {
        m_notifier->setEnabled(on);
        if (on)
            readEvents(); // what was read already never makes the socket readable again
    }
}

X11OverlaySurface::~X11OverlaySurface()
{
    m_channel->remove(this);
    dropWindow();
    dropBuffer();
    xcb_flush(c());
}

bool X11OverlaySurface::makeWindow()
{
    QWidget *top = m_widget->window();
    xcb_connection_t *toolkit = toolkitConnection();
    if (!top || !toolkit)
        return false;
    m_parent = static_cast<xcb_window_t>(top->winId());
    // The toolkit made its window on its own connection: the server must have it before this
    // connection can put a window inside.
    std::free(xcb_get_input_focus_reply(toolkit, xcb_get_input_focus(toolkit), nullptr));
    Freed attributes(xcb_get_window_attributes_reply(c(), xcb_get_window_attributes(c(), m_parent), nullptr));
    Freed geometry(xcb_get_geometry_reply(c(), xcb_get_geometry(c(), m_parent), nullptr));
    if (!attributes || !geometry || geometry->depth != m_depth || !isArgb32(c(), attributes->visual))
        return false;
    m_window = xcb_generate_id(c());
    // No background: what a shape uncovers keeps what the screen showed there until the picture comes,
    // instead of flashing the background first. No input events: they go on to the overlay's window.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, XCB_EVENT_MASK_EXPOSURE};
    m_device = QRect(0, 0, 1, 1);
    xcb_create_window(c(), m_depth, m_window, m_parent, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      attributes->visual, XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK, values);
    // Filling with pixel 0 is transparent black.
    const uint32_t gcValues[] = {0, 0};
    m_gc = xcb_generate_id(c());
    xcb_create_gc(c(), m_gc, m_window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, gcValues);
    // Below the toolkit's own windows inside the overlay, if it ever makes any.
    const uint32_t below = XCB_STACK_MODE_BELOW;
    xcb_configure_window(c(), m_window, XCB_CONFIG_WINDOW_STACK_MODE, &below);
    xcb_map_window(c(), m_window);
    sendShape();
    xcb_flush(c());
    return true;
}

void X11OverlaySurface::dropWindow()
{
    if (m_window == XCB_WINDOW_NONE)
        return;
    // Gone already when the toolkit destroyed the parent: the error that brings is read and dropped.
    xcb_free_gc(c(), m_gc);
    xcb_destroy_window(c(), m_window);
    m_window = XCB_WINDOW_NONE;
    forgetInFlight();
}

bool X11OverlaySurface::makeBuffer(QSize size)
{
    dropBuffer();
    if (size.isEmpty())
        return false;
    const size_t bytes = static_cast<size_t>(size.width()) * 4 * static_cast<size_t>(size.height());
    const int fd = ::memfd_create("deskpet-overlay", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    void *memory = MAP_FAILED;
    if (::ftruncate(fd, static_cast<off_t>(bytes)) == 0)
        memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    // The server maps it read-only; the request takes the descriptor and closes it once sent.
    const xcb_shm_seg_t segment = xcb_generate_id(c());
    Freed error(xcb_request_check(c(), xcb_shm_attach_fd_checked(c(), segment, fd, 1)));
    if (error) {
        ::munmap(memory, bytes);
        return false;
    }
    m_segment = segment;
    m_memory = memory;
    m_bytes = bytes;
    m_mostUsed = 0;
    m_recentEnds.clear();
    return true;
}

void X11OverlaySurface::dropBuffer()
{
    m_places.clear();
    if (m_segment) {
        xcb_shm_detach(c(), m_segment);
        m_segment = 0;
    }
    if (m_memory != MAP_FAILED)
        ::munmap(m_memory, m_bytes);
    m_memory = MAP_FAILED;
    m_bytes = 0;
}

bool X11OverlaySurface::follow()
{
    QWidget *top = m_widget->window();
    if (top && static_cast<xcb_window_t>(top->winId()) != m_parent) {
        // The toolkit made its window anew, and the old one took this one with it.
        dropWindow();
        if (!makeWindow())
            return false;
    }
    const qreal ratio = m_widget->devicePixelRatioF();
    const QRect device = DevicePixels::scaledOutward(QRect(m_widget->mapTo(top, QPoint()), m_widget->size()), ratio);
    const bool remake = ratio != m_ratio || device.size() != m_device.size() || m_memory == MAP_FAILED;
    m_ratio = ratio;
    if (device != m_device && !device.isEmpty()) {
        const uint32_t values[] = {static_cast<uint32_t>(device.x()), static_cast<uint32_t>(device.y()),
                                   static_cast<uint32_t>(device.width()), static_cast<uint32_t>(device.height())};
        xcb_configure_window(c(), m_window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        m_device = device;
        sendShape();
        xcb_flush(c());
    }
    if (!remake)
        return false;
    waitUntilReady(); // the server may still be reading the old buffer
    makeBuffer(device.size());
    return true;
}

bool X11OverlaySurface::ready()
{
    // Only once every place is taken is the server asked: an answer not read yet costs a read of the
    // socket.
    if (m_inFlight.size() >= PlacesInFlight) {
        askWhenRead();
        const InFlight &newest = m_inFlight.back();
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (xcb_poll_for_reply(c(), newest.sequence, &reply, &error)) {
            std::free(reply);
            std::free(error);
            m_inFlight.clear();
        } else if (newest.sent.elapsed() > ReplyGiveUpMs || m_channel->broken()) {
            forgetInFlight();
        }
    }
    // The reply's read took along what came with it; what comes later waits for the next look.
    m_channel->readEvents(true);
    return m_inFlight.size() < PlacesInFlight;
}

void X11OverlaySurface::waitUntilReady()
{
    if (m_inFlight.empty())
        return;
    askWhenRead();
    xcb_generic_error_t *error = nullptr;
    std::free(xcb_wait_for_reply(c(), m_inFlight.back().sequence, &error));
    std::free(error);
    m_inFlight.clear();
}

void X11OverlaySurface::askWhenRead()
{
    InFlight &newest = m_inFlight.back();
    if (newest.sequence)
        return;
    // The server answers in order: the reply comes once it has taken every picture sent before.
    newest.sequence = xcb_get_input_focus(c()).sequence;
    newest.sent.start();
    xcb_flush(c());
}

void X11OverlaySurface::forgetInFlight()
{
    for (const InFlight &sent : m_inFlight)
        if (sent.sequence)
            xcb_discard_reply(c(), sent.sequence);
    m_inFlight.clear();
}

size_t X11OverlaySurface::placeFor(size_t bytes)
{
    // The lowest place free of the pictures in flight: the start, or right behind one of them.
    const auto freeAt = [this, bytes](size_t begin) {
        if (begin + bytes > m_bytes)
            return false;
        return std::none_of(m_inFlight.begin(), m_inFlight.end(), [&](const InFlight &sent) {
            return begin < sent.end && sent.begin < begin + bytes;
        });
    };
    std::vector<size_t> candidates{0};
    for (const InFlight &sent : m_inFlight)
        candidates.push_back((sent.end + PlaceAlign - 1) / PlaceAlign * PlaceAlign);
    std::sort(candidates.begin(), candidates.end());
    for (size_t begin : candidates)
        if (freeAt(begin))
            return begin;
    waitUntilReady(); // a paint nearly the buffer's size
    return 0;
}

QRegion X11OverlaySurface::toDevice(const QRegion &logical) const
{
    const QRect window(QPoint(), m_device.size());
    QRegion device;
    for (const QRect &r : logical)
        device += DevicePixels::scaledOutward(r, m_ratio).intersected(window);
    return device;
}

void X11OverlaySurface::paint(const QRegion &area, const std::function<void(QPainter &)> &paintArea)
{
    // Shapes sent just before wait for this paint's flush: without a picture they go at once.
    const QRegion device = m_window == XCB_WINDOW_NONE || m_memory == MAP_FAILED ? QRegion() : toDevice(area);
    if (device.isEmpty()) {
        xcb_flush(c());
        return;
    }
    // The buffer holds the area's bounding box, rows one after the other from a place of its own.
    const QRect box = device.boundingRect();
    const size_t bytes = static_cast<size_t>(box.width()) * 4 * static_cast<size_t>(box.height());
    const size_t begin = placeFor(bytes);
    QPainter &painter = painterAt(begin, box.size());
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &r : device)
        painter.fillRect(toLogical(r.translated(-box.topLeft())), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(-QPointF(box.topLeft()) / m_ratio);
    painter.setClipRegion(area);
    paintArea(painter);
    painter.restore();
    for (const QRect &r : device)
        xcb_shm_put_image(c(), m_window, m_gc, static_cast<uint16_t>(box.width()), static_cast<uint16_t>(box.height()),
                          static_cast<uint16_t>(r.x() - box.x()), static_cast<uint16_t>(r.y() - box.y()),
                          static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height()),
                          static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()), m_depth, XCB_IMAGE_FORMAT_Z_PIXMAP,
                          0, m_segment, static_cast<uint32_t>(begin));
    m_inFlight.push_back({begin, begin + bytes, 0, {}});
    if (m_inFlight.size() >= PlacesInFlight)
        askWhenRead(); // which sends it all
    else
        xcb_flush(c());
    m_recentEnds.push_back(begin + bytes);
    if (m_recentEnds.size() > PlacesInFlight)
        m_recentEnds.erase(m_recentEnds.begin());
    m_mostUsed = std::max(m_mostUsed, begin + bytes);
}

QPainter &X11OverlaySurface::painterAt(size_t begin, QSize size)
{
    for (const auto &place : m_places)
        if (place->begin == begin && place->image.size() == size && place->image.devicePixelRatio() == m_ratio)
            return *place->painter;
    m_places.erase(std::remove_if(m_places.begin(), m_places.end(),
                                  [begin](const auto &place) { return place->begin == begin; }),
                   m_places.end());
    if (m_places.size() >= PlacesInFlight)
        m_places.erase(m_places.begin());
    auto place = std::make_unique<Place>();
    place->begin = begin;
    place->image = QImage(static_cast<uchar *>(m_memory) + begin, size.width(), size.height(),
                          static_cast<qsizetype>(size.width()) * 4, QImage::Format_ARGB32_Premultiplied);
    place->image.setDevicePixelRatio(m_ratio);
    place->painter = std::make_unique<QPainter>(&place->image);
    m_places.push_back(std::move(place));
    return *m_places.back()->painter;
}

void X11OverlaySurface::clear(const QRegion &area)
{
    if (m_window == XCB_WINDOW_NONE)
        return;
    std::vector<xcb_rectangle_t> fills;
    for (const QRect &r : toDevice(area))
        fills.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()), static_cast<uint16_t>(r.width()),
                         static_cast<uint16_t>(r.height())});
    if (fills.empty())
        return;
    xcb_poly_fill_rectangle(c(), m_window, m_gc, static_cast<uint32_t>(fills.size()), fills.data());
    xcb_flush(c());
}

void X11OverlaySurface::releaseSpare()
{
    // The places of the last paints stay (the pictures in flight are among them); the rest of what a
    // larger paint once took goes back.
    const size_t inUse = m_recentEnds.empty() ? 0 : *std::max_element(m_recentEnds.begin(), m_recentEnds.end());
    if (m_memory == MAP_FAILED || m_mostUsed <= inUse)
        return;
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t keep = (inUse + page - 1) / page * page;
    const size_t end = std::min((m_mostUsed + page - 1) / page * page, m_bytes / page * page);
    // Punched out of the shared file: the pages go back to the system, for the server's mapping too.
    if (end > keep)
        ::madvise(static_cast<char *>(m_memory) + keep, end - keep, MADV_REMOVE);
    m_mostUsed = inUse;
}

void X11OverlaySurface::exposed(const xcb_expose_event_t &event)
{
    // A shape whose uncovered part is painted right behind it causes none (exposures are off for it).
    const QRect area(event.x, event.y, event.width, event.height);
    const bool first = m_exposed.isEmpty();
    m_exposed += area;
    if (first)
        wake();
}

QRect X11OverlaySurface::toLogical(const QRect &device) const
{
    return QRectF(device.x() / m_ratio, device.y() / m_ratio, device.width() / m_ratio, device.height() / m_ratio)
        .toAlignedRect();
}

QRegion X11OverlaySurface::takeExposed()
{
    QRegion logical;
    for (const QRect &r : std::as_const(m_exposed))
        logical += toLogical(r);
    m_exposed = QRegion();
    return logical;
}

void X11OverlaySurface::setCovered(const QRegion &area)
{
    if (area == m_covered)
        return;
    m_covered = area;
    sendShape();
    xcb_flush(c());
}

void X11OverlaySurface::sendShape()
{
    if (m_window == XCB_WINDOW_NONE)
        return;
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c(), &xcb_shape_id);
    if (!ext || !ext->present)
        return;
    if (m_covered.isEmpty()) {
        xcb_shape_mask(c(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, m_window, 0, 0, XCB_PIXMAP_NONE);
        return;
    }
    QRegion shown(0, 0, m_device.width(), m_device.height());
    for (const QRect &r : m_covered)
        shown -= DevicePixels::scaledOutward(r, m_ratio);
    std::vector<xcb_rectangle_t> rects;
    for (const QRect &r : shown)
        rects.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()), static_cast<uint16_t>(r.width()),
                         static_cast<uint16_t>(r.height())});
    xcb_shape_rectangles(c(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, m_window, 0, 0,
                         static_cast<uint32_t>(rects.size()), rects.data());
}

} // namespace

std::unique_ptr<OverlaySurface> OverlaySurface::create(QWidget *widget)
{
    std::shared_ptr<SideChannel> channel = SideChannel::get();
    if (!channel || !widget || !widget->window())
        return nullptr;
    // Painted as premultiplied 32-bit ARGB: the overlay's window must have that visual.
    auto surface = std::make_unique<X11OverlaySurface>(widget, channel, uint8_t{32});
    if (!surface->start())
        return nullptr;
    return surface;
}

namespace SurfaceShapes {

xcb_connection_t *connectionFor(xcb_window_t topLevel)
{
    const std::shared_ptr<SideChannel> channel = sideChannel.lock();
    return channel && channel->surfaceIn(topLevel) ? channel->connection() : nullptr;
}

void setExposuresWanted(xcb_window_t topLevel, bool wanted)
{
    if (const std::shared_ptr<SideChannel> channel = sideChannel.lock())
        if (X11OverlaySurface *surface = channel->surfaceIn(topLevel))
            surface->setExposuresWanted(wanted);
}

} // namespace SurfaceShapes
