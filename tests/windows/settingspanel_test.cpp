// The settings panel over a real configuration file and a recording scene: its controls, its pages,
// what each control stores or asks for, where it opens and when it closes by itself.

#include "../support/petfakes/petfixture.h"
#include "../support/testapplication.h"
#include "config/settingkeys.h"
#include "windows/panelplacement.h"
#include "windows/picturebox.h"
#include "windows/settingspanel.h"
#include "behaviour/clones.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// ---- Where it opens -------------------------------------------------------------------------------

struct PlaceCase {
    const char *what;
    // The pet's left, top and width, then the screen's width, all in pixels. The panel's own size
    // is the same in every case, 313 by 304.
    int x, y, w, screen;
    // The top left corner the panel is expected to get.
    int left, top;
};

class PanelPlacementTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PanelPlacementTest, PanelGoesAboveBesideOrLeftOfThePet)
{
    const PlaceCase &c = GetParam();
    const PanelPlace place = PlaceSettingsPanel(c.x, c.y, c.w, 313, 304, c.screen);
    EXPECT_EQ(place.left, c.left) << c.what;
    EXPECT_EQ(place.top, c.top) << c.what;
}

// The usual place is the pet's left with the panel's bottom on the pet's top: 950 - 304 = 646.
// With y = 303 that would be -1, so the top becomes 0 and the panel moves to 600 + 90 = 690. At x
// = 1700 it would end at 2013, past 1920, so the left is 1920 - 313 - 90 = 1517. On the narrow
// screens no pet width is taken off: 700 - 313 = 387 and 640 - 313 = 327. A 300 pixel screen would
// give -13, which becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelPlacementTest,
    ::testing::Values(PlaceCase{"above the pet", 600, 950, 90, 1920, 600, 646},
                      PlaceCase{"exactly the panel's height from the top", 600, 304, 90, 1920, 600, 0},
                      PlaceCase{"near the top: at the top edge, right of the pet", 600, 303, 90, 1920, 690, 0},
                      PlaceCase{"near the right edge: w pixels in from it", 1700, 950, 90, 1920, 1517, 646},
                      PlaceCase{"near the top and the right edge", 1600, 40, 90, 1920, 1517, 0},
                      PlaceCase{"right edge exactly on the screen's", 1607, 950, 90, 1920, 1607, 646},
                      PlaceCase{"narrow screen: kept wholly on it", 450, 500, 90, 700, 387, 196},
                      PlaceCase{"narrow screen, top: kept on it", 300, 10, 90, 640, 327, 0},
                      PlaceCase{"screen narrower than the panel: left edge on it", 100, 500, 90, 300, 0, 196}));

// ---- The panel itself -----------------------------------------------------------------------------

class SettingsPanelTest : public ::testing::Test {
protected:
    // Runs before the first fixture object is built. The panel is a member and a widget, and Qt
    // needs the application object before any widget exists.
    static void SetUpTestSuite() { EnsureTestApplication<QApplication>(); }

    // Declared before the panel, which is built from its context: members are made in this order
    // and destroyed in reverse, so the world outlives the panel.
    PetWorld world;
    SettingsPanel panel{world.context};

    // The clone buttons reach the pets' rules as the main window connects them.
    void connectClones()
    {
        // The panel itself only emits these signals. A test that clicks the clone buttons without
        // calling this first gets no new pet and loses none.
        QObject::connect(&panel, &SettingsPanel::cloneRequested, [this] { CreatePet(world.context); });
        QObject::connect(&panel, &SettingsPanel::removeClonesRequested, [this] { RemoveClones(world.context); });
    }

    template <typename W> W *control(const char *name)
    {
        // Looks the control up by object name and type together, so a control of another class
        // with the right name is not found either.
        W *w = panel.findChild<W *>(QString::fromUtf8(name));
        // A fatal assertion cannot be used in a function that returns a value, so a missing
        // control is reported here with its name.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char *name) { return control<QLabel>(name)->text(); }
    static void press(QWidget *widget)
    {
        // The position is the middle of the control, so the press lands on it whatever its size.
        const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
        QMouseEvent event(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // The event is delivered directly, so its handler has finished when this returns. No
        // release follows, so this suits controls that act on the press; the push buttons and
        // check boxes are worked with click() instead.
        QCoreApplication::sendEvent(widget, &event);
    }
    // The caption colour a page button is drawn in: the most common strongly coloured or dark pixel.
    static bool captionIsGreen(QPushButton *button)
    {
        // Renders the button as it would be painted, style sheet included, so the test sees the
        // colour really drawn and not a stored property.
        const QImage image = button->grab().toImage();
        int green = 0, black = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pixels between the two ranges, such as the blended edges of the letters or the
                // background, count for neither colour.
                if (c.green() > 120 && c.red() < 120 && c.blue() < 110)
                    ++green;
                else if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                    ++black;
            }
        }
        // Without this a blank button would give 0 > 0 and pass as one whose caption is not green.
        EXPECT_GT(green + black, 10) << "no caption drawn";
        return green > black;
    }
};

TEST_F(SettingsPanelTest, EveryControlHasItsNameCaptionAndStartingValue)
{
    // The same 313 by 304 that the placement cases above work with.
    EXPECT_EQ(panel.size(), QSize(313, 304));
    const std::pair<const char *, const char *> captions[] = {
        {"属性_名字", "澄禾若岚"}, {"标签EX2", "英文名"}, {"属性_饥饿_文字1", "Tavi"}, {"标签EX3", "饥饿值"},
        {"标签EX4", "心情值"}, {"标签EX5", "速度值"}, {"人物属性_速度值_文字", "20"}, {"属性_饥饿_文字4", "X"},
        {"属性_饥饿_文字5", "X"}, {"属性_饥饿_文字6", "X"}, {"属性_名字1", "日记"}, {"属性_名字2", "音乐"},
        {"属性_饥饿_文字2", "人物大小:"}, {"工具_人物大小_文字", "10"}, {"属性_饥饿_文字3", "地平线:"},
        {"工具_地平线_文字", "0"},
    };
    for (const auto &[name, caption] : captions)
        EXPECT_EQ(text(name), QString::fromUtf8(caption)) << name;
    const std::pair<const char *, const char *> boxes[] = {
        {"工具_整点报时", "整点报时"}, {"工具_总在最前", "总在最前"}, {"工具_开机自启", "开机自启"},
        {"工具_饥饿模式", "饥饿模式"}, {"工具_惩罚模式", "惩罚模式"}, {"工具_强制删除", "强制删除"},
        {"工具_桌宠守护", "桌宠守护"}, {"工具_桌宠设置", "桌宠DIY"},  {"工具_退出桌宠", "退出桌宠"},
    };
    for (const auto &[name, caption] : boxes) {
        EXPECT_EQ(control<QCheckBox>(name)->text(), QString::fromUtf8(caption)) << name;
        EXPECT_FALSE(control<QCheckBox>(name)->isChecked()) << name;
    }
    const std::pair<const char *, const char *> buttons[] = {
        {"按钮_属性", "属性"}, {"按钮_日记", "日记"}, {"按钮_设置", "设置"}, {"按钮_关于", "关于"},
        {"设置_按钮_添加分身", "分身+1"}, {"设置_按钮_清除分身", "清除分身"}, {"设置_按钮_清除分身1", "更改数据"},
    };
    for (const auto &[name, caption] : buttons)
        EXPECT_EQ(control<QPushButton>(name)->text(), QString::fromUtf8(caption)) << name;
    QSlider *size = control<QSlider>("工具_人物大小");
    // In order: minimum, maximum, single step, page step and value. Comparing them as one tuple
    // checks the whole slider at once.
    EXPECT_EQ(std::make_tuple(size->minimum(), size->maximum(), size->singleStep(), size->pageStep(), size->value()),
              std::make_tuple(0, 50, 1, 10, 10));
    QSlider *horizon = control<QSlider>("工具_地平线");
    EXPECT_EQ(std::make_tuple(horizon->minimum(), horizon->maximum(), horizon->singleStep(), horizon->pageStep(),
                              horizon->value()),
              std::make_tuple(0, 100, 1, 10, 0));
    for (const char *link : {"标签EX12", "标签EX13", "标签EX14", "标签EX15"})
        EXPECT_TRUE(control<QLabel>(link)->toolTip().startsWith("https://")) << link;
    EXPECT_FALSE(panel.showsNewDiary()) << "created with the plain diary picture";
}

TEST_F(SettingsPanelTest, OnlyThePageButtonsSwitchPagesAndOneCaptionIsGreen)
{
    const char *names[] = {"按钮_属性", "按钮_日记", "按钮_设置", "按钮_关于"};
    // Gives one flag for each button in the order of the names, so the flag's index is also the
    // page number.
    auto greens = [&] {
        std::vector<bool> g;
        for (const char *n : names)
            g.push_back(captionIsGreen(control<QPushButton>(n)));
        return g;
    };
    panel.show(); // the panel puts on its skin when it first shows
    EXPECT_EQ(panel.currentPage(), 0);
    EXPECT_EQ(greens(), (std::vector<bool>{true, false, false, false}));
    // Page 3 comes twice to show that clicking the current page's button leaves it selected. The
    // walk ends on page 0, which the check after the hide relies on.
    for (int page : {2, 3, 3, 1, 0}) {
        control<QPushButton>(names[page])->click();
        EXPECT_EQ(panel.currentPage(), page);
        // Exactly one flag may be set, so a button that keeps its green after its page is left
        // fails the comparison.
        std::vector<bool> expected(4, false);
        expected[static_cast<size_t>(page)] = true;
        EXPECT_EQ(greens(), expected) << "page " << page;
    }
    panel.hide(); // shown again, it still wears it
    panel.show();
    EXPECT_EQ(greens(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(SettingsPanelTest, SwitchesAreStoredAtOnceAsOneOrZero)
{
    struct Switch {
        const char *box;
        const char *key;
        // A pointer to the member lets one loop check both places a switch lives: the
        // configuration file and the running settings.
        Shared32 AppSettings::*field;
    };
    const Switch switches[] = {
        {"工具_整点报时", SettingKeys::HourlyChime, &AppSettings::hourlyChime},
        {"工具_总在最前", SettingKeys::AlwaysOnTop, &AppSettings::alwaysOnTop},
        {"工具_开机自启", SettingKeys::Autostart, &AppSettings::autostart},
        {"工具_饥饿模式", SettingKeys::HungerMode, &AppSettings::hungerMode},
        {"工具_惩罚模式", SettingKeys::PunishMode, &AppSettings::punishMode},
        {"工具_强制删除", SettingKeys::ForceDelete, &AppSettings::forceDelete},
    };
    QSignalSpy onTop(&panel, &SettingsPanel::alwaysOnTopChanged);
    QSignalSpy autostart(&panel, &SettingsPanel::autostartToggled);
    for (const Switch &s : switches) {
        QCheckBox *box = control<QCheckBox>(s.box);
        // click() toggles the box and runs its handlers as a user's click does, so the stored
        // value can be read on the next line.
        box->click();
        EXPECT_EQ(world.config.ReadSetting(s.key), "1") << s.box;
        EXPECT_EQ((world.context.settings.*s.field).load(), 1) << s.box;
        box->click();
        EXPECT_EQ(world.config.ReadSetting(s.key), "0") << s.box;
        EXPECT_EQ((world.context.settings.*s.field).load(), 0) << s.box;
    }
    // Two clicks on one box give two signals. The loop clicked the other boxes too, so a count of
    // exactly 2 also shows that they do not emit this one.
    ASSERT_EQ(onTop.size(), 2);
    EXPECT_EQ(onTop[0][0].toBool(), true);
    EXPECT_EQ(onTop[1][0].toBool(), false);
    ASSERT_EQ(autostart.size(), 2);
    EXPECT_EQ(autostart[0][0].toBool(), true);
}

// These controls store nothing themselves. Each click only emits a signal, and the spies count the
// signals in place of the code that would act on them.
TEST_F(SettingsPanelTest, GuardCustomiseAndExitBoxesOnlyAsk)
{
    QSignalSpy guard(&panel, &SettingsPanel::guardToggled);
    QSignalSpy customise(&panel, &SettingsPanel::customiseRequested);
    QSignalSpy exit(&panel, &SettingsPanel::exitRequested);
    QSignalSpy restart(&panel, &SettingsPanel::restartRequested);
    control<QCheckBox>("工具_桌宠守护")->click();
    control<QCheckBox>("工具_桌宠设置")->click();
    control<QCheckBox>("工具_桌宠设置")->click();
    control<QCheckBox>("工具_退出桌宠")->click();
    control<QPushButton>("设置_按钮_清除分身1")->click();
    EXPECT_EQ(guard.size(), 1);
    // The second click unticks the box and still counts as a request.
    EXPECT_EQ(customise.size(), 2) << "every change of its tick opens the window";
    EXPECT_EQ(exit.size(), 1);
    EXPECT_EQ(restart.size(), 1);
    for (const char *key : {SettingKeys::GuardEnabled, "桌宠设置", "退出桌宠"})
        EXPECT_EQ(world.config.ReadSetting(key), "") << "the guard stores its own switch; " << key;
}

TEST_F(SettingsPanelTest, StartUpTicksAndPositionsRunNoHandler)
{
    // Ticking a box from code could look like a user's click to a connected handler; the spy and
    // the missing file at the end show that it does not.
    QSignalSpy guard(&panel, &SettingsPanel::guardToggled);
    for (const char *key : {SettingKeys::AlwaysOnTop, SettingKeys::HourlyChime, SettingKeys::ForceDelete,
                            SettingKeys::HungerMode, SettingKeys::PunishMode, SettingKeys::GuardEnabled,
                            SettingKeys::Autostart})
        panel.setSwitchTicked(key, true);
    // The slider position and the label text are passed separately, so both are checked below.
    panel.setSizeSlider(25, QStringLiteral("25"));
    panel.setHorizonText(QStringLiteral("40"));
    for (const char *box : {"工具_整点报时", "工具_总在最前", "工具_开机自启", "工具_饥饿模式", "工具_惩罚模式",
                            "工具_强制删除", "工具_桌宠守护"})
        EXPECT_TRUE(control<QCheckBox>(box)->isChecked()) << box;
    EXPECT_FALSE(control<QCheckBox>("工具_桌宠设置")->isChecked());
    EXPECT_EQ(control<QSlider>("工具_人物大小")->value(), 25);
    EXPECT_EQ(text("工具_人物大小_文字"), "25");
    EXPECT_EQ(text("工具_地平线_文字"), "40");
    // Only the label was set: the slider stays at its starting 0 although the text reads 40.
    EXPECT_EQ(control<QSlider>("工具_地平线")->value(), 0);
    EXPECT_TRUE(guard.isEmpty());
    // A handler that had stored any of these values would have created the configuration file.
    EXPECT_FALSE(std::filesystem::exists(world.config.path())) << "nothing written";
}

TEST_F(SettingsPanelTest, TheSizeSliderScalesOnlyPetsMadeAfterIt)
{
    connectClones();
    // The main pet is made while the slider still has its starting value of 10, and so gets the
    // scale 1000 checked below.
    world.addPet(100, 990);
    QSlider *size = control<QSlider>("工具_人物大小");
    // Changing the value from code does run the slider's handler, unlike setSizeSlider: the label
    // and the stored attribute follow at once.
    size->setValue(30);
    EXPECT_EQ(text("工具_人物大小_文字"), "30");
    EXPECT_EQ(world.config.ReadAttribute(SettingKeys::SizeSlider), "30");
    control<QPushButton>("设置_按钮_添加分身")->click();
    ASSERT_EQ(world.context.pets.count(), 2);
    const auto &scene = world.scene;
    // Pets are numbered from 1, and number 1 is the main pet. The scale is a hundred times the
    // slider value: 10 gives 1000 and 30 gives 3000.
    EXPECT_EQ(scene.object(world.context.pets.at(1).objectId).scaleX, 1000) << "the pet on the screen keeps its size";
    EXPECT_EQ(scene.object(world.context.pets.at(2).objectId).scaleX, 3000) << "three times the size";
    size->setValue(0);
    control<QPushButton>("设置_按钮_添加分身")->click();
    EXPECT_EQ(scene.object(world.context.pets.at(3).objectId).scaleX, 0) << "0: the scene draws it at its own size";
}

TEST_F(SettingsPanelTest, TheHorizonSliderChangesOnlyItsLabelAndTheStoredValue)
{
    // A known ground height, set before the slider moves, so that a change made by its handler
    // would show.
    world.context.screen.horizonY = 1040;
    control<QSlider>("工具_地平线")->setValue(55);
    EXPECT_EQ(text("工具_地平线_文字"), "55");
    EXPECT_EQ(world.config.ReadAttribute(SettingKeys::Horizon), "55");
    EXPECT_EQ(world.context.screen.horizonY.load(), 1040) << "the ground moves at the next start";
}

TEST_F(SettingsPanelTest, ThreeClonesAreAddedAndRemovedWithTheClickSound)
{
    connectClones();
    world.addPet(100, 990);
    for (int i = 0; i < 3; ++i)
        control<QPushButton>("设置_按钮_添加分身")->click();
    // The main pet and three clones.
    ASSERT_EQ(world.context.pets.count(), 4);
    std::vector<int> layers;
    // The layers are read in pet order, so the list also shows that each new clone gets the next
    // layer up.
    for (int i = 1; i <= 4; ++i)
        layers.push_back(world.scene.object(world.context.pets.at(i).objectId).layer);
    EXPECT_EQ(layers, (std::vector<int>{1, 2, 3, 4}));
    // Kept from before the removal: the count alone would not tell whether the pet left over is
    // the main one or a clone.
    const int mainObject = world.context.pets.at(1).objectId;
    control<QPushButton>("设置_按钮_清除分身")->click();
    EXPECT_EQ(world.context.pets.count(), 1);
    EXPECT_EQ(world.context.pets.at(1).objectId, mainObject);
    EXPECT_EQ(world.sounds.all().back(), PetSound::Click);
    control<QPushButton>("设置_按钮_清除分身")->click();
    EXPECT_EQ(world.sounds.all().back(), PetSound::Click) << "with no clone the sound still plays";
}

TEST_F(SettingsPanelTest, TheDiaryIconOpensTheDiaryOnlyWhileItShowsTheNewPicture)
{
    QSignalSpy diary(&panel, &SettingsPanel::diaryRequested);
    PictureBox *icon = control<PictureBox>("图片框_日记");
    press(icon);
    EXPECT_TRUE(diary.isEmpty()) << "the plain picture is ignored";
    panel.setDiaryPicture(true);
    EXPECT_EQ(icon->pixmap().size(), QSize(99, 99));
    press(icon);
    press(icon);
    // The press on the plain picture added nothing, so only the last two count.
    EXPECT_EQ(diary.size(), 2) << "each click while the new picture shows";
}

TEST_F(SettingsPanelTest, TheMusicIconWaitsForThePlayersStartWhenSomeoneStartsIt)
{
    PictureBox *icon = control<PictureBox>("图片框_日记1");
    // At this point nothing is connected to musicRequested. Disabling the icon now would leave it
    // dead, as no one would ever report the player's return.
    press(icon);
    EXPECT_TRUE(icon->isEnabled()) << "nobody to start the player";
    int starts = 0;
    QObject::connect(&panel, &SettingsPanel::musicRequested, [&] { ++starts; });
    press(icon);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(icon->isEnabled()) << "a second start cannot begin";
    // Qt drops mouse presses on a disabled widget, so this one must not add to the count.
    press(icon);
    EXPECT_EQ(starts, 1);
    // The other half of the handshake: whoever answered musicRequested calls this to make the icon
    // usable again.
    panel.musicPlayerReturned();
    EXPECT_TRUE(icon->isEnabled());
}

TEST_F(SettingsPanelTest, TheCreditLinksOpenTheirPages)
{
    std::vector<std::string> opened;
    // Replaces the real opener, so the test records the addresses and starts no browser. Returning
    // true reports each one as opened.
    panel.setUrlOpener([&](const std::string &url) {
        opened.push_back(url);
        return true;
    });
    for (const char *link : {"标签EX12", "标签EX13", "标签EX14", "标签EX15"})
        press(control<QLabel>(link));
    ASSERT_EQ(opened.size(), 4u);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for the prefix.
    for (const std::string &url : opened)
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

TEST_F(SettingsPanelTest, OpeningBesideAClonePlacesItThereAndShowsTheMainPetsSatiety)
{
    // Written before the panel opens, because the panel is expected to show the stored value as a
    // percentage when it is shown.
    world.config.WriteAttribute(SettingKeys::Satiety, "73");
    world.addPet(100, 990);
    // The reference is kept because the expected position depends on the clone's own width.
    Pet &clone = world.addPet(1700, 990);
    // The argument is the pet's number, counted from 1, so 2 is the clone.
    panel.ShowSettingsPanel(2);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(text("人物属性_饥饿值_文字"), "73%");
    // Starting at 1700 the panel would end at 2013, past the screen's 1920, so it goes in from the
    // right edge by its own width and the clone's. Its top is 990 - 304 = 686.
    EXPECT_EQ(panel.pos(), QPoint(1920 - 313 - clone.width, 990 - 304));
    panel.hide();
}

// The primary monitor right of another: the overlay, and the pets' pixels with it, start at the
// monitor's corner, and the panel goes beside the pet there, not the same distance from the desktop's.
TEST(SettingsPanelOnAnOverlayTest, OpensBesideThePetWhereverTheOverlayLies)
{
    // This test does not use the fixture, whose panel has no parent, so it has to make sure of the
    // application itself.
    EnsureTestApplication<QApplication>();
    PetWorld world;
    QWidget overlay(nullptr, Qt::FramelessWindowHint | Qt::Tool);
    // Both offsets are non-zero and differ, so leaving one out or swapping them gives a wrong
    // position.
    overlay.setGeometry(1280, 96, 1920, 1080);
    // Declared after its parent, so it is destroyed first. In the other order the overlay would
    // delete a child that lives on the stack.
    SettingsPanel panel(world.context, &overlay);
    world.addPet(100, 990);
    Pet &clone = world.addPet(1700, 990);
    panel.ShowSettingsPanel(2);
    // The place worked out inside the overlay, moved by the overlay's corner: the top is 96 + 686
    // = 782.
    EXPECT_EQ(panel.pos(), QPoint(1280 + 1920 - 313 - clone.width, 96 + 990 - 304));
    panel.hide();
}

// ---- Closing by itself (needs a real pointer: an X server) ------------------------------------------

TEST_F(SettingsPanelTest, HidesOnceThePointerHasBeenOverItAndLeftButNotBefore)
{
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        GTEST_SKIP() << "needs an X server for the pointer";
    world.addPet(400, 700);
    // The pointer is parked away from where the panel will open, so that opening alone cannot
    // count as touching it.
    QCursor::setPos(5, 5);
    panel.ShowSettingsPanel(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Long enough for a panel that closes without being touched to show itself.
    QTest::qWait(400);
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(400, 700 - 304));
    EXPECT_TRUE(panel.isVisible()) << "never touched: stays open";
    EXPECT_FALSE(panel.watching());

    // Taken in screen coordinates, as the pointer's position is.
    const QPoint inside = panel.frameGeometry().center();
    QCursor::setPos(inside);
    // Keeps the event loop running until the watch starts, and gives up after three seconds; a
    // plain sleep would stop the panel from noticing the pointer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.watching(); }, 3000))
        << "the pointer over it starts the watch " << QCursor::pos().x() << "," << QCursor::pos().y() << " panel "
        << panel.frameGeometry().x() << "," << panel.frameGeometry().y() << " visible " << panel.isVisible();
    QTest::qWait(200);
    EXPECT_TRUE(panel.isVisible()) << "still inside " << QCursor::pos().x() << "," << QCursor::pos().y() << " panel "
                                   << panel.frameGeometry().x() << "," << panel.frameGeometry().y();
    // The border counts as outside.
    QCursor::setPos(panel.frameGeometry().left(), inside.y());
    // The pointer is on the frame's leftmost column, which is enough to close the panel; the watch
    // has to end with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.isVisible(); }, 1000));
    EXPECT_FALSE(panel.watching());

    // Opened again, it stays until touched again.
    QCursor::setPos(5, 5);
    // The pointer is away again. A watch left over from the first opening would hide the panel
    // during the wait below.
    panel.ShowSettingsPanel(1);
    QTest::qWait(300);
    EXPECT_TRUE(panel.isVisible());
    panel.hide();
}

} // namespace
