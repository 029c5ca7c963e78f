#pragma once
#include <cairo.h>

namespace rt::gpu {
class GpuStage;
}

namespace rt {

// Paints the GPU layer's tree into a cairo context set up for the 960x640
// stage. The renderer calls it before the display tree, which lies above.
void paintGpuStage(cairo_t* cr, const gpu::GpuStage& stage);

} // namespace rt
