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
    const StartValues values = ReadStartValues(store, 800, 40);
    EXPECT_EQ(values.sizeSlider, 10);
    EXPECT_EQ(values.sizeText, "10");
    EXPECT_EQ(values.horizonOffset, 40);
    EXPECT_EQ(values.horizonText, "40");
    EXPECT_TRUE(values.firstRun);
    EXPECT_EQ(values.satiety, "50");
    EXPECT_FALSE(values.satietyStored);
    EXPECT_EQ(values.mood, "10");
    EXPECT_EQ(store.ReadAttribute(SettingKeys::Horizon), "40");
    EXPECT_EQ(store.ReadAttribute(SettingKeys::Satiety), "50");
    EXPECT_EQ(store.ReadAttribute(SettingKeys::Mood), "10");
    EXPECT_EQ(store.ReadAttribute(SettingKeys::SizeSlider), ""); // the slider stores only when moved
}

// Stored texts are shown as they are; what is used is pulled into a range where the pets stay usable.
TEST_F(StartValuesTest, HandEditedValuesAreShownAsStoredAndUsedWithinTheirRange)
{
    struct Case {
        const char *size;
        int sizeUsed;
        const char *horizon;
        int horizonUsed;
    };
    const Case cases[] = {
        {"25", 25, "60", 60},
        {"99999999999", 50, "5000", 400}, // a ground line above the middle would hang the pets from the top
        {"-5", 0, "-300", 0},             // below the screen's bottom they would stand out of sight
        {"abc", 0, "abc", 0},
    };
    for (const Case &c : cases) {
        store.WriteAttribute(SettingKeys::SizeSlider, c.size);
        store.WriteAttribute(SettingKeys::Horizon, c.horizon);
        store.WriteAttribute(SettingKeys::Satiety, "77");
        store.WriteSetting(SettingKeys::StoryShown, "1");
        const StartValues values = ReadStartValues(store, 800, 40);
        EXPECT_EQ(values.sizeSlider, c.sizeUsed) << c.size;
        EXPECT_EQ(values.sizeText, c.size);
        EXPECT_EQ(values.horizonOffset, c.horizonUsed) << c.horizon;
        EXPECT_EQ(values.horizonText, c.horizon);
        EXPECT_EQ(store.ReadAttribute(SettingKeys::Horizon), c.horizon); // never rewritten
        EXPECT_FALSE(values.firstRun);
        EXPECT_EQ(values.satiety, "77");
        EXPECT_TRUE(values.satietyStored);
    }
}

} // namespace
