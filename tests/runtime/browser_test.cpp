// The desktop's browser: the opener runs on its own, with the address as it
// was given, and is collected when it ends without the game waiting for it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <thread>

#include "runtime/os/Browser.h"
#include "tests/support/RealTime.h"
#include "tests/support/TempDir.h"

namespace {

bool eventually(const std::function<bool()>& condition) { return realtime::until(condition); }

TEST(SystemBrowser, TheOpenerRunsDetachedWithTheAddressAsItIsAndIsCollectedWhenItEnds)
{
    TempDir dir;
    // The opener notes its process id and its argument, then waits to be told to end.
    dir.write("opener", "#!/bin/sh\n"
                        "printf '%s\\n%s\\n' \"$$\" \"$1\" > '" + dir.file("seen.part") + "'\n"
                        "mv '" + dir.file("seen.part") + "' '" + dir.file("seen") + "'\n"
                        "while [ ! -e '" + dir.file("go") + "' ]; do sleep 0.02; done\n");
    ASSERT_EQ(::chmod(dir.file("opener").c_str(), 0755), 0);
    rt::SystemBrowser browser(dir.file("opener"));

    // A shell would split or expand this; the opener must get it byte for byte.
    const std::string url = "https://x.example/a;echo${IFS}$(id)&b='c'|`w`";
    ASSERT_TRUE(browser.open(url)) << "returns while the opener is still running";
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(dir / "seen"); }));
    std::ifstream seen(dir / "seen");
    pid_t pid = 0;
    std::string arg;
    seen >> pid;
    seen.ignore();
    std::getline(seen, arg);
    EXPECT_EQ(arg, url);
    EXPECT_EQ(::getpgid(pid), pid) << "a process group of its own";
    char input[PATH_MAX] = {};
    ASSERT_GT(::readlink(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), input, sizeof input - 1), 0);
    EXPECT_STREQ(input, "/dev/null");

    dir.write("go", "");
    // A zombie still answers a signal 0; only a collected process is gone.
    EXPECT_TRUE(eventually([&] { return ::kill(pid, 0) != 0 && errno == ESRCH; }));
}

TEST(SystemBrowser, AMissingOpenerIsAFailureNotACrash)
{
    rt::SystemBrowser browser("/nonexistent/zelvo-opener");
    EXPECT_FALSE(browser.open("https://www.zelvo.example/"));
}

} // namespace
