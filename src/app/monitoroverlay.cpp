#include "app/monitoroverlay.h"

#include "platform/gui/overlayshape.h"
#include "scene/scenemodel.h"
#include "scene/sceneview.h"

#include <QScreen>
#include <QWindow>

namespace {
// As the primary window's input shape: tiles of this size around the opaque pixels.
constexpr int InputTile = 16;
} // namespace

MonitorOverlay::MonitorOverlay(SceneModel &model, QScreen *screen, QPoint origin, bool fullScreenHide)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::NoDropShadowWindowHint),
      m_model(model), m_screen(screen), m_view(new SceneView(model, origin, this)), m_rule(fullScreenHide)
{
    setObjectName(QStringLiteral("MonitorOverlay"));
    setWindowTitle(QStringLiteral("ZQV2333"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Created on its monitor, so it takes that monitor's scale factor from the start.
    setScreen(screen);
    const QRect area = screen->geometry();
    setGeometry(area);
    m_view->setGeometry(0, 0, area.width(), area.height());
    // An empty shape before anything shows: without a compositing manager a translucent window would
    // cover its monitor in black until the first one arrives.
    winId();
    m_composited = OverlayShape::compositingActive();
    if (m_composited)
        OverlayShape::setInputShape(windowHandle(), {});
    else
        OverlayShape::setBoundingShape(windowHandle(), {}, {});
    connect(m_view, &SceneView::repainted, this, [this](const QRegion &region) { updateShape(region); });
    connect(&m_watch, &FullScreenWatch::changed, this, [this](bool fullScreen) { apply(m_rule.setFullScreen(fullScreen)); });
    m_watch.watch(area);
    updateShape();
}

MonitorOverlay::~MonitorOverlay()
{
    delete m_view; // before the model's owner may go
    m_view = nullptr;
}

void MonitorOverlay::setListener(SceneListener *listener)
{
    m_view->setListener(listener);
}

void MonitorOverlay::setFullScreenHide(bool on)
{
    apply(m_rule.setSwitch(on));
}

void MonitorOverlay::apply(StepAside::Change change)
{
    if (change == StepAside::Change::Hide)
        hide();
    else if (change == StepAside::Change::Show) {
        show();
        Q_EMIT shownAgain();
    }
}

void MonitorOverlay::updateShape(const QRegion &paintedNext)
{
    QWindow *window = windowHandle();
    if (!window || !m_view)
        return;
    std::vector<QRect> input, bounding;
    std::vector<std::size_t> ends; // each picture's, so the next shape is compared by picture
    m_model.opaqueAreas(InputTile, input, m_composited ? nullptr : &bounding, &ends);
    std::vector<QRect> &scene = m_composited ? input : bounding;
    // The scene's areas that lie on this monitor, in the window's pixels.
    std::vector<QRect> shape;
    std::vector<std::size_t> shapeEnds;
    const QRect mine = rect();
    std::size_t part = 0;
    for (std::size_t i = 0; i < scene.size(); ++i) {
        for (; !m_composited && part < ends.size() && ends[part] <= i; ++part)
            shapeEnds.push_back(shape.size());
        if (const QRect onMonitor = scene[i].translated(-m_view->origin()).intersected(mine); !onMonitor.isEmpty())
            shape.push_back(onMonitor);
    }
    for (; !m_composited && part < ends.size(); ++part)
        shapeEnds.push_back(shape.size());
    if (shape == m_shape)
        return;
    if (m_composited)
        OverlayShape::setInputShape(window, shape, paintedNext);
    else
        OverlayShape::setBoundingShape(window, m_shape, shape, paintedNext, m_shapeEnds, shapeEnds);
    m_shape = std::move(shape);
    m_shapeEnds = std::move(shapeEnds);
}
