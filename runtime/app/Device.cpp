#include "runtime/app/Device.h"

#include <cstdlib>

#include "runtime/app/Settings.h"

namespace rt {

std::string DeviceInfo::systemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        if (s == "C" || s == "POSIX") return "en";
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
    if (xpos != std::string::npos) {
        const int w = std::atoi(size.substr(0, xpos).c_str());
        const int h = std::atoi(size.substr(xpos + 1).c_str());
        if (w > 0 && h > 0) {
            screenWidth = w;
            screenHeight = h;
        }
    }
}

} // namespace rt
