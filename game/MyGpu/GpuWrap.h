#pragma once
#include <memory>

#include "game/MyGpu/MyImage.h"
#include "runtime/core/BitmapData.h"
#include "runtime/gpu/Node.h"

// Turns bitmaps into pictures on top of the GPU root; a new texture each call.
class GpuWrap final {
public:
    explicit GpuWrap(rt::gpu::Sprite* root) : gpuRoot(root) {}

    rt::gpu::Sprite* gpuRoot;

    // A missing or empty bitmap gives a blank point, never a failed build.
    std::shared_ptr<MyImage> addChildBitMap(const rt::BitmapPtr& bitmap);
    std::shared_ptr<MyImage> addChildBitMapData(const rt::BitmapPtr& bitmapData);
};
