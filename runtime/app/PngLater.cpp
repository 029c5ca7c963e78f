/*
 * Puts the decoding in a zero-delay timer whose callback owns the bytes, so the caller need not
 * keep them alive.
 */
#include "runtime/app/PngLater.h"

#include <utility>

#include "runtime/app/Application.h"

namespace rt {

TimerId decodePngLater(Application& app, std::vector<std::uint8_t> bytes, std::function<void(PngResult)> done,
                       PngLimits limits) {
    return app.setTimeout(0, [bytes = std::move(bytes), done = std::move(done), limits]() {
        PngResult r = decodePng(bytes, limits);
        if (done) done(std::move(r));
    });
}

} // namespace rt
