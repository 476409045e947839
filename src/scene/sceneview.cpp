#include "scene/sceneview.h"

#include "scene/scenemodel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace {

// Beyond this many rectangles a repaint region costs more to build than it saves.
constexpr int ExactRectangles = 16;
constexpr int CoarseTile = 32;
// Changes from other threads are gathered this long, so one step of all pets is painted once.
constexpr int ChangeBatchMs = 8;
// Animation frames are stepped on this grid (20 per second at most), whatever their phases: the
// pictures' delays are multiples of it, so each frame still shows for exactly its delay.
constexpr int FrameGridMs = 50;
// Frames due this soon are stepped with the changes painted now, saving a paint of their own.
constexpr int FrameLookaheadMs = 25;

QRegion repaintRegion(const std::vector<QRect> &dirty, const QRect &bounds)
{
    QRegion region;
    if (static_cast<int>(dirty.size()) <= ExactRectangles) {
        for (const QRect &r : dirty)
            region += r.intersected(bounds);
        return region;
    }
    // Many small changes: mark coarse tiles, then add one rectangle per run of tiles in a row.
    const int columns = (bounds.width() + CoarseTile - 1) / CoarseTile;
    const int rows = (bounds.height() + CoarseTile - 1) / CoarseTile;
    std::vector<char> cells(static_cast<size_t>(columns * rows), 0);
    for (const QRect &d : dirty) {
        const QRect r = d.intersected(bounds);
        if (r.isEmpty())
            continue;
        for (int row = r.top() / CoarseTile; row <= r.bottom() / CoarseTile; ++row)
            for (int col = r.left() / CoarseTile; col <= r.right() / CoarseTile; ++col)
                cells[static_cast<size_t>(row * columns + col)] = 1;
    }
    std::vector<QRect> runs;
    for (int row = 0; row < rows; ++row) {
        int col = 0;
        while (col < columns) {
            if (!cells[static_cast<size_t>(row * columns + col)]) {
                ++col;
                continue;
            }
            const int first = col;
            while (col < columns && cells[static_cast<size_t>(row * columns + col)])
                ++col;
            runs.emplace_back(first * CoarseTile, row * CoarseTile, (col - first) * CoarseTile, CoarseTile);
        }
    }
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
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
    m_model.setChangeCallback([this] { scheduleFlush(); });
    scheduleFlush();
}

SceneView::~SceneView()
{
    m_model.setChangeCallback({});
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

void SceneView::flush()
{
    m_flushQueued = false;
    const std::int64_t nextDue = m_model.advance(FrameLookaheadMs);
    const std::vector<QRect> dirty = m_model.takeDirty();
    if (!dirty.empty()) {
        update(repaintRegion(dirty, rect()));
        Q_EMIT repainted();
    }
    if (nextDue >= 0) {
        // Frames fall due at scattered times; waking on a fixed grid steps all that are due together.
        const std::int64_t wake = (nextDue - FrameLookaheadMs + FrameGridMs - 1) / FrameGridMs * FrameGridMs;
        wakeWithin(static_cast<int>(std::max<std::int64_t>(wake - m_model.now(), 1)));
    }
}

void SceneView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &r : event->region())
        painter.fillRect(r, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_model.paint(painter, event->rect());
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
    const int id = m_model.objectAt(event->position().toPoint());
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
    int id = m_model.objectAt(event->position().toPoint());
    // Released off every picture: the pressed object is the one let go, so it is never left held.
    if (id == 0)
        id = m_pressedId;
    m_pressedId = 0;
    if (id != 0 && m_listener)
        m_listener->objectLeftReleased(id);
}

void SceneView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    hover(pos);
    if (m_listener)
        m_listener->mouseMoved(pos.x(), pos.y(), m_hoverId);
}

void SceneView::leaveEvent(QEvent *)
{
    if (m_hoverId != 0 && m_listener)
        m_listener->objectLeft(m_hoverId);
    m_hoverId = 0;
}

int SceneView::virtualKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    default: break;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // the same codes as ASCII upper case and digits
    return 0;
}

void SceneView::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat arrives as further presses, the way the bowl's speed expects.
    const int key = virtualKey(event->key());
    if (key && m_listener)
        m_listener->keyPressed(key);
    else
        QWidget::keyPressEvent(event);
}

void SceneView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    const int key = virtualKey(event->key());
    if (key && m_listener)
        m_listener->keyReleased(key);
    else
        QWidget::keyReleaseEvent(event);
}
