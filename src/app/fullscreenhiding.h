#pragma once

#include "behaviour/stepaside.h"
#include "platform/gui/fullscreenwatch.h"

#include <QObject>

struct AppContext;
class QWidget;

// Hides the overlay (pets, bowl, widgets) while a full-screen window is active on its screen and the
// switch "全屏隐藏" is on; the behaviour waits meanwhile. Shown again, everything is where it was.
class FullScreenHiding : public QObject {
    Q_OBJECT
public:
    FullScreenHiding(AppContext &context, QWidget *overlay);

    // Starts watching the given screen (global pixels); called again when the screen changes.
    void watch(const QRect &screen);
    bool enabled() const { return m_rule.switchOn(); }
    bool hidden() const { return m_rule.hidden(); }

public Q_SLOTS:
    // The switch, as the tray menu's checkable entry sets it: stored and applied at once.
    void setEnabled(bool on);

private:
    void apply(StepAside::Change change);

    AppContext &m_context;
    QWidget *m_overlay;
    StepAside m_rule;
    FullScreenWatch m_watch;
};
