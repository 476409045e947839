// Loading the character's eleven images: built-in or from the custom folder.

#include "core/appcontext.h"
#include "config/settingkeys.h"
#include "scene/loadimageset.h"
#include "config/configstore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Gives each test an empty custom folder and a settings file of its own in a temporary directory
// that removes itself. The Chinese names make sure that paths beyond ASCII work too.
class ImageSetTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    AppPaths paths;
    ConfigStore config;

    void SetUp() override
    {
        paths.customCharacterDir = dir.path().toStdString() + "/自定义角色";
        std::filesystem::create_directories(paths.customCharacterDir);
        config.setPath(dir.path().toStdString() + "/配置.ini");
    }
    void writeCustom(const char *name, const std::string &bytes)
    {
        std::ofstream(paths.customCharacterDir + "/" + name, std::ios::binary) << bytes;
    }
    // Reads the embedded picture directly, as the reference for what the loader returns. The
    // result is empty if the resource cannot be opened.
    static std::string builtIn(const char *name)
    {
        QFile file(QStringLiteral(":/character/") + QString::fromUtf8(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        // Passes the size along because picture data may contain zero bytes, at which a plain C
        // string would end.
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
};

// The paths point into the custom folder even when the built-in images are in use, and although
// none of these files exists.
TEST_F(ImageSetTest, PathsAreFilledInEveryMode)
{
    for (const char *mode : {"1", "0"}) {
        config.WriteSetting(SettingKeys::UseCustomCharacter, mode);
        CharacterImageSet set;
        LoadImageSet(set, paths, config);
        EXPECT_EQ(set.entries[CharacterImageSet::Sit].path, paths.customCharacterDir + "/坐.gif");
        EXPECT_EQ(set.entries[CharacterImageSet::ClimbRight].path, paths.customCharacterDir + "/爬墙右.gif");
        EXPECT_EQ(set.entries[CharacterImageSet::WalkLeft].path, paths.customCharacterDir + "/左走.gif");
    }
}

// An empty entry is the expected result here; falling back to the built-in picture would hide that
// the user's file is missing.
TEST_F(ImageSetTest, CustomModeWithEmptyFolderLeavesEveryEntryEmpty)
{
    config.WriteSetting(SettingKeys::UseCustomCharacter, "1");
    CharacterImageSet set;
    LoadImageSet(set, paths, config);
    for (int i = 0; i < CharacterImageSet::Count; ++i)
        EXPECT_TRUE(set.image(static_cast<CharacterImageSet::Entry>(i)).empty()) << CharacterImageSet::FileNames[static_cast<size_t>(i)];
}

TEST_F(ImageSetTest, CustomModeTakesEachFileAsItIsWithNoBuiltInPictureForAMissingOne)
{
    config.WriteSetting(SettingKeys::UseCustomCharacter, "1");
    const std::string idle = builtIn("跳舞.gif"); // any real GIF, installed as the idle picture
    writeCustom("空闲.gif", idle);
    // Starts like a GIF but cannot be decoded. It must come back unchanged, because loading does
    // not judge the content.
    writeCustom("睡觉.gif", std::string("GIF89a but not a picture"));
    CharacterImageSet set;
    LoadImageSet(set, paths, config);
    EXPECT_EQ(set.image(CharacterImageSet::Idle), idle);
    EXPECT_EQ(set.image(CharacterImageSet::Sleep), "GIF89a but not a picture");
    EXPECT_TRUE(set.image(CharacterImageSet::Dig).empty()) << "a missing file";
}

TEST_F(ImageSetTest, AnyOtherSettingTextMeansTheBuiltInImages)
{
    // Puts a file in place for every entry, so that a loader wrongly reading the custom folder
    // would return these bytes and be noticed.
    for (const char *name : CharacterImageSet::FileNames)
        writeCustom(name, "custom bytes");
    // Custom mode takes exactly "1". Values that merely look like yes, such as "true" or "01",
    // count as built-in.
    for (const char *mode : {"0", "", "yes", "true", "2", "01"}) {
        config.WriteSetting(SettingKeys::UseCustomCharacter, mode);
        CharacterImageSet set;
        LoadImageSet(set, paths, config);
        for (int i = 0; i < CharacterImageSet::Count; ++i) {
            const char *name = CharacterImageSet::FileNames[static_cast<size_t>(i)];
            const std::string_view image = set.image(static_cast<CharacterImageSet::Entry>(i));
            EXPECT_NE(image, "custom bytes") << "mode '" << mode << "' " << name;
            EXPECT_EQ(image, builtIn(name)) << name;
            // In built-in mode image() gives a view of the resource, and the entry's own storage
            // stays empty.
            EXPECT_TRUE(set.entries[static_cast<size_t>(i)].image.empty()) << name << ": the resource's bytes, not a copy";
        }
    }
}

} // namespace
