/*
 * Wraps a bitmap in a texture and a MyImage, appends that to gpuRoot and returns it; both entry
 * points share the fallback for unusable bitmaps.
 */
#include "game/MyGpu/GpuWrap.h"

std::shared_ptr<MyImage> GpuWrap::addChildBitMapData(const rt::BitmapPtr& bitmapData)
{
    rt::BitmapPtr bmp = bitmapData;
    if (!bmp || bmp->width <= 0 || bmp->height <= 0) bmp = std::make_shared<rt::BitmapData>(1, 1);
    auto image = std::make_shared<MyImage>(rt::gpu::Texture::fromBitmapData(std::move(bmp)));
    gpuRoot->addChild(image);
    return image;
}

std::shared_ptr<MyImage> GpuWrap::addChildBitMap(const rt::BitmapPtr& bitmap) { return addChildBitMapData(bitmap); }
