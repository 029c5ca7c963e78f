#include "game/common/MyUtil.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "game/Main.h"
#include "game/Singleton.h"
#include "runtime/app/Application.h"
#include "runtime/os/Browser.h"

int MyUtil::xGetRandom(int nMin, int nMax)
{
    static std::mt19937 engine{std::random_device{}()};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double r = unit(engine);
    // The distribution may round up to 1.0 itself, which would give nMax + 1.
    return std::min(static_cast<int>(std::floor(r * (nMax - nMin + 1))) + nMin, nMax);
}

bool MyUtil::checkJP()
{
    const Main* main = Singleton::getInstance()->main;
    const std::string code = main ? main->app.device().language : rt::DeviceInfo::systemLanguage();
    return code == "ja";
}

void MyUtil::webOpen(const std::string& url)
{
    Main* main = Singleton::getInstance()->main;
    if (!main) return;
    try {
        main->app.browser().open(url);
    } catch (...) {
        // Opening a page is a convenience; the game goes on either way.
    }
}
