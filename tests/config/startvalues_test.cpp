/*
 * Calls ReadStartValues on a ConfigStore over a temporary file and checks the values handed to the
 * program against what stays stored. An empty store must yield defaults and keep most of them;
 * hand-edited attributes must come back limited to their ranges while the stored text remains as
 * the user wrote it.
 */
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "config/startvalues.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class StartValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("startvalues-" + std::to_string(::getpid()));
        // Both tests use the same folder name within one process, so leftovers must go or the
        // first start would find stored values.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        store.setPath((m_dir / "配置.ini").string());
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    ConfigStore store;
};

TEST_F(StartValuesTest, AFirstStartTakesTheDefaultsAndStoresThem)
{
    // The last argument, 40, comes back as the default horizon; the 800 sets its upper limit, as
    // the cases below show.
    const StartValues values = ReadStartValues(store, 800, 40);
    EXPECT_EQ(values.sizeSlider, 10);
    EXPECT_EQ(values.sizeText, "10");
    EXPECT_EQ(values.horizonOffset, 40);
    EXPECT_EQ(values.horizonText, "40");
    EXPECT_TRUE(values.firstRun);
    EXPECT_EQ(values.satiety, "50");
    // Tells whether satiety was stored before the call, although the call itself then stores "50".
    EXPECT_FALSE(values.satietyStored);
    EXPECT_EQ(values.mood, "10");
    EXPECT_EQ(store.ReadAttribute(SettingKeys::Horizon), "40");
    EXPECT_EQ(store.ReadAttribute(SettingKeys::Satiety), "50");
    EXPECT_EQ(store.ReadAttribute(SettingKeys::Mood), "10");
    EXPECT_EQ(store.ReadAttribute(SettingKeys::SizeSlider), ""); // the slider stores only when moved
}

// A hand-edited value is pulled into its range where it is read, and the panel shows the value in use:
// a mood of 99999999999 is 100 %, not "99999999999%".
TEST_F(StartValuesTest, HandEditedValuesAreUsedAndShownWithinTheirRange)
{
    struct Case {
        const char *size;
        int sizeUsed;
        const char *horizon;
        int horizonUsed;
        const char *satiety;
        const char *satietyUsed;
        const char *mood;
        const char *moodUsed;
    };
    // Size runs from 0 to 50, horizon from 0 to 400 (half of the 800 passed in), satiety and mood
    // from 0 to 100. Text without a number counts as 0, not as the default, which is for absent
    // values only.
    const Case cases[] = {
        {"25", 25, "60", 60, "77", "77", "40", "40"},
        // A ground line above the middle would hang the pets from the top.
        {"99999999999", 50, "5000", 400, "99999999999", "100", "99999999999", "100"},
        // Below the screen's bottom they would stand out of sight.
        {"-5", 0, "-300", 0, "-20", "0", "-99999999999", "0"},
        {"abc", 0, "abc", 0, "abc", "0", "abc", "0"},
        {"50", 50, "400", 400, "100", "100", "101", "100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        // The cases share one file, so each must overwrite all four attributes or it would see
        // those of the case before.
        store.WriteAttribute(SettingKeys::SizeSlider, c.size);
        store.WriteAttribute(SettingKeys::Horizon, c.horizon);
        store.WriteAttribute(SettingKeys::Satiety, c.satiety);
        store.WriteAttribute(SettingKeys::Mood, c.mood);
        store.WriteSetting(SettingKeys::StoryShown, "1");
        const StartValues values = ReadStartValues(store, 800, 40);
        EXPECT_EQ(values.sizeSlider, c.sizeUsed);
        EXPECT_EQ(values.sizeText, std::to_string(c.sizeUsed));
        EXPECT_EQ(values.horizonOffset, c.horizonUsed);
        EXPECT_EQ(values.horizonText, std::to_string(c.horizonUsed));
        EXPECT_EQ(values.satiety, c.satietyUsed);
        EXPECT_EQ(values.mood, c.moodUsed);
        // NeedValue gets the raw stored text and must limit it in the same way, so the pet and the
        // panel agree.
        EXPECT_EQ(NeedValue(c.mood), std::stoi(c.moodUsed)) << "what the main pet is created with";
        EXPECT_EQ(store.ReadAttribute(SettingKeys::Horizon), c.horizon); // never rewritten
        EXPECT_EQ(store.ReadAttribute(SettingKeys::Mood), c.mood);
        EXPECT_FALSE(values.firstRun);
        // Being present is what counts: even "abc" is a stored satiety.
        EXPECT_TRUE(values.satietyStored);
    }
}

} // namespace
