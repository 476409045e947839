// The customisation window over a real custom folder and configuration file: what it shows, what a
// drop installs, and what "更新角色" stores and asks for.

#include "../support/customfolder.h"
#include "../support/testapplication.h"
#include "../support/waituntil.h"
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "platform/filebytes.h"
#include "scene/loadimageset.h"
#include "windows/customisewindow.h"
#include "windows/messageboxfit.h"

#include <QApplication>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Entry = CharacterImageSet::Entry;

class CustomiseWindowTest : public CustomFolderTest {
protected:
    static void SetUpTestSuite() { EnsureTestApplication<QApplication>(); }

    ConfigStore config{dir.path().toStdString() + "/配置.ini"};

    // Files dropped on the window's frame the way a file manager's drag delivers them.
    static void drop(CustomiseWindow &window, const std::vector<std::string> &paths)
    {
        auto *frame = window.findChild<QFrame *>(QStringLiteral("角色DIY"));
        ASSERT_NE(frame, nullptr);
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string &p : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(p));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &event);
    }
    // Files are read by the window's worker: until their pictures have come back.
    static void settle(CustomiseWindow &window)
    {
        ASSERT_TRUE(WaitUntilWhileHandlingEvents([&] { return !window.busy(); }, 10000));
    }
    // The size of the frame a picture box shows.
    static QSize shown(CustomiseWindow &window, Entry entry)
    {
        settle(window);
        const QPixmap picture = window.pictureBox(entry)->pixmap();
        return picture.isNull() ? QSize() : picture.size();
    }
};

TEST_F(CustomiseWindowTest, ShowsElevenAnimatedPicturesUnderTheirCaptionsInThreeRows)
{
    CustomiseWindow window(custom, config);
    EXPECT_EQ(window.size(), QSize(421, 406));
    EXPECT_EQ(window.windowTitle(), "个性化桌宠");
    const char *rows[3][4] = {{"动作_空闲", "动作_跳舞", "动作_左走", "动作_右走"},
                              {"动作_睡觉", "动作_飞天", "动作_被拖动", "动作_吃饭"},
                              {"动作_爬墙", "动作_坐", "动作_挖矿", nullptr}};
    int previousY = -1;
    for (const auto &row : rows) {
        int previousX = -1, y = -1;
        for (const char *name : row) {
            if (!name)
                continue;
            auto *box = window.findChild<QLabel *>(QString::fromUtf8(name));
            ASSERT_NE(box, nullptr) << name;
            EXPECT_EQ(box->size(), QSize(88, 72)) << name;
            EXPECT_GT(box->x(), previousX) << name;
            previousX = box->x();
            if (y < 0)
                y = box->y();
            EXPECT_EQ(box->y(), y) << name;
        }
        EXPECT_GT(y, previousY);
        previousY = y;
    }
    settle(window);
    for (int entry = 0; entry < CharacterImageSet::Count; ++entry) {
        EXPECT_FALSE(window.pictureBox(Entry(entry))->pixmap().isNull()) << entry;
        EXPECT_GT(window.frameCount(Entry(entry)), 1) << "animated: " << entry;
    }
    EXPECT_TRUE(window.findChild<QRadioButton *>(QStringLiteral("单选_自带澄禾"))->isChecked());
    EXPECT_FALSE(window.customChosen());
    EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("角色_按钮_更新"))->text(), "更新角色");
    EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("按钮1"))->text(), "退出桌宠");
}

TEST_F(CustomiseWindowTest, ShowsCustomFilesFromTheFolderWhicheverCharacterIsChosen)
{
    // A custom idle picture (the 71 x 90 climbing one) and a broken custom sleep picture.
    FileBytes::write(custom + "/空闲.gif", BuiltInImage(CharacterImageSet::ClimbRight));
    FileBytes::write(custom + "/睡觉.gif", "broken");
    for (const char *mode : {"0", "1"}) {
        config.WriteSetting(SettingKeys::UseCustomCharacter, mode);
        CustomiseWindow window(custom, config);
        EXPECT_EQ(window.customChosen(), std::string(mode) == "1");
        EXPECT_EQ(shown(window, CharacterImageSet::Idle).width(), 71 * 72 / 90) << "the custom picture, fitted";
        EXPECT_TRUE(shown(window, CharacterImageSet::Sleep).isEmpty()) << "the broken file, which shows nothing";
        EXPECT_EQ(shown(window, CharacterImageSet::Dig), QSize(72, 72)) << "no file: the built-in picture, fitted";
    }
}

TEST_F(CustomiseWindowTest, DroppedFilesAreInstalledInOrderByTheWordsOfTheirPaths)
{
    CustomiseWindow window(custom, config);
    const std::string climb = BuiltInImage(CharacterImageSet::ClimbRight);
    const std::string dig = BuiltInImage(CharacterImageSet::Dig);
    drop(window, {put("空闲动作/跳舞.gif", climb), put("pictures/dance.gif", dig), put("挖矿/notes.txt", "text"),
                  put("吃饭.gif", climb), put("again/吃饭.gif", dig)});
    settle(window);
    EXPECT_EQ(FileBytes::read(custom + "/空闲.gif"), climb);
    EXPECT_EQ(shown(window, CharacterImageSet::Idle).width(), 71 * 72 / 90) << "shown at once";
    EXPECT_FALSE(fs::exists(custom + "/跳舞.gif"));
    EXPECT_EQ(FileBytes::read(custom + "/挖矿.gif"), "text") << "installed as it is, picture or not";
    EXPECT_TRUE(shown(window, CharacterImageSet::Dig).isEmpty());
    EXPECT_EQ(FileBytes::read(custom + "/吃饭.gif"), dig) << "the last of two for one action";
    size_t files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(custom))
        ++files;
    EXPECT_EQ(files, 3u);
}

// Dropped files the window must not read itself: a FIFO named as a picture (its reader waits for a
// writer, which comes only after a bound here), a film of gigabytes named after an action, a PNG whose
// chunk claims a gigabyte. The drop returns at once; what the pet cannot show is said in the window.
TEST_F(CustomiseWindowTest, HugeSpecialAndLyingFilesNeverHoldTheWindowAndWhatCannotShowIsSaid)
{
    CustomiseWindow window(custom, config);
    settle(window);
    const std::string fifo = dir.path().toStdString() + "/吃饭.gif";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> released{false};
    std::jthread writer([&] {
        std::unique_lock lock(mutex);
        if (ended.wait_for(lock, std::chrono::seconds(3), [&] { return done; }))
            return;
        released = true; // a reader waiting on the FIFO gets its end now
        if (const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close(fd);
    });
    const std::string film = put("跳舞.mp4", "");
    fs::resize_file(film, 3ull << 30); // sparse: no disk taken
    const std::string lying = put("坐.png", std::string("\x89PNG\r\n\x1a\n\x40\0\0\0tEXt", 16) + "x");
    drop(window, {fifo, film, lying});
    EXPECT_FALSE(released) << "the window waited for a file";
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_all();
    writer.join();
    settle(window);
    EXPECT_FALSE(fs::exists(custom + "/吃饭.gif")) << "a FIFO is no file to install";
    EXPECT_FALSE(fs::exists(custom + "/跳舞.gif")) << "gigabytes are no picture";
    EXPECT_TRUE(window.notice().contains("跳舞.mp4")) << window.notice().toStdString();
    EXPECT_TRUE(fs::exists(custom + "/坐.gif")) << "installed as it is";
    EXPECT_TRUE(shown(window, CharacterImageSet::Sit).isEmpty());

    // A real picture wider than the pet can show: installed, and said so.
    QImage wide(1100, 40, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    drop(window, {put("挖矿.png", png.toStdString())});
    settle(window);
    EXPECT_TRUE(fs::exists(custom + "/挖矿.gif"));
    EXPECT_TRUE(window.notice().contains("挖矿.png") && window.notice().contains("1024")) << window.notice().toStdString();
    EXPECT_TRUE(shown(window, CharacterImageSet::Dig).isEmpty());
}

TEST_F(CustomiseWindowTest, UpdatingStoresTheChoiceAndOnlyTheCustomCharacterRestarts)
{
    struct Case {
        const char *radio;
        const char *stored;
        const char *title;
        int restarts;
    };
    // A complete custom set: nothing to warn about.
    for (int i = 0; i < CharacterImageSet::Count; ++i)
        put(std::string("自定义角色/") + CharacterImageSet::FileNames[i], BuiltInImage(static_cast<Entry>(i)));
    for (const Case &c : {Case{"单选_自带澄禾", "0", "设置官方角色成功!", 0},
                          Case{"单选_自定义角色", "1", "设置自定义角色成功!", 1}}) {
        CustomiseWindow window(custom, config);
        window.show();
        QSignalSpy restart(&window, &CustomiseWindow::restartRequested);
        window.findChild<QRadioButton *>(QString::fromUtf8(c.radio))->click();
        QString title, text;
        QTimer::singleShot(50, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    title = box->windowTitle();
                    text = box->text();
                    // The whole title shows in the title bar.
                    EXPECT_GE(box->width(), TitleBarWidth(title, box->font()));
                    EXPECT_TRUE(restart.isEmpty()) << "no restart before the box is closed";
                    box->accept();
                }
            }
        });
        window.findChild<QPushButton *>(QStringLiteral("角色_按钮_更新"))->click();
        EXPECT_EQ(config.ReadSetting(SettingKeys::UseCustomCharacter), c.stored);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_EQ(text, "请重启软件查看效果");
        EXPECT_EQ(restart.size(), c.restarts) << c.radio;
    }
}

// Before switching to a custom set that lacks pictures, the window lists the actions the pet will show
// nothing for, by their captions, and the user goes on or cancels.
TEST_F(CustomiseWindowTest, UpdatingToAnIncompleteSetListsTheMissingActionsAndCanBeCancelled)
{
    struct Case {
        std::vector<Entry> present;     // files in the custom folder (an empty one for Eat in every case)
        QStringList missing;            // the captions listed
    };
    const QStringList all = {"空闲(可代替)", "跳舞(可代替)", "右走", "睡觉(可代替)", "飞天",
                             "被拖动", "吃饭", "爬墙右", "坐(可代替)", "挖矿(可代替)"};
    const Case cases[] = {
        {{}, all}, // the left walk is never listed: the pet mirrors the right walk's picture
        {{CharacterImageSet::Idle, CharacterImageSet::WalkLeft, CharacterImageSet::WalkRight, CharacterImageSet::Sleep,
          CharacterImageSet::Fly, CharacterImageSet::Dragged, CharacterImageSet::ClimbRight, CharacterImageSet::Sit},
         {"跳舞(可代替)", "吃饭", "挖矿(可代替)"}},
    };
    for (const Case &c : cases) {
        fs::remove_all(custom);
        fs::create_directories(custom);
        for (const Entry entry : c.present)
            put(std::string("自定义角色/") + CharacterImageSet::FileNames[entry], BuiltInImage(entry));
        put(std::string("自定义角色/") + CharacterImageSet::FileNames[CharacterImageSet::Eat], ""); // shows nothing either
        for (const bool goOn : {false, true}) {
            config.WriteSetting(SettingKeys::UseCustomCharacter, "0");
            CustomiseWindow window(custom, config);
            window.show();
            EXPECT_EQ(window.missingActions(), c.missing);
            QSignalSpy restart(&window, &CustomiseWindow::restartRequested);
            window.findChild<QRadioButton *>(QStringLiteral("单选_自定义角色"))->click();
            QStringList listed;
            QString text, title;
            bool fits = false;
            QTimer::singleShot(50, [&] {
                auto *ask = window.findChild<QMessageBox *>(QStringLiteral("缺少动作"));
                ASSERT_NE(ask, nullptr);
                ASSERT_TRUE(ask->isVisible());
                title = ask->windowTitle();
                text = ask->text();
                fits = ask->width() >= TitleBarWidth(title, ask->font());
                for (const QString &line : ask->informativeText().split('\n'))
                    listed << line.mid(2); // after the bullet
                for (QAbstractButton *button : ask->buttons()) {
                    if (button->text() == (goOn ? "仍然使用" : "取消"))
                        button->click();
                }
                // Going on, the box that says the character is set follows.
                if (goOn) {
                    QTimer::singleShot(50, [] {
                        for (QWidget *w : QApplication::topLevelWidgets())
                            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                                box->accept();
                    });
                }
            });
            window.findChild<QPushButton *>(QStringLiteral("角色_按钮_更新"))->click();
            EXPECT_EQ(listed, c.missing);
            EXPECT_EQ(title, "自定义角色缺少图片");
            EXPECT_EQ(text, "自定义角色缺少这些动作的图片,桌宠做这些动作时什么都不显示:");
            EXPECT_TRUE(fits);
            EXPECT_EQ(config.ReadSetting(SettingKeys::UseCustomCharacter), goOn ? "1" : "0");
            EXPECT_EQ(restart.size(), goOn ? 1 : 0);
        }
    }
}

TEST_F(CustomiseWindowTest, TheExitButtonAsksToEndTheProgram)
{
    CustomiseWindow window(custom, config);
    QSignalSpy exit(&window, &CustomiseWindow::exitRequested);
    window.findChild<QPushButton *>(QStringLiteral("按钮1"))->click();
    EXPECT_EQ(exit.size(), 1);
}

} // namespace
