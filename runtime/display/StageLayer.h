#pragma once
#include "runtime/core/BitmapData.h"
#include "runtime/core/Geometry.h"

namespace rt {

class Stage;

// A native view laid over the whole display tree (and the GPU layer beneath
// it) in a rectangle of the stage, its view port: what a platform's web view
// is. The renderer copies the layer's picture into the frame at the port, and
// the stage hands the layer every press that starts inside the shown part of
// the port, instead of giving it to the tree. A port that is empty or lies off
// the stage shows nothing and takes nothing.
//
// A layer attaches itself to one stage at a time; destroying it detaches it.
class StageLayer {
public:
    StageLayer() = default;
    virtual ~StageLayer();
    StageLayer(const StageLayer&) = delete;
    StageLayer& operator=(const StageLayer&) = delete;

    // Puts the layer on top of the stage's layers (moving it from another stage).
    void attach(Stage& stage);
    void detach();
    Stage* stage() const { return stage_; }

    // The rectangle in stage points; empty (zero or negative size) hides it.
    virtual Rect viewPort() const = 0;
    // Port-sized opaque picture to show now, or nullptr for none. Called by the
    // renderer for a shown port only, once per painted frame, so a layer can
    // bring its picture up to date here.
    virtual const BitmapData* picture() = 0;

    // Pointer input in port coordinates (0, 0 is the port's top-left). A press
    // that began in the port keeps coming here until it is lifted, wherever it
    // moves; hover is mouse motion over the port with no button held, and
    // leave tells that the hovering mouse went elsewhere.
    virtual void layerPointerDown(int id, double x, double y) {}
    virtual void layerPointerMove(int id, double x, double y) {}
    virtual void layerPointerUp(int id, double x, double y) {}
    // The press ended without a release (the app went to the background):
    // nothing acts on it.
    virtual void layerPointerCancel(int id) {}
    virtual void layerHover(double x, double y) {}
    virtual void layerLeave() {}

    // The port's part that lies on a stage of the given size, in whole pixels
    // (empty when none does).
    static Rect visiblePart(const Rect& port, int stageWidth, int stageHeight);

private:
    friend class Stage;
    Stage* stage_ = nullptr;
};

} // namespace rt
