/*
 * Turns stored texts into the numbers and strings a start uses. ReadStartValues treats an empty
 * answer from the store as a missing key and clamps a present one, through NeedValue for the needs
 * and HorizonOffset for the ground line. Clamped values go into the returned struct only; the
 * store keeps the text it had.
 */
#include "config/startvalues.h"

#include "config/configstore.h"
#include "config/settingkeys.h"

#include <algorithm>

int NeedValue(std::string_view stored)
{
    return std::clamp(ConfigStore::toInteger(stored), 0, 100);
}

int HorizonOffset(std::string_view stored, int screenHeight)
{
    // A height of 1080 allows 0 to 540; max keeps the upper bound from falling below the lower,
    // which std::clamp requires.
    return std::clamp(ConfigStore::toInteger(stored), 0, std::max(0, screenHeight / 2));
}

StartValues ReadStartValues(SettingsStore &config, int screenHeight, int taskbarThickness)
{
    StartValues values;
    if (const std::string size = config.ReadAttribute(SettingKeys::SizeSlider); !size.empty()) {
        // The scale is the slider times 100, which a hand-edited value would overflow.
        values.sizeSlider =
            std::clamp(ConfigStore::toInteger(size), SettingKeys::SizeSliderMin, SettingKeys::SizeSliderMax);
        values.sizeText = std::to_string(values.sizeSlider);
    }
    if (const std::string horizon = config.ReadAttribute(SettingKeys::Horizon); !horizon.empty()) {
        values.horizonOffset = HorizonOffset(horizon, screenHeight);
        values.horizonText = std::to_string(values.horizonOffset);
    } else {
        values.horizonOffset = HorizonOffset(std::to_string(taskbarThickness), screenHeight);
        values.horizonText = std::to_string(taskbarThickness);
        config.WriteAttribute(SettingKeys::Horizon, values.horizonText);
    }
    // The key is only read here, so firstRun stays true on later starts until a value is stored.
    values.firstRun = config.ReadSetting(SettingKeys::StoryShown).empty();
    // A stored 150 is used as 100.
    if (const std::string satiety = config.ReadAttribute(SettingKeys::Satiety); !satiety.empty()) {
        values.satiety = std::to_string(NeedValue(satiety));
        values.satietyStored = true;
    } else {
        config.WriteAttribute(SettingKeys::Satiety, values.satiety);
    }
    if (const std::string mood = config.ReadAttribute(SettingKeys::Mood); !mood.empty())
        values.mood = std::to_string(NeedValue(mood));
    else
        config.WriteAttribute(SettingKeys::Mood, values.mood);
    return values;
}
