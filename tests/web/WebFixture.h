#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/app/Clock.h"
#include "runtime/net/HttpClient.h"
#include "runtime/render/Renderer.h"
#include "runtime/web/WebView.h"
#include "tests/support/MisbehavingServer.h"

// A headless application on a manual clock with the runtime's HTTP client and
// a web view whose events it records; the frame is painted on request.
// Answers travel in real time over loopback while the clock stands still.
class WebFixture {
public:
    WebFixture();
    ~WebFixture();

    rt::Application& app() { return *app_; }
    rt::ManualClock& clock() { return *clock_; }
    rt::net::HttpClient& client() { return *client_; }
    rt::web::WebView& view() { return *view_; }
    std::unique_ptr<rt::web::WebView> makeView() { return std::make_unique<rt::web::WebView>(*app_, *client_); }

    // Runs loop passes until the condition holds (false only for a test that
    // would hang: realtime::kHangLimit).
    bool pumpUntil(const std::function<bool()>& condition);
    // Loop passes until nothing is on its way (no request of the client in
    // flight, the view loading nothing), then a few more for what those
    // passes set off at once. So an answer that a wrong load would still be
    // waiting for has come, however loaded the machine is.
    bool settle();
    // Loop passes for a while of real time, where a request hangs on purpose
    // and settle() cannot end: checks after it can only miss a late arrival.
    void pumpFor(int ms);
    // The whole frame as the window would show it.
    const rt::BitmapData& frame();

    int completes = 0, errors = 0;
    rt::web::WebError lastError;
    std::vector<std::string> changing, changed;
    bool cancelChanges = false;

private:
    rt::ManualClock* clock_ = nullptr;
    std::unique_ptr<rt::Application> app_;
    std::unique_ptr<rt::net::HttpClient> client_;
    std::unique_ptr<rt::web::WebView> view_;
    rt::Renderer renderer_{960, 640};
};

// Server answers: a page, any bytes of a type, and a redirect.
MisbehavingServer::Behaviour html(std::string body, int status = 200);
MisbehavingServer::Behaviour file(std::string body, std::string contentType);
MisbehavingServer::Behaviour redirect(std::string location, int status = 302);

// A pixel's colour as 0xRRGGBB, and whether it is within `tol` of another on every channel.
inline std::uint32_t rgb(const rt::BitmapData& b, int x, int y) { return b.at(x, y) & 0xFFFFFFu; }
bool near(std::uint32_t got, std::uint32_t want, int tol = 24);
// Small pictures of one colour.
std::string solidPng(int w, int h, std::uint32_t argb);
std::string solidJpeg(int w, int h, std::uint32_t rgb);
