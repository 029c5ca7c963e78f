/*
 * Checks how settings override a fresh DeviceInfo: each test puts texts into a Settings, applies
 * them and reads the fields back. A screen size is taken whole or not at all, so one bad side
 * leaves both at 960x640.
 */
#include <gtest/gtest.h>

#include "runtime/app/Device.h"
#include "runtime/app/Settings.h"

using namespace rt;

TEST(DeviceOverrides, ScreenSizeTakesOnlyWholeSensibleSides) {
    struct Case {
        const char* text;
        int w, h; // expected; 960x640 means ignored
    } cases[] = {
        {"1920x1080", 1920, 1080}, {"800x600", 800, 600},   {"", 960, 640},          {"1920", 960, 640},
        {"0x640", 960, 640},       {"-5x10", 960, 640},     {"99999999999x1", 960, 640}, {"12ax30", 960, 640},
        {"65536x1", 65536, 1},     {"65537x1", 960, 640},   {"x", 960, 640},
    };
    // A side may run from 1 to 65536: 65536x1 is taken, while 65537x1 and 0x640 change nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s("TEST", {{"device.screen", c.text}, {"device.os", ""}, {"device.manufacturer", ""},
                            {"device.language", ""}, {"device.touch", ""}});
        DeviceInfo d;
        d.applyOverrides(s);
        EXPECT_EQ(d.screenWidth, c.w);
        EXPECT_EQ(d.screenHeight, c.h);
    }
}

TEST(DeviceOverrides, TouchAndLanguage) {
    Settings s("TEST", {{"device.touch", "0"}, {"device.language", "ja"}});
    DeviceInfo d;
    d.applyOverrides(s);
    EXPECT_FALSE(d.touchEvents);
    EXPECT_EQ(d.language, "ja");
    EXPECT_EQ(d.os, "Linux") << "an empty or absent override keeps the system's value";
}
