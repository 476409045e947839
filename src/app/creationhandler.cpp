// The creation handler of the main window: the second half of start-up, in its fixed order.

#include "core/appcontext.h"
#include "app/bowlwidget.h"
#include "app/clocktimer.h"
#include "app/mainwindow.h"
#include "app/overlayui.h"
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "config/startvalues.h"
#include "app/taskbar.h"
#include "clock/formatdatetime.h"
#include "clock/lastseen.h"
#include "companions/guardcontrol.h"
#include "needs/droppings.h"
#include "platform/gui/desktopservices.h"
#include "platform/gui/systemcursorconfiner.h"
#include "behaviour/behaviour.h"
#include "scene/loadimageset.h"
#include "pets/pets.h"
#include "scene/scenemodel.h"
#include "scene/sceneview.h"
#include "windows/clockwidget.h"
#include "windows/settingspanel.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

std::string resourceBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

int taskbarThickness()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const QRect full = screen->geometry(), available = screen->availableGeometry();
    const TaskbarRect taskbar = TaskbarFromScreen(full.x(), full.y(), full.width(), full.height(), available.x(),
                                                  available.y(), available.width(), available.height());
    return TaskbarThickness(taskbar, full.width(), full.height());
}

} // namespace

void MainWindow::creationHandler()
{
    SettingsStore &config = *m_context.config;

    loadSettingsPanel();
    step("settings panel");

    m_bowlDrop.Register(m_bowl, [this](const std::string &path) { dropOnBowl(path); });
    step("bowl drop target");

    const QScreen &primary = *QGuiApplication::primaryScreen();
    const QRect screen = primary.geometry();
    m_context.screen.screenWidth = screen.width();
    m_context.screen.screenHeight = screen.height();
    m_cursor->setScreen(primary); // a flight holds the pointer on the pets of this screen
    step("screen size");

    // The three locks live in AppContext from its creation on.
    step("locks");

    m_bowl->setPicture(BowlWidget::Picture::Resting);
    step("bowl picture");

    const int width = m_context.screen.screenWidth, height = m_context.screen.screenHeight;
    m_view->setGeometry(0, 0, width, height);
    setGeometry(screen.x(), screen.y(), width, height);
    step("cover screen");

    applySwitches();
    step("switches");

    const StartValues start = ReadStartValues(config, height, taskbarThickness());
    m_context.sizeSlider = start.sizeSlider;
    m_panelStart.sizeSlider = start.sizeSlider;
    m_panelStart.sizeText = QString::fromStdString(start.sizeText);
    step("pet size");

    m_context.screen.horizonY = height - start.horizonOffset;
    m_panelStart.horizonText = QString::fromStdString(start.horizonText);
    step("ground line");

    if (start.firstRun)
        m_context.settings.firstRun = 1;
    step("first run");

    m_ui->setSatietyText(start.satiety + "%");
    const std::string lastSeen = start.satietyStored ? config.ReadAttribute(SettingKeys::LastTime) : "";
    if (!lastSeen.empty()) {
        // Only shown: the pet itself keeps the stored satiety until the timer or eating changes it. The
        // network time it needs is asked off the window thread; the stored value shows until it comes.
        m_clockTimer->catchUpSatiety(ParseLastSeen(lastSeen), ConfigStore::toInteger(start.satiety));
    }
    step("satiety text");

    m_ui->setMoodText(start.mood + "%");
    step("mood text");

    if (m_context.settings.firstRun == 1) {
        // The overlay takes its shape now, so that the balloon shows (and only the balloon takes clicks)
        // while no pet exists yet.
        m_shaped = true;
        firstStartBalloon(QT_TRANSLATE_NOOP("PetLines", "你好!我在浏览器里打开了说明书,\n20 秒后我就来。"));
        openHelp([this] {
            if (!m_finished)
                firstStartBalloon(QT_TRANSLATE_NOOP("PetLines", "你好!浏览器打不开,说明书在我自己的窗口里,\n20 秒后我就来。"));
        });
        step("tutorial");
        // The window keeps handling events during the wait; no pet exists until it is over.
        QTimer::singleShot(m_options.tutorialWaitMs, this, [this] {
            m_context.config->WriteSetting(SettingKeys::StoryShown, "1");
            step("tutorial done");
            finishCreation();
        });
        return;
    }
    finishCreation();
}

void MainWindow::applySwitches()
{
    const SettingsStore &config = *m_context.config;
    // Each switch that is on also ticks its box on the settings panel.
    auto on = [this, &config](const char *key) {
        const bool ticked = ConfigStore::isOn(config.ReadSetting(key));
        m_panelStart.switches.emplace_back(key, ticked);
        return ticked;
    };
    if (on(SettingKeys::AlwaysOnTop)) {
        DesktopServices::setAlwaysOnTop(windowHandle(), true);
        m_context.settings.alwaysOnTop = 1;
    }
    if (on(SettingKeys::HourlyChime))
        m_context.settings.hourlyChime = 1;
    if (on(SettingKeys::ForceDelete))
        m_context.settings.forceDelete = 1;
    if (on(SettingKeys::HungerMode)) {
        m_context.settings.hungerMode = 1;
        MakeDropping(m_context.paths, FormatDateTime(0, 0));
    }
    if (on(SettingKeys::PunishMode))
        m_context.settings.punishMode = 1;
    if (on(SettingKeys::GuardEnabled))
        StartGuard(m_context); // sets guardEnabled too
    if (on(SettingKeys::Autostart))
        m_context.settings.autostart = 1;
}

void MainWindow::placeOnGround()
{
    const int ground = m_context.screen.horizonY;
    m_bowl->setGround(ground);
    m_bowl->setLeft(m_context.screen.screenWidth - m_bowl->width());
    m_bowl->show();
    m_diaryEnd->move(0, ground - m_diaryEnd->height());
    m_diaryEnd->show();
    m_ui->bowlChanged();
}

void MainWindow::finishCreation()
{
    // Today's date comes from the network time, asked off the window thread; the diary is written when
    // the first answer (or its failure, with the local clock's date) arrives.
    m_clockTimer->setUpDiary(m_diary);
    step("diary");

    m_clockWidget->park();
    step("clock widget");

    LoadImageSet(m_context.images, m_context.paths, *m_context.config);
    step("image set");

    CreatePet(m_context);
    for (int i = 0; i < m_options.clones; ++i)
        CreatePet(m_context);
    if (m_context.reproducible.startX >= 0)
        GatherAtMainPet(m_context); // a reproducible crowd: the start's clones come down where it does
    step("main pet");

    placeOnGround();
    step("bowl and diary end");

    {
        std::lock_guard lock(m_context.sceneLock);
        const int marker = m_context.scene->createObject(0, 0, false);
        m_context.scene->setPicture(marker, resourceBytes(QStringLiteral(":/ui/marker.png")));
        m_context.targetMarker = marker;
    }
    step("target marker");

    m_shaped = true;
    m_compositorCheck.start();
    m_blankPages.start();  // and again after later paints
    updateShapes();
    step("shaped");

    if (m_options.startBehaviour)
        StartBehaviour(m_context);
    step("behaviour");

    m_clockTimer->start();
    step("timer");

    followScreens(); // and, on the screen it covers, full-screen windows

    m_finished = true;
    Q_EMIT created();
}
