#include "scene/sceneview.h"

#include "platform/gui/overlaysurface.h"
#include "scene/pointerscreen.h"
#include "scene/scenemodel.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QThread>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Beyond this many rectangles a repaint region costs more to build than it saves.
constexpr int ExactRectangles = 16;
// Many changes are painted as rows of this height, exact left to right: each rectangle becomes one
// image upload and, with a compositing manager, one area composited again, so both the number of
// rectangles and the area they cover count.
constexpr int BandHeight = 32;
// Spans in a row closer than this are painted as one.
constexpr int SpanGap = 8;
// Changes from other threads are gathered this long, so one step of all pets is painted once.
constexpr int ChangeBatchMs = 8;
// A frame may show this much before or after it is due. The clock wakes for the first due frame as
// late as that allows and then steps every frame due within this much of now, so frames due at
// scattered times are painted together, the wakes fall into a steady rhythm of their own, and changes
// painted in between (moving pets) take the frames along instead of costing a paint of their own.
constexpr int FrameLookaheadMs = 25;
// While behaviour steps come (every 50 ms), each takes along the frames due within FrameLookaheadMs of
// it, so the clock does not wake for frames on its own: it waits this long for the next step and
// takes over only when the steps have stopped.
constexpr int StepsRunningMs = 120;
constexpr int StepFallbackMs = 60;
// How soon a paint held back by the gate is tried again when no step comes first: polling faster only
// adds wake-ups while the server is busy.
constexpr int GateRetryMs = 25;
// With the clock due again within this long, what the window system reports about the surface waits
// for that wake-up; beyond it, its arrival wakes the view.
constexpr int WatchBeyondMs = 100;

QRegion repaintRegion(const std::vector<QRect> &dirty, const QRect &bounds)
{
    QRegion region;
    if (static_cast<int>(dirty.size()) <= ExactRectangles) {
        for (const QRect &r : dirty)
            region += r.intersected(bounds);
        return region;
    }
    // Many changes: per row of the screen, the merged spans of the changes that reach into it; rows
    // with the same spans as the row above extend its rectangles. The rectangles come out y-x banded,
    // as QRegion::setRects wants them, without a union of hundreds of rectangles.
    using Span = std::pair<int, int>; // left, right + 1
    const int rows = (bounds.height() + BandHeight - 1) / BandHeight;
    std::vector<std::vector<Span>> spans(static_cast<size_t>(rows));
    for (const QRect &d : dirty) {
        const QRect r = d.intersected(bounds);
        if (r.isEmpty())
            continue;
        for (int row = (r.top() - bounds.top()) / BandHeight; row <= (r.bottom() - bounds.top()) / BandHeight; ++row)
            spans[static_cast<size_t>(row)].emplace_back(r.left(), r.right() + 1);
    }
    std::vector<QRect> rects;
    std::vector<Span> merged, above;
    size_t aboveFirst = 0; // index in rects of the row above's first rectangle
    for (int row = 0; row < rows; ++row) {
        std::vector<Span> &inRow = spans[static_cast<size_t>(row)];
        std::sort(inRow.begin(), inRow.end());
        merged.clear();
        for (const Span &s : inRow) {
            if (!merged.empty() && s.first <= merged.back().second + SpanGap)
                merged.back().second = std::max(merged.back().second, s.second);
            else
                merged.push_back(s);
        }
        const int top = bounds.top() + row * BandHeight;
        const int height = std::min(BandHeight, bounds.bottom() + 1 - top);
        if (!merged.empty() && merged == above) {
            for (size_t i = aboveFirst; i < rects.size(); ++i)
                rects[i].setHeight(rects[i].height() + height);
            continue;
        }
        aboveFirst = rects.size();
        for (const Span &s : merged)
            rects.emplace_back(s.first, top, s.second - s.first, height);
        above.swap(merged);
    }
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

QRect areaOf(const SceneView::PictureOnTop &picture)
{
    return QRect(picture.at, picture.pixmap.deviceIndependentSize().toSize());
}

} // namespace

SceneView::SceneView(SceneModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("场景"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_animation.setSingleShot(true);
    m_animation.setTimerType(Qt::PreciseTimer);
    connect(&m_animation, &QTimer::timeout, this, &SceneView::flush);
    m_model.setChangeCallback([this] {
        if (!inOwnStep())
            scheduleFlush();
    });
    m_model.setStepCallback([this] {
        // A step run by this view's own stepper is painted right after it. One from elsewhere is
        // painted at once, nothing left to gather.
        if (inOwnStep())
            return;
        if (!m_stepQueued.exchange(true))
            QMetaObject::invokeMethod(this, [this] { stepEnded(); }, Qt::QueuedConnection);
    });
    scheduleFlush();
}

SceneView::SceneView(SceneModel &model, QPoint origin, QWidget *parent)
    : QWidget(parent), m_model(model), m_origin(origin), m_leading(false)
{
    setObjectName(QStringLiteral("场景"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

SceneView::~SceneView()
{
    m_surface.reset();
    if (!m_leading)
        return;
    m_model.setChangeCallback({});
    m_model.setStepCallback({});
}

bool SceneView::inOwnStep() const
{
    // m_stepping is only read on this thread.
    return QThread::currentThread() == thread() && m_stepping;
}

void SceneView::wake()
{
    if (!inOwnStep())
        scheduleFlush();
}

void SceneView::wakeIn(std::int64_t ms)
{
    if (ms < 0)
        m_animation.stop();
    else
        m_animation.start(static_cast<int>(std::min<std::int64_t>(ms, std::numeric_limits<int>::max())));
}

void SceneView::showChanges(const std::vector<QRect> &dirty)
{
    if (!isVisible())
        return; // shown again, it paints itself whole
    std::vector<QRect> mine;
    for (const QRect &r : dirty)
        if (const QRect shown = r.translated(-m_origin).intersected(rect()); !shown.isEmpty())
            mine.push_back(shown);
    if (mine.empty())
        return;
    followSurface();
    // The leading view's clock waits for the server; this one has no clock, so it waits here in the
    // rare case the server is still reading its last picture.
    if (m_surface)
        m_surface->waitUntilReady();
    showRegion(repaintRegion(mine, rect()));
}

void SceneView::setCovered(const QRegion &area)
{
    m_covered = area;
    if (m_surface)
        m_surface->setCovered(area);
}

void SceneView::setPicturesOnTop(std::vector<PictureOnTop> pictures)
{
    const auto same = [](const PictureOnTop &a, const PictureOnTop &b) {
        return a.at == b.at && a.pixmap.cacheKey() == b.pixmap.cacheKey();
    };
    if (std::equal(pictures.begin(), pictures.end(), m_onTop.begin(), m_onTop.end(), same))
        return;
    // Where a picture was and where it is now are painted again with the next changes.
    std::vector<QRect> changed;
    for (const auto *list : {&m_onTop, &pictures})
        for (const PictureOnTop &p : *list)
            changed.push_back(areaOf(p).translated(m_origin));
    m_onTop = std::move(pictures);
    if (m_surface)
        for (const QRect &r : changed)
            m_model.redrawArea(r.x(), r.y(), r.width(), r.height());
}

void SceneView::releaseSpareMemory()
{
    if (m_surface)
        m_surface->releaseSpare();
}

void SceneView::followSurface()
{
    if (!m_surfaceTried && isVisible() && window()->windowHandle()) {
        m_surfaceTried = true;
        m_surface = OverlaySurface::create(this);
        if (m_surface) {
            m_surface->setCovered(m_covered);
            m_surface->setWakeHandler([this] {
                if (!m_inFlush)
                    QMetaObject::invokeMethod(this, [this] { showExposed(); }, Qt::QueuedConnection);
            });
            m_surfaceNew = true;
        }
    }
    const WId topLevel = window()->internalWinId();
    if (m_surface && (m_surfaceMoved || topLevel != m_surfaceWindow)) {
        m_surfaceMoved = false;
        m_surfaceWindow = topLevel;
        if (m_surface->follow())
            m_surfaceNew = true;
    }
}

void SceneView::showExposed()
{
    if (!m_surface || !isVisible())
        return;
    if (m_leading) {
        scheduleFlush(); // which sends them along
        return;
    }
    if (m_surface->ready())
        showRegion(QRegion()); // what was lost
}

void SceneView::showRegion(const QRegion &changed)
{
    if (!m_surface) {
        update(changed);
        Q_EMIT repainted(changed);
        return;
    }
    QRegion region = changed;
    // What the window lost (all of it when the surface is new) is painted again where anything is drawn
    // and filled transparent on the server elsewhere, which costs no pixels sent.
    QRegion lost = m_surface->takeExposed();
    if (m_surfaceNew)
        lost = rect();
    m_surfaceNew = false;
    if (!lost.isEmpty()) {
        const QRegion drawn = drawnArea() & lost;
        m_surface->clear(lost - drawn - region);
        region += drawn;
    }
    // A region that nearly fills its bounding box (a pet a step further on) is painted as the box: one
    // picture sent instead of several, and painting clipped to one rectangle is quicker.
    if (region.rectCount() > 1) {
        const QRect box = region.boundingRect();
        qint64 area = 0;
        for (const QRect &r : region)
            area += qint64(r.width()) * r.height();
        if (area * 4 >= qint64(box.width()) * box.height() * 3)
            region = box;
    }
    if (!region.isEmpty()) {
        // The shapes go first: what they uncover is painted right behind them.
        Q_EMIT repainted(region);
        m_surface->paint(region, [this, &region](QPainter &painter) {
            painter.save();
            paintScene(painter, region.boundingRect());
            painter.restore();
            for (const PictureOnTop &p : m_onTop)
                if (region.intersects(areaOf(p)))
                    painter.drawPixmap(p.at, p.pixmap);
        });
    }
    // Under the widgets on top the toolkit shows the scene, from its own back buffer.
    if (const QRegion under = region & m_covered; !under.isEmpty())
        update(under);
}

QRegion SceneView::drawnArea() const
{
    QRegion area;
    for (const QRect &r : m_model.paintedAreas())
        area += r.translated(-m_origin).intersected(rect());
    for (const PictureOnTop &p : m_onTop)
        area += areaOf(p).intersected(rect());
    return area;
}

bool SceneView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        m_surfaceMoved = true;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void SceneView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_surface && isVisible())
        scheduleFlush(); // follows the new size there
}

void SceneView::scheduleFlush()
{
    // Called from any thread with the model locked: only post, at most one pending call at a time.
    if (!m_flushQueued.exchange(true))
        QMetaObject::invokeMethod(this, [this] { wakeWithin(ChangeBatchMs); }, Qt::QueuedConnection);
}

void SceneView::wakeWithin(int ms)
{
    m_flushQueued = false;
    if (!m_animation.isActive() || m_animation.remainingTime() > ms)
        m_animation.start(ms);
}

void SceneView::stepEnded()
{
    m_stepQueued = false;
    m_sinceStep.start();
    flush();
}

void SceneView::flush()
{
    m_inFlush = true;
    flushOnce();
    m_inFlush = false;
}

void SceneView::flushOnce()
{
    m_flushQueued = false;
    std::int64_t stepIn = -1;
    if (m_stepper) {
        // Its changes are taken below together with the frames due about now: no wake-up of their own.
        m_stepping = true;
        stepIn = m_stepper();
        m_stepping = false;
    }
    if (!isVisible() && !isSignalConnected(QMetaMethod::fromSignal(&SceneView::changesTaken))) {
        // Hidden (stepped aside for a full-screen window): nothing is shown, so no frame is due. The
        // changes wait in the model, and the frames catch up with the time when the view is shown.
        // Other views of the model keep the clock going, as they may still show.
        if (m_surface)
            m_surface->setWatching(true); // for the exposure that comes when it is shown again
        wakeIn(stepIn);
        return;
    }
    followSurface();
    if ((m_paintGate && !m_paintGate()) || (m_surface && !m_surface->ready())) {
        if (m_surface)
            m_surface->setWatching(false);
        wakeIn(stepIn < 0 ? GateRetryMs : std::min<std::int64_t>(stepIn, GateRetryMs));
        return;
    }
    const std::int64_t nextDue = m_model.advance(FrameLookaheadMs);
    const std::vector<QRect> dirty = m_model.takeDirty();
    if (!dirty.empty() || m_surface) {
        showRegion(dirty.empty() ? QRegion() : repaintRegion(dirty, rect()));
        if (!dirty.empty())
            Q_EMIT changesTaken(dirty);
    }
    std::int64_t wait = -1;
    if (nextDue >= 0) {
        wait = nextDue + FrameLookaheadMs - m_model.now();
        // Steps from elsewhere take the frames along while they come.
        if (!m_stepper && m_sinceStep.isValid() && m_sinceStep.elapsed() < StepsRunningMs)
            wait = std::max<std::int64_t>(wait, StepFallbackMs);
        wait = std::max<std::int64_t>(wait, 1);
    }
    if (stepIn >= 0)
        wait = wait < 0 ? stepIn : std::min(wait, stepIn);
    if (m_surface)
        m_surface->setWatching(wait < 0 || wait > WatchBeyondMs);
    wakeIn(wait);
}

void SceneView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_leading)
        scheduleFlush();
}

void SceneView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // A backing store with alpha has already cleared the area to transparent before this paint; clear
    // it here only where that is not so.
    const QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const bool cleared = target && target->devType() == QInternal::Image
                         && static_cast<const QImage *>(target)->hasAlphaChannel();
    if (!cleared) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &r : event->region())
            painter.fillRect(r, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    paintScene(painter, event->rect());
}

void SceneView::paintScene(QPainter &painter, const QRect &rect)
{
    if (m_origin.isNull()) {
        m_model.paint(painter, rect);
        return;
    }
    painter.translate(-m_origin);
    m_model.paint(painter, rect.translated(m_origin));
}

QPoint SceneView::scenePoint(const QMouseEvent *event) const
{
    // While a button is held this view gets the pointer's moves over other monitors too, scaled by this
    // monitor's factor rather than theirs.
    return mapFromGlobal(PointerScreen::truePosition(event->globalPosition(), screen()).global).toPoint() + m_origin;
}

void SceneView::hover(QPoint pos)
{
    const int id = m_model.objectAt(pos);
    if (m_hoverId != 0 && m_hoverId != id && m_listener)
        m_listener->objectLeft(m_hoverId);
    m_hoverId = id;
}

void SceneView::mousePressEvent(QMouseEvent *event)
{
    const int id = m_model.objectAt(scenePoint(event));
    if (id == 0 || !m_listener)
        return;
    if (event->button() == Qt::LeftButton) {
        m_pressedId = id;
        m_listener->objectLeftPressed(id);
    } else if (event->button() == Qt::RightButton) {
        m_listener->objectRightPressed(id);
    }
}

void SceneView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    int id = m_model.objectAt(scenePoint(event));
    // Released off every picture: the pressed object is the one let go, so it is never left held.
    if (id == 0)
        id = m_pressedId;
    m_pressedId = 0;
    if (id != 0 && m_listener)
        m_listener->objectLeftReleased(id);
}

void SceneView::mouseMoveEvent(QMouseEvent *event)
{
    const PointerScreen::Position where = PointerScreen::truePosition(event->globalPosition(), screen());
    const QPoint pos = mapFromGlobal(where.global).toPoint() + m_origin;
    const bool crossed = m_pointerScreen && where.on != m_pointerScreen;
    m_pointerScreen = where.on;
    if (crossed && m_pressedId != 0 && (event->buttons() & Qt::LeftButton)) {
        // Carried onto another monitor: where scale factors differ, the logical position jumps there,
        // off the object that followed the pointer a moment ago. It stays held.
        m_hoverId = m_pressedId;
    } else {
        hover(pos);
    }
    if (m_listener)
        m_listener->mouseMoved(pos.x(), pos.y(), m_hoverId);
}

void SceneView::leaveEvent(QEvent *)
{
    if (m_hoverId != 0 && m_listener)
        m_listener->objectLeft(m_hoverId);
    m_hoverId = 0;
}

std::optional<SceneKey> SceneView::sceneKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return SceneKey::Left;
    case Qt::Key_Right: return SceneKey::Right;
    case Qt::Key_Up: return SceneKey::Up;
    case Qt::Key_Down: return SceneKey::Down;
    default: return std::nullopt;
    }
}

bool SceneView::forwardKey(const QKeyEvent *event, SceneListener *listener)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->isAutoRepeat())
        return true; // auto-repeat arrives as further presses, the way the bowl's speed expects
    const std::optional<SceneKey> key = sceneKey(event->key());
    if (!key || !listener)
        return false;
    if (press)
        listener->keyPressed(*key);
    else
        listener->keyReleased(*key);
    return true;
}

void SceneView::keyPressEvent(QKeyEvent *event)
{
    if (!forwardKey(event, m_listener))
        QWidget::keyPressEvent(event);
}

void SceneView::keyReleaseEvent(QKeyEvent *event)
{
    if (!forwardKey(event, m_listener))
        QWidget::keyReleaseEvent(event);
}
