#include "runtime/os/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace rt {

namespace {
std::string& opener()
{
    static std::string program = "xdg-open";
    return program;
}

bool acceptable(const std::string& url)
{
    if (url.size() > 4096) return false;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}
} // namespace

void setUrlOpener(const std::string& program) { opener() = program; }

bool openUrl(const std::string& url)
{
    if (!acceptable(url)) return false;
    std::string program = opener();
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener returns at once; reap it so no zombie is left behind.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace rt
