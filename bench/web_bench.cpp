#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>

#include "runtime/app/Application.h"
#include "runtime/render/Renderer.h"
#include "runtime/web/Page.h"
#include "runtime/web/WebView.h"
#include "bench/FrameShare.h"

using namespace rt;

namespace {

// A picture with some colour in it, as a decoded ad picture would be.
BitmapPtr picture(int w, int h) {
    auto b = std::make_shared<BitmapData>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->pixels[std::size_t(y) * w + x] = 0xFF000000u | (x * 255 / w) << 16 | (y * 255 / h) << 8 | 0x60;
    return b;
}

// Every picture an ad page names, already here.
class Pictures final : public web::PageResources {
public:
    Pictures() {
        images_["http://ads.test/ad/img/logo.png"] = picture(180, 80);
        images_["http://ads.test/ad/img/hero.jpg"] = picture(560, 200);
        images_["http://ads.test/ad/img/icon.png"] = picture(64, 64);
    }
    void requestImage(const std::string&) override {}
    const BitmapData* image(const std::string& url) const override {
        auto it = images_.find(url);
        return it == images_.end() ? nullptr : it->second.get();
    }
    const std::string* stylesheet(const std::string&) override {
        static const std::string none;
        return &none;
    }

private:
    std::map<std::string, BitmapPtr> images_;
};

// The 600 by 500 rectangle: a picture, a heading, text in both languages, a
// list, a table of icons and a button.
const char* kRectanglePage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Stage maker: new skins</title>
<style>
body { margin: 0; font-family: sans-serif; background: #fdf6e3; color: #333; }
.hero { display: block; width: 560px; height: 200px; margin: 10px auto 6px; border-radius: 8px; }
h1 { font-size: 26px; margin: 4px 20px; color: #b03a2e; }
p { margin: 6px 20px; font-size: 15px; line-height: 1.4; }
ul { margin: 4px 20px; padding-left: 24px; font-size: 14px; }
table { margin: 4px 20px; border-collapse: collapse; }
td { padding: 2px 8px; font-size: 13px; border: 1px solid #ddc; }
.btn { display: block; margin: 10px auto; width: 260px; padding: 10px 0; text-align: center; color: #fff;
       background: #2e86c1; border: 2px solid #1b4f72; border-radius: 12px; text-decoration: none; font-size: 18px; }
</style></head>
<body>
<img class="hero" src="img/hero.jpg" alt="">
<h1>新しいスキンが登場！ New skins are here</h1>
<p>ステージ作りがもっと楽しくなる21種類の背景と音楽。お気に入りのスキンでステージを作って、みんなに遊んでもらおう。</p>
<p>Twenty-one backgrounds with their own music make building stages more fun. Pick a skin and share your stage.</p>
<ul><li>雪山、海底、溶岩の洞窟 — snow peaks, the sea floor, lava caves</li><li>毎週新しいステージ — new stages every week</li></ul>
<table><tr><td><img src="img/icon.png" width="24" height="24"></td><td>かんたん Easy</td>
<td><img src="img/icon.png" width="24" height="24"></td><td>むずかしい Hard</td></tr></table>
<a class="btn" href="http://ads.test/go?id=7">今すぐ遊ぶ Play now</a>
</body></html>)";

// The banner: a logo, two lines of text and a button across about 100 px.
const char* kBannerPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>zelvo banner</title>
<style>
body { margin: 0; background: #1b2631; color: #fff; font-family: sans-serif; }
.logo { position: absolute; left: 10px; top: 10px; width: 180px; height: 80px; }
.text { position: absolute; left: 210px; top: 14px; width: 520px; }
.text b { font-size: 24px; color: #f7dc6f; }
.text span { display: block; font-size: 15px; margin-top: 6px; }
.go { position: absolute; right: 16px; top: 28px; padding: 10px 20px; background: #e74c3c; color: #fff;
      border-radius: 10px; text-decoration: none; font-size: 18px; }
</style></head>
<body>
<img class="logo" src="img/logo.png">
<div class="text"><b>ステージを作って世界に公開！</b><span>Build a stage, publish it, and play stages from players everywhere.</span></div>
<a class="go" href="http://ads.test/go?id=3">遊ぶ Play</a>
</body></html>)";

struct Surface {
    BitmapData pixels;
    cairo_surface_t* surface;
    Surface(int w, int h) : pixels(w, h) {
        surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.pixels.data()),
                                                      CAIRO_FORMAT_ARGB32, w, h, w * 4);
    }
    ~Surface() { cairo_surface_destroy(surface); }
};

// Laying a parsed page out and painting it, as after a load or a change of the port's size.
void layoutAndPaint(benchmark::State& state, const char* html, int w, int h) {
    Pictures pictures;
    web::Page page(pictures, "http://ads.test/ad/page.php?xram=5", html);
    Surface target(w, h);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        page.layout(w, h);
        cairo_t* cr = cairo_create(target.surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        page.paint(cr, w, h);
        cairo_destroy(cr);
        benchmark::DoNotOptimize(target.pixels.pixels.data());
    }
    reportShareOfFrame(state, t0);
}

void BM_RectangleLayoutAndPaint(benchmark::State& state) { layoutAndPaint(state, kRectanglePage, 600, 500); }
void BM_BannerLayoutAndPaint(benchmark::State& state) { layoutAndPaint(state, kBannerPage, 960, 100); }

// Parsing the page's text into a document (once per load).
void parse(benchmark::State& state, const char* address, const std::string& html) {
    Pictures pictures;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        web::Page page(pictures, address, html);
        benchmark::DoNotOptimize(&page);
    }
    reportShareOfFrame(state, t0);
}

void BM_RectangleParse(benchmark::State& state) { parse(state, "http://ads.test/ad/page.php?xram=5", kRectanglePage); }

// A fetcher that never answers: the banner below is shown from a text.
class NoFetcher final : public web::Fetcher {
public:
    web::FetchId get(const std::string&, std::size_t, std::function<void(web::FetchResult)>) override { return 0; }
    void cancel(web::FetchId) override {}
};

// One frame of a stage holding nothing but a banner page shown in the given
// port (an empty port hides it) that has not changed: what every frame of a
// screen with a banner pays for it.
void frameWithBanner(benchmark::State& state, const std::string& page, const char* address, Rect port) {
    Application app(std::make_unique<ManualClock>(), std::make_unique<HeadlessPlatform>(), Settings("BENCH", {}),
                    DeviceInfo{});
    NoFetcher fetcher;
    web::WebView view(app, fetcher);
    view.setViewPort(port);
    view.loadString(page, address);
    for (int i = 0; i < 3 && view.loading(); ++i) app.step();
    Renderer renderer(960, 640);
    renderer.render(app);
    const auto paints = view.paints();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(renderer.render(app).pixels.data());
    reportShareOfFrame(state, t0);
    if (view.paints() != paints) state.SkipWithError("the unchanged banner was painted again");
}

void BM_FrameWithUnchangedBanner(benchmark::State& state) {
    frameWithBanner(state, kBannerPage, "http://ads.test/ad/", Rect{0, 0, 960, 100});
}
void BM_FrameWithoutBanner(benchmark::State& state) {
    frameWithBanner(state, kBannerPage, "http://ads.test/ad/", Rect{});
}

// The ad pages our stage server ships, as the game's views show them.
std::string shippedPage(const char* name) {
    std::ifstream in(std::string(ZELVO_SERVER_PAGES_DIR) + "/" + name + ".html");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Shipped {
    const char* name;
    int w, h; // the view port it is shown in
};
constexpr Shipped kShipped[] = {
    {"banner", 640, 100}, {"rectangle", 600, 500}, {"fullscreen", 480, 400}, {"ownapps", 930, 520}};

void BM_ShippedParse(benchmark::State& state) {
    const Shipped& p = kShipped[state.range(0)];
    state.SetLabel(p.name);
    parse(state, "http://127.0.0.1:47613/ad/page.php?xram=5", shippedPage(p.name));
}

void BM_ShippedLayoutAndPaint(benchmark::State& state) {
    const Shipped& p = kShipped[state.range(0)];
    state.SetLabel(p.name);
    const std::string html = shippedPage(p.name);
    layoutAndPaint(state, html.c_str(), p.w, p.h);
}

// A frame of the whole stage with the shipped banner shown and unchanged at
// its place: what a screen with the banner pays for it every frame.
void BM_FrameWithShippedBanner(benchmark::State& state) {
    frameWithBanner(state, shippedPage("banner"), "http://127.0.0.1:47613/ad/zelvO/", Rect{160, 0, 640, 100});
}

} // namespace

BENCHMARK(BM_ShippedParse)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedLayoutAndPaint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithShippedBanner)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectangleParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectangleLayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BannerLayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithUnchangedBanner)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithoutBanner)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
