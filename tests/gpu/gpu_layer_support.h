#pragma once
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/app/Application.h"
#include "runtime/gpu/GpuStage.h"
#include "tests/support/TempDir.h"

namespace gpu_layer_test {

using TempDir = ::TempDir;

// A headless application on a manual clock at 36 frames per second.
std::unique_ptr<rt::Application> makeApp(const std::string& appDir = "");

// Writes a PNG of w x h opaque pixels; pixel (x, y) gets colour(x, y) (0xRRGGBB).
void writePng(const std::string& path, int w, int h, std::uint32_t (*colour)(int x, int y));

// Paints the layer into a fresh 960 x 640 surface; the caller destroys it.
cairo_surface_t* paintStage(const rt::gpu::GpuStage& stage);
// 0xRRGGBB of a painted pixel (the surfaces painted here are opaque).
std::uint32_t rgbAt(cairo_surface_t* s, int x, int y);

} // namespace gpu_layer_test
