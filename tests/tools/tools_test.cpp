// The developer tools meet broken input as the game does: the same message,
// a failing exit status, and never an exception that escapes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "game/Config.h"
#include "game/Game.h"
#include "runtime/app/Application.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

// Clip libraries the game cannot start from.
struct BrokenLibrary {
    // Goes into the trace beside the program's name, so that a failure tells which library and
    // which program it belongs to.
    const char* what;
    // Fills an assets folder that starts out empty. It runs once for each library, before the
    // programs start, so all of them meet the same files.
    std::function<void(const TempDir&)> make;
};

// Both cases go wrong at clips/home.json, because the test looks for that name in the message. The
// first is well-formed JSON with a string under "frames"; the second cannot be read as a file at
// all.
const BrokenLibrary kBrokenLibraries[] = {
    {"a broken clip file",
     [](const TempDir& d) { d.write("clips/home.json", R"({"symbols": {"HomeScene": {"frames": "many"}}})"); }},
    {"a folder in place of a clip file",
     [](const TempDir& d) { std::filesystem::create_directories(d / "clips" / "home.json"); }},
};

// What the game itself says when it cannot start from these assets.
std::string gameSays(const std::string& program, const std::string& assets, const std::string& storage)
{
    // Only the two folders are set over the defaults. The programs get the same two through their
    // environment, so both sides fail on the same files.
    rt::Settings s = config::defaults();
    s.set("assets.dir", assets);
    s.set("storage.dir", storage);
    rt::Application app(std::make_unique<rt::ManualClock>(), std::make_unique<rt::HeadlessPlatform>(), s,
                        rt::DeviceInfo{});
    try {
        // The constructor itself has to throw for the test to have a message to compare.
        Game game(app, {});
    } catch (const std::exception& e) {
        // Taking the text from the game's own function, with the program's name put in, keeps the
        // wording out of this test.
        return Game::startFailure(program, e);
    }
    // This text does not hold "home.json", so the caller's ASSERT_NE stops the test if a broken
    // library loads after all.
    return "(the game started)";
}

} // namespace

TEST(Tools, ABrokenClipLibraryIsReportedAsTheGameReportsIt)
{
    for (const auto& broken : kBrokenLibraries) {
        // Made anew for each library, so nothing left by one case can change the next.
        TempDir assets, storage, shot;
        broken.make(assets);
        // No settings file of the person running the tests.
        const std::map<std::string, std::string> env = {{"ZELVO_SETTINGS", storage.file("none.conf")},
                                                        {"ZELVO_ASSETS_DIR", assets.path().string()},
                                                        {"ZELVO_STORAGE_DIR", storage.path().string()}};
        // The arguments have to take each program as far as starting the game. The file none.stage
        // is never written: stage_pictures starts the game before it reads a stage, so the
        // library's failure comes first.
        const struct {
            const char* program;
            std::string path;
            std::vector<std::string> args;
        } programs[] = {
            {"zelvo", ZELVO_GAME, {}},
            {"zelvo_shot", ZELVO_SHOT, {shot.file("a.png"), "1", "assets.dir=" + assets.path().string()}},
            {"play_launcher", PLAY_LAUNCHER, {"--shot", shot.file("b.png"), "1"}},
            {"mono_sheet", MONO_SHEET, {shot.file("c.png")}},
            {"stage_pictures", STAGE_PICTURES, {shot.file("none.stage")}},
        };
        for (const auto& p : programs) {
            SCOPED_TRACE(std::string(broken.what) + ", " + p.program);
            const std::string expected = gameSays(p.program, assets.path().string(), storage.path().string());
            ASSERT_NE(expected.find("home.json"), std::string::npos) << expected;
            const ProgramRun run = runProgram(p.path, p.args, env);
            EXPECT_EQ(run.status, 1) << run.output;
            // The line break belongs to the search: the message must end where the game's own
            // message ends, with nothing added to its line.
            EXPECT_NE(run.output.find(expected + "\n"), std::string::npos) << run.output;
            // Common C++ runtimes print this word when an exception leaves main, so finding it
            // would mean that the program did not catch the failure.
            EXPECT_EQ(run.output.find("terminate"), std::string::npos) << run.output;
        }
    }
}

// The window program takes its data folder's lock before the game starts; an
// empty data folder setting stops it there with the game's own message, not
// with a lock tried in whatever folder it was started from.
TEST(Tools, TheGameRefusesAnEmptyDataFolderBeforeItTakesALock)
{
    TempDir home;
    const ProgramRun run = runProgram(ZELVO_GAME, {}, {{"ZELVO_SETTINGS", home.file("none.conf")},
                                                       {"ZELVO_STORAGE_DIR", ""}});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("setting storage.dir (ZELVO_STORAGE_DIR) is empty"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("cannot make"), std::string::npos) << run.output;
}

TEST(Tools, TheLauncherRefusesABrokenStageFileOrArgument)
{
    TempDir dir;
    dir.write("letters.txt", "S..[x]\n#####\n");
    // Digits only, but far above 2147483647, the largest 32-bit int: a number that does not fit
    // has to be refused, not cut short.
    dir.write("huge.txt", "S..[99999999999]\n#####\n");
    dir.write("wide.txt", std::string(40, '#') + "\n");
    std::filesystem::create_directory(dir / "folder.txt");
    // Opening a pipe that has no writer blocks, so a tool that opens before it looks at the kind
    // of file would hang here; the timedOut check below catches that.
    ASSERT_EQ(::mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
    // Each text is only a part of the message. Rows and columns count from 1: in "S..[x]" the
    // bracket follows three cells, so it stands in column 4.
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{dir.file("letters.txt")}, "row 1, column 4: '[x]' is not a number"},
        {{dir.file("huge.txt")}, "'[99999999999]' is not a number"},
        {{dir.file("wide.txt")}, "a row holds 31 cells"},
        {{dir.file("folder.txt")}, "folder.txt: is a folder"},
        {{dir.file("pipe.txt")}, "pipe.txt: is not a regular file"},
        {{dir.file("missing.txt")}, "missing.txt: no such file"},
        {{"--skin", "99999999999"}, "--skin takes a skin number, not '99999999999'"},
        {{"--mode", "3"}, "--mode takes 0, 1 or 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        // Every run asks for a picture, so its absence afterwards shows that the refusal came
        // before anything was written.
        std::vector<std::string> args = {"--shot", dir.file("out.png"), "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = runProgram(PLAY_LAUNCHER, args, {{"ZELVO_SETTINGS", dir.file("none.conf")}});
        EXPECT_FALSE(run.timedOut);
        // Status 2 stands for input that is refused, apart from the 1 of a game that cannot start.
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(std::string("play_launcher: ") ), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
    }
}

TEST(Tools, TheObjectSheetRefusesARowCountItCannotRead)
{
    TempDir dir;
    // Zero and -2 lie below the range, "3x" would pass a reader that stops at the first letter,
    // and the last one does not fit an int.
    for (const char* rows : {"0", "-2", "two", "3x", "99999999999"}) {
        SCOPED_TRACE(rows);
        const ProgramRun run = runProgram(MONO_SHEET, {dir.file("sheet.png"), rows}, {{"ZELVO_SETTINGS", dir.file("none.conf")}});
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(std::string("mono_sheet: rows per page must be a whole number from 1, not '") + rows + "'"),
                  std::string::npos)
            << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "sheet.png"));
        // A sheet may not appear under a numbered name either.
        EXPECT_FALSE(std::filesystem::exists(dir / "sheet-1.png"));
    }
}
