// The overlay follows the primary screen: a new resolution, a monitor plugged in or out, the primary
// output moved, a panel resized. Nothing restarts; the stored horizon offset keeps its meaning.

#include "app/bowlwidget.h"
#include "app/fullscreenhiding.h"
#include "app/mainwindow.h"
#include "app/monitoroverlays.h"
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "config/startvalues.h"
#include "core/appcontext.h"
#include "pets/screenbounds.h"
#include "platform/gui/systemcursorconfiner.h"
#include "scene/sceneview.h"
#include "windows/clockwidget.h"

#include <QGuiApplication>
#include <QScreen>

// Called once creation has placed everything.
void MainWindow::followScreens()
{
    auto watchPrimary = [this](QScreen *screen) {
        if (!screen)
            return;
        // The old primary screen's signals keep coming while it lives; only the current one counts.
        connect(screen, &QScreen::geometryChanged, this, &MainWindow::coverScreen, Qt::UniqueConnection);
        connect(screen, &QScreen::availableGeometryChanged, this, &MainWindow::coverScreen, Qt::UniqueConnection);
        coverScreen();
    };
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, watchPrimary);
    watchPrimary(QGuiApplication::primaryScreen());
    m_fullScreenHiding->watch(geometry());
    m_monitors->follow(); // and the other monitors, when the pets roam them all
}

void MainWindow::coverScreen()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    m_cursor->setScreen(*primary);
    const QRect screen = primary->geometry();
    if (screen.isEmpty() || screen == geometry())
        return;
    const int oldGround = m_context.screen.horizonY;
    const std::string stored = m_context.config->ReadAttribute(SettingKeys::Horizon);
    const int offset = stored.empty() ? m_context.screen.screenHeight - oldGround : HorizonOffset(stored, screen.height());
    m_context.screen.screenWidth = screen.width();
    m_context.screen.screenHeight = screen.height();
    m_context.screen.horizonY = screen.height() - offset;
    m_view->setGeometry(0, 0, screen.width(), screen.height());
    setGeometry(screen);
    m_fullScreenHiding->watch(screen);
    BringPetsOntoScreen(m_context, oldGround);
    placeOnGround();
    if (!m_clockWidget->announcing())
        m_clockWidget->park();
    updateShapes();
}
