// The game's frames while its stage-server requests run against a server that
// answers after half a second: the longest frame of each screen, the frame
// that takes the reply (decoding, storing, and the preview or the list built
// again) and, for the upload, the frame of the press that sends the stage and
// its picture. Frames are stepped at the screen's pace in real time and
// measured against the 36 fps budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "bench/FrameShare.h"
#include "game/GameScene.h"
#include "game/MainStores.h"
#include "game/SaveSlot.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/lists/DefListScene.h"
#include "game/scenes/news/MavuTListScene.h"
#include "game/scenes/pre/PreScene.h"
#include "game/sharing/ServerReplies.h"
#include "game/slots/SlotThumbnail.h"
#include "runtime/net/UrlVariables.h"
#include "tests/support/GameFixture.h"
#include "tests/support/MenuScreens.h"
#include "tests/support/MisbehavingServer.h"
#include "tests/support/PlayStart.h"

namespace {

using Clock = std::chrono::steady_clock;
using rt::net::UrlVariables;

// The windows given to stepFrames (1.2 and 1.4 seconds) must outlast this delay with room for the
// reply's frame, or the benchmarks end in SkipWithError.
constexpr int kReplyDelayMs = 500;

std::string layer(int seed)
{
    // A busy stage: every cell holds an object with parameters.
    StageGrid g = makeGrid(kStageCols, kStageRows, 0);
    // The grid is indexed by column first. Values run from 0 to 59 and the seed shifts them all:
    // with seed 1, column 2 and row 5 hold 14 + 15 + 1 = 30.
    for (int c = 0; c < kStageCols; ++c)
        for (int r = 0; r < kStageRows; ++r) g[c][r] = (c * 7 + r * 3 + seed) % 60;
    return MainStores::arrayToStr(g);
}

std::string id(int n)
{
    const std::string d = std::to_string(n);
    // Pads the number to 22 digits, so an id is 32 characters long: id(12) is BenchStage, twenty
    // zeros and 12. An int never has more than 11 characters, so the subtraction can't wrap.
    return "BenchStage" + std::string(22 - d.size(), '0') + d;
}

std::string stageReply()
{
    // The hash must be id(1), the id that BM_FetchOfABusyStage puts on the clipboard and then
    // waits for in nowHash.
    return UrlVariables{{"ret", "OK"},          {"hash", id(1)},        {"data", layer(1)},
                        {"param1", layer(2)},   {"param2", layer(3)},   {"skin_no", "7"}}
        .encode();
}

std::string officialReply(int records)
{
    std::string out;
    // Records are joined by @ with none after the last. Neighbouring records share layers, shifted
    // by one: the param1 of record 1 is the data of record 2.
    for (int n = 1; n <= records; ++n)
        out += (n > 1 ? "@" : "") + UrlVariables{{"hash", id(n)}, {"data", layer(n)}, {"param1", layer(n + 1)},
                                                   {"param2", layer(n + 2)}, {"skin_no", std::to_string(n % 21)}}
                                           .encode();
    return out;
}

std::string newsReply(int posts)
{
    std::string out;
    // Posts are separated by @%@, unlike the single @ of the official list. The message is
    // percent-encoded by itself before the whole record is encoded.
    for (int n = 1; n <= posts; ++n)
        out += (n > 1 ? "@%@" : "") +
               UrlVariables{{"date", "2026.01." + std::to_string(n)}, {"hash", id(n)},
                            {"msg", rt::net::percentEncode("<b>新しいステージ</b>を公開しました！ New stage " + std::to_string(n))}}
                   .encode();
    return out;
}

// All times are in milliseconds. replyFrame stays 0 when no stepped frame saw the reply land.
struct Frames {
    double longest = 0;
    double replyFrame = 0;
    double actFrame = 0;
};

// Steps frames at the screen's rate in real time for `seconds`; `act` runs
// before the first of them, `arrived` tells when the reply has landed.
Frames stepFrames(GameFixture& g, const std::function<void()>& act, const std::function<bool()>& arrived,
                  double seconds)
{
    Frames f;
    const auto s0 = Clock::now();
    // The action is timed by itself and doesn't enter longest; report() takes the larger of the
    // two. The window is opened after it, so a slow action doesn't shorten the stepping.
    act();
    f.actFrame = std::chrono::duration<double, std::milli>(Clock::now() - s0).count();
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto next = Clock::now();
    while (Clock::now() < end) {
        // The reply's frame is the one across which arrived() turns from false to true. If it is
        // already true before the first frame, no frame is credited.
        const bool before = arrived();
        const auto s = Clock::now();
        g.frames(1);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - s).count();
        f.longest = std::max(f.longest, ms);
        if (!before && arrived()) f.replyFrame = ms;
        // The rate is read again after each frame, so a screen change is followed. The floor of 1
        // avoids a division by zero; at 36 fps the step is 27777 microseconds.
        const double rate = std::max(1.0, g.app().frameRate());
        // Advances from the planned time, not from now, so a late frame is made up for by shorter
        // waits. After a 40 ms frame at 36 fps the next starts about 12 ms late, and sleep_until
        // returns at once for a time already past.
        next += std::chrono::microseconds(static_cast<long long>(1e6 / rate));
        std::this_thread::sleep_until(next);
    }
    return f;
}

void report(benchmark::State& state, const Frames& f)
{
    state.counters["longest_frame_ms"] = f.longest;
    state.counters["reply_frame_ms"] = f.replyFrame;
    state.counters["act_ms"] = f.actFrame;
    // Over 100 means that either a stepped frame or the action alone went past the budget.
    state.counters["longest_pct_of_frame"] = 100.0 * std::max(f.longest, f.actFrame) / kFrameBudgetMs;
}

MisbehavingServer::Behaviour slow(std::string body)
{
    MisbehavingServer::Behaviour b = MisbehavingServer::answer(std::move(body));
    b.delayMs = kReplyDelayMs;
    return b;
}

GameOptions at(const MisbehavingServer& server)
{
    GameOptions o;
    // Sends the game's requests to the local server. The benchmarks declare that server outside
    // their loops, so it outlives each fixture.
    o.settings["host.action"] = server.base();
    o.settings["pictures.decode_ahead"] = "1"; // as the game runs
    return o;
}

void BM_FetchOfABusyStage(benchmark::State& state)
{
    MisbehavingServer server;
    server.on("/api_ver3/select_data_ver3.php", slow(stageReply()));
    Frames f;
    for (auto _ : state) {
        GameFixture g(at(server));
        g.main().toPre();
        // The screen has to be up before its pointer is taken. The pointer is used only in the
        // action, before any frame is stepped.
        waitStarted<PreScene>(g);
        PreScene* pre = g.main().screen<PreScene>();
        g.app().platform().clipboard().setText(id(1));
        f = stepFrames(g, [&] { tapOn(g, pre->getChildByName("harituke_btn")); },
                       [&] { return g.main().nowHash == id(1); }, 1.2);
        // Without this check a lost reply would pass for a very good result, with a reply frame of
        // 0 ms.
        if (g.main().nowHash != id(1)) state.SkipWithError("the stage never came");
    }
    report(state, f);
}
// One pass already lasts over a second, nearly all of it waiting, so the counters carry the result
// and not the benchmark's own time.
BENCHMARK(BM_FetchOfABusyStage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OfficialListOfTwelveBusyStages(benchmark::State& state)
{
    MisbehavingServer server;
    server.on("/api_ver3/get_def_data_ver3.php", slow(officialReply(12)));
    Frames f;
    for (auto _ : state) {
        GameFixture g(at(server));
        waitStarted<HomeScene>(g);
        // The action is the screen change itself, so act_ms holds its cost. ins_data reaching 3 is
        // taken as the sign that the list has landed.
        f = stepFrames(g, [&] { g.main().toDefList(); }, [&] { return g.main().storedInt("ins_data") == 3; }, 1.4);
        if (g.main().storedInt("ins_data") != 3) state.SkipWithError("the list never came");
    }
    report(state, f);
}
BENCHMARK(BM_OfficialListOfTwelveBusyStages)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NewsOfTwentyPosts(benchmark::State& state)
{
    MisbehavingServer server;
    server.on("/api_ver3/get_mavutter_ver3.php", slow(newsReply(20)));
    Frames f;
    for (auto _ : state) {
        GameFixture g(at(server));
        g.main().toPre();
        waitStarted<PreScene>(g);
        // A non-zero mavutterdate counts as arrival, so it has to be 0 when the stepping starts
        // for the reply's frame to be found.
        f = stepFrames(g, [&] { g.main().toMavuTList(); }, [&] { return g.main().storedInt("mavutterdate") != 0; },
                       1.4);
        if (g.main().storedInt("mavutterdate") == 0) state.SkipWithError("the news never came");
    }
    report(state, f);
}
BENCHMARK(BM_NewsOfTwentyPosts)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UploadAfterATestClear(benchmark::State& state)
{
    MisbehavingServer server;
    // The id is only letters and digits, so the body can be put together without escaping.
    server.on("/api_ver3/send_game_data_ver3.php", slow("ret=OK&hash=" + id(9)));
    Frames f;
    for (auto _ : state) {
        GameFixture g(at(server));
        Main& m = g.main();
        SaveSlot slot = m.slot(3);
        nlohmann::json no = nlohmann::json::array();
        for (int c = 0; c < kStageCols; ++c) {
            nlohmann::json col = nlohmann::json::array();
            // Each column is 21 entries long: the first kStageRows are cells, the rest are filled
            // with -1. Column 3, row 4 holds 15 + 4 = 19.
            for (int r = 0; r < 21; ++r) col.push_back(r < kStageRows ? (c * 5 + r) % 60 : -1);
            no.push_back(col);
        }
        slot.setLayers(no, no, no);
        slot.set_save_ver(1);
        slot.set_clear_ver(1);
        // A picture of ten-point cells of many colours, as a busy stage's thumbnail shows.
        rt::BitmapData picture(SlotThumbnail::kSide, SlotThumbnail::kSide);
        // The cell's index is at most 59, and 59 * 0x040A13 still fits in 24 bits, so the alpha
        // stays FF. The pixel at x 25, y 10 has index 2 * 7 + 1 * 3 = 17.
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels[static_cast<std::size_t>(y * picture.width + x)] =
                    0xFF000000u | (((x / 10) * 7 + (y / 10) * 3) % 60) * 0x040A13u;
        // The picture, testSlotNo and the slot polled below must all name slot 3, and the slot is
        // filled before the play starts.
        SlotThumbnail::write(3, picture);
        m.testSlotNo = 3;
        startPlay(g, TestStage{}, 1);
        GameScene* s = playScreen(g);
        s->gameClear_jizen();
        s->gameClear();
        // Read only after both clear calls, since the tap below needs the popup to exist.
        ClearTestPop* pop = s->clear_test_pop;
        f = stepFrames(g, [&] { tapOn(g, pop->getChildByName("server_btn")); },
                       [&] { return m.slot(3).hash() == id(9); }, 1.2);
        if (m.slot(3).hash() != id(9)) state.SkipWithError("the upload was never answered");
    }
    report(state, f);
}
BENCHMARK(BM_UploadAfterATestClear)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of the official list's reply frame, one by one.
void BM_OfficialListParts(benchmark::State& state)
{
    GameFixture g;
    Main& m = g.main();
    waitStarted<HomeScene>(g);
    // Built once outside the loop, so making the reply is in none of the three sums.
    const std::string body = officialReply(12);
    double decode = 0, store = 0, build = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const auto records = sharing::readOfficialList(body);
        nlohmann::json list = nlohmann::json::array();
        // Decoding includes parsing three layers for each record, 36 for the twelve.
        for (const auto& r : *records)
            list.push_back({{"hash", r.hash}, {"data", MainStores::strToArray(r.data)},
                            {"param1", MainStores::strToArray(r.param1)}, {"param2", MainStores::strToArray(r.param2)},
                            {"skin_no", r.skin_no}, {"clear", 0}, {"time", 0}});
        auto t1 = Clock::now();
        m.so_def.set("log_array", list);
        m.so_def.flush();
        // The same value that BM_OfficialListOfTwelveBusyStages waits for. Both stores are flushed
        // inside the store time.
        m.storeInt("ins_data", 3);
        m.flushMainStore();
        auto t2 = Clock::now();
        // No frame is stepped here, so the build time covers just what toDefList does before it
        // returns.
        m.toDefList();
        auto t3 = Clock::now();
        decode += std::chrono::duration<double, std::milli>(t1 - t0).count();
        store += std::chrono::duration<double, std::milli>(t2 - t1).count();
        build += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["decode_ms"] = decode / n;
    state.counters["store_ms"] = store / n;
    state.counters["build_ms"] = build / n;
}
BENCHMARK(BM_OfficialListParts)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_SkinDecode(benchmark::State& state)
{
    double ms = 0;
    int n = 0;
    for (auto _ : state) {
        // A new game for each pass, so nothing an earlier Main held can shorten the decoding. Its
        // start-up falls outside the summed time.
        GameFixture g;
        for (int skin = 1; skin <= 21; ++skin) {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(g.main().skinBitmap(skin));
            ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            ++n;
        }
    }
    // Two passes over 21 skins make n 42, so this is the mean over both passes.
    state.counters["per_skin_ms"] = ms / n;
}
BENCHMARK(BM_SkinDecode)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
