#pragma once
#include <cairo.h>

namespace rt::gpu {
class GpuStage;
class Node;
} // namespace rt::gpu

namespace rt {

// Paints the GPU layer's tree into a cairo context set up for the 960x640
// stage (stage units, origin top-left). The renderer calls it before the
// display tree, which lies above. It fills the stage with the layer's colour
// first when that colour is not fully transparent. Textures become cairo
// surfaces the first time they are painted and are kept with the texture from
// then on; nothing is decoded or copied per frame.
void paintGpuStage(cairo_t* cr, const gpu::GpuStage& stage);

// Paints one node and its subtree under the context's current transform
// (no clearing). Used by paintGpuStage and by off-screen pictures.
void paintGpuNode(cairo_t* cr, const gpu::Node& node);

} // namespace rt
