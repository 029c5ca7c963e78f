/*
 * Links a layer with its stage in both directions and cuts its port to the stage's pixels, the
 * rectangle Stage::layerAt tests pointers against.
 */
#include "runtime/display/StageLayer.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Stage.h"

namespace rt {

StageLayer::~StageLayer() { detach(); }

void StageLayer::attach(Stage& stage) {
    // Leaving first keeps a repeated attach from listing the layer twice.
    detach();
    stage_ = &stage;
    stage.addLayer(this);
}

void StageLayer::detach() {
    if (!stage_) return;
    Stage* s = stage_;
    stage_ = nullptr;
    s->removeLayer(this);
}

Rect StageLayer::visiblePart(const Rect& port, int stageWidth, int stageHeight) {
    // NaN or huge sides show nothing rather than wrap.
    if (!(port.w > 0 && port.h > 0 && std::isfinite(port.x) && std::isfinite(port.y) && std::isfinite(port.w) &&
          std::isfinite(port.h)))
        return Rect{};
    const double x0 = std::max(0.0, std::round(port.x)), y0 = std::max(0.0, std::round(port.y));
    // Position and size are rounded apart: x 10.4 with w 20.4 ends at 10 + 20 = 30, not 31.
    const double x1 = std::min(double(stageWidth), std::round(port.x) + std::round(port.w));
    const double y1 = std::min(double(stageHeight), std::round(port.y) + std::round(port.h));
    if (x1 <= x0 || y1 <= y0) return Rect{};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace rt
