/*
 * Gives a stage object's picture a whole-point size with a small growth on top, removes that
 * growth when the picture is placed, and finds its named parts.
 */
#include "game/monono/Mono.h"

#include <cmath>

#include "runtime/display/DisplayObject.h"

namespace monono {

namespace {

constexpr double kGrowth = 0.4;
// Sizes and positions are whole points up to rounding noise of this size.
constexpr double kNoise = 1e-6;

const char* const kFire[] = {"fire1", "fire2", "fire3", "fire4", "fire5"};
const char* const kShita[] = {"shita1", "shita2", "shita3", "shita4", "shita5"};

} // namespace

// The noise is added to the absolute value, so -29.9999998 gives -30 just as 29.9999998 gives 30.
// Infinity and NaN give 0.
double wholePoints(double v)
{
    if (!std::isfinite(v)) return 0;
    const double whole = std::floor(std::fabs(v) + kNoise);
    return v < 0 ? -whole : whole;
}

Mono::Mono(std::shared_ptr<const rt::Timeline> timeline, int no) : rt::Clip(std::move(timeline)), shurui(no)
{
    x = wholePoints(x);
    y = wholePoints(y);
    setWidth(wholePoints(width()));
    setHeight(wholePoints(height()));
    gotoAndStop(1);
    // The growth must follow the cut, which would remove it: a width of 30.2 becomes 30, then
    // 30.4, and _ini later brings it back to 30.
    setWidth(width() + kGrowth);
    setHeight(height() + kGrowth);
}

void Mono::_ini(double px, double py, double /*width*/, double /*height*/)
{
    x = px;
    y = py;
    setWidth(wholePoints(width()));
    setHeight(wholePoints(height()));
}

rt::DisplayObject* Mono::fire(int h) const { return h >= 1 && h <= 5 ? part(kFire[h - 1]) : nullptr; }

rt::DisplayObject* Mono::shita(int h) const { return h >= 1 && h <= 5 ? part(kShita[h - 1]) : nullptr; }

rt::TextField* Mono::warp_no() const { return dynamic_cast<rt::TextField*>(part("warp_no")); }

} // namespace monono
