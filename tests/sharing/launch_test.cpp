// One copy of the game per data folder: the folder's lock, the socket that
// takes a later launch's URL, and two players on one machine, one uploading
// a stage and the other opening it from its link while the game runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "game/GameScene.h"
#include "game/LaunchHandOver.h"
#include "game/SaveSlot.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/lists/StageListScene.h"
#include "game/scenes/pre/PreScene.h"
#include "runtime/os/FolderLock.h"
#include "runtime/app/LaunchSocket.h"
#include "tests/sharing/SharingSupport.h"
#include "tests/support/LocalStageServer.h"
#include "tests/support/PlayStart.h"
#include "tests/support/RealTime.h"
#include "tests/support/RunProgram.h"

namespace {

int modeOf(const std::filesystem::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

std::string fileBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sends a line from another thread while this one polls the listener.
bool handOver(rt::LaunchListener& listener, const std::string& line, std::vector<std::string>& received)
{
    bool sent = false;
    std::string error;
    std::atomic<bool> finished{false};
    std::thread sender([&] {
        sent = rt::sendLaunchLine(listener.path(), line, 2000, error);
        finished = true;
    });
    // The sender gives up on its own after its two seconds.
    realtime::until([&] { return finished.load(); },
                    [&] { listener.poll([&](const std::string& l) { received.push_back(l); }); });
    sender.join();
    listener.poll([&](const std::string& l) { received.push_back(l); });
    return sent;
}

// The game program started as a later launch would start it, with the data
// folder given; the loop of `running` moves on while it runs.
ProgramRun launchSecondCopy(GameFixture& running, const std::filesystem::path& storage,
                            const std::vector<std::string>& args)
{
    return runProgram(ZELVO_GAME_BINARY, args,
                      {{"ZELVO_STORAGE_DIR", storage.string()},
                       {"ZELVO_SETTINGS", (storage.parent_path() / "no-settings.conf").string()}},
                      std::chrono::seconds(20), [&] { running.app().step(); });
}

// A game that holds its data folder and listens for later launches.
struct RunningGame {
    RunningGame(const std::filesystem::path& storage, const std::string& server)
        : single(lock(storage)), game(options(storage, server))
    {
    }
    static std::unique_ptr<LaunchHandOver> lock(const std::filesystem::path& storage)
    {
        std::unique_ptr<LaunchHandOver> first;
        std::string message;
        EXPECT_EQ(LaunchHandOver::begin(storage, {}, first, message), LaunchHandOver::Role::First) << message;
        return first;
    }
    static GameOptions options(const std::filesystem::path& storage, const std::string& server)
    {
        GameOptions o = hostsAt(server);
        o.storage = storage;
        return o;
    }
    ~RunningGame()
    {
        if (single) single->stopListening();
    }
    std::unique_ptr<LaunchHandOver> single;
    GameFixture game;
};

int raised(GameFixture& g) { return static_cast<rt::HeadlessPlatform&>(g.app().platform()).raiseRequests(); }

} // namespace

TEST(FolderLock, OneHolderAtATimeInAFolderOfItsOwnerOnly)
{
    TempDir temp;
    const auto folder = temp / "data";
    std::unique_ptr<rt::FolderLock> first, second;
    std::string error;
    ASSERT_EQ(rt::FolderLock::tryTake(folder, "x.lock", first, error), rt::FolderLock::Result::Taken) << error;
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(rt::FolderLock::tryTake(folder, "x.lock", second, error), rt::FolderLock::Result::HeldElsewhere);
    first.reset();
    EXPECT_EQ(rt::FolderLock::tryTake(folder, "x.lock", second, error), rt::FolderLock::Result::Taken);

    // A folder others could read is made private; a file in its place is no folder.
    const auto open = temp / "open";
    std::filesystem::create_directories(open);
    ::chmod(open.c_str(), 0755);
    std::unique_ptr<rt::FolderLock> third;
    ASSERT_EQ(rt::FolderLock::tryTake(open, "x.lock", third, error), rt::FolderLock::Result::Taken);
    EXPECT_EQ(modeOf(open), 0700);
    temp.write("plain", "text");
    std::unique_ptr<rt::FolderLock> fourth;
    EXPECT_EQ(rt::FolderLock::tryTake(temp / "plain", "x.lock", fourth, error), rt::FolderLock::Result::Failed);
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
}

TEST(LaunchSocket, ALineReachesTheListenerAndIsAnswered)
{
    TempDir temp;
    const auto path = temp / "s.sock";
    // A socket left by a copy that ended is taken over.
    { rt::LaunchListener stale(path); }
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, path.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    rt::LaunchListener listener(path, 64);
    EXPECT_EQ(modeOf(path), 0600);
    std::vector<std::string> received;
    EXPECT_TRUE(handOver(listener, "zelvo://stage?id=abc", received));
    EXPECT_TRUE(handOver(listener, "", received)) << "a plain launch";
    EXPECT_FALSE(handOver(listener, std::string(65, 'x'), received)) << "longer than the listener takes";
    EXPECT_EQ(received, (std::vector<std::string>{"zelvo://stage?id=abc", ""}));
}

TEST(LaunchSocket, PathsItCannotUseAreErrors)
{
    TempDir temp;
    EXPECT_THROW(rt::LaunchListener(temp / std::string(120, 'p')), std::runtime_error) << "past the address's 107 bytes";
    temp.write("file", "text");
    EXPECT_THROW(rt::LaunchListener(temp / "file"), std::runtime_error) << "another kind of file is left alone";
    EXPECT_EQ(fileBytes(temp / "file"), "text");
    std::string error;
    EXPECT_FALSE(rt::sendLaunchLine(temp / "nobody.sock", "x", 500, error));
    EXPECT_FALSE(error.empty());
}

TEST(LaunchHandOver, ALaterLaunchHandsItsUrlToTheRunningGameAndNeverOpensItsStores)
{
    TempDir data;
    writeOfficialStages(data.path(), 3);
    LocalStageServer server(data.path());
    TempDir home;
    const auto storage = home / "player";
    RunningGame running(storage, server.base());
    ASSERT_TRUE(running.single);
    GameFixture& g = running.game;
    LaunchHandOver* single = running.single.get();
    ASSERT_TRUE(waitStarted<HomeScene>(g));
    g.main().flushMainStore();
    const std::string storeBefore = fileBytes(storage / "zelvO.db");

    // No one listens yet: the later copy gives up and touches nothing.
    ProgramRun second = launchSecondCopy(g, storage, {"zelvo://stage?id=" + officialId(2)});
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("did not answer"), std::string::npos) << second.output;
    EXPECT_EQ(fileBytes(storage / "zelvO.db"), storeBefore);
    EXPECT_EQ(g.main().preScene, nullptr);

    ASSERT_TRUE(single->listen(g.app()));
    second = launchSecondCopy(g, storage, {"zelvo://stage?id=" + officialId(2)});
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(fileBytes(storage / "zelvO.db"), storeBefore) << "the second copy opened no store";
    EXPECT_EQ(raised(g), 1) << "the running game comes to the front";
    ASSERT_TRUE(waitStarted<PreScene>(g));
    ASSERT_TRUE(g.passesUntil([&] { return prePopupFrame(g) == PreScene::kPopLoaded; }));
    EXPECT_EQ(g.main().nowHash, officialId(2));
    EXPECT_EQ(g.main().autoLoadGameID, "");

    // A plain launch only brings the game to the front.
    second = launchSecondCopy(g, storage, {});
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(raised(g), 2);
    EXPECT_NE(g.main().preScene, nullptr);
    single->stopListening();
    EXPECT_FALSE(std::filesystem::exists(storage / LaunchHandOver::kSocketFile));
}

TEST(TwoPlayers, OneUploadsAStageAndTheOtherPlaysItFromItsLinkWhileTheGameRuns)
{
    TempDir data;
    LocalStageServer server(data.path());
    TempDir home;

    // The first player clears a stage in test play and uploads it.
    std::string id;
    {
        GameOptions o = hostsAt(server.base());
        o.storage = home / "maker";
        GameFixture maker(o);
        fillSlot(maker.main(), 1, walkStage(8), 1);
        maker.main().testSlotNo = 1;
        ASSERT_TRUE(startPlay(maker, TestStage{}, 1));
        ASSERT_GT(walkToClear(maker), 0);
        ClearTestPop* pop = playScreen(maker)->clear_test_pop;
        tapOn(maker, pop->getChildByName("server_btn"));
        ASSERT_TRUE(maker.passesUntil([&] { return pop->send_pop->currentFrame() == 2; }));
        id = maker.main().slot(1).hash();
    }
    ASSERT_EQ(id.size(), 32u);

    // The second player's game runs on the home screen when the link is opened.
    RunningGame running(home / "friend", server.base());
    ASSERT_TRUE(running.single);
    GameFixture& friendGame = running.game;
    ASSERT_TRUE(running.single->listen(friendGame.app()));
    ASSERT_TRUE(waitStarted<HomeScene>(friendGame));
    const ProgramRun second = launchSecondCopy(friendGame, home / "friend", {"zelvo://stage?id=" + id});
    ASSERT_EQ(second.status, 0) << second.output;
    ASSERT_TRUE(waitStarted<PreScene>(friendGame));
    ASSERT_TRUE(friendGame.passesUntil([&] { return prePopupFrame(friendGame) == PreScene::kPopLoaded; }));
    Main& m = friendGame.main();
    EXPECT_EQ(m.nowHash, id);
    EXPECT_EQ(m.nowSkinNo, 8);

    tapOn(friendGame, prePopup(friendGame));
    ASSERT_TRUE(playFrom(friendGame, [&] { tapOn(friendGame, m.preScene->getChildByName("toGameBtn")); }));
    ASSERT_GT(walkToClear(friendGame), 0);

    // Back on the preview screen, the history shows the stage cleared with its best time.
    tapOn(friendGame, playScreen(friendGame)->clear_user_pop->getChildByName("back_jisakuSelect"));
    ASSERT_TRUE(waitStarted<PreScene>(friendGame));
    tapOn(friendGame, partAt(m.preScene.get(), "btn_all/toKako_btn"));
    ASSERT_TRUE(friendGame.framesUntil([&] { return screenStarted(m.gameListScene.get()); }) > 0);
    rt::Container* list = m.gameListScene.get();
    EXPECT_EQ(static_cast<rt::TextField*>(partAt(list, "list1/stage_name"))->text, "No.1");
    EXPECT_EQ(static_cast<rt::Clip*>(partAt(list, "list1/clear_mc"))->currentFrame(), 2);
    const int best = m.so_log.value("log_array")[0]["time"].get<int>();
    EXPECT_GE(best, 1);
    EXPECT_EQ(static_cast<rt::TextField*>(partAt(list, "list1/clear_mc/time_txt"))->text,
              StageListScene::bestTime(best));
}
