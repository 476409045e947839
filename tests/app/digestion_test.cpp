// The droppings of a start in the real program: with hunger mode on, what lies in the large intestine
// is packed into a dated archive in the trash and the folder is emptied; with it off, nothing is touched.
// The program runs under a fixed wall clock (libfaketime), so the archive's name is known.
#include "programfixture.h"

#include <zip.h>

#include <map>

namespace {

using namespace programtest;

constexpr const char *Dropping = "便便_2024年05月06日14时30分00秒.zip";

class DigestionTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        startDisplay(false);
        notFirstStart();
        colon = m_runDir / "bin" / "肚子" / "大肠";
        trash = m_root / "data" / "Trash";
        fs::create_directories(colon / "子文件夹");
        FileBytes::write((colon / "a.txt").string(), "alpha");
        FileBytes::write((colon / "子文件夹" / "b.txt").string(), "beta");
    }

    // Starts the program with its wall clock standing at 14:30:00 on 6 May 2024 (timers keep running:
    // they go by the monotonic clock, which stays real) and a locale with a 24-hour clock.
    void startAtFixedTime()
    {
        QProcessEnvironment locale;
        locale.insert("LC_ALL", "C.UTF-8");
        startUnderFakeTime("2024-05-06 14:30:00", locale);
    }

    bool petShown()
    {
        return waitFor([&] { return !petBox().isEmpty(); }, 60s);
    }

    // Name and content of every file entry of the archive, read with libzip.
    static std::map<std::string, std::string> zipFiles(const fs::path &archive)
    {
        std::map<std::string, std::string> files;
        int error = 0;
        zip_t *zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!zip)
            return files;
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
            const std::string name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
            std::string content;
            if (zip_file_t *file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) {
                char buffer[256];
                for (zip_int64_t n; (n = zip_fread(file, buffer, sizeof buffer)) > 0;)
                    content.append(buffer, static_cast<size_t>(n));
                zip_fclose(file);
            }
            files[name] = content;
        }
        zip_discard(zip);
        return files;
    }

    fs::path colon;
    fs::path trash;
};

TEST_F(DigestionTest, HungerModeSendsTheColonToTheTrashAsADatedArchive)
{
    config.WriteSetting("饥饿模式", "1");
    startAtFixedTime();
    const fs::path archive = trash / "files" / Dropping;
    ASSERT_TRUE(waitFor([&] { return fs::exists(archive); }, 60s)) << "the dropping reaches the trash";
    EXPECT_TRUE(fs::exists(trash / "info" / (std::string(Dropping) + ".trashinfo")));
    EXPECT_EQ(zipFiles(archive), (std::map<std::string, std::string>{
                                     {"a.txt", "alpha"}, {"子文件夹/", ""}, {"子文件夹/b.txt", "beta"}}));
    EXPECT_TRUE(waitFor([&] { return fs::is_directory(colon) && fs::is_empty(colon); }, 5s));
    EXPECT_FALSE(fs::exists(m_runDir / "bin" / "肚子" / Dropping)) << "nothing is left in the belly";
    EXPECT_TRUE(petShown()) << "the start goes on";
}

TEST_F(DigestionTest, WithoutHungerModeTheColonIsNotTouched)
{
    startAtFixedTime();
    ASSERT_TRUE(petShown());
    EXPECT_EQ(FileBytes::read((colon / "a.txt").string()).value_or(""), "alpha");
    EXPECT_EQ(FileBytes::read((colon / "子文件夹" / "b.txt").string()).value_or(""), "beta");
    EXPECT_FALSE(fs::exists(trash / "files"));
}

} // namespace
