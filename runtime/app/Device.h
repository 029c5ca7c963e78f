#pragma once
#include <string>
#include <string_view>

#include "runtime/core/StageSize.h"

namespace rt {

class Settings;

// Facts about the device the game runs on. Read from the system, then
// overridden by settings so tests can pose as another device.
struct DeviceInfo {
    int screenWidth = kStageWidth; // drawable pixels of the window (or the headless frame)
    int screenHeight = kStageHeight;
    std::string os = "Linux";           // operating-system text
    std::string manufacturer = "Linux"; // manufacturer text ("iOS" devices contain it)
    std::string language = "en";        // system language code
    bool touchEvents = true;            // whether the device reports touch events

    // System language code from the locale ("ja_JP.UTF-8" -> "ja").
    static std::string systemLanguage();
    // Applies the device.* settings that are not empty. A screen size that is
    // not "WxH" with whole sides of 1 to kMaxScreenSide pixels is ignored.
    void applyOverrides(const Settings& s);
    static constexpr int kMaxScreenSide = 65536;
    static bool parseSide(std::string_view text, int& out);
};

} // namespace rt
