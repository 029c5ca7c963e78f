#pragma once
#include "runtime/gpu/Image.h"

// A still picture on the play field; its position is its top-left corner.
class MyImage final : public rt::gpu::Image {
public:
    explicit MyImage(rt::gpu::TexturePtr texture) : rt::gpu::Image(std::move(texture)) {}
};
