#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/app/Application.h"
#include "runtime/app/Clock.h"
#include "runtime/render/Renderer.h"
#include "runtime/web/WebView.h"
#include "tests/web/LoopbackFetcher.h"

// A page server on loopback: tests add their routes, then start it.
class PageServer {
public:
    PageServer() = default;
    ~PageServer();
    httplib::Server& routes() { return server_; }
    void start();
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }
    // A route that answers only after release() (or the server stops).
    void hang(const std::string& path);
    void release();
    // Shorthands for the usual routes.
    void page(const std::string& path, const std::string& body, const std::string& type = "text/html; charset=utf-8");
    void bytes(const std::string& path, const std::string& body, const std::string& type);

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};

// A headless application on a manual clock with a web view fetching from
// loopback, and the frame painted on request.
class WebFixture {
public:
    WebFixture();
    ~WebFixture();

    rt::Application& app() { return *app_; }
    rt::ManualClock& clock() { return *clock_; }
    LoopbackFetcher& fetcher() { return *fetcher_; }
    rt::web::WebView& view() { return *view_; }
    // A second view on the same stage.
    std::unique_ptr<rt::web::WebView> makeView();

    // Runs loop passes until the condition holds or `ms` of real time pass.
    bool pumpUntil(const std::function<bool()>& condition, int ms = 5000);
    // Loop passes for a while of real time (so late answers would arrive).
    void pumpFor(int ms);
    // The whole frame as the window would show it.
    const rt::BitmapData& frame();

    int completes = 0, errors = 0, changes = 0;
    rt::web::WebError lastError;
    std::vector<std::string> changing, changed;
    bool cancelChanges = false;

private:
    rt::ManualClock* clock_ = nullptr;
    std::unique_ptr<rt::Application> app_;
    std::unique_ptr<LoopbackFetcher> fetcher_;
    std::unique_ptr<rt::web::WebView> view_;
    rt::Renderer renderer_{960, 640};
};

// A pixel's colour as 0xRRGGBB.
inline std::uint32_t rgb(const rt::BitmapData& b, int x, int y) { return b.at(x, y) & 0xFFFFFFu; }
// Whether a pixel is within `tol` of a colour on every channel.
bool near(std::uint32_t got, std::uint32_t want, int tol = 24);
// A loopback port nothing listens on.
int unusedPort();
// Small pictures of one colour.
std::string solidPng(int w, int h, std::uint32_t argb);
std::string solidJpeg(int w, int h, std::uint32_t rgb);
