#include "app/fullscreenhiding.h"

#include "config/settingkeys.h"
#include "core/appcontext.h"
#include "pets/floors.h"
#include "platform/gui/desktopservices.h"

#include <QWidget>

FullScreenHiding::FullScreenHiding(AppContext &context, QWidget *overlay)
    : m_context(context), m_overlay(overlay),
      m_rule(SettingKeys::IsFullScreenHideOn(context.config->ReadSetting(SettingKeys::FullScreenHide)))
{
    connect(&m_watch, &FullScreenWatch::changed, this, [this](bool fullScreen) {
        apply(m_rule.setFullScreen(fullScreen));
    });
}

void FullScreenHiding::watch(const QRect &screen)
{
    m_watch.watch(screen);
}

void FullScreenHiding::setEnabled(bool on)
{
    m_context.config->WriteSetting(SettingKeys::FullScreenHide, on ? "1" : "0");
    apply(m_rule.setSwitch(on));
}

void FullScreenHiding::apply(StepAside::Change change)
{
    switch (change) {
    case StepAside::Change::None:
        return;
    case StepAside::Change::Hide:
        // The behaviour waits first, so nothing moves while unseen. With the pets on further monitors
        // only this one's are hidden, and the others go on.
        if (!CurrentFloors(m_context).several())
            m_context.settings.steppedAside = 1;
        m_overlay->hide();
        return;
    case StepAside::Change::Show:
        m_overlay->show();
        // Mapped again, the window manager may have forgotten the stacking hint.
        if (m_context.settings.alwaysOnTop)
            DesktopServices::setAlwaysOnTop(m_overlay->windowHandle(), true);
        m_context.settings.steppedAside = 0;
        m_context.behaviourWake.notify(); // asleep while hidden: the pets move on at once
        return;
    }
}
