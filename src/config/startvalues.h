#pragma once

#include <string>
#include <string_view>

class SettingsStore;

// What a start takes from the stored attributes: the size slider, the ground line, whether this is the
// first start, and the needs. A missing key takes its default, which is stored at once (the ground
// line's default is the taskbar's thickness); a hand-edited value is pulled into its range where it is
// read, and the texts shown are those of the values in use.
struct StartValues {
    int sizeSlider = 10;          // "千分比", on the slider's range
    std::string sizeText = "10";  // shown beside the slider
    int horizonOffset = 0;        // "地平线": pixels between the screen's bottom and the ground line
    std::string horizonText;      // shown beside the horizon slider
    bool firstRun = false;        // "CG剧情" never written
    std::string satiety = "50";   // "饱食", 0 to 100
    bool satietyStored = false;   // false: the default was just stored
    std::string mood = "10";      // "心情", 0 to 100
};

// Reads the values above in the order a start shows them, storing the defaults of missing keys.
StartValues ReadStartValues(SettingsStore &config, int screenHeight, int taskbarThickness);

// A stored satiety or mood for use: its integer, pulled onto 0 to 100 (the file can be edited by hand).
int NeedValue(std::string_view stored);

// The ground line's offset for use from its stored text: never below the screen's bottom, where the
// pets would stand out of sight, nor above its middle, where they would hang from the top.
int HorizonOffset(std::string_view stored, int screenHeight);
