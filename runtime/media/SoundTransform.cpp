/*
 * Keeps a volume finite and never negative by passing the constructor's and the setter's values
 * through one filter.
 */
#include "runtime/media/SoundTransform.h"

#include <cmath>

namespace rt {

namespace {
double sane(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }
} // namespace

SoundTransform::SoundTransform(double volume) : volume_(sane(volume)) {}

void SoundTransform::setVolume(double volume) {
    volume_ = sane(volume);
}

} // namespace rt
