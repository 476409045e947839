// Installing a dropped file as a custom picture: which entry its path names, and what reaches the
// custom folder.

#include "scene/customimage.h"
#include "scene/loadimageset.h"
#include "platform/filebytes.h"
#include "../support/customfolder.h"
#include "../support/testapplication.h"

#include "scene/picture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Entry = CharacterImageSet::Entry;

// A path and the entry it should name; nullopt means that the path contains no action word.
struct PathCase {
    const char *path;
    std::optional<Entry> entry;
};

class CustomImageEntryTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(CustomImageEntryTest, TheFirstActionWordOfTheWholePathDecides)
{
    EXPECT_EQ(CustomImageEntry(GetParam().path), GetParam().entry) << GetParam().path;
}

// The position in the path decides, and folders count: in 空闲动作/跳舞.gif the folder's 空闲 comes before
// 跳舞, so the result is Idle. In 右走/新.png the folder alone names the action, and the extension does
// not matter. A part of a word is not enough: 被拖动 is Dragged, while 拖动 gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, CustomImageEntryTest,
    ::testing::Values(PathCase{"/home/me/图片/吃饭.gif", CharacterImageSet::Eat},
                      PathCase{"/home/me/空闲动作/跳舞.gif", CharacterImageSet::Idle},
                      PathCase{"/home/me/爬墙右.gif", CharacterImageSet::ClimbRight},
                      PathCase{"/home/me/坐着爬墙.gif", CharacterImageSet::Sit},
                      PathCase{"/home/me/左走.gif", CharacterImageSet::WalkLeft},
                      PathCase{"/home/me/右走/新.png", CharacterImageSet::WalkRight},
                      PathCase{"/home/me/被拖动.gif", CharacterImageSet::Dragged},
                      PathCase{"/home/me/飞天睡觉.gif", CharacterImageSet::Sleep},
                      PathCase{"/home/me/挖矿.gif", CharacterImageSet::Dig},
                      PathCase{"/home/me/pictures/dance.gif", std::nullopt},
                      PathCase{"/home/me/拖动.gif", std::nullopt}));

class InstallCustomImageTest : public CustomFolderTest {
protected:
    static void SetUpTestSuite() { EnsureTestApplication<QGuiApplication>(); }

    // Any real GIF would do; the tests place it under various names.
    std::string gif = BuiltInImage(CharacterImageSet::Dance);

    // The order of a directory listing is not defined, so comparing the result with a list is
    // reliable just for one name or none, as the tests here expect.
    std::vector<std::string> installed() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(custom))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(InstallCustomImageTest, AFolderNameCountsAndTheFileIsCopiedUnderTheEntrysName)
{
    // Both the folder and the file carry an action word. The folder's comes first, so the picture
    // is installed as 空闲.gif and not as 跳舞.gif.
    const std::string source = put("空闲动作/跳舞.gif", gif);
    const auto result = InstallCustomImage(source, custom);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->entry, CharacterImageSet::Idle);
    EXPECT_TRUE(result->installed);
    EXPECT_EQ(result->bytes, gif);
    EXPECT_EQ(installed(), std::vector<std::string>{"空闲.gif"});
    EXPECT_EQ(FileBytes::read(custom + "/空闲.gif"), gif);
    EXPECT_TRUE(fs::exists(source)) << "the dropped file stays where it was";
}

TEST_F(InstallCustomImageTest, APathWithoutAnActionWordInstallsNothing)
{
    // The file exists and is a real GIF, so it is the path alone that leads to the refusal.
    EXPECT_FALSE(InstallCustomImage(put("pictures/dance.gif", gif), custom));
    EXPECT_TRUE(installed().empty());
}

TEST_F(InstallCustomImageTest, AnyFileIsInstalledAsItIsAndAMissingOneChangesNothing)
{
    const std::string before = BuiltInImage(CharacterImageSet::Eat);
    // A picture is already in place, so a failed install that emptied or removed it would be
    // noticed.
    FileBytes::write(custom + "/吃饭.gif", before);
    EXPECT_FALSE(InstallCustomImage(dir.path().toStdString() + "/不存在/吃饭.gif", custom)) << "a missing file";
    EXPECT_EQ(FileBytes::read(custom + "/吃饭.gif"), before);
    // The content is not checked on installing, and even an empty file replaces the one before.
    // Whether it can be shown is decided later, on decoding.
    for (const std::string &bytes : {std::string("not a picture at all"), std::string("GIF89a"), std::string()}) {
        const auto result = InstallCustomImage(put("吃饭.gif", bytes), custom);
        ASSERT_TRUE(result) << bytes;
        EXPECT_TRUE(result->installed);
        EXPECT_EQ(FileBytes::read(custom + "/吃饭.gif"), bytes);
    }
}

TEST_F(InstallCustomImageTest, TheLastOfTwoFilesForOneActionStays)
{
    // Both sources lead to the same name, 坐.gif, so the second install has to overwrite the first
    // instead of failing on the existing file.
    const std::string first = put("a/坐.gif", gif);
    const std::string second = put("b/坐.gif", BuiltInImage(CharacterImageSet::Sit));
    ASSERT_TRUE(InstallCustomImage(first, custom));
    ASSERT_TRUE(InstallCustomImage(second, custom));
    EXPECT_EQ(FileBytes::read(custom + "/坐.gif"), BuiltInImage(CharacterImageSet::Sit));
}

TEST_F(InstallCustomImageTest, WithoutTheCustomFolderThePictureIsReadButNotInstalled)
{
    // The missing folder is not created again. The result still names the entry, and installed
    // tells the caller that nothing was stored.
    fs::remove_all(custom);
    const auto result = InstallCustomImage(put("睡觉.gif", gif), custom);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->entry, CharacterImageSet::Sleep);
    EXPECT_FALSE(result->installed);
    EXPECT_FALSE(fs::exists(custom));
}

// A PNG file of the given size, with a text chunk when text is given.
std::string png(QSize size, const char *text = nullptr)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::red);
    if (text)
        image.setText("note", text);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out.toStdString();
}

// A small PNG with one more chunk before its end that claims about a gigabyte of text (0x47494625
// bytes) but holds a few.
std::string pngWithLyingChunk()
{
    // Cuts off the last 12 bytes, which are the end chunk's length, type and checksum, and puts
    // them back after the false chunk.
    std::string bytes = png({6, 5});
    const std::string end = bytes.substr(bytes.size() - 12); // the IEND chunk
    bytes.resize(bytes.size() - 12);
    // The length is given because the text contains a zero byte: 4 bytes of size, 4 of type, 11 of
    // keyword, the zero and 10 of text make 30. The literal is split after \0 because the digits
    // that follow would be read as part of the escape. No checksum follows, so a reader that
    // believes the size runs past the end of the file.
    bytes += std::string("\x47\x49\x46\x25tEXtdate:create\0" "2026-12-13", 30);
    return bytes + end;
}

// shown tells whether decoding should give a picture; installing is expected to succeed in either
// case.
struct DropCase {
    const char *what;
    std::string bytes;
    bool shown;
};

// Takes WithParamInterface because the base is already a gtest fixture; TestWithParam would bring
// in a second Test base.
class DroppedPictureTest : public InstallCustomImageTest, public ::testing::WithParamInterface<DropCase> {};

// Whatever is dropped is installed as it is; the scene shows only a whole picture within its bounds, and
// nothing (quickly, without taking the memory a chunk claims) for the rest.
TEST_P(DroppedPictureTest, IsInstalledAndTheSceneShowsOnlyAWholePicture)
{
    // The source is a .png but is stored as 跳舞.gif, with its bytes unchanged. Decoding therefore
    // has to go by the content and not by the name.
    const auto result = InstallCustomImage(put("跳舞.png", GetParam().bytes), custom);
    ASSERT_TRUE(result) << GetParam().what;
    EXPECT_EQ(FileBytes::read(custom + "/跳舞.gif"), GetParam().bytes) << GetParam().what;
    EXPECT_EQ(DecodePicture(GetParam().bytes)->isEmpty(), !GetParam().shown) << GetParam().what;
}

// MaxSide itself is still shown, and one pixel more is not. A height of 3 keeps these wide
// pictures small. gtest builds the values when it registers the tests, before SetUpTestSuite has
// run, so png() must work without an application object.
INSTANTIATE_TEST_SUITE_P(
    Pictures, DroppedPictureTest,
    ::testing::Values(DropCase{"a small PNG with a text chunk", png({6, 5}, "hello"), true},
                      DropCase{"a PNG as large as the scene shows", png({Picture::MaxSide, 3}), true},
                      DropCase{"a PNG wider than the scene shows", png({Picture::MaxSide + 1, 3}), false},
                      DropCase{"a PNG whose last chunk claims a gigabyte", pngWithLyingChunk(), false}));

} // namespace
