/*
 * Checks how a Stage shares pointer input and drawing with layers attached over its display tree.
 * A recording layer logs the calls that reach it in its own coordinates, and a full-screen box in
 * the tree counts the presses that get past the layers. The tests send pointer and hover calls to
 * the Stage by hand, then compare logs, counter and press state; one renders a frame and reads its
 * pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/display/StageLayer.h"
#include "runtime/render/Renderer.h"

using namespace rt;

namespace {

// A layer of one colour that writes down what reaches it.
class PaintedLayer final : public StageLayer {
public:
    PaintedLayer(Rect port, std::uint32_t colour) : port_(port), colour_(colour) {}
    Rect viewPort() const override { return port_; }
    const BitmapData* picture() override {
        ++pictures;
        // Built anew on each call and kept in the layer, so the returned pointer is good only
        // until the next call or the layer's end.
        pic_ = BitmapData(int(std::round(port_.w)), int(std::round(port_.h)), colour_);
        return &pic_;
    }
    void layerPointerDown(int id, double x, double y) override { log.push_back("down " + at(x, y)); }
    void layerPointerMove(int id, double x, double y) override { log.push_back("move " + at(x, y)); }
    void layerPointerUp(int id, double x, double y) override { log.push_back("up " + at(x, y)); }
    void layerPointerCancel(int id) override { log.push_back("cancel " + std::to_string(id)); }
    void layerHover(double x, double y) override { log.push_back("hover " + at(x, y)); }
    void layerLeave() override { log.push_back("leave"); }

    Rect port_;
    std::vector<std::string> log;
    int pictures = 0;

private:
    static std::string at(double x, double y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
    std::uint32_t colour_;
    BitmapData pic_;
};

// The listener holds a reference, so the counter must outlive the box.
std::shared_ptr<DisplayObject> fullScreenBox(int& presses) {
    auto o = std::make_shared<DisplayObject>();
    DrawCmd c;
    c.w = 960;
    c.h = 640;
    c.fill = 0xFF0000FF;
    o->graphics.cmds.push_back(c);
    o->addEventListener(EventType::MouseDown, [&presses](Event&) { ++presses; });
    return o;
}

} // namespace

TEST(StageLayers, PressesInAShownPortGoToTheTopmostLayerAndStayWithIt) {
    Stage stage(960, 640);
    int treePresses = 0;
    stage.addChild(fullScreenBox(treePresses));
    // With its port unrounded, high would see a press at (160, 160) as 9.6, 9.4 and log "9,9".
    // Rounded to (150, 151) the port gives "10,9", which tells the two apart.
    PaintedLayer low({100, 100, 200, 200}, 0xFFFF0000), high({150.4, 150.6, 100, 100}, 0xFF00FF00);
    low.attach(stage);
    high.attach(stage);

    stage.pointerDown(0, 120, 120);
    stage.pointerMove(0, 700, 500); // dragged off: still the layer's
    stage.pointerUp(0, 700, 500);
    EXPECT_EQ(low.log, (std::vector<std::string>{"down 20,20", "move 600,400", "up 600,400"}));
    stage.pointerDown(3, 160, 160);
    stage.pointerUp(3, 160, 160);
    EXPECT_EQ(high.log, (std::vector<std::string>{"down 10,9", "up 10,9"})) << "ports sit on whole pixels";
    EXPECT_EQ(treePresses, 0);

    // Hover moves between layers and the tree.
    low.log.clear();
    high.log.clear();
    // (110, 110) lies in low alone. (170, 170) lies in both ports and goes to high, so low hears a
    // leave; (500, 500) lies in neither, so high leaves in turn.
    stage.hover(110, 110);
    stage.hover(170, 170);
    stage.hover(500, 500);
    EXPECT_EQ(low.log, (std::vector<std::string>{"hover 10,10", "leave"}));
    EXPECT_EQ(high.log, (std::vector<std::string>{"hover 20,19", "leave"}));

    high.detach();
    // With high detached the same point falls to low: 160 - 100 gives 60.
    stage.pointerDown(0, 160, 160);
    stage.pointerUp(0, 160, 160);
    EXPECT_EQ(low.log.back(), "up 60,60");
    low.port_ = {100, -1000, 200, 200};
    stage.pointerDown(0, 120, 120);
    EXPECT_EQ(treePresses, 1) << "a port above the stage takes nothing";
}

TEST(StageLayers, ALayerGoneWhilePressedHearsNothingMore) {
    Stage stage(960, 640);
    auto layer = std::make_unique<PaintedLayer>(Rect{0, 0, 100, 100}, 0xFFFF0000);
    layer->attach(stage);
    stage.pointerDown(0, 10, 10);
    // Destroyed with pointer 0 still down: the stage must let go of the layer here, or the move
    // and lift below would call into a dead object.
    layer.reset();
    stage.pointerMove(0, 20, 20);
    stage.pointerUp(0, 20, 20);
    EXPECT_FALSE(stage.isDown(0));
    EXPECT_TRUE(stage.layers().empty());
}

TEST(StageLayers, TheRendererCopiesEachPictureAtItsPortClippedToTheStage) {
    auto stage = std::make_shared<Stage>(960, 640);
    stage->backgroundColor = 0xFFFFFFFF;
    PaintedLayer left({-50, 600, 100, 100}, 0xFFFF0000), hidden({0, -1000, 640, 100}, 0xFF00FF00);
    left.attach(*stage);
    hidden.attach(*stage);
    Renderer r(960, 640);
    const BitmapData& frame = r.render(*stage);
    // The port spans x -50 to 50 and y 600 to 700, so the stage shows x 0 to 49 and y 600 to 639
    // of it. Two points lie in that piece, two beside it.
    EXPECT_EQ(frame.at(0, 600), 0xFFFF0000u);
    EXPECT_EQ(frame.at(49, 639), 0xFFFF0000u);
    EXPECT_EQ(frame.at(50, 620), 0xFFFFFFFFu);
    EXPECT_EQ(frame.at(10, 590), 0xFFFFFFFFu);
    EXPECT_EQ(hidden.pictures, 0) << "a port off the stage is not asked for its picture";
}

TEST(StageLayers, ACancelledPressLeavesTheLayerWithoutALift) {
    Stage stage(960, 640);
    int treePresses = 0;
    stage.addChild(fullScreenBox(treePresses));
    PaintedLayer layer({100, 100, 200, 200}, 0xFFFF0000);
    layer.attach(stage);
    stage.pointerDown(7, 120, 120);
    stage.pointerDown(8, 500, 500); // and one on the tree, whose stage is no shared object here
    stage.cancelPresses();
    stage.pointerMove(7, 130, 130);
    stage.pointerUp(7, 130, 130);
    EXPECT_EQ(layer.log, (std::vector<std::string>{"down 20,20", "cancel 7"}));
    EXPECT_FALSE(stage.isDown(7));
    EXPECT_FALSE(stage.isDown(8));
    EXPECT_EQ(treePresses, 1);
}
