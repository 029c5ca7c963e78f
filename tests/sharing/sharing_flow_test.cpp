// The game against our own stage server on loopback: a stage uploaded after
// its test clear comes back by its id and plays the same, a stage at random,
// the official list with its clear marks over a new fetch, and the news.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameScene.h"
#include "game/MyDB.h"
#include "game/SaveSlot.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/lists/DefListScene.h"
#include "game/scenes/news/MavuTListScene.h"
#include "game/scenes/pre/PreScene.h"
#include "game/sharing/ServerReplies.h"
#include "tests/sharing/SharingSupport.h"
#include "server/StageStore.h"
#include "tests/support/LocalStageServer.h"
#include "tests/support/PlayStart.h"

namespace {

// Our server with official stages and news posts written before it starts,
// and a game whose sharing host it is.
struct ServerAndGame {
    // Members are built in the order they are declared further down, not as listed here: the
    // directory, then the server, then the game. The server needs the filled directory and the
    // game needs the address from server.base(), so reordering the declarations would break both.
    // Destruction runs the other way, so the game goes first and the directory last.
    ServerAndGame(int officialStages, int newsPosts)
        : server(filled(data, officialStages, newsPosts)), game(hostsAt(server.base()))
    {
    }
    // Called from inside the initializer of server, so the files are on disk before the server's
    // constructor runs. It hands the path back just to fit into that expression.
    static std::filesystem::path filled(const TempDir& data, int officialStages, int newsPosts)
    {
        writeOfficialStages(data.path(), officialStages);
        if (newsPosts > 0) writeNews(data.path(), newsPosts);
        return data.path();
    }
    TempDir data;
    LocalStageServer server;
    GameFixture game;
};

// Asks for the current screen at each call. A finished fetch rebuilds the list, so a pointer taken
// earlier must be replaced by a new call after awaitRebuilt.
DefListScene* officialList(GameFixture& g) { return g.main().screen<DefListScene>(); }

// Opens the official list from the home screen and waits until it shows a
// started screen whose fetch (if any) has settled.
// Presses the home screen's button of the official list: the list is built
// at once, and starts once the frames move on.
DefListScene* pressOfficialList(GameFixture& g)
{
    // A null result means the home screen never started, so callers assert on it. A list that is
    // returned may not have started yet.
    if (!waitStarted<HomeScene>(g)) return nullptr;
    tapOn(g, g.main().homeScene->getChildByName("toDefListBtn"));
    return officialList(g);
}

// A rebuilt screen of kind T has started (its fetch arrived and the frames moved on).
template <class T>
bool awaitRebuilt(GameFixture& g, const std::function<bool()>& arrived)
{
    // The arrival is awaited first because until then the screen in place is the old one, of the
    // same type T, and it may already count as started. If the arrival never comes, the second
    // wait is skipped and the result is false.
    return g.passesUntil(arrived) && waitStarted<T>(g);
}

// An entry without a hash gives an empty string, so the result has as many elements as the list
// and keeps its order.
std::vector<std::string> hashesOf(const nlohmann::json& list)
{
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.value("hash", ""));
    return out;
}

// The result points into the list passed in, so it is good for as long as that list lives; with a
// temporary, read the value within the same expression. A null json iterates as empty, so asking
// before anything was fetched gives nullptr.
const nlohmann::json* entryOf(const nlohmann::json& list, const std::string& hash)
{
    for (const auto& e : list)
        if (e.value("hash", "") == hash) return &e;
    return nullptr;
}

} // namespace

TEST(SharingFlow, AStageUploadedAfterItsTestClearComesBackByItsIdAndPlaysTheSame)
{
    TempDir data;
    // Directory and server stand outside the block below, so they outlive the maker's game and
    // still hold the upload when the second game asks for it.
    LocalStageServer server(data.path());
    const TestStage stage = walkStage(5);
    std::string id;
    // The length of the maker's walk in frames, carried out of the block to be compared with the
    // walk on the fetched stage.
    int testClearFrames = 0;
    {
        GameFixture maker(hostsAt(server.base()));
        fillSlot(maker.main(), 7, stage, 2);
        maker.main().testSlotNo = 7;
        ASSERT_TRUE(startPlay(maker, TestStage{}, 1));
        testClearFrames = walkToClear(maker);
        ASSERT_GT(testClearFrames, 0);
        ClearTestPop* pop = playScreen(maker)->clear_test_pop;
        ASSERT_TRUE(pop->getChildByName("server_btn")->visible) << "cleared and newer than the server";
        tapOn(maker, pop->getChildByName("server_btn"));
        ASSERT_EQ(pop->send_pop->currentFrame(), 1);
        // Waits for the popup to leave frame 1, not to reach frame 2, so an upload that ends in
        // another frame is reported by the next check with its number.
        ASSERT_TRUE(maker.passesUntil([&] { return pop->send_pop->currentFrame() != 1; }));
        EXPECT_EQ(pop->send_pop->currentFrame(), 2);
        EXPECT_FALSE(pop->getChildByName("server_btn")->visible) << "the popup shows the uploaded state";
        EXPECT_TRUE(pop->getChildByName("url_open_btn")->visible);
        // Read after the upload, because the slot's hash is then the id under which the server
        // stored the stage.
        const SaveSlot slot = maker.main().slot(7);
        id = slot.hash();
        // The progress message leaves the stage's page button free to press.
        tapOn(maker, pop->getChildByName("url_open_btn"));
        EXPECT_EQ(maker.browser().opened(), std::vector<std::string>{maker.main().gameUrl + id});
        EXPECT_TRUE(sharing::isStageId(id)) << id;
        EXPECT_EQ(slot.server_ver(), 2);
        // Looks into the server's own store, so the upload is proved without relying on what the
        // game shows.
        const auto stored = server.store().find(id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->skin, 5);
        EXPECT_EQ(stored->data, MainStores::arrayToStr(stage.no));
    }

    // A second game that shares nothing with the maker's but the server; the id reaches it through
    // the clipboard.
    GameFixture friendGame(hostsAt(server.base()));
    ASSERT_TRUE(openPreview(friendGame));
    PreScene* pre = friendGame.main().screen<PreScene>();
    EXPECT_TRUE(pre->play_ng->visible) << "no stage held yet";
    // A pasted id keeps its line breaks around it.
    friendGame.app().platform().clipboard().setText("\r\n" + id + "\n");
    tapOn(friendGame, pre->getChildByName("harituke_btn"));
    EXPECT_EQ(prePopupFrame(friendGame), PreScene::kPopBusy);
    ASSERT_TRUE(friendGame.passesUntil([&] { return prePopupFrame(friendGame) != PreScene::kPopBusy; }));
    EXPECT_EQ(prePopupFrame(friendGame), PreScene::kPopLoaded);
    Main& m = friendGame.main();
    EXPECT_EQ(m.nowHash, id);
    EXPECT_EQ(m.nowSkinNo, 5);
    EXPECT_EQ(MainStores::arrayToStr(m.nowDataArray), MainStores::arrayToStr(stage.no));
    EXPECT_EQ(pre->gameID_txt->text, id);
    EXPECT_FALSE(pre->play_ng->visible);
    EXPECT_GT(pre->preview->numChildren(), 1) << "the stage is drawn";

    tapOn(friendGame, pre->getChildByName("send_pop_en"));
    ASSERT_TRUE(playFrom(friendGame, [&] { tapOn(friendGame, pre->getChildByName("toGameBtn")); }));
    EXPECT_EQ(m.gameMode, 2);
    // The same walk must take exactly as many frames as in the test clear, which checks the play
    // itself beyond the equal stage data compared above.
    EXPECT_EQ(walkToClear(friendGame), testClearFrames) << "the fetched stage plays as the tested one";
    const nlohmann::json history = m.so_log.value("log_array");
    // Must stop the test here: indexing a const json array at 0 when it is empty is undefined
    // behaviour.
    ASSERT_TRUE(history.is_array() && !history.empty());
    EXPECT_EQ(history[0]["hash"], id);
    EXPECT_EQ(history[0]["clear"], 1);
    EXPECT_GE(history[0]["time"].get<int>(), 1);
}

TEST(SharingFlow, TheRandomButtonBringsOneOfTheServersStages)
{
    ServerAndGame world(4, 0);
    GameFixture& g = world.game;
    ASSERT_TRUE(openPreview(g));
    tapOn(g, partAt(g.main().preScene.get(), "btn_all/rand_btn"));
    EXPECT_EQ(prePopupFrame(g), PreScene::kPopBusy);
    ASSERT_TRUE(g.passesUntil([&] { return prePopupFrame(g) != PreScene::kPopBusy; }));
    EXPECT_EQ(prePopupFrame(g), PreScene::kPopLoaded);
    const std::vector<std::string> ids = {officialId(1), officialId(2), officialId(3), officialId(4)};
    // The pick is random, so any of the four ids passes.
    EXPECT_NE(std::find(ids.begin(), ids.end(), g.main().nowHash), ids.end()) << g.main().nowHash;
}

TEST(SharingFlow, TheOfficialListKeepsItsClearMarksAndBestTimesOverANewFetch)
{
    ServerAndGame world(10, 0);
    GameFixture& g = world.game;
    const TempDir& data = world.data;
    DefListScene* list = pressOfficialList(g);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->send_pop->visible) << "nothing held yet: it loads";
    // Page 1 of 0: the page count comes from the entries held, and there are none before the first
    // fetch.
    EXPECT_EQ(list->child<rt::TextField>("page_txt")->text, "1/0");
    ASSERT_TRUE(awaitRebuilt<DefListScene>(g, [&] { return g.main().storedInt("ins_data") == 3; }));
    list = officialList(g);
    EXPECT_FALSE(list->send_pop->visible);
    EXPECT_EQ(list->child<rt::TextField>("page_txt")->text, "1/2");
    // A missing row compares as an empty string and fails the check instead of dereferencing null.
    EXPECT_EQ(partAt(list, "list1/stage_name") ? static_cast<rt::TextField*>(partAt(list, "list1/stage_name"))->text
                                                 : "",
              "STAGE 1");
    const nlohmann::json first = g.main().so_def.value("log_array");
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(hashesOf(first).front(), officialId(1)) << "in the server's order";

    // A row plays its stage in mode 0; the clear is marked in the list.
    ASSERT_TRUE(playFrom(g, [&] { tapOn(g, list->getChildByName("list2")); }));
    EXPECT_EQ(g.main().gameMode, 0);
    EXPECT_EQ(g.main().nowHash, officialId(2));
    ASSERT_GT(walkToClear(g), 0);
    // The time is already in the stored list while the play screen is still up. It is copied out
    // as an int, since the list it is read from may be a temporary.
    const int best = entryOf(g.main().so_def.value("log_array"), officialId(2))->at("time").get<int>();
    EXPECT_GE(best, 1);
    tapOn(g, playScreen(g)->clear_user_pop->getChildByName("back_jisakuSelect"));
    ASSERT_TRUE(waitStarted<DefListScene>(g));
    list = officialList(g);
    EXPECT_FALSE(list->send_pop->visible) << "a kept list is not fetched again";
    EXPECT_EQ(static_cast<rt::Clip*>(partAt(list, "list2/clear_mc"))->currentFrame(), 2);
    EXPECT_EQ(static_cast<rt::TextField*>(partAt(list, "list2/clear_mc/time_txt"))->text,
              StageListScene::bestTime(best));

    // The operator drops stage 10 and adds stage 11; a new fetch keeps stage 2's mark.
    std::filesystem::remove(data / "official/10.stage");
    // The directory gets eleven stages but just the eleventh is copied over. With stage 10 removed
    // that makes 10 - 1 + 1 = 10, which keeps the fetch valid, as nine stages would fail.
    TempDir more;
    writeOfficialStages(more.path(), 11);
    std::filesystem::copy_file(more / "official/11.stage", data / "official/11.stage");
    LocalStageServer::letReread();
    // The fetch is started directly, because opening a list that is already held does not fetch
    // again.
    MyDB::_get_def_data(g.main().actionDomain, g.main());
    // Waits for stage 11 to appear; ins_data is already 3 from the first fetch, so waiting on it
    // would succeed at once.
    ASSERT_TRUE(awaitRebuilt<DefListScene>(
        g, [&] { return entryOf(g.main().so_def.value("log_array"), officialId(11)) != nullptr; }));
    const nlohmann::json second = g.main().so_def.value("log_array");
    EXPECT_EQ(second.size(), 10u);
    EXPECT_EQ(entryOf(second, officialId(10)), nullptr) << "a stage the reply no longer names goes";
    EXPECT_EQ(entryOf(second, officialId(2))->at("clear"), 1);
    EXPECT_EQ(entryOf(second, officialId(2))->at("time"), best);
    EXPECT_EQ(entryOf(second, officialId(11))->at("clear"), 0);
}

TEST(SharingFlow, NineOfficialStagesAreAFailedFetchAndTheReloadTakesTen)
{
    ServerAndGame world(9, 0);
    GameFixture& g = world.game;
    const TempDir& data = world.data;
    DefListScene* list = pressOfficialList(g);
    ASSERT_TRUE(list);
    // The popup and its button stay usable through the failure, since a failed fetch leaves the
    // screen in place. After the rebuild at the end they belong to the old screen and must not be
    // touched.
    rt::Clip* pop = list->send_pop;
    rt::DisplayObject* reload = pop->getChildByName("reload_btn");
    EXPECT_FALSE(reload->visible);
    ASSERT_TRUE(waitStarted<DefListScene>(g));
    ASSERT_TRUE(g.passesUntil([&] { return pop->currentFrame() == DefListScene::kPopFailed; }));
    EXPECT_TRUE(reload->visible);
    EXPECT_TRUE(g.main().so_def.value("log_array").is_null()) << "nothing stored";
    EXPECT_EQ(g.main().storedInt("ins_data"), 0);

    TempDir more;
    writeOfficialStages(more.path(), 10);
    std::filesystem::copy_file(more / "official/10.stage", data / "official/10.stage");
    LocalStageServer::letReread();
    tapOn(g, reload);
    EXPECT_EQ(pop->currentFrame(), DefListScene::kPopLoading);
    EXPECT_FALSE(reload->visible);
    ASSERT_TRUE(awaitRebuilt<DefListScene>(g, [&] { return g.main().storedInt("ins_data") == 3; }));
    EXPECT_EQ(g.main().so_def.value("log_array").size(), 10u);
}

TEST(SharingFlow, NewsPostsPageByEightAndAPostOpensItsStage)
{
    // Nine posts make the first fetch fail. Twelve stages are written so that the stage named by
    // post 10 exists on the server.
    ServerAndGame world(12, 9);
    GameFixture& g = world.game;
    const TempDir& data = world.data;
    ASSERT_TRUE(openPreview(g));
    tapOn(g, partAt(g.main().preScene.get(), "btn_all/mavutter_btn"));
    ASSERT_TRUE(waitStarted<MavuTListScene>(g));
    auto* news = g.main().screen<MavuTListScene>();
    EXPECT_FALSE(news->listing());
    ASSERT_TRUE(g.passesUntil([&] { return news->send_pop->currentFrame() == MavuTListScene::kPopFailed; }))
        << "nine posts are a failed fetch";
    EXPECT_TRUE(news->send_pop->getChildByName("reload_btn")->visible);
    EXPECT_EQ(g.main().storedInt("mavutterdate"), 0);

    // Twelve posts fill one page of eight and leave four for the second.
    writeNews(data.path(), 9 + 3);
    LocalStageServer::letReread();
    tapOn(g, news->send_pop->getChildByName("reload_btn"));
    // The stored value is not known beforehand, but it was 0 after the failed fetch, so any other
    // value shows that the news arrived.
    ASSERT_TRUE(awaitRebuilt<MavuTListScene>(g, [&] { return g.main().storedInt("mavutterdate") != 0; }));
    news = g.main().screen<MavuTListScene>();
    ASSERT_TRUE(news->listing());
    EXPECT_EQ(news->child<rt::TextField>("page_txt")->text, "1/2");
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(news->getChildByName("list" + std::to_string(i))->visible) << i;
    const auto* msg = static_cast<rt::TextField*>(partAt(news, "list1/msg"));
    EXPECT_NE(msg->text.find("<B>2026.01.1</B>"), std::string::npos) << msg->text;
    EXPECT_NE(msg->text.find("Post <b>1</b> 100% new"), std::string::npos) << msg->text;

    tapOn(g, news->getChildByName("tugi"));
    ASSERT_TRUE(waitStarted<MavuTListScene>(g));
    // Turning the page builds a new screen, so the pointer is taken again before the rows are
    // read.
    news = g.main().screen<MavuTListScene>();
    EXPECT_EQ(news->child<rt::TextField>("page_txt")->text, "2/2");
    EXPECT_TRUE(news->getChildByName("list4")->visible);
    // 12 - 8 = 4 posts remain, so row 4 is the last one shown. Post 10 sits in row 10 - 8 = 2, the
    // row tapped below.
    EXPECT_FALSE(news->getChildByName("list5")->visible);
    EXPECT_FALSE(news->getChildByName("tugi")->visible);

    // Post 10 names official stage 10: a tap closes the news and fetches it.
    tapOn(g, partAt(news, "list2/_btn"));
    // The news screen is gone from here on, so the pointer news must not be used again.
    EXPECT_EQ(g.main().mavuTListScene, nullptr);
    EXPECT_EQ(g.main().fps, 16);
    EXPECT_EQ(prePopupFrame(g), PreScene::kPopBusy);
    ASSERT_TRUE(g.passesUntil([&] { return prePopupFrame(g) != PreScene::kPopBusy; }));
    EXPECT_EQ(prePopupFrame(g), PreScene::kPopLoaded);
    EXPECT_EQ(g.main().nowHash, officialId(10));
}
