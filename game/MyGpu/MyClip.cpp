/*
 * Builds play-field clips and turns the game's frame numbers, counted from 1, into the base
 * class's, counted from 0.
 */
#include "game/MyGpu/MyClip.h"

#include <algorithm>

namespace {

MyClip::Frames framesOrBlank(const MyClip::FrameList& frames)
{
    if (frames && !frames->empty()) return *frames;
    static const rt::gpu::TexturePtr blank =
        rt::gpu::Texture::fromBitmapData(std::make_shared<rt::BitmapData>(1, 1));
    return {blank};
}

} // namespace

MyClip::MyClip(const FrameList& frames, int fps) : rt::gpu::MovieClip(framesOrBlank(frames), fps)
{
    const rt::gpu::TexturePtr first = getFrameTexture(0);
    // Taken once from the first frame; later frames of another size, or a removed first frame, do
    // not move the pivot.
    pivotX = first->width() / 2;
    pivotY = first->height() / 2;
}

void MyClip::stopAtFrame(int frameNo)
{
    pause();
    setCurrentFrame(std::max(frameNo, 1) - 1);
}

void MyClip::playFromFrame(int frameNo)
{
    pause();
    setCurrentFrame(std::max(frameNo, 1) - 1);
    play();
}

void MyClip::removeFrame(int frameNo)
{
    // With 4 frames, 4 removes index 3, while 0 and 5 change nothing.
    if (frameNo >= 1 && frameNo <= numFrames()) removeFrameAt(frameNo - 1);
}

void MyClip::setDrawnSize(double w, double h)
{
    setWidth(w);
    setHeight(h);
}
