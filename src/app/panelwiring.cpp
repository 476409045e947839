// The main window's side of the settings panel, the customisation window and the tray icon: what each
// of their requests does.

#include "app/fullscreenhiding.h"
#include "app/monitoroverlays.h"
#include "app/companionwiring.h"
#include "app/exitprogram.h"
#include "app/mainwindow.h"
#include "app/overlayui.h"
#include "core/appcontext.h"
#include "behaviour/clones.h"
#include "pets/pets.h"
#include "platform/gui/desktopservices.h"
#include "windows/customisewindow.h"
#include "windows/settingspanel.h"
#include "windows/trayicon.h"

void MainWindow::loadSettingsPanel()
{
    // Made when it is first opened: until then its pages, pictures and controls take no memory. The
    // start's values wait for it in m_panelStart.
    m_ui->setSettingsPanelMaker([this] { return panel(); });

    if (!m_options.trayIcon)
        return;
    m_tray = std::make_unique<TrayIcon>();
    connect(m_tray.get(), &TrayIcon::panelRequested, this, [this] {
        if (m_context.pets.count() >= 1)
            panel()->ShowSettingsPanel(1);
    });
    // Clones need the image set and the main pet: only once the creation handler is done.
    connect(m_tray.get(), &TrayIcon::cloneRequested, this, [this] {
        if (m_finished)
            CreatePet(m_context);
    });
    connect(m_tray.get(), &TrayIcon::removeClonesRequested, this, [this] {
        if (m_finished)
            RemoveClones(m_context);
    });
    connect(m_tray.get(), &TrayIcon::diaryRequested, this, &MainWindow::OpenDiary);
    connect(m_tray.get(), &TrayIcon::helpRequested, this, [this] { openHelp(); });
    connect(m_tray.get(), &TrayIcon::exitRequested, this, [this] { ExitProgramFromPanel(m_context); });
    m_tray->setFullScreenHideChecked(m_fullScreenHiding->enabled());
    connect(m_tray.get(), &TrayIcon::fullScreenHideToggled, m_fullScreenHiding.get(), &FullScreenHiding::setEnabled);
    connect(m_tray.get(), &TrayIcon::fullScreenHideToggled, m_monitors.get(), &MonitorOverlays::setFullScreenHide);
    m_tray->setAllScreensChecked(m_monitors->enabled());
    connect(m_tray.get(), &TrayIcon::allScreensToggled, m_monitors.get(), &MonitorOverlays::setEnabled);
}

SettingsPanel *MainWindow::panel()
{
    if (m_panel)
        return m_panel;
    m_panel = new SettingsPanel(m_context, this);
    m_panel->setSizeSlider(m_panelStart.sizeSlider, m_panelStart.sizeText);
    m_panel->setHorizonText(m_panelStart.horizonText);
    for (const auto &[key, ticked] : m_panelStart.switches)
        m_panel->setSwitchTicked(key, ticked);
    m_ui->setSettingsPanel(m_panel);
    connect(m_panel, &SettingsPanel::alwaysOnTopChanged, this,
            [this](bool onTop) {
                DesktopServices::setAlwaysOnTop(windowHandle(), onTop);
                m_monitors->setAlwaysOnTop(onTop);
            });
    connect(m_panel, &SettingsPanel::cloneRequested, this, [this] { CreatePet(m_context); });
    connect(m_panel, &SettingsPanel::removeClonesRequested, this, [this] { RemoveClones(m_context); });
    connect(m_panel, &SettingsPanel::diaryRequested, this, &MainWindow::OpenDiary);
    connect(m_panel, &SettingsPanel::customiseRequested, this, &MainWindow::openCustomiseWindow);
    connect(m_panel, &SettingsPanel::exitRequested, this, [this] { ExitProgramFromPanel(m_context); });
    ConnectPanelCompanions(*m_panel, m_context);
    return m_panel;
}

CustomiseWindow *MainWindow::customiseWindow() const
{
    return m_customise;
}

void MainWindow::openCustomiseWindow()
{
    if (m_customise) {
        m_customise->show();
        m_customise->raise();
        m_customise->activateWindow();
        return;
    }
    m_customise = new CustomiseWindow(m_context.paths.customCharacterDir, *m_context.config, this);
    m_customise->setAttribute(Qt::WA_DeleteOnClose);
    // In the middle of the pets' monitor; left to itself it would open at the desktop's corner, on
    // another monitor when the primary one is not there.
    m_customise->move(geometry().center() - QPoint(CustomiseWindow::Width / 2, CustomiseWindow::Height / 2));
    connect(m_customise, &CustomiseWindow::exitRequested, this, [this] { ExitProgramFromWindow(m_context); });
    ConnectCustomiseCompanions(*m_customise, m_context);
    m_customise->show();
}
