// The game against a server that misbehaves: each request's popup frame for
// a time-out, an HTTP error, a cut, oversized, garbled or refused reply and a
// refused connection, with nothing written that should not be; replies that
// come after the screen was left; what the requests send.
#include <gtest/gtest.h>

#include "game/GameScene.h"
#include "game/MyDB.h"
#include "game/SaveSlot.h"
#include "game/common/MyFile.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/lists/DefListScene.h"
#include "game/scenes/news/MavuTListScene.h"
#include "game/scenes/pre/PreScene.h"
#include "game/scenes/sakusei/SakuseiScene.h"
#include "runtime/net/Base64.h"
#include "runtime/net/UrlVariables.h"
#include "tests/sharing/SharingSupport.h"
#include "tests/support/MisbehavingServer.h"
#include "tests/support/PlayStart.h"

namespace {

using Kind = MisbehavingServer::Kind;
using rt::net::UrlVariables;

// Paths without a query, as the server records them; requestsTo compares them whole.
const std::string kSelect = "/api_ver3/select_data_ver3.php";
const std::string kRandom = "/api_ver3/select_ram_data_ver3.php";
const std::string kUpload = "/api_ver3/send_game_data_ver3.php";
const std::string kOfficial = "/api_ver3/get_def_data_ver3.php";
const std::string kNews = "/api_ver3/get_mavutter_ver3.php";
const std::string kInstall = "/install/zelvo_install.php";

// The id asked for differs from the one served, so a test can tell a reply that landed from the
// text that was pasted.
const std::string kAsked = "abcdefghijABCDEFGHIJ0123456789ab";
const std::string kServed = "ServedStage000000000000000000001";

// NetworkError is for a request that brought no complete, successful reply; BadReply is for one
// that arrived whole but whose content the game refuses.
enum class Outcome { NetworkError, BadReply };

// One way for a server to let a request down.
struct Misbehaviour {
    const char* name;
    MisbehavingServer::Behaviour behaviour;
    bool refuseConnection = false; // the host names a port where nothing listens
    bool neverAnswers = false;     // the request's time-out has to run out
    Outcome outcome;
};

// Builds the behaviours that are not a plain answer. The body matters to the cut reply and the
// byte count to the oversized one, so each caller fills in only what its kind uses.
MisbehavingServer::Behaviour of(Kind kind, std::string body = "", std::size_t bytes = 0)
{
    MisbehavingServer::Behaviour b;
    b.kind = kind;
    b.body = std::move(body);
    b.bytes = bytes;
    return b;
}

// The ways that apply to every request; `good` is a reply the game would
// take, `bad` one it must refuse.
std::vector<Misbehaviour> misbehaviours(const std::string& good, const std::string& bad)
{
    // The rows that fail on the way carry the good body where they have room for one, so a game
    // that ignored the HTTP status or the cut would take the stage and fail the test. 5u << 20 is
    // 5,242,880 bytes. The two flags after the behaviour are refuseConnection and neverAnswers.
    return {
        {"no answer before the time-out", of(Kind::Never), false, true, Outcome::NetworkError},
        {"HTTP 500 with a good body", MisbehavingServer::answer(good, 500), false, false, Outcome::NetworkError},
        {"HTTP 404", MisbehavingServer::answer("not here", 404), false, false, Outcome::NetworkError},
        {"cut off half-way", of(Kind::Truncated, good), false, false, Outcome::NetworkError},
        {"larger than any reply", of(Kind::Oversized, "", 5u << 20), false, false, Outcome::NetworkError},
        {"connection refused", MisbehavingServer::answer(good), true, false, Outcome::NetworkError},
        {"garbled bytes", MisbehavingServer::answer("\xff\xfe%%zz&&=\x01"), false, false, Outcome::BadReply},
        {"a refusal", MisbehavingServer::answer(bad), false, false, Outcome::BadReply},
    };
}

GameOptions optionsFor(const MisbehavingServer& server, const Misbehaviour& m)
{
    // For a refused connection the server object still runs, but the game is given another port
    // and never reaches it.
    return hostsAt(m.refuseConnection ? "http://127.0.0.1:" + std::to_string(MisbehavingServer::refusingPort())
                                      : server.base());
}

// Lets a request that was sent settle: the time-out runs out when the server
// never answers, otherwise the reply is waited for.
bool settle(GameFixture& g, const Misbehaviour& m, std::int64_t timeoutMs, const std::function<bool()>& settled)
{
    if (m.neverAnswers) {
        // These passes give a request that fails too early the chance to show it before the clock
        // is moved.
        g.passesFor(std::chrono::milliseconds(50));
        if (settled()) return false; // nothing may settle before the time-out
        // The time-out is measured on the game's clock, so it is moved by the full length at once
        // instead of being waited for. The step that follows lets the game notice.
        g.clock().advance(timeoutMs);
        g.app().step();
    }
    return g.passesUntil(settled);
}

std::string layer(const std::string& cell) { return MainStores::arrayToStr(makeGrid(kStageCols, kStageRows, cell)); }

// Skin 9 differs from the 3 that choosePrevious sets, so a reply that landed shows in the skin as
// well as in the id. Passing "ok" for ret spoils the body and nothing else.
std::string stageBody(const std::string& ret, const std::string& id)
{
    return UrlVariables{{"ret", ret},           {"hash", id},           {"data", layer("0")},
                        {"param1", layer("0")}, {"param2", layer("0")}, {"skin_no", "9"}}
        .encode();
}

// Ten records make a list the game takes; nine, each of them whole, make one it refuses.
std::string officialList(int records)
{
    std::string out;
    for (int n = 1; n <= records; ++n) {
        out += (n > 1 ? "@" : "") + UrlVariables{{"hash", officialId(n)}, {"data", layer("-1")},
                                                   {"param1", layer("0")}, {"param2", layer("0")}, {"skin_no", "2"}}
                                           .encode();
    }
    return out;
}

// As the game decodes a message twice, it is encoded here by itself and once more with its record.
std::string newsList(int posts)
{
    std::string out;
    for (int n = 1; n <= posts; ++n)
        out += (n > 1 ? "@%@" : "") + UrlVariables{{"date", "d" + std::to_string(n)}, {"hash", officialId(n)},
                                                     {"msg", rt::net::percentEncode("post " + std::to_string(n))}}
                                             .encode();
    return out;
}

// Counting by path keeps other requests that reach the same server out of the result.
std::size_t requestsTo(const MisbehavingServer& s, const std::string& path)
{
    std::size_t n = 0;
    for (const auto& r : s.requests()) n += r.path == path ? 1 : 0;
    return n;
}

// Puts a known stage into Main before a request, so a failed one can be shown to have left its id
// and skin alone.
void choosePrevious(Main& m) { m.chooseStage("PreviousStage0000000000000000001", makeGrid(31, 10, "1"), {}, {}, 3); }

void pasteAndLoad(GameFixture& g, const std::string& id)
{
    // A popup left from the last request is tapped away first.
    if (prePopupFrame(g) != 0) tapOn(g, prePopup(g));
    // The clipboard is filled before the tap, because the tap loads whatever id it holds.
    g.app().platform().clipboard().setText(id);
    tapOn(g, g.main().preScene->getChildByName("harituke_btn"));
}

// A test play of slot 4 cleared, its popup offering the upload.
ClearTestPop* clearedTestPlay(GameFixture& g)
{
    // The slot is saved as version 3, the number a successful upload later stores as its server
    // version.
    fillSlot(g.main(), 4, walkStage(), 3);
    // Opened from the editor of slot 4, where its back button returns.
    g.main().selectSlotNo = 4;
    g.main().testSlotNo = 4;
    // Null when the play does not start or the goal is not reached, so callers assert the popup
    // before they use it.
    if (!startPlay(g, TestStage{}, 1) || walkToClear(g) < 0) return nullptr;
    return playScreen(g)->clear_test_pop;
}

} // namespace

TEST(SharingFailures, AFetchThatFailsShowsItsFrameAndKeepsTheStage)
{
    // The refused body differs from the good one only in its lower-case "ok".
    for (const Misbehaviour& m : misbehaviours(stageBody("OK", kServed), stageBody("ok", kServed))) {
        SCOPED_TRACE(m.name);
        // Each row gets a server and a game of its own, so no popup or stored value carries over.
        // The server is declared first and so outlives the game that talks to it.
        MisbehavingServer server;
        server.on(kSelect, m.behaviour);
        GameFixture g(optionsFor(server, m));
        ASSERT_TRUE(openPreview(g));
        choosePrevious(g.main());
        pasteAndLoad(g, kAsked);
        // Checked before settling, because a hidden popup reads as 0, which is also "not busy" and
        // would end the wait at once.
        ASSERT_EQ(prePopupFrame(g), PreScene::kPopBusy);
        ASSERT_TRUE(settle(g, m, MyDB::kStageTimeoutMs, [&] { return prePopupFrame(g) != PreScene::kPopBusy; }));
        // The popup tells the two outcomes apart: one frame for a reply that never came whole,
        // another for a reply that was refused.
        EXPECT_EQ(prePopupFrame(g),
                  m.outcome == Outcome::NetworkError ? PreScene::kPopNetworkError : PreScene::kPopRefused);
        EXPECT_EQ(g.main().nowHash, "PreviousStage0000000000000000001");
        EXPECT_EQ(g.main().nowSkinNo, 3);
    }
}

TEST(SharingFailures, ABadStageReplyIsRefusedWholeAndWrongIdsAreNeverSent)
{
    MisbehavingServer server;
    GameFixture g(hostsAt(server.base()));
    ASSERT_TRUE(openPreview(g));
    choosePrevious(g.main());
    struct Case {
        const char* why;
        std::string body;
    };
    const Case cases[] = {
        {"no id", stageBody("OK", "")},
        {"a skin out of range", UrlVariables{{"ret", "OK"}, {"hash", kServed}, {"data", layer("0")},
                                             {"param1", layer("0")}, {"param2", layer("0")}, {"skin_no", "40"}}
                                    .encode()},
        {"a layer of the wrong shape", UrlVariables{{"ret", "OK"}, {"hash", kServed}, {"data", "1,2kai3"},
                                                    {"param1", layer("0")}, {"param2", layer("0")}}
                                           .encode()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Setting the path again replaces the last reply, so one game meets the three bodies in
        // turn.
        server.on(kSelect, MisbehavingServer::answer(c.body));
        pasteAndLoad(g, kAsked);
        ASSERT_TRUE(g.passesUntil([&] { return prePopupFrame(g) != PreScene::kPopBusy; }));
        EXPECT_EQ(prePopupFrame(g), PreScene::kPopRefused);
        EXPECT_EQ(g.main().nowHash, "PreviousStage0000000000000000001");
    }
    // Taken after the three refused replies, so any later increase could only come from the wrong
    // ids below.
    const std::size_t sent = server.requestCount();
    // Frame 8 for a length other than 32, frame 6 for letters an id cannot have.
    struct Wrong {
        std::string pasted;
        int frame;
    };
    // The lengths are 31, 0 and 34, then 32 with a dash. The third also holds a letter no id can
    // have, yet shows the length's frame, so the length is judged first.
    for (const Wrong& w : {Wrong{kAsked.substr(1), PreScene::kPopBadLength}, Wrong{"", PreScene::kPopBadLength},
                           Wrong{kAsked + "&x", PreScene::kPopBadLength},
                           Wrong{"abcdefghijABCDEFGHIJ0123456789a-", PreScene::kPopBadField}}) {
        SCOPED_TRACE(w.pasted);
        pasteAndLoad(g, w.pasted);
        // No wait is needed: the id is judged within the tap, before any request.
        EXPECT_EQ(prePopupFrame(g), w.frame);
    }
    // A request sent by mistake could still be on its way, so the net is settled before the count
    // is compared.
    ASSERT_TRUE(g.settleNet());
    EXPECT_EQ(server.requestCount(), sent) << "nothing is sent for a wrong id";
}

TEST(SharingFailures, AnUploadThatFailsShowsFrame3AndWritesNoKey)
{
    for (const Misbehaviour& m : misbehaviours("ret=OK&hash=" + kServed, "ret=NG")) {
        SCOPED_TRACE(m.name);
        MisbehavingServer server;
        server.on(kUpload, m.behaviour);
        GameFixture g(optionsFor(server, m));
        ClearTestPop* pop = clearedTestPlay(g);
        ASSERT_TRUE(pop);
        tapOn(g, pop->getChildByName("server_btn"));
        // Frame 1 is what the popup shows until an answer is in, so leaving it marks the end of
        // the upload.
        ASSERT_TRUE(settle(g, m, MyDB::kStageTimeoutMs, [&] { return pop->send_pop->currentFrame() != 1; }));
        // Both outcomes share this frame, so unlike the fetch the upload does not tell a network
        // error from a refusal.
        EXPECT_EQ(pop->send_pop->currentFrame(), 3);
        EXPECT_TRUE(pop->getChildByName("server_btn")->visible) << "the upload can be tried again";
        const SaveSlot slot = g.main().slot(4);
        // The slot was saved as version 3, so a server version of 0 and an empty id show that the
        // failed upload left no trace in it.
        EXPECT_EQ(slot.server_ver(), 0);
        EXPECT_EQ(slot.hash(), "");
    }
}

TEST(SharingFailures, AFailedOfficialListShowsItsReloadAndStoresNothing)
{
    // The refused list has nine good records, so its count is the only thing wrong with it.
    for (const Misbehaviour& m : misbehaviours(officialList(10), officialList(9))) {
        SCOPED_TRACE(m.name);
        MisbehavingServer server;
        server.on(kOfficial, m.behaviour);
        GameFixture g(optionsFor(server, m));
        ASSERT_TRUE(waitStarted<HomeScene>(g));
        g.main().toDefList();
        ASSERT_TRUE(waitStarted<DefListScene>(g));
        rt::Clip* pop = g.main().screen<DefListScene>()->send_pop;
        // Lists have a time-out of their own, so the clock has to move by that one and not by the
        // stage's.
        ASSERT_TRUE(settle(g, m, MyDB::kListTimeoutMs,
                           [&] { return pop->currentFrame() == DefListScene::kPopFailed; }));
        EXPECT_TRUE(pop->visible);
        EXPECT_TRUE(pop->getChildByName("reload_btn")->visible);
        // Neither the list nor the number stored beside it may change, even when the body was a
        // good one sent with HTTP 500.
        EXPECT_TRUE(g.main().so_def.value("log_array").is_null());
        EXPECT_EQ(g.main().storedInt("ins_data"), 0);
    }
}

TEST(SharingFailures, FailedNewsShowItsReloadAndKeepNoPosts)
{
    for (const Misbehaviour& m : misbehaviours(newsList(10), newsList(9))) {
        SCOPED_TRACE(m.name);
        MisbehavingServer server;
        server.on(kNews, m.behaviour);
        GameFixture g(optionsFor(server, m));
        ASSERT_TRUE(openPreview(g));
        g.main().toMavuTList();
        ASSERT_TRUE(waitStarted<MavuTListScene>(g));
        rt::Clip* pop = g.main().screen<MavuTListScene>()->send_pop;
        // The failed frame itself is waited for, not just a change, as the popup may pass through
        // other frames on the way.
        ASSERT_TRUE(settle(g, m, MyDB::kListTimeoutMs,
                           [&] { return pop->currentFrame() == MavuTListScene::kPopFailed; }));
        EXPECT_TRUE(pop->getChildByName("reload_btn")->visible);
        // The posts live in Main and their fetch time in the store. The time is what the thirty
        // minutes of keeping are counted from, so it must not be set without posts.
        EXPECT_TRUE(g.main().mavutterDataArray.is_null());
        EXPECT_EQ(g.main().storedInt("mavutterdate"), 0);
        EXPECT_EQ(g.main().screen<MavuTListScene>()->child<rt::TextField>("page_txt")->text, "")
            << "no page to tell of";
        // A player who cannot reach the server still gets out of the news.
        tapOn(g, g.main().screen<MavuTListScene>()->getChildByName("close_btn"));
        EXPECT_TRUE(g.main().mavuTListScene == nullptr) << "the close button lies beneath the popup";
    }
}

TEST(SharingFailures, AFetchAfterThePreviewWasLeftLandsButNotWhileAStageIsPlayed)
{
    MisbehavingServer server;
    MisbehavingServer::Behaviour slow = MisbehavingServer::answer(stageBody("OK", kServed));
    // The delay leaves room to go home, or to start a play, between the tap and the reply.
    slow.delayMs = 300;
    server.on(kRandom, slow);
    GameFixture g(hostsAt(server.base()));
    ASSERT_TRUE(openPreview(g));
    tapOn(g, partAt(g.main().preScene.get(), "btn_all/rand_btn"));
    g.main().toHome();
    ASSERT_TRUE(g.passesUntil([&] { return g.main().nowHash == kServed; })) << "the reply still lands in Main";
    EXPECT_EQ(g.main().nowSkinNo, 9);

    ASSERT_TRUE(openPreview(g));
    tapOn(g, partAt(g.main().preScene.get(), "btn_all/rand_btn"));
    // A stage is played before the reply comes.
    Main& m = g.main();
    // The stage goes straight into Main's fields without a request of its own, so the random
    // request is still the latest one when its reply comes during the play.
    const TestStage played = walkStage();
    m.nowHash = "PlayedStage000000000000000000001";
    m.nowDataArray = played.no;
    m.nowParam1Array = played.p1;
    m.nowParam2Array = played.p2;
    m.gameMode = 2;
    ASSERT_TRUE(playFrom(g, [&] { m.toGame(); }));
    ASSERT_TRUE(g.settleNet()) << "the slow reply lands during the play";
    // Two requests show that the second one did go out, so the unchanged id below means its reply
    // was turned away and not that none was sent.
    EXPECT_EQ(requestsTo(server, kRandom), 2u);
    EXPECT_EQ(g.main().nowHash, "PlayedStage000000000000000000001") << "the play keeps its stage";
    // The goal is reached after the late reply, when a wrongly changed id would be written into
    // the history.
    ASSERT_GT(walkToClear(g), 0);
    const nlohmann::json history = g.main().so_log.value("log_array");
    // The newest play stands first in the history.
    EXPECT_EQ(history[0]["hash"], "PlayedStage000000000000000000001");
    EXPECT_EQ(history[0]["clear"], 1) << "the clear is the played stage's";
}

TEST(SharingFailures, OnlyTheLatestChoiceOfAStageLands)
{
    MisbehavingServer server;
    MisbehavingServer::Behaviour slow = MisbehavingServer::answer(stageBody("OK", kServed));
    slow.delayMs = 300;
    server.on(kSelect, slow);
    // This reply has no delay, so it overtakes the select reply held back for 300 ms, though its
    // request is sent second.
    server.on(kRandom, MisbehavingServer::answer(stageBody("OK", "RandomStage000000000000000000001")));
    GameFixture g(hostsAt(server.base()));
    ASSERT_TRUE(openPreview(g));
    pasteAndLoad(g, kAsked);
    // A second request overtakes the slow one: the slow reply changes nothing.
    MyDB::_select_data(g.main().actionDomain, g.main(), "");
    ASSERT_TRUE(g.passesUntil([&] { return g.main().nowHash == "RandomStage000000000000000000001"; }));
    // Without this wait the test could end before the slow reply arrived and would prove nothing
    // about it.
    ASSERT_TRUE(g.settleNet()) << "the slow reply comes";
    // The overtaken request did reach the server, so its reply was dropped on arrival and not
    // missing.
    EXPECT_EQ(requestsTo(server, kSelect), 1u);
    EXPECT_EQ(g.main().nowHash, "RandomStage000000000000000000001");
    // The late reply leaves the popup alone too: it keeps the frame the newer request gave it.
    EXPECT_EQ(prePopupFrame(g), PreScene::kPopLoaded);
}

TEST(SharingFailures, AnUploadAnswerWritesTheSlotOnlyWhileItHoldsTheStageSent)
{
    struct Case {
        const char* meanwhile;
        std::function<void(SaveSlot&)> change;
        int serverVer;       // 0: nothing written
        const char* hash;
    };
    // A slot saved again during the upload still gets the id, but with version 3, the one that was
    // sent, so it stays behind its own save version 4. An erased or refilled slot and one that
    // took another id must not be marked by an answer meant for the old stage.
    const Case cases[] = {
        {"nothing", [](SaveSlot&) {}, 3, kServed.c_str()},
        {"saved again", [](SaveSlot& s) { s.set_save_ver(4); }, 3, kServed.c_str()},
        {"erased", [](SaveSlot& s) { s.erase(); }, 0, ""},
        {"erased and made anew", [](SaveSlot& s) {
             // The slot number is the same, but after the erase it belongs to a new save that was
             // never uploaded.
             s.erase();
             s.setLayers(nlohmann::json::array(), nullptr, nullptr);
             s.set_save_ver(1);
         }, 0, ""},
        {"given another id", [](SaveSlot& s) { s.set_hash("OtherStage0000000000000000000001"); }, 0,
         "OtherStage0000000000000000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        MisbehavingServer server;
        MisbehavingServer::Behaviour slow = MisbehavingServer::answer("ret=OK&hash=" + kServed);
        // The change below is made right after the call, with no pass of the game in between, so
        // it comes before the answer is handled in any case.
        slow.delayMs = 200;
        server.on(kUpload, slow);
        GameFixture g(hostsAt(server.base()));
        Main& m = g.main();
        fillSlot(m, 9, walkStage(), 3);
        std::vector<UploadOutcome> outcomes;
        const SaveSlot sent = m.slot(9);
        // Slot 9 is uploaded directly, without a play screen or its popup, so the callback is the
        // only sign that the upload ended.
        m.slotUpload->_regist_data(m.actionDomain, sent.no(), sent.pram1(), sent.pram2(), "", 9, 1,
                                   [&](UploadOutcome o) { outcomes.push_back(o); });
        // A slot object reads the store when asked, so this one, taken before the answer, also
        // shows what the answer wrote.
        SaveSlot slot = m.slot(9);
        c.change(slot);
        ASSERT_TRUE(g.passesUntil([&] { return !outcomes.empty(); }));
        // The outcome is Uploaded even where the slot is left alone, since the server did accept
        // the stage.
        EXPECT_EQ(outcomes, std::vector<UploadOutcome>{UploadOutcome::Uploaded});
        EXPECT_EQ(slot.server_ver(), c.serverVer);
        EXPECT_EQ(slot.hash(), c.hash);
    }
}

TEST(SharingFailures, AnUploadAnswerAfterThePlayScreenWasLeftStillStoresTheSlot)
{
    MisbehavingServer server;
    MisbehavingServer::Behaviour slow = MisbehavingServer::answer("ret=OK&hash=" + kServed);
    slow.delayMs = 1500; // time for the editor to be built and started first
    server.on(kUpload, slow);
    GameFixture g(hostsAt(server.base()));
    ClearTestPop* pop = clearedTestPlay(g);
    ASSERT_TRUE(pop);
    // The second press falls while the first upload still waits for its answer, and the request
    // count at the end shows whether it sent anything.
    tapOn(g, pop->getChildByName("server_btn"));
    tapOn(g, pop->getChildByName("server_btn"));
    // Back to the editor of the slot before the answer comes.
    tapOn(g, pop->getChildByName("backSakusei"));
    ASSERT_TRUE(waitStarted<SakuseiScene>(g));
    // From here the test holds on to the editor only; the popup belongs to the play screen that
    // was left.
    SakuseiScene* editor = g.main().screen<SakuseiScene>();
    ASSERT_TRUE(editor->getChildByName("send_ok")->visible) << "cleared, not yet on the server";
    // The id is read through Main, which outlives both screens, so the wait does not depend on
    // either of them.
    ASSERT_TRUE(g.passesUntil([&] { return g.main().slot(4).hash() == kServed; }));
    // 3 is the version fillSlot saved, so the slot now counts as uploaded in its latest state.
    EXPECT_EQ(g.main().slot(4).server_ver(), 3);
    ASSERT_TRUE(g.settleNet());
    EXPECT_EQ(requestsTo(server, kUpload), 1u) << "a press while the upload runs sends nothing more";
    // The editor was open before the answer came, so its marks have to change in place without a
    // reopening.
    EXPECT_TRUE(editor->getChildByName("saishin_ok")->visible) << "the editor's marks follow the stored upload";
    EXPECT_FALSE(editor->getChildByName("send_ok")->visible);
}

TEST(SharingFailures, RequestsSendTheirFormsWithABareCacheBuster)
{
    MisbehavingServer server;
    server.on(kUpload, MisbehavingServer::answer("ret=OK&hash=" + kServed));
    server.on(kRandom, MisbehavingServer::answer("ret=NG"));
    GameFixture g(hostsAt(server.base()));
    Main& m = g.main();
    const TestStage stage = walkStage(6);
    fillSlot(m, 2, stage, 1);
    // The slot already has an id, so the upload's form must carry it along.
    m.slot(2).set_hash(kAsked);
    std::vector<UploadOutcome> outcomes;
    m.slotUpload->_regist_data(m.actionDomain, m.slot(2).no(), m.slot(2).pram1(), m.slot(2).pram2(), kAsked, 2, 6,
                               [&](UploadOutcome o) { outcomes.push_back(o); });
    MyDB::_select_data(m.actionDomain, m, "");
    // The two requests go out side by side and may arrive in either order, so both are waited for
    // before the list is read.
    ASSERT_TRUE(g.passesUntil([&] { return !outcomes.empty() && requestsTo(server, kRandom) == 1; }));
    for (const auto& r : server.requests()) {
        if (r.path.rfind("/api_ver3/", 0) != 0) continue; // the ads' own requests
        SCOPED_TRACE(r.path);
        EXPECT_EQ(r.method, "POST");
        // An empty query would pass the check for digits and then make std::stoi throw, so the
        // test stops here first.
        ASSERT_FALSE(r.query.empty());
        // The query is a number alone, with no name or equals sign before it.
        EXPECT_EQ(r.query.find_first_not_of("0123456789"), std::string::npos) << r.query;
        const int n = std::stoi(r.query);
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 19998);
        // Only the start is compared, which leaves room for a character set after the type.
        EXPECT_EQ(r.contentType.rfind("application/x-www-form-urlencoded", 0), 0u);
        const auto form = UrlVariables::decode(r.body);
        ASSERT_TRUE(form);
        if (r.path == kRandom) {
            // A random choice sends the id field empty instead of leaving it out.
            EXPECT_EQ(form->get("hash"), std::optional<std::string>(""));
            continue;
        }
        // The slot keeps 21 cells a column and the test stage 10, so equal texts mean the extra
        // rows were dropped before sending.
        EXPECT_EQ(form->get("data"), MainStores::arrayToStr(stage.no)) << "rows 0 to 9 only";
        EXPECT_EQ(form->get("param1"), MainStores::arrayToStr(stage.p1));
        EXPECT_EQ(form->get("hash"), kAsked);
        EXPECT_EQ(form->get("skin_no"), "6");
        const auto png = MyFile(SaveSlot::thumbnailName(2)).read();
        ASSERT_TRUE(png);
        // A '+' that went out unescaped would be read as a space in a form and change the decoded
        // picture.
        EXPECT_EQ(rt::net::base64Decode(form->get("img").value_or("")),
                  std::string(png->begin(), png->end()))
            << "every byte of the picture, '+' and '/' included";
    }
    // No picture: nothing is sent, and the answer is a network error at once.
    rt::PrivateFiles::remove(SaveSlot::thumbnailName(2));
    outcomes.clear();
    m.slotUpload->_regist_data(m.actionDomain, m.slot(2).no(), m.slot(2).pram1(), m.slot(2).pram2(), kAsked, 2, 6,
                               [&](UploadOutcome o) { outcomes.push_back(o); });
    // Checked without a single pass of the game, so the callback has to run within the call
    // itself.
    EXPECT_EQ(outcomes, std::vector<UploadOutcome>{UploadOutcome::NetworkError});
    // The one request is the upload from the first half of the test.
    EXPECT_EQ(requestsTo(server, kUpload), 1u);
}

TEST(SharingFailures, TheInstallPingIsSentUntilAnyAnswerCameAndOneAtATime)
{
    struct Case {
        const char* name;
        MisbehavingServer::Behaviour behaviour;
        int installAfter; // `install` after the first home start settled
    };
    // The status decides, not the body: any text with a success counts as an answer, while a 404
    // leaves the ping to be sent again at the next home start.
    const Case cases[] = {
        {"any answer", MisbehavingServer::answer("whatever it says"), 1},
        {"an HTTP error", MisbehavingServer::answer("", 404), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MisbehavingServer server;
        server.on(kInstall, c.behaviour);
        // The API host has to be set here, since the ping goes there and hostsAt leaves it out by
        // default.
        GameFixture g(hostsAt(server.base(), true));
        Main& m = g.main();
        m.storeInt("pushFlg", 1); // not the very first start: the home start sends the ping
        ASSERT_TRUE(waitStarted<HomeScene>(g));
        // The server counts the request before the game has handled the reply. A ping id of 0
        // means none is running any more, so both are needed before `install` is read.
        ASSERT_TRUE(g.passesUntil([&] { return requestsTo(server, kInstall) == 1 && m.installPingId == 0; }));
        EXPECT_EQ(m.storedInt("install"), c.installAfter);
        const auto first = server.requests();
        for (const auto& r : first) {
            if (r.path != kInstall) continue;
            EXPECT_EQ(r.method, "GET");
            EXPECT_NE(r.query.find("&os=2"), std::string::npos) << r.query;
            EXPECT_EQ(r.query.rfind("ram=", 0), 0u) << r.query;
        }
        m.toHome();
        ASSERT_TRUE(waitStarted<HomeScene>(g));
        ASSERT_TRUE(g.settleNet());
        // After an answer the second home start sends nothing and the count stays 1; after the
        // error it sends again and makes 2.
        EXPECT_EQ(requestsTo(server, kInstall), c.installAfter == 1 ? 1u : 2u);
    }

    // A ping that hangs is the only one until its time-out gives it up.
    MisbehavingServer server;
    // With no answer ever coming, only the time-out can end this ping.
    server.on(kInstall, of(Kind::Never));
    GameFixture g(hostsAt(server.base(), true));
    Main& m = g.main();
    m.storeInt("pushFlg", 1);
    ASSERT_TRUE(waitStarted<HomeScene>(g));
    ASSERT_TRUE(g.passesUntil([&] { return requestsTo(server, kInstall) == 1; }));
    m.toHome();
    ASSERT_TRUE(waitStarted<HomeScene>(g));
    // A fixed wait, because the hanging request would give nothing to wait for; a second ping
    // would reach the server within it.
    g.passesFor(std::chrono::milliseconds(100));
    EXPECT_EQ(requestsTo(server, kInstall), 1u);
    g.clock().advance(MyDB::kInstallTimeoutMs);
    // The clock alone changes nothing: the game needs a frame to see that the time is up and drop
    // the ping.
    g.frames(1);
    EXPECT_EQ(m.installPingId, 0u);
    m.toHome();
    ASSERT_TRUE(waitStarted<HomeScene>(g));
    ASSERT_TRUE(g.passesUntil([&] { return requestsTo(server, kInstall) == 2; }));
    // A time-out is no answer, so the ping stays due.
    EXPECT_EQ(m.storedInt("install"), 0);
}

TEST(SharingFailures, NewsAreKeptForThirtyMinutesOnTheirPage)
{
    MisbehavingServer server;
    // Twelve posts fill one page and begin a second, which gives the page number something to
    // remember.
    server.on(kNews, MisbehavingServer::answer(newsList(12)));
    GameFixture g(hostsAt(server.base()));
    Main& m = g.main();
    // The first opening in a run fetches, whatever the store says of the last fetch.
    m.storeInt("mavutterdate", static_cast<int>(g.clock().unixSeconds()));
    ASSERT_TRUE(openPreview(g));
    // Whether the overlay was built with posts held, read before any reply
    // can rebuild it; then it is waited for.
    const auto open = [&] {
        m.toMavuTList();
        // listing() has to be read before waitStarted, whose passes could bring the reply and hide
        // that the overlay opened without posts.
        const bool held = m.screen<MavuTListScene>()->listing();
        EXPECT_TRUE(waitStarted<MavuTListScene>(g));
        return held;
    };
    // The stored time says the last fetch was just now, yet no posts are held in this run, so it
    // opens empty and fetches.
    EXPECT_FALSE(open());
    // The reply rebuilds the overlay, so the screen is looked up again in each pass and may be
    // null in between.
    ASSERT_TRUE(g.passesUntil([&] { return m.screen<MavuTListScene>() && m.screen<MavuTListScene>()->listing(); }));
    ASSERT_TRUE(waitStarted<MavuTListScene>(g));
    EXPECT_EQ(requestsTo(server, kNews), 1u);
    // Moves to page 2 before closing, so the next opening can show that the page was kept with the
    // posts.
    tapOn(g, m.screen<MavuTListScene>()->getChildByName("tugi"));
    ASSERT_TRUE(waitStarted<MavuTListScene>(g));
    tapOn(g, m.screen<MavuTListScene>()->getChildByName("close_btn"));
    EXPECT_EQ(m.mavuTListScene, nullptr);

    const std::int64_t fetched = m.storedInt("mavutterdate");
    // The target is one second before the limit, worked out in seconds and turned into
    // milliseconds. With a fetch at 1000, a limit of 1800 and the clock at 1005, it moves 1794
    // seconds, to 2799.
    g.clock().advance((fetched + MavuTListScene::kKeepSeconds - 1 - g.clock().unixSeconds()) * 1000);
    EXPECT_TRUE(open()) << "29:59 after the fetch";
    EXPECT_EQ(m.screen<MavuTListScene>()->child<rt::TextField>("page_txt")->text, "2/2");
    tapOn(g, m.screen<MavuTListScene>()->getChildByName("close_btn"));

    // One more second makes the age equal to the limit, at which the posts already count as old.
    g.clock().advance(1000);
    EXPECT_FALSE(open()) << "30:00 after the fetch";
    ASSERT_TRUE(g.passesUntil([&] { return requestsTo(server, kNews) == 2 && m.screen<MavuTListScene>()->listing(); }));
    ASSERT_TRUE(waitStarted<MavuTListScene>(g));
    // A new fetch starts again at the first page, even though page 2 was the last one shown.
    EXPECT_EQ(m.screen<MavuTListScene>()->child<rt::TextField>("page_txt")->text, "1/2");
}
