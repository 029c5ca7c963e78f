/*
 * Joins an application, its HTTP client and a web view for page tests, and makes the server
 * answers and one-colour pictures they use. The constructor ties the view's events to public
 * counters and lists. A test then starts a load and runs loop passes through pumpUntil(), settle()
 * or pumpFor() before it reads them.
 */
#include "tests/web/WebFixture.h"

#include <jpeglib.h>

#include <cstdlib>
#include <vector>

#include "runtime/image/Png.h"
#include "tests/support/RealTime.h"

MisbehavingServer::Behaviour html(std::string body, int status) {
    auto b = MisbehavingServer::answer(std::move(body), status);
    b.contentType = "text/html; charset=utf-8";
    return b;
}

MisbehavingServer::Behaviour file(std::string body, std::string contentType) {
    auto b = MisbehavingServer::answer(std::move(body));
    b.contentType = std::move(contentType);
    return b;
}

MisbehavingServer::Behaviour redirect(std::string location, int status) {
    MisbehavingServer::Behaviour b;
    b.kind = MisbehavingServer::Kind::Redirect;
    b.status = status;
    b.location = std::move(location);
    return b;
}

WebFixture::WebFixture() {
    auto clock = std::make_unique<rt::ManualClock>();
    // Taken before the clock moves into the application, which owns it from then on; the pointer
    // is good as long as app_ lives.
    clock_ = clock.get();
    app_ = std::make_unique<rt::Application>(std::move(clock), std::make_unique<rt::HeadlessPlatform>(),
                                             rt::Settings("TEST", {}), rt::DeviceInfo{});
    client_ = std::make_unique<rt::net::HttpClient>(*app_);
    view_ = makeView();
    view_->complete.connect([this] { ++completes; });
    view_->error.connect([this](const rt::web::WebError& e) {
        ++errors;
        lastError = e;
    });
    view_->locationChanging.connect([this](rt::web::LocationChange& c) {
        // Recorded before it may be cancelled, so the list also holds the addresses a test
        // refused.
        changing.push_back(c.location);
        if (cancelChanges) c.preventDefault();
    });
    view_->locationChanged.connect([this](const std::string& where) { changed.push_back(where); });
}

WebFixture::~WebFixture() {
    // The view was built on the client and the client on the application, so they go in the
    // reverse order.
    view_.reset();
    client_.reset();
}

bool WebFixture::pumpUntil(const std::function<bool()>& condition) {
    return realtime::until(condition, [this] { app_->step(); });
}

bool WebFixture::settle() {
    return realtime::settle([this] { return client_->pendingCount() == 0 && !view_->loading(); },
                            [this] { app_->step(); });
}

void WebFixture::pumpFor(int ms) {
    // The condition never holds, so only the time limit ends the loop.
    realtime::until([] { return false; }, [this] { app_->step(); }, std::chrono::milliseconds(ms));
}

const rt::BitmapData& WebFixture::frame() { return renderer_.render(*app_); }

bool near(std::uint32_t got, std::uint32_t want, int tol) {
    // Blue, green and red; alpha is left out. With the default tolerance 0x80 matches 0x98, which
    // is 24 away, but not 0x99. The casts to int keep a negative difference from wrapping.
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tol) return false;
    }
    return true;
}

std::string solidPng(int w, int h, std::uint32_t argb) {
    const auto bytes = rt::encodePng(rt::BitmapData(w, h, argb));
    return std::string(bytes.begin(), bytes.end());
}

std::string solidJpeg(int w, int h, std::uint32_t colour) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    // The standard handler ends the process on a fatal error, so no call below returns a failure
    // to check.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    // With a null buffer libjpeg allocates one itself; pointer and size are final only after
    // jpeg_finish_compress().
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // JPEG loses detail even at 95, so compare decoded pixels with near().
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row serves for every line of the picture.
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = (colour >> 16) & 0xFF;
        row[x * 3 + 1] = (colour >> 8) & 0xFF;
        row[x * 3 + 2] = colour & 0xFF;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    // libjpeg took the buffer from malloc and leaves it to the caller; the string holds a copy by
    // now.
    free(out);
    return bytes;
}

