/*
 * Keeps a window on each monitor besides the primary one while the switch is on, together with the
 * floors the pets stand on. Screen signals go through follow() to a timer that runs rebuild();
 * setEnabled() calls rebuild() directly. rebuild() measures the monitors from the primary one's
 * corner, sets the floors, reuses or creates windows and then moves the pets. The listener and the
 * full-screen switch are remembered here, so windows made later start with them too.
 */
#include "app/monitoroverlays.h"

#include "app/monitoroverlay.h"
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "core/appcontext.h"
#include "core/settingsstore.h"
#include "pets/floors.h"
#include "pets/screenbounds.h"
#include "platform/gui/desktopservices.h"
#include "scene/sceneview.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// With the primary monitor at (1920, 0), a monitor at (0, 0) gets x = -1920, so floors left of or
// above the primary one are negative.
FloorRect ToFloor(const QRect &r, QPoint origin)
{
    return {r.x() - origin.x(), r.y() - origin.y(), r.width(), r.height()};
}

// Every monitor in the scene's pixels, the primary one first (at (0, 0)).
std::vector<QScreen *> MonitorsPrimaryFirst()
{
    std::vector<QScreen *> screens;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return screens;
    screens.push_back(primary);
    // The limit counts the primary monitor; screens past it get neither a floor nor a window.
    for (QScreen *s : QGuiApplication::screens())
        if (s != primary && !s->geometry().isEmpty() && static_cast<int>(screens.size()) < Floors::MaxMonitors)
            screens.push_back(s);
    return screens;
}

} // namespace

MonitorOverlays::MonitorOverlays(AppContext &context, SceneModel &model, SceneView &leading)
    : m_context(context), m_model(model), m_leading(leading)
{
    // Only loads the switch; no window exists until rebuild() first runs.
    m_context.settings.allScreens = ConfigStore::isOn(m_context.config->ReadSetting(SettingKeys::AllScreens)) ? 1 : 0;
    m_settle.setSingleShot(true);
    // Fires on the next pass of the event loop, so a burst of screen signals, each restarting the
    // timer, ends in one rebuild.
    m_settle.setInterval(0);
    connect(&m_settle, &QTimer::timeout, this, &MonitorOverlays::rebuild);
    auto watch = [this](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, &MonitorOverlays::follow);
        connect(screen, &QScreen::availableGeometryChanged, this, &MonitorOverlays::follow);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen *screen) {
        watch(screen);
        follow();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &MonitorOverlays::follow);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &MonitorOverlays::follow);
}

MonitorOverlays::~MonitorOverlays() = default;

bool MonitorOverlays::enabled() const
{
    return m_context.settings.allScreens != 0;
}

void MonitorOverlays::setListener(SceneListener *listener)
{
    m_listener = listener;
    for (const auto &overlay : m_overlays)
        overlay->setListener(listener);
}

void MonitorOverlays::setFullScreenHide(bool on)
{
    m_fullScreenHide = on;
    for (const auto &overlay : m_overlays)
        overlay->setFullScreenHide(on);
}

void MonitorOverlays::setAlwaysOnTop(bool on)
{
    // Not remembered here: rebuild() reads the setting itself for new windows.
    for (const auto &overlay : m_overlays)
        DesktopServices::setAlwaysOnTop(overlay->windowHandle(), on);
}

void MonitorOverlays::setEnabled(bool on)
{
    m_context.config->WriteSetting(SettingKeys::AllScreens, on ? "1" : "0");
    // Must precede rebuild(), which reads the switch through enabled().
    m_context.settings.allScreens = on ? 1 : 0;
    rebuild();
}

void MonitorOverlays::follow()
{
    m_settle.start();
}

void MonitorOverlays::rebuild()
{
    // Copied before SetFloors() replaces them, as BringPetsOntoFloors() needs the floors the pets
    // stood on.
    const Floors old = CurrentFloors(m_context);
    // Switched off counts as no monitors, so the loop below keeps nothing and the existing windows
    // are destroyed.
    const std::vector<QScreen *> screens = enabled() ? MonitorsPrimaryFirst() : std::vector<QScreen *>{};
    if (!old.several() && screens.size() < 2 && m_overlays.empty())
        return; // the primary screen alone before and after: the primary window follows it
    const QPoint origin = screens.empty() ? QPoint() : screens.front()->geometry().topLeft();
    std::vector<FloorMonitor> monitors;
    for (QScreen *s : screens)
        monitors.push_back({ToFloor(s->geometry(), origin), ToFloor(s->availableGeometry(), origin), s->devicePixelRatio()});
    // Height of the horizon above the screen's bottom: 1080 - 1040 gives 40.
    const int horizonOffset = m_context.screen.screenHeight - m_context.screen.horizonY;
    SetFloors(m_context, Floors::of(monitors.data(), static_cast<int>(monitors.size()), horizonOffset));

    // A window for each monitor besides the primary one; one that still covers its monitor stays.
    std::vector<std::unique_ptr<MonitorOverlay>> kept;
    for (size_t i = 1; i < screens.size(); ++i) {
        QScreen *s = screens[i];
        const QPoint at = s->geometry().topLeft() - origin;
        // Entries already moved to kept are null, hence the first test. The origin is compared
        // too, because a moved primary monitor shifts it while this monitor's geometry stays the
        // same.
        auto same = std::find_if(m_overlays.begin(), m_overlays.end(), [&](const auto &overlay) {
            return overlay && overlay->monitor() == s && overlay->geometry() == s->geometry() && overlay->view()->origin() == at;
        });
        if (same != m_overlays.end()) {
            kept.push_back(std::move(*same));
            continue;
        }
        auto overlay = std::make_unique<MonitorOverlay>(m_model, s, at, m_fullScreenHide);
        overlay->setListener(m_listener);
        // Connected once per window; a kept window still has its connection, and a second would
        // deliver the changes twice.
        connect(&m_leading, &SceneView::changesTaken, overlay->view(), &SceneView::showChanges);
        MonitorOverlay *window = overlay.get();
        const auto keepOnTop = [this, window] {
            if (m_context.settings.alwaysOnTop)
                DesktopServices::setAlwaysOnTop(window->windowHandle(), true);
        };
        connect(window, &MonitorOverlay::shownAgain, this, keepOnTop);
        overlay->show();
        keepOnTop();
        kept.push_back(std::move(overlay));
    }
    // Destroys the windows not moved to kept, after their replacements are already showing.
    m_overlays = std::move(kept); // the rest go with their monitors

    BringPetsOntoFloors(m_context, old);
    m_context.behaviourWake.notify();
}
