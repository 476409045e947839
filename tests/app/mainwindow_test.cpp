// The main window in a real X server: the creation handler's order and first-start writes, the ground
// line, the bowl and marker, the click-through shape (with and without a compositing manager) and
// files dragged onto the bowl from another program.

#include "core/appcontext.h"
#include "app/runpaths.h"
#include "app/bowlwidget.h"
#include "app/mainwindow.h"
#include "../support/testapplication.h"
#include "../support/waituntil.h"
#include "app/overlayui.h"
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "needs/punishment.h"
#include "platform/gui/overlayshape.h"
#include "core/scene.h"
#include "scene/scenemodel.h"
#include "windows/helpwindow.h"
#include "windows/settingspanel.h"
#include "../scene/scenesupport/testimages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSlider>
#include <QTextBrowser>
#include <QUrl>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace {

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    return WaitUntilWhileHandlingEvents(done, timeoutMs);
}

void settle(int ms)
{
    waitUntil([] { return false; }, ms);
}

bool xdotool(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

struct RecordingListener : SceneListener {
    std::vector<int> leftPressed, rightPressed;
    void objectLeftPressed(int id) override { leftPressed.push_back(id); }
    void objectRightPressed(int id) override { rightPressed.push_back(id); }
};

// A plain window under the overlay that counts the presses reaching it.
struct Below : QWidget {
    std::vector<QPoint> presses;
    void mousePressEvent(QMouseEvent *event) override { presses.push_back(event->globalPosition().toPoint()); }
};

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication<QApplication>(); }

    QTemporaryDir runDir;
    ConfigStore config;
    std::unique_ptr<AppContext> context = std::make_unique<AppContext>();
    std::vector<std::string> opened;

    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
        FillAppPaths(context->paths, runDir.path().toStdString());
        EnsureAppDirectories(context->paths);
        config.setPath(context->paths.configFile);
        context->config = &config;
        // The clock asks for the network time at start and every ten seconds: never the public network.
        context->config->WriteSetting(SettingKeys::TimeSource, "http://127.0.0.1:9/");
        context->config->WriteSetting(SettingKeys::WeatherService, "127.0.0.1:9");
    }

    MainWindowOptions options(int waitMs = 0)
    {
        MainWindowOptions o;
        o.tutorialWaitMs = waitMs;
        o.openUrl = [this](const std::string &url) {
            opened.push_back(url);
            return true;
        };
        o.startBehaviour = false; // the pets stay where they are created; dropped files stay queued
        return o;
    }

    // A custom character: every action shows a 90 x 90 GIF with an opaque disc in the middle, of two
    // frames or, still, of one.
    void useDiscCharacter(bool still = false)
    {
        QImage frame(90, 90, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        {
            QPainter p(&frame);
            p.setBrush(QColor(200, 40, 40));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPoint(45, 45), 35, 35);
        }
        const std::string gif = still ? TestImages::gif({frame}, {100}) : TestImages::gif({frame, frame}, {100, 100});
        for (const char *name : CharacterImageSet::FileNames)
            std::ofstream(context->paths.customCharacterDir + "/" + name, std::ios::binary) << gif;
        context->config->WriteSetting(SettingKeys::UseCustomCharacter, "1");
    }

    void notFirstStart() { context->config->WriteSetting(SettingKeys::StoryShown, "1"); }

    std::string attribute(const char *key) { return context->config->ReadAttribute(key); }
};

TEST_F(MainWindowTest, FirstStartWritesDefaultsWaitsForTheTutorialThenCreatesThePet)
{
    MainWindow window(*context, options(300));
    window.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const int thickness = screen.height() - available.height(); // no panel under Xvfb: 0

    // Up to the tutorial: defaults written, page opened, no pet yet, first start not yet recorded.
    EXPECT_EQ(window.creationSteps(),
              (std::vector<std::string>{"settings panel", "bowl drop target", "screen size", "locks", "bowl picture",
                                        "cover screen", "switches", "pet size", "ground line", "first run",
                                        "satiety text", "mood text", "tutorial"}));
    EXPECT_EQ(context->settings.firstRun.load(), 1);
    EXPECT_EQ(attribute(SettingKeys::Horizon), std::to_string(thickness));
    EXPECT_EQ(attribute(SettingKeys::Satiety), "50");
    EXPECT_EQ(attribute(SettingKeys::Mood), "10");
    EXPECT_EQ(attribute(SettingKeys::SizeSlider), "") << "the size is not stored when absent";
    EXPECT_EQ(context->sizeSlider.load(), 10);
    EXPECT_EQ(window.overlayUi()->satietyText(), "50%");
    EXPECT_EQ(window.overlayUi()->moodText(), "10%");
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(context->pets.count(), 0);
    EXPECT_EQ(context->config->ReadSetting(SettingKeys::StoryShown), "");
    EXPECT_EQ(context->screen.screenWidth.load(), screen.width());
    EXPECT_EQ(context->screen.horizonY.load(), screen.height() - thickness);
    EXPECT_EQ(window.geometry(), QRect(0, 0, screen.width(), screen.height()));

    // During the wait the window keeps handling events, and still no pet exists.
    settle(150);
    EXPECT_EQ(context->pets.count(), 0);
    ASSERT_TRUE(waitUntil([&] { return window.creationFinished(); }));
    EXPECT_EQ(context->config->ReadSetting(SettingKeys::StoryShown), "1");
    const std::vector<std::string> rest(window.creationSteps().begin() + 13, window.creationSteps().end());
    EXPECT_EQ(rest, (std::vector<std::string>{"tutorial done", "diary", "clock widget", "image set", "main pet",
                                              "bowl and diary end", "target marker", "shaped", "behaviour",
                                              "timer"}));

    // The main pet at the top edge; the bowl at the right edge on the ground; the marker hidden at 0, 0.
    ASSERT_EQ(context->pets.count(), 1);
    const Pet &pet = context->pets.at(1);
    EXPECT_EQ(pet.y.load(), 0);
    EXPECT_GE(pet.x.load(), 0);
    EXPECT_LE(pet.x.load(), screen.width() - 90);
    EXPECT_EQ(pet.satiety.load(), 50);
    EXPECT_EQ(pet.mood.load(), 10);
    const BowlWidget *bowl = window.bowl();
    EXPECT_TRUE(bowl->isVisible());
    EXPECT_EQ(bowl->geometry().right() + 1, screen.width());
    EXPECT_EQ(bowl->geometry().bottom() + 1, context->screen.horizonY.load());
    EXPECT_EQ(context->ui->bowlLeft(), bowl->x());
    EXPECT_EQ(window.diaryEnd()->geometry(), QRect(0, context->screen.horizonY - 64, 64, 64));
    const int marker = context->targetMarker.load();
    EXPECT_NE(marker, 0);
    EXPECT_EQ(window.sceneModel().x(marker), 0);
    EXPECT_EQ(window.sceneModel().y(marker), 0);
    EXPECT_FALSE(window.sceneModel().isVisible(marker));
}

// The first start opens the help page from a local file and says so in a balloon; when no browser can
// show it, the program's own help window does.
TEST_F(MainWindowTest, FirstStartOpensTheLocalHelpPageOrShowsItInItsOwnWindow)
{
    for (const bool browser : {true, false}) {
        MainWindowOptions o = options(2000);
        o.openUrl = [&](const std::string &url) {
            opened.push_back(url);
            return browser;
        };
        opened.clear();
        MainWindow window(*context, o);
        window.show();
        ASSERT_EQ(opened.size(), 1u);
        const QUrl url(QString::fromStdString(opened[0]));
        ASSERT_TRUE(url.isLocalFile()) << opened[0];
        std::ifstream file(url.toLocalFile().toStdString());
        const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(page.find("<h2 id=\"food\">"), std::string::npos) << opened[0];
        QLabel *balloon = window.overlayUi()->balloon();
        ASSERT_TRUE(waitUntil([&] { return balloon->isVisible(); }));
        EXPECT_TRUE(balloon->text().contains(browser ? "我在浏览器里打开了说明书" : "说明书在我自己的窗口里"))
            << balloon->text().toStdString();
        EXPECT_TRUE(balloon->text().contains("20 秒"));
        EXPECT_EQ(window.helpWindow() != nullptr, !browser);
        if (!browser) {
            EXPECT_TRUE(window.helpWindow()->isVisible());
            EXPECT_TRUE(window.helpWindow()->browser()->toPlainText().contains("喂食") ||
                        window.helpWindow()->browser()->toPlainText().contains("Feeding"));
        }
        EXPECT_FALSE(window.creationFinished()) << "the pet still waits";
    }
}

TEST_F(MainWindowTest, StoredValuesAreKeptAndNoTutorialAfterTheFirstStart)
{
    notFirstStart();
    context->config->WriteAttribute(SettingKeys::Horizon, "40");
    context->config->WriteAttribute(SettingKeys::Satiety, "77");
    context->config->WriteAttribute(SettingKeys::Mood, "33");
    context->config->WriteAttribute(SettingKeys::SizeSlider, "15");
    MainWindow window(*context, options(60000));
    EXPECT_TRUE(window.creationFinished()) << "no wait without a first start";
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(context->settings.firstRun.load(), 0);
    const int height = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_EQ(context->screen.horizonY.load(), height - 40);
    EXPECT_EQ(attribute(SettingKeys::Horizon), "40");
    EXPECT_EQ(attribute(SettingKeys::Satiety), "77");
    EXPECT_EQ(attribute(SettingKeys::Mood), "33");
    EXPECT_EQ(window.overlayUi()->satietyText(), "77%");
    EXPECT_EQ(window.overlayUi()->moodText(), "33%");
    EXPECT_EQ(context->sizeSlider.load(), 15);
    EXPECT_EQ(context->pets.at(1).scale.load(), 1500);
    EXPECT_EQ(window.bowl()->geometry().bottom() + 1, height - 40);

    // The panel is made when it is first opened, and shows what the start found.
    EXPECT_EQ(window.settingsPanel(), nullptr);
    window.overlayUi()->showSettingsPanel(1);
    ASSERT_TRUE(waitUntil([&] { return window.settingsPanel() != nullptr; }));
    const SettingsPanel &panel = *window.settingsPanel();
    EXPECT_EQ(panel.findChild<QSlider *>(QStringLiteral("工具_人物大小"))->value(), 15);
    EXPECT_EQ(panel.findChild<QLabel *>(QStringLiteral("人物属性_饥饿值_文字"))->text(), QStringLiteral("77%"));
}

TEST_F(MainWindowTest, AStoredSizeOutsideTheSliderIsPulledOntoIt)
{
    notFirstStart();
    struct Case {
        const char *stored;
        int slider;
    } cases[] = {{"2147483647", 50}, {"99999999999", 50}, {"51", 50}, {"-7", 0}, {"-2147483648", 0}, {"50", 50}};
    for (const Case &c : cases) {
        context = std::make_unique<AppContext>();
        SetUp();
        context->config->WriteAttribute(SettingKeys::SizeSlider, c.stored);
        MainWindow window(*context, options(60000));
        EXPECT_EQ(context->sizeSlider.load(), c.slider) << c.stored;
        ASSERT_GE(context->pets.count(), 1);
        EXPECT_EQ(context->pets.at(1).scale.load(), c.slider * 100) << c.stored;
    }
}

TEST_F(MainWindowTest, HorizonThatIsNotANumberPutsTheGroundAtTheBottom)
{
    notFirstStart();
    context->config->WriteAttribute(SettingKeys::Horizon, "abc");
    MainWindow window(*context, options());
    EXPECT_EQ(context->screen.horizonY.load(), QGuiApplication::primaryScreen()->geometry().height());
    EXPECT_EQ(attribute(SettingKeys::Horizon), "abc");
}

TEST_F(MainWindowTest, OnlyTheTextOneTurnsASwitchOn)
{
    notFirstStart();
    ConfigStore &c = config;
    c.WriteSetting(SettingKeys::AlwaysOnTop, "1");
    c.WriteSetting(SettingKeys::HourlyChime, "true");
    c.WriteSetting(SettingKeys::ForceDelete, "2");
    c.WriteSetting(SettingKeys::HungerMode, "1");
    c.WriteSetting(SettingKeys::PunishMode, "yes");
    c.WriteSetting(SettingKeys::Autostart, "1");
    MainWindow window(*context, options());
    const AppSettings &s = context->settings;
    EXPECT_EQ(s.alwaysOnTop.load(), 1);
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(s.hourlyChime.load(), 0);
    EXPECT_EQ(s.forceDelete.load(), 0);
    EXPECT_EQ(s.hungerMode.load(), 1);
    EXPECT_EQ(s.punishMode.load(), 0);
    EXPECT_EQ(s.guardEnabled.load(), 0);
    EXPECT_EQ(s.autostart.load(), 1);
}

// A refused press may shake the screen: a picture of the screen covers it, shakes, and goes away again,
// leaving the screen exactly as it was.
TEST_F(MainWindowTest, ScreenShakeCoversTheScreenWithItsPictureAndLeavesItAsItWas)
{
    notFirstStart();
    useDiscCharacter(); // a still pet, so that two pictures of the screen can be compared
    MainWindow window(*context, options());
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));
    settle(300);
    auto *shot = window.findChild<QLabel *>(QStringLiteral("桌面截图"));
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(shot->isVisible());
    QScreen *screen = QGuiApplication::primaryScreen();
    const QImage before = screen->grabWindow(0).toImage();

    std::atomic<bool> done{false};
    std::jthread shaker([&] {
        ScreenShake(*context);
        done = true;
    });
    std::set<std::pair<int, int>> places;
    bool covered = false;
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (shot->isVisible()) {
            places.insert({shot->x(), shot->y()});
            covered = covered || (shot->size() == screen->geometry().size() && !shot->pixmap().isNull());
        }
    }
    shaker.join();
    settle(300);
    EXPECT_TRUE(covered) << "a picture of the whole screen was shown";
    EXPECT_GT(places.size(), 1u) << "and shaken";
    EXPECT_FALSE(shot->isVisible());
    EXPECT_EQ(shot->pos(), QPoint(0, 0));
    EXPECT_EQ(screen->grabWindow(0).toImage(), before);
}

// Clicks on empty areas reach the window below; clicks on the pet reach the scene.
void checkClickThrough(MainWindowTest &, AppContext &context, MainWindowOptions options)
{
    Below below;
    below.setWindowFlag(Qt::FramelessWindowHint);
    below.setGeometry(QGuiApplication::primaryScreen()->geometry());
    below.show();
    ASSERT_TRUE(waitUntil([&] { return below.windowHandle() && below.windowHandle()->isExposed(); }));

    MainWindow window(context, std::move(options));
    RecordingListener listener;
    window.setSceneListener(&listener);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));
    settle(300);

    const Pet &pet = context.pets.at(1);
    const QPoint petCentre(pet.x + 45, pet.y + 45);
    ASSERT_TRUE(xdotool({"mousemove", QString::number(petCentre.x()), QString::number(petCentre.y()), "click", "1"}));
    ASSERT_TRUE(waitUntil([&] { return !listener.leftPressed.empty(); })) << "the press on the pet reached the scene";
    EXPECT_EQ(listener.leftPressed.front(), pet.objectId.load());
    EXPECT_TRUE(below.presses.empty());

    // Beside the pet (inside its 90 x 90 box but off its disc), and far away from everything.
    for (const QPoint empty : {QPoint(pet.x + 2, pet.y + 2), QPoint(700, 600)}) {
        const size_t before = below.presses.size();
        ASSERT_TRUE(xdotool({"mousemove", QString::number(empty.x()), QString::number(empty.y()), "click", "1"}));
        ASSERT_TRUE(waitUntil([&] { return below.presses.size() > before; })) << empty.x() << "," << empty.y();
        EXPECT_EQ(below.presses.back(), empty);
    }
    EXPECT_EQ(listener.leftPressed.size(), 1u);

    ASSERT_TRUE(xdotool({"mousemove", QString::number(petCentre.x()), QString::number(petCentre.y()), "click", "3"}));
    ASSERT_TRUE(waitUntil([&] { return !listener.rightPressed.empty(); }));
    EXPECT_EQ(listener.rightPressed.front(), pet.objectId.load());
    window.hide();
    below.hide();
}

TEST_F(MainWindowTest, ClicksPassThroughEmptyAreasWithoutCompositor)
{
    ASSERT_FALSE(OverlayShape::compositingActive()) << "another compositing manager is running";
    notFirstStart();
    useDiscCharacter();
    checkClickThrough(*this, *context, options());
}

// Without a compositing manager a moved pet grows the window's shape, and the server asks for what that
// uncovers; the window paints it right after anyway and skips the request. The pet shows whole at its
// new place, nothing of it stays at the old one, and a window over it that goes away leaves it whole.
TEST_F(MainWindowTest, WithoutCompositorThePetIsWholeAfterItMovesAndAfterAWindowOverItGoes)
{
    ASSERT_FALSE(OverlayShape::compositingActive()) << "another compositing manager is running";
    notFirstStart();
    useDiscCharacter(true); // a red disc of radius 35, never painted again unless asked
    MainWindow window(*context, options());
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));
    settle(300);
    QScreen *screen = QGuiApplication::primaryScreen();
    const auto isRed = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; };
    // Points inside the disc around its centre, as the screen shows them.
    const auto discShown = [&](QPoint centre) {
        const QImage shot = screen->grabWindow(0).toImage();
        for (const QPoint d : {QPoint(0, 0), QPoint(28, 0), QPoint(-28, 0), QPoint(0, 28), QPoint(0, -28),
                               QPoint(19, 19), QPoint(-19, -19)})
            if (!isRed(shot.pixel(centre + d)))
                return false;
        return true;
    };
    Pet &pet = context->pets.at(1);
    const auto moveTo = [&](QPoint to) { // as a behaviour step would
        context->scene->beginStep();
        context->scene->move(pet.objectId, to.x(), to.y());
        pet.x = to.x();
        pet.y = to.y();
        context->scene->endStep();
    };
    moveTo({400, 300});
    ASSERT_TRUE(waitUntil([&] { return discShown(QPoint(pet.x + 45, pet.y + 45)); }));

    for (const QPoint by : {QPoint(37, -23), QPoint(-60, 11), QPoint(5, 40)}) {
        const QPoint from(pet.x, pet.y);
        const QPoint to = from + by;
        moveTo(to);
        EXPECT_TRUE(waitUntil([&] { return discShown(to + QPoint(45, 45)); })) << "moved by " << by.x() << "," << by.y();
        // The edge of the disc it moved away from is not red any more.
        const QPoint left = from + QPoint(45, 45) - by * 33 / std::max(std::abs(by.x()), std::abs(by.y()));
        EXPECT_FALSE(isRed(screen->grabWindow(0).toImage().pixel(left))) << "moved by " << by.x() << "," << by.y();
    }

    QWidget over;
    over.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    over.setStyleSheet(QStringLiteral("background: white"));
    over.setGeometry(pet.x - 20, pet.y - 20, 130, 130);
    over.show();
    ASSERT_TRUE(waitUntil([&] { return !discShown(QPoint(pet.x + 45, pet.y + 45)); })) << "the window covers it";
    over.hide();
    EXPECT_TRUE(waitUntil([&] { return discShown(QPoint(pet.x + 45, pet.y + 45)); })) << "and it comes back";
}

// A crowd moving at once changes the shape in two requests (what moved leaves it, then comes back at
// its new places): every moving pet shows whole at its new place and nothing of it at the old one,
// and the pet that stays is whole throughout.
TEST_F(MainWindowTest, WithoutCompositorACrowdMovingAtOnceShowsWholeAndLeavesNothingBehind)
{
    ASSERT_FALSE(OverlayShape::compositingActive()) << "another compositing manager is running";
    notFirstStart();
    useDiscCharacter(true);
    MainWindowOptions o = options();
    o.clones = 11;
    MainWindow window(*context, o);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));
    ASSERT_TRUE(waitUntil([&] { return context->pets.count() == 12; }));
    settle(300);
    QScreen *screen = QGuiApplication::primaryScreen();
    const auto isRed = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; };
    const auto discShown = [&](const QImage &shot, QPoint centre) {
        for (const QPoint d : {QPoint(0, 0), QPoint(30, 0), QPoint(-30, 0), QPoint(0, 30), QPoint(0, -30),
                               QPoint(20, 20), QPoint(-20, -20), QPoint(20, -20), QPoint(-20, 20)})
            if (!isRed(shot.pixel(centre + d)))
                return false;
        return true;
    };
    const auto moveAll = [&](const std::function<QPoint(int)> &place) {
        context->scene->beginStep();
        for (int i = 1; i <= 12; ++i) {
            Pet &pet = context->pets.at(i);
            const QPoint to = place(i);
            context->scene->move(pet.objectId, to.x(), to.y());
            pet.x = to.x();
            pet.y = to.y();
        }
        context->scene->endStep();
    };
    // Pet 1 sits apart; the others stand in a row, 100 pixels apart.
    const QPoint still(900, 700);
    const auto rowAt = [&](QPoint origin) {
        return [&still, origin](int i) { return i == 1 ? still : origin + QPoint(100 * (i - 2), 0); };
    };
    moveAll(rowAt({100, 200}));
    const QPoint centre(45, 45);
    const auto allShown = [&](const std::function<QPoint(int)> &place) {
        const QImage shot = screen->grabWindow(0).toImage();
        for (int i = 1; i <= 12; ++i)
            if (!discShown(shot, place(i) + centre))
                return false;
        return true;
    };
    ASSERT_TRUE(waitUntil([&] { return allShown(rowAt({100, 200})); }));

    QPoint origin(100, 200);
    for (const QPoint by : {QPoint(3, 2), QPoint(0, 2), QPoint(-40, 25), QPoint(6, -37)}) {
        const QPoint from = origin;
        origin += by;
        moveAll(rowAt(origin));
        EXPECT_TRUE(waitUntil([&] { return allShown(rowAt(origin)); })) << "moved by " << by.x() << "," << by.y();
        settle(100);
        const QImage shot = screen->grabWindow(0).toImage();
        EXPECT_TRUE(discShown(shot, still + centre)) << "the pet that stays";
        // The edge each disc moved away from shows the desktop again.
        for (int i = 2; i <= 12; ++i) {
            const QPoint left = rowAt(from)(i) + centre - by * 33 / std::max(std::abs(by.x()), std::abs(by.y()));
            EXPECT_FALSE(isRed(shot.pixel(left))) << "pet " << i << " moved by " << by.x() << "," << by.y();
        }
    }
}

TEST_F(MainWindowTest, ClicksPassThroughEmptyAreasWithCompositor)
{
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), {});
    if (!compositor.waitForStarted(3000))
        GTEST_SKIP() << "xcompmgr is not installed";
    ASSERT_TRUE(waitUntil([] { return OverlayShape::compositingActive(); }));
    notFirstStart();
    useDiscCharacter();
    checkClickThrough(*this, *context, options());
    compositor.terminate();
    compositor.waitForFinished(3000);
}

TEST_F(MainWindowTest, FilesDraggedOntoTheBowlEndInTheEatQueueInOrder)
{
    notFirstStart();
    MainWindow window(*context, options());
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));

    // Names with spaces, non-ASCII text and a name longer than 999 bytes in all.
    const std::string base = runDir.path().toStdString() + "/drop";
    std::filesystem::create_directories(base + "/a folder");
    std::string deep = base;
    for (int i = 0; i < 6; ++i) {
        deep += "/" + std::string(200, 'd');
        std::filesystem::create_directories(deep);
    }
    const std::vector<std::string> paths = {base + "/第一 个.txt", base + "/b.bin", deep + "/long.txt", base + "/a folder"};
    for (const std::string &p : paths)
        if (p.find("folder") == std::string::npos)
            std::ofstream(p) << "food";

    // The source prefers a move: the drop must still be a copy, or it would delete the files itself.
    QProcess source;
    QStringList args = {"--prefer-move", "200", "200"};
    for (const std::string &p : paths)
        args << QString::fromStdString(p);
    source.start(QStringLiteral(DRAGSOURCE_EXE), args);
    ASSERT_TRUE(source.waitForStarted(3000));
    ASSERT_TRUE(waitUntil([&] { return source.canReadLine() || source.bytesAvailable() > 0; }));
    settle(300);

    const QPoint bowl = window.bowl()->geometry().center();
    xdotool({"mousemove", "240", "240", "mousedown", "1"});
    settle(200);
    for (int i = 1; i <= 10; ++i) {
        const int x = 240 + (bowl.x() - 240) * i / 10, y = 240 + (bowl.y() - 240) * i / 10;
        xdotool({"mousemove", QString::number(x), QString::number(y)});
        settle(60);
    }
    xdotool({"mouseup", "1"});
    const bool arrived = waitUntil([&] {
        std::lock_guard lock(context->eatQueueLock);
        return context->eatQueue.size() >= paths.size();
    });
    std::string said;
    waitUntil([&] {
        said += source.readAll().toStdString();
        return said.find("dropped") != std::string::npos;
    });
    source.kill();
    source.waitForFinished(3000);
    ASSERT_TRUE(arrived);
    std::lock_guard lock(context->eatQueueLock);
    EXPECT_EQ(std::vector<std::string>(context->eatQueue.begin(), context->eatQueue.end()), paths);
    EXPECT_NE(said.find("dropped 1\n"), std::string::npos) << said << " (1 is a copy, 2 a move)";
    for (const std::string &p : paths)
        EXPECT_TRUE(std::filesystem::exists(p)) << p;
}

} // namespace
