// The sanitizer run must fail on any finding: each wrong thing stops the
// program with a report and a failing exit status, and the font library's
// suppression lets a clean program through.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

struct CanaryRun {
    int status = -1; // exit status, or 128 + signal
    std::string output;
};

CanaryRun runCanary(const std::string& what)
{
    TempDir dir;
    const std::string out = dir.file("out.txt");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&fa, STDOUT_FILENO, STDERR_FILENO);
    std::string program = CANARY;
    char* argv[] = {program.data(), const_cast<char*>(what.c_str()), nullptr};
    pid_t pid = 0;
    CanaryRun r;
    if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv, environ) == 0) {
        int st = 0;
        ::waitpid(pid, &st, 0);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    posix_spawn_file_actions_destroy(&fa);
    std::ifstream in(out);
    r.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

} // namespace

TEST(Sanitizers, EveryFindingStopsTheProgramAndFailsIt)
{
    const struct {
        const char* what;
        const char* report;
    } cases[] = {
        {"heap-overflow", "AddressSanitizer: heap-buffer-overflow"},
        {"use-after-free", "AddressSanitizer: heap-use-after-free"},
        {"signed-overflow", "runtime error: signed integer overflow"},
        {"leak", "LeakSanitizer: detected memory leaks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CanaryRun r = runCanary(c.what);
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.report), std::string::npos) << r.output;
        if (std::string(c.what) != "leak") { // a leak is found at exit, after the work
            EXPECT_EQ(r.output.find("survived"), std::string::npos) << "went on after the finding";
        }
    }
}

TEST(Sanitizers, ACleanProgramPassesAlsoWhenItDrawsText)
{
    for (const char* what : {"clean", "text"}) {
        SCOPED_TRACE(what);
        const CanaryRun r = runCanary(what);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, "survived\n");
    }
}
