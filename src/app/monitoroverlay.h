#pragma once

#include "behaviour/stepaside.h"
#include "platform/gui/fullscreenwatch.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cstddef>
#include <vector>


class SceneListener;
class SceneModel;
class SceneView;

// The pets' window on a monitor other than the primary one: frameless, see-through and click-through
// wherever nothing is drawn, covering its monitor. It shows the part of the shared scene that lies on
// the monitor; the bowl, the diary picture and the widgets stay on the primary monitor's window. It
// steps aside for a full-screen window on its own monitor only.
class MonitorOverlay : public QWidget {
    Q_OBJECT
public:
    // origin: the monitor's top-left in scene pixels (the primary monitor's top-left is (0, 0)).
    MonitorOverlay(SceneModel &model, QScreen *screen, QPoint origin, bool fullScreenHide);
    ~MonitorOverlay() override;

    QScreen *monitor() const { return m_screen; }
    SceneView *view() const { return m_view; }
    void setListener(SceneListener *listener);
    // The "全屏隐藏" switch, applied at once.
    void setFullScreenHide(bool on);

Q_SIGNALS:
    // Shown again after a full-screen window left its monitor: the window manager may have forgotten
    // its stacking hint.
    void shownAgain();

private:
    // paintedNext: what the view paints right after (logical pixels of this window).
    void updateShape(const QRegion &paintedNext = {});
    void apply(StepAside::Change change);

    SceneModel &m_model;
    QPointer<QScreen> m_screen;
    SceneView *m_view;
    bool m_composited = true;
    std::vector<QRect> m_shape; // the last one sent
    std::vector<std::size_t> m_shapeEnds; // where each picture's rectangles end in m_shape
    StepAside m_rule;
    FullScreenWatch m_watch;
};
