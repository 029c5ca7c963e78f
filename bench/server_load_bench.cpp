// Our stage server under load: 32 clients at once, each uploading stages and
// fetching them back by id over keep-alive connections, against a server in
// this process with its database in a temporary folder (every upload is
// committed to the disk before its answer). Reports the throughput and the
// latency percentiles of uploads and fetches.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/net/Base64.h"
#include "runtime/net/UrlVariables.h"
#include "runtime/image/Png.h"
#include "server/StageRules.h"
#include "tests/support/LocalStageServer.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Builds one layer as text: a cell is 0 where (c * 10 + r + salt) % 7 is 0 and -1 elsewhere, so
// with salt 0 column 1 has a 0 in row 4 (10 + 4 = 14). Only salt modulo 7 matters: salts 1 and 8
// give the same text.
std::string layerText(int salt) {
    std::vector<std::vector<int>> rows(stageserver::kRows, std::vector<int>(stageserver::kColumns));
    for (int r = 0; r < stageserver::kRows; ++r)
        for (int c = 0; c < stageserver::kColumns; ++c)
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = (c * 10 + r + salt) % 7 == 0 ? 0 : -1;
    return stageserver::stageTextOfRows(rows);
}

double percentile(std::vector<double>& ms, double p) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(ms.size() - 1) + 0.5);
    return ms[std::min(at, ms.size() - 1)];
}

void BM_ThirtyTwoClients(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const int rounds = static_cast<int>(state.range(1));
    // A thumbnail of the usual size: 310 by 310, a few colours.
    rt::BitmapData pic(310, 310, 0xFF4080C0);
    // Every third pixel of a row takes x * y as its colour, the others keep the fill. The product
    // is at most 309 * 309 = 95481, which fits in the low 24 bits and leaves the alpha at FF.
    for (int y = 0; y < 310; ++y)
        for (int x = 0; x < 310; x += 3) pic.pixels[static_cast<std::size_t>(y) * 310 + x] = 0xFF000000u | (x * y);
    const auto bytes = rt::encodePng(pic);
    const std::string img = rt::net::base64Encode(std::string(bytes.begin(), bytes.end()));

    std::vector<double> uploads;
    std::vector<double> fetches;
    std::atomic<int> failures{0};
    double seconds = 0;
    for (auto _ : state) {
        // Declared before the server, so the folder is destroyed after it and outlasts every
        // upload.
        TempDir dir;
        LocalStageServer server(dir.path());
        std::mutex mutex;
        std::vector<std::thread> threads;
        const auto t0 = Clock::now();
        for (int c = 0; c < clients; ++c) {
            // c is captured by value because the loop changes it. The rest is captured by
            // reference, which holds only because the threads are joined before these locals go
            // away.
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_tcp_nodelay(true);
                std::vector<double> up;
                std::vector<double> down;
                for (int i = 0; i < rounds; ++i) {
                    const rt::net::UrlVariables form{{"data", layerText(c * rounds + i)},
                                                     {"param1", layerText(1)},
                                                     {"param2", layerText(2)},
                                                     {"hash", ""},
                                                     {"skin_no", "4"},
                                                     {"img", img}};
                    // The clock starts before form.encode() runs, so encoding counts as upload
                    // time, while building the layers does not.
                    auto s = Clock::now();
                    const auto r = client.Post("/api_ver3/send_game_data_ver3.php?1", form.encode(),
                                               "application/x-www-form-urlencoded");
                    up.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s).count());
                    const auto reply = r ? rt::net::UrlVariables::decode(r->body) : std::nullopt;
                    if (!reply || reply->get("ret") != "OK") {
                        // failures counts failed fetches too, so a message is printed only while
                        // the joint total is at most three.
                        if (++failures <= 3) {
                            const std::string why = r ? "status " + std::to_string(r->status) : httplib::to_string(r.error());
                            std::fprintf(stderr, "upload failed: %s\n", why.c_str());
                        }
                        // Without an id there is nothing to fetch. The failed upload's time is
                        // already recorded, so uploads can end up with more samples than fetches.
                        continue;
                    }
                    s = Clock::now();
                    const auto f = client.Post("/api_ver3/select_data_ver3.php?2", "hash=" + *reply->get("hash"),
                                               "application/x-www-form-urlencoded");
                    down.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s).count());
                    if (!f || f->body.rfind("ret=OK", 0) != 0) ++failures;
                }
                // Taken once per thread, after its last request, so waiting for the lock never
                // shows in a latency sample.
                std::lock_guard<std::mutex> lock(mutex);
                uploads.insert(uploads.end(), up.begin(), up.end());
                fetches.insert(fetches.end(), down.begin(), down.end());
            });
        }
        for (auto& t : threads) t.join();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    // With no failed upload, 32 clients and 40 rounds give 1280 uploads and 1280 fetches, 2560
    // requests. seconds leaves out starting and stopping the server.
    const auto requests = static_cast<double>(uploads.size() + fetches.size());
    state.counters["requests_per_s"] = requests / seconds;
    state.counters["uploads_per_s"] = static_cast<double>(uploads.size()) / seconds;
    state.counters["upload_p50_ms"] = percentile(uploads, 0.50);
    state.counters["upload_p95_ms"] = percentile(uploads, 0.95);
    state.counters["upload_p99_ms"] = percentile(uploads, 0.99);
    state.counters["fetch_p50_ms"] = percentile(fetches, 0.50);
    state.counters["fetch_p95_ms"] = percentile(fetches, 0.95);
    state.counters["fetch_p99_ms"] = percentile(fetches, 0.99);
    state.counters["failures"] = failures.load();
}
// 32 clients, 40 uploads and 40 fetches each.
BENCHMARK(BM_ThirtyTwoClients)->Args({32, 40})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
