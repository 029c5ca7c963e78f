#pragma once
#include <string>

// Small helpers without state shared by every part of the game.
class MyUtil final {
public:
    MyUtil() = delete;
    // A uniform random integer from nMin to nMax, both included (cache-busting values).
    static int xGetRandom(int nMin, int nMax);
    // True when the system language code is exactly "ja".
    static bool checkJP();
    // Opens the URL in the browser outside the game: http and https only;
    // an address refused or not opened is dropped silently.
    static void webOpen(const std::string& url);
};
