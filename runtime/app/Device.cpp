/*
 * Works out a language code from the locale and lays settings over the device's fields, leaving a
 * field as it was when its setting is empty or unusable.
 */
#include "runtime/app/Device.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "runtime/app/Settings.h"

namespace rt {

std::string DeviceInfo::systemLanguage() {
    // The first variable that is set and not empty decides, so LC_ALL outranks LANG.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        if (s == "C" || s == "POSIX") return "en";
        // With none of these marks cut is npos and the whole text is kept; "sr@latin" gives "sr".
        const auto cut = s.find_first_of("_.@");
        return s.substr(0, cut);
    }
    return "en";
}

void DeviceInfo::applyOverrides(const Settings& s) {
    if (!s.get("device.os").empty()) os = s.get("device.os");
    if (!s.get("device.manufacturer").empty()) manufacturer = s.get("device.manufacturer");
    if (!s.get("device.language").empty()) language = s.get("device.language");
    const std::string touch = s.get("device.touch");
    if (touch == "0" || touch == "no" || touch == "false") touchEvents = false;
    if (touch == "1" || touch == "yes" || touch == "true") touchEvents = true;
    const std::string size = s.get("device.screen"); // "WIDTHxHEIGHT"
    const auto xpos = size.find('x');
    int w = 0, h = 0;
    // Both sides are parsed before either is stored, so "800x0" changes neither.
    if (xpos != std::string::npos && parseSide(std::string_view(size).substr(0, xpos), w) &&
        parseSide(std::string_view(size).substr(xpos + 1), h)) {
        screenWidth = w;
        screenHeight = h;
    }
}

bool DeviceInfo::parseSide(std::string_view text, int& out) {
    // A whole number of pixels no screen exceeds; anything else leaves the size as it was.
    int v = 0;
    // Parsing stops at the first non-digit, so the end check refuses "800px".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 1 || v > kMaxScreenSide) return false;
    out = v;
    return true;
}

} // namespace rt
