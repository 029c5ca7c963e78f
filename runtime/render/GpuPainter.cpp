#include "runtime/render/GpuPainter.h"

#include "runtime/gpu/GpuStage.h"

namespace rt {

void paintGpuStage(cairo_t*, const gpu::GpuStage&)
{
    // The GPU layer has no drawable nodes yet.
}

} // namespace rt
