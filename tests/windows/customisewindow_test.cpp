// The customisation window over a real custom folder and configuration file: what it shows, what a
// drop installs, and what "更新角色" stores and asks for.

#include "../support/customfolder.h"
#include "../support/testapplication.h"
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
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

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
    // The size of the first frame a picture box shows.
    static QSize shown(CustomiseWindow &window, Entry entry)
    {
        QMovie *movie = window.pictureBox(entry)->movie();
        return movie ? movie->currentImage().size() : QSize();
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
            ASSERT_NE(box->movie(), nullptr) << name;
            EXPECT_EQ(box->movie()->state(), QMovie::Running) << name;
            EXPECT_GT(box->movie()->frameCount(), 1) << name;
        }
        EXPECT_GT(y, previousY);
        previousY = y;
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

TEST_F(CustomiseWindowTest, UpdatingStoresTheChoiceAndOnlyTheCustomCharacterRestarts)
{
    struct Case {
        const char *radio;
        const char *stored;
        const char *title;
        int restarts;
    };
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

TEST_F(CustomiseWindowTest, TheExitButtonAsksToEndTheProgram)
{
    CustomiseWindow window(custom, config);
    QSignalSpy exit(&window, &CustomiseWindow::exitRequested);
    window.findChild<QPushButton *>(QStringLiteral("按钮1"))->click();
    EXPECT_EQ(exit.size(), 1);
}

} // namespace
