#pragma once

#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

struct AppContext;
class MonitorOverlay;
class SceneListener;
class SceneModel;
class SceneView;

// The switch "所有屏幕" and what it brings: while it is on and there is more than one monitor, the pets'
// world (pets/floors.h) is every monitor, and each monitor besides the primary one has a MonitorOverlay
// that shows its part of the scene. Follows monitors plugged in, unplugged, moved or resized. Off, the
// world is the primary screen alone and no further window exists. Window thread.
class MonitorOverlays : public QObject {
    Q_OBJECT
public:
    // leading: the primary window's view, whose clock and changes the other views follow.
    MonitorOverlays(AppContext &context, SceneModel &model, SceneView &leading);
    ~MonitorOverlays() override;

    bool enabled() const;
    // The windows of the monitors besides the primary one, while the switch is on.
    const std::vector<std::unique_ptr<MonitorOverlay>> &overlays() const { return m_overlays; }
    // The receiver of the scene's events on every monitor.
    void setListener(SceneListener *listener);
    // The "全屏隐藏" switch: each further monitor steps aside for a full-screen window on it alone.
    void setFullScreenHide(bool on);
    // "总在最前" for the windows of the further monitors, as for the primary one.
    void setAlwaysOnTop(bool on);

public Q_SLOTS:
    // The switch, as the tray menu's checkable entry sets it: stored and applied at once.
    void setEnabled(bool on);
    // Looks at the monitors again once the current turn of the event loop is over (the primary
    // window follows its own monitor first).
    void follow();

private:
    void rebuild();

    AppContext &m_context;
    SceneModel &m_model;
    SceneView &m_leading;
    SceneListener *m_listener = nullptr;
    bool m_fullScreenHide = true;
    QTimer m_settle;
    std::vector<std::unique_ptr<MonitorOverlay>> m_overlays;
};
