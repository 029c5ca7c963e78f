/*
 * Derives the drawn size from texture and scale, storing no size itself. The constructor and
 * setTexture refuse null, so the size methods dereference texture_ unchecked.
 */
#include "runtime/gpu/Image.h"

#include <cmath>

namespace rt::gpu {

Image::Image(TexturePtr texture) : texture_(std::move(texture)) {
    if (!texture_) throw TextureError("image of no texture");
}

void Image::setTexture(TexturePtr texture) {
    if (texture) texture_ = std::move(texture);
}

double Image::width() const { return texture_->width() * std::fabs(scaleX); }
double Image::height() const { return texture_->height() * std::fabs(scaleY); }

void Image::setWidth(double w) {
    const double tw = texture_->width();
    if (tw <= 0) return;
    // With a texture 50 wide, scaleX -1 and w 100 give -2.
    scaleX = std::copysign(w / tw, scaleX);
}

void Image::setHeight(double h) {
    const double th = texture_->height();
    if (th <= 0) return;
    scaleY = std::copysign(h / th, scaleY);
}

} // namespace rt::gpu
