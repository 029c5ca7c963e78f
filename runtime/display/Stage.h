#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/display/StageLayer.h"

namespace rt {

// The root of the display tree: stage size, frame rate, the per-frame phases
// (playheads, enter-frame, frame scripts) and the routing of pointer input to
// the objects under the pointer.
class Stage final : public Container {
public:
    Stage(int width, int height) : stageWidth(width), stageHeight(height) {}
    ~Stage() override;

    const int stageWidth;
    const int stageHeight;
    double frameRate = 24;
    enum class ScaleMode { NoScale, ShowAll } scaleMode = ScaleMode::NoScale;
    bool alignCentre = false;
    // Colour behind everything, 0xAARRGGBB (always painted opaque).
    std::uint32_t backgroundColor = 0xFFFFFFFF;
    // When true, pointers also produce touch events (touch-point mode).
    bool touchEvents = true;

    // One frame of the tree: move playheads, run enter-frame handlers, run frame scripts.
    void tick();

    // Pointer input in stage coordinates. The primary pointer also makes the
    // mouse events: pointer 0 (the mouse) always is; otherwise the first
    // pointer to go down while no primary one is down (the first finger),
    // until it is lifted. A move of the primary pointer while it is down
    // also makes a mouse move, so a drag works with a mouse as with a finger.
    void pointerDown(int id, double px, double py);
    void pointerMove(int id, double px, double py);
    void pointerUp(int id, double px, double py);
    // Mouse motion with no button held: roll events only.
    void hover(double px, double py);
    // Every held press ends without a release (the app went to the
    // background): the objects that saw a press, the one pressed and the one
    // the pointer lies over now with their ancestors, each hear one
    // PressCancel; a layer holding a press gets layerPointerCancel. A later
    // lift or move of those pointers presses nothing.
    void cancelPresses();

    // The object that takes a press at the stage point, or nullptr.
    DisplayObject* hitTarget(double px, double py);
    bool isDown(int id) const { return pointers_.count(id) != 0 || layerPointers_.count(id) != 0; }

    // Native views above the whole tree, bottom first (see StageLayer). A
    // press that starts in a layer's shown port goes to the topmost such layer
    // and not to the tree.
    const std::vector<StageLayer*>& layers() const { return layers_; }
    StageLayer* layerAt(double px, double py) const;

private:
    friend class StageLayer;
    void addLayer(StageLayer* layer);
    void removeLayer(StageLayer* layer);
    void hoverLayer(StageLayer* layer, double px, double py);

    struct PointerState {
        std::weak_ptr<DisplayObject> down;  // mouse-down target
        std::weak_ptr<DisplayObject> over;  // object under the pointer
        Point at;                           // where the pointer was last
    };
    std::shared_ptr<DisplayObject> heldTarget(double px, double py);
    void collect(DisplayObject* o);
    void send(DisplayObject* target, EventType type, int id, double px, double py);
    void roll(DisplayObject* before, DisplayObject* now, int id, double px, double py);
    void moveOver(PointerState& ps, DisplayObject* now, int id, double px, double py);
    void cancel(const PointerState& ps, int id);

    std::map<int, PointerState> pointers_;
    std::weak_ptr<DisplayObject> hover_;
    int primary_ = -1; // the pointer making mouse events, -1 when none is down
    bool isPrimary(int id) const { return id == 0 || id == primary_; }
    std::vector<std::shared_ptr<DisplayObject>> walk_;
    std::vector<StageLayer*> layers_;
    std::map<int, StageLayer*> layerPointers_; // presses a layer took, until lifted
    StageLayer* hoverLayer_ = nullptr;         // the layer the mouse hovers over
};

} // namespace rt
