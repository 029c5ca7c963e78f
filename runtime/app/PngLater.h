#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/app/Timers.h"
#include "runtime/image/Png.h"

namespace rt {

class Application;

// Decodes on a later pass of the loop and hands the result to `done` there,
// the way an image loader finishes after the call that started it; a picture
// of a size the limits refuse is an error result. The timer id lets the
// caller cancel it.
TimerId decodePngLater(Application& app, std::vector<std::uint8_t> bytes, std::function<void(PngResult)> done,
                       PngLimits limits = {});

} // namespace rt
