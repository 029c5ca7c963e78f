// The sanitizer run must fail on any finding: each wrong thing stops the
// program with a report and a failing exit status, and the font library's
// suppression lets a clean program through.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunProgram.h"

namespace {

ProgramRun runCanary(const std::string& what) { return runProgram(CANARY, {what}); }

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
        const ProgramRun r = runCanary(c.what);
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
        const ProgramRun r = runCanary(what);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, "survived\n");
    }
}
