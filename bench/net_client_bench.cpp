// What the web client costs the game's frames: one loop pass while a request
// waits on a server that does not answer, the longest of the frames run at
// 36 fps in real time around a slow reply (the frame that takes the reply
// included), and the longest pass of an https request, against the frame
// budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "bench/FrameShare.h"
#include "runtime/app/Application.h"
#include "runtime/net/HttpClient.h"
#include "tests/support/CountingNew.h"
#include "tests/support/MisbehavingServer.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<rt::Application> headlessApp() {
    return std::make_unique<rt::Application>(std::make_unique<rt::RealClock>(), std::make_unique<rt::HeadlessPlatform>(),
                                             rt::Settings("BENCH", {}), rt::DeviceInfo{});
}

// One loop pass with a request pending on a server that never answers.
void BM_PassWhileARequestWaits(benchmark::State& state) {
    MisbehavingServer server;
    MisbehavingServer::Behaviour never;
    never.kind = MisbehavingServer::Kind::Never;
    server.on("/never", never);
    auto app = headlessApp();
    app->setFrameRate(36);
    {
        rt::net::HttpClient client(*app);
        rt::net::HttpRequest r;
        r.url = server.url("/never");
        client.send(r, [](rt::net::HttpReply) {});
        for (int i = 0; i < 50; ++i) app->step(); // connected and sent
        const long long before = counting_new::allocations.load();
        const auto t0 = Clock::now();
        for (auto _ : state) app->step();
        reportShareOfFrame(state, t0);
        state.counters["allocs_per_pass"] =
            static_cast<double>(counting_new::allocations.load() - before) / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_PassWhileARequestWaits)->Unit(benchmark::kMicrosecond);

// Frames at 36 fps for two seconds while a request waits 1 s for a 256 KiB
// reply; the longest frame and the frame that took the reply.
void BM_FramesAroundASlowReply(benchmark::State& state) {
    MisbehavingServer server;
    MisbehavingServer::Behaviour slow = MisbehavingServer::answer(std::string(256u << 10, 'r'));
    slow.delayMs = 1000;
    server.on("/slow", slow);
    double longest = 0;
    double replyFrame = 0;
    for (auto _ : state) {
        auto app = headlessApp();
        app->setFrameRate(36);
        rt::net::HttpClient client(*app);
        bool done = false;
        double thisFrame = 0;
        rt::net::HttpRequest r;
        r.url = server.url("/slow");
        r.timeoutMs = 8000;
        client.send(r, [&](rt::net::HttpReply reply) {
            done = reply.ok();
            if (!done) state.SkipWithError(reply.error.c_str());
        });
        const auto end = Clock::now() + std::chrono::seconds(2);
        auto next = Clock::now();
        while (Clock::now() < end) {
            const bool before = done;
            const auto s = Clock::now();
            app->step();
            thisFrame = std::chrono::duration<double, std::milli>(Clock::now() - s).count();
            longest = std::max(longest, thisFrame);
            if (!before && done) replyFrame = thisFrame;
            next += std::chrono::microseconds(27778);
            std::this_thread::sleep_until(next);
        }
        if (!done) state.SkipWithError("the slow reply never came");
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["reply_frame_ms"] = replyFrame;
    state.counters["longest_pct_of_frame"] = 100.0 * longest / kFrameBudgetMs;
}
BENCHMARK(BM_FramesAroundASlowReply)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest loop pass of an https request, the server's certificate checked
// against the system's trust store (it fails the check: the server's own
// certificate is signed by itself, but the store is read all the same). The
// first request of a client reads the store; the later ones find it read.
void BM_LongestPassOfAnHttpsRequest(benchmark::State& state) {
    MisbehavingServer server(MisbehavingServer::Transport::Tls);
    server.on("/x", MisbehavingServer::answer("x"));
    double first = 0;
    double later = 0;
    for (auto _ : state) {
        auto app = headlessApp();
        rt::net::HttpClient client(*app);
        for (int i = 0; i < 4; ++i) {
            bool done = false;
            rt::net::HttpRequest r;
            r.url = server.url("/x");
            client.send(r, [&](rt::net::HttpReply) { done = true; });
            double longest = 0;
            while (!done) {
                const auto s = Clock::now();
                app->step();
                longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - s).count());
            }
            (i == 0 ? first : later) = std::max(i == 0 ? first : later, longest);
        }
    }
    state.counters["first_longest_ms"] = first;
    state.counters["later_longest_ms"] = later;
    state.counters["later_pct_of_frame"] = 100.0 * later / kFrameBudgetMs;
}
BENCHMARK(BM_LongestPassOfAnHttpsRequest)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
