#pragma once

#include <string>

// Every key of the configuration file, once. Section "软件配置" keys are read with ReadSetting,
// section "角色属性" keys with ReadAttribute.
namespace SettingKeys {
// section "软件配置" (plain)
inline constexpr const char *SoftwareSection = "软件配置";
inline constexpr const char *HomeDir = "主目录";           // binDir, written at every start
inline constexpr const char *ProcessName = "进程名";        // executable file name, written at every start
inline constexpr const char *AlwaysOnTop = "总在最前";      // switch
inline constexpr const char *HourlyChime = "整点报时";      // switch
inline constexpr const char *ForceDelete = "强制删除";      // switch
inline constexpr const char *HungerMode = "饥饿模式";       // switch
inline constexpr const char *PunishMode = "惩罚模式";       // switch
inline constexpr const char *GuardEnabled = "桌宠守护";     // switch
inline constexpr const char *Autostart = "开机自启";        // switch
inline constexpr const char *FullScreenHide = "全屏隐藏";   // switch, on when absent (see IsFullScreenHideOn)
inline constexpr const char *AllScreens = "所有屏幕";       // switch: the pets roam every monitor
inline constexpr const char *StoryShown = "CG剧情";         // "1" once the first start was handled
inline constexpr const char *UseCustomCharacter = "是否使用自定角色"; // "1" = custom images
inline constexpr const char *AttributeKey = "属性密钥";     // password of the enciphered section
inline constexpr const char *TimeSource = "时间源";         // URL whose Date header gives the time
inline constexpr const char *WeatherService = "天气服务";   // host of the weather service

// section "角色属性" (enciphered)
inline constexpr const char *AttributeSection = "角色属性";
inline constexpr const char *SizeSlider = "千分比";
// The size slider's range; a stored value outside it (the file can be edited) is pulled onto it.
inline constexpr int SizeSliderMin = 0;
inline constexpr int SizeSliderMax = 50;
inline constexpr const char *Horizon = "地平线";
inline constexpr const char *Satiety = "饱食";
inline constexpr const char *Mood = "心情";
inline constexpr const char *LastTime = "最后时间";

// Defaults of the keys we add; absent keys take these so files of older installs keep working.
inline constexpr const char *DefaultAttributeKey = "~~~~qor+vex+tam~~~~";
inline constexpr const char *DefaultTimeSource = "http://www.baidu.com/";
inline constexpr const char *DefaultWeatherService = "www.nmc.cn";
// The full-screen switch came after files already existed: absent counts as on, else only "1" is on.
inline bool IsFullScreenHideOn(const std::string &value)
{
    return value.empty() || value == "1";
}
} // namespace SettingKeys
