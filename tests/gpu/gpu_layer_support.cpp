/*
 * Builds the application the GPU layer tests run on and carries pixels from a colour function into
 * a PNG and from a painted surface back to a test. Pixel access treats a surface as rows of 32-bit
 * words and steps by its stride, which may exceed the width in bytes.
 */
#include "gpu_layer_support.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "runtime/render/GpuPainter.h"

namespace gpu_layer_test {

namespace fs = std::filesystem;

std::unique_ptr<rt::Application> makeApp(const std::string& appDir) {
    std::map<std::string, std::string> defaults;
    if (!appDir.empty()) defaults["app.dir"] = appDir;
    auto app = std::make_unique<rt::Application>(std::make_unique<rt::ManualClock>(),
                                                 std::make_unique<rt::HeadlessPlatform>(),
                                                 rt::Settings("GPULAYERTEST", defaults), rt::DeviceInfo{});
    app->setFrameRate(36);
    return app;
}

void writePng(const std::string& path, int w, int h, std::uint32_t (*colour)(int x, int y)) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards,
    // so that it does not work from stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        // ARGB32 holds premultiplied colour; with full alpha the stored value equals the given
        // one.
        for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | colour(x, y);
    }
    cairo_surface_mark_dirty(s);
    const cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    // The status was saved first, so the surface is released on the failing path as well.
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write test PNG " + path);
}

cairo_surface_t* paintStage(const rt::gpu::GpuStage& stage) {
    // A new image surface starts fully transparent, so pixels the layer leaves alone read as
    // 0x000000.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 960, 640);
    cairo_t* cr = cairo_create(s);
    rt::paintGpuStage(cr, stage);
    // The surface outlives the context, which only held a reference to it.
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

std::uint32_t rgbAt(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFFu;
}

} // namespace gpu_layer_test
