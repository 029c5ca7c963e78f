// The display tree: hit tests, pointer events, the tree's own rules, sizes
// and a display object's shapes.
#include <gtest/gtest.h>

#include <array>

#include "runtime/display/Stage.h"
#include "tests/support/Shapes.h"

using namespace rt;

TEST(HitTest, PressPassesThroughClipsThatTakeNoPresses) {
    auto stage = std::make_shared<Stage>(960, 640);
    auto below = box("below", 0, 0, 100, 100);
    auto cover = std::make_shared<Clip>();
    cover->addChild(box("coverArt", 0, 0, 100, 100));
    stage->addChild(below);
    stage->addChild(cover);
    EXPECT_EQ(stage->hitTarget(50, 50)->name, "coverArt");
    cover->takeNoPresses();
    EXPECT_EQ(stage->hitTarget(50, 50), below.get());
    // mouseChildren off alone: the container itself takes the press
    cover->mouseEnabled = true;
    EXPECT_EQ(stage->hitTarget(50, 50), cover.get());
    cover->visible = false;
    EXPECT_EQ(stage->hitTarget(50, 50), below.get());
    EXPECT_EQ(stage->hitTarget(150, 50), nullptr);
}

TEST(HitTest, FollowsScaleAndRotation) {
    auto stage = std::make_shared<Stage>(960, 640);
    auto parent = std::make_shared<Container>();
    parent->x = 100;
    parent->y = 100;
    parent->scaleX = 2;
    parent->rotation = 90; // local +x points down
    auto b = box("b", 0, 0, 10, 10);
    parent->addChild(b);
    stage->addChild(parent);
    EXPECT_EQ(stage->hitTarget(95, 115), b.get());
    EXPECT_EQ(stage->hitTarget(105, 115), nullptr);
}

TEST(Events, PressReleaseAndClickBubbleToTheButton) {
    auto stage = std::make_shared<Stage>(960, 640);
    auto button = std::make_shared<Clip>();
    button->addChild(box("face", 10, 10, 50, 50));
    stage->addChild(button);
    std::vector<std::string> seen;
    button->addEventListener(EventType::MouseDown, [&](Event&) { seen.push_back("down"); });
    button->addEventListener(EventType::MouseUp, [&](Event&) { seen.push_back("up"); });
    button->addEventListener(EventType::Click, [&](Event&) { seen.push_back("click"); });
    button->addEventListener(EventType::TouchBegin, [&](Event& e) { seen.push_back("tb" + std::to_string(e.touchPointID)); });
    stage->pointerDown(0, 20, 20);
    stage->pointerUp(0, 20, 20);
    stage->pointerDown(3, 20, 20); // a lone finger is the primary pointer: it presses like the mouse
    stage->pointerUp(3, 200, 200); // released elsewhere: no release on the button, no click
    EXPECT_EQ(seen, (std::vector<std::string>{"tb0", "down", "up", "click", "tb3", "down"}));
}

TEST(Events, OnlyThePrimaryFingerMakesMouseEvents) {
    auto stage = std::make_shared<Stage>(960, 640);
    auto button = std::make_shared<Clip>();
    button->addChild(box("face", 10, 10, 50, 50));
    stage->addChild(button);
    std::vector<std::string> seen;
    auto log = [&](const char* what) {
        return [&seen, what](Event& e) {
            seen.push_back(std::string(what) + std::to_string(e.touchPointID) + (e.isPrimaryTouchPoint ? "p" : ""));
        };
    };
    button->addEventListener(EventType::MouseDown, log("down"));
    button->addEventListener(EventType::MouseUp, log("up"));
    button->addEventListener(EventType::Click, log("click"));
    stage->pointerDown(1000, 20, 20); // first finger: primary
    stage->pointerDown(1001, 30, 30); // second finger while the first is down: touch only
    stage->pointerUp(1001, 30, 30);
    stage->pointerUp(1000, 20, 20);
    stage->pointerDown(1001, 30, 30); // the next lone finger is primary again
    stage->pointerUp(1001, 30, 30);
    EXPECT_EQ(seen, (std::vector<std::string>{"down1000p", "up1000p", "click1000p", "down1001p", "up1001p",
                                              "click1001p"}));
}

TEST(Events, AHeldPrimaryPointerMakesMouseMovesAndAHoverNone) {
    // A drag over a layer is heard as mouse moves whether the pointer is the
    // mouse (with or without touch events) or the first finger; a second
    // finger and a mouse moving with no button held make none.
    for (const bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch events on" : "touch events off");
        auto stage = std::make_shared<Stage>(960, 640);
        stage->touchEvents = touch;
        auto layer = box("layer", 0, 0, 300, 300);
        stage->addChild(layer);
        std::vector<std::string> seen;
        layer->addEventListener(EventType::MouseMove, [&](Event& e) {
            seen.push_back(std::to_string(e.touchPointID) + "@" + std::to_string(int(e.stageX)));
        });
        stage->pointerMove(0, 10, 10); // hover
        stage->pointerDown(0, 10, 10);
        stage->pointerMove(0, 40, 10);
        stage->pointerMove(0, 400, 10); // off the layer: the move goes to what lies there
        stage->pointerMove(0, 70, 10);
        stage->pointerUp(0, 70, 10);
        stage->pointerMove(0, 90, 10); // hover again
        if (touch) {
            stage->pointerDown(1000, 10, 10);
            stage->pointerDown(1001, 20, 20);
            stage->pointerMove(1001, 50, 20); // the second finger
            stage->pointerMove(1000, 60, 10);
            stage->pointerUp(1001, 50, 20);
            stage->pointerUp(1000, 60, 10);
        }
        std::vector<std::string> want = {"0@40", "0@70"};
        if (touch) want.push_back("1000@60");
        EXPECT_EQ(seen, want);
    }
}

TEST(Events, RollEventsReachTheButtonHoldingThePartsUnderThePointer) {
    // A button whose parts take presses: moving between its parts is no
    // roll-out of the button; leaving both is one.
    auto stage = std::make_shared<Stage>(960, 640);
    auto button = std::make_shared<Container>();
    auto left = box("left", 0, 0, 50, 50);
    auto right = box("right", 50, 0, 50, 50);
    button->addChild(left);
    button->addChild(right);
    stage->addChild(button);
    std::vector<std::string> seen;
    auto log = [&seen](std::string what) { return [&seen, what](Event&) { seen.push_back(what); }; };
    button->addEventListener(EventType::RollOver, log("button over"));
    button->addEventListener(EventType::RollOut, log("button out"));
    left->addEventListener(EventType::RollOver, log("left over"));
    left->addEventListener(EventType::RollOut, log("left out"));
    right->addEventListener(EventType::RollOver, log("right over"));
    right->addEventListener(EventType::RollOut, log("right out"));
    stage->hover(200, 10);
    stage->hover(10, 10);
    stage->hover(60, 10);
    stage->hover(200, 10);
    EXPECT_EQ(seen, (std::vector<std::string>{"button over", "left over", "left out", "right over", "right out",
                                              "button out"}));
    // Dragging with the button held gives the same events.
    seen.clear();
    stage->hover(10, 10);
    stage->pointerDown(0, 10, 10);
    stage->pointerMove(0, 60, 10);
    stage->pointerMove(0, 200, 10);
    stage->pointerUp(0, 200, 10);
    EXPECT_EQ(seen, (std::vector<std::string>{"button over", "left over", "left out", "right over", "right out",
                                              "button out"}));
}

TEST(Events, HandlerMayRemoveItselfAndOthers) {
    EventDispatcher d;
    int a = 0, b = 0;
    ListenerId idB = 0;
    ListenerId idA = d.addEventListener(EventType::EnterFrame, [&](Event&) {
        ++a;
        d.removeEventListener(idA);
        d.removeEventListener(idB);
    });
    idB = d.addEventListener(EventType::EnterFrame, [&](Event&) { ++b; });
    Event e{EventType::EnterFrame};
    d.dispatchLocal(e);
    d.dispatchLocal(e);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(d.hasEventListener(EventType::EnterFrame));
}

TEST(Events, ReleaseThatClosesThePopupUnderTheFinger) {
    // The popup is owned by the tree alone: the finger's release handler
    // closes it, and the rest of the release still reaches the button.
    auto stage = std::make_shared<Stage>(960, 640);
    std::weak_ptr<DisplayObject> gone;
    std::vector<std::string> seen;
    {
        auto popup = std::make_shared<Container>();
        auto button = box("ok", 10, 10, 50, 50);
        popup->addChild(button);
        stage->addChild(popup);
        gone = button;
        Container* root = stage.get();
        Container* p = popup.get();
        button->addEventListener(EventType::TouchEnd, [&seen, root, p](Event&) {
            seen.push_back("end");
            root->removeChild(p);
        });
        button->addEventListener(EventType::MouseUp, [&seen](Event&) { seen.push_back("up"); });
        button->addEventListener(EventType::Click, [&seen](Event&) { seen.push_back("click"); });
    }
    stage->pointerDown(0, 20, 20);
    stage->pointerUp(0, 20, 20);
    EXPECT_EQ(seen, (std::vector<std::string>{"end", "up", "click"}));
    EXPECT_TRUE(gone.expired()) << "the closed popup is freed once the release is done";
    // A press that closes the popup on touch-begin still makes its mouse press.
    seen.clear();
    auto popup = std::make_shared<Container>();
    auto button = box("ok", 10, 10, 50, 50);
    popup->addChild(button);
    stage->addChild(popup);
    Container* root = stage.get();
    Container* p = popup.get();
    button->addEventListener(EventType::TouchBegin, [&seen, root, p](Event&) {
        seen.push_back("begin");
        root->removeChild(p);
    });
    button->addEventListener(EventType::MouseDown, [&seen](Event&) { seen.push_back("down"); });
    gone = button;
    popup.reset();
    button.reset();
    stage->pointerDown(0, 20, 20);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "down"}));
    EXPECT_TRUE(gone.expired());
    stage->pointerUp(0, 20, 20);
}

TEST(Events, ACancelledPressEndsWithoutAReleaseAndItsLiftIsNobodys) {
    // A press slid from one part of a pad onto the other, and a second finger
    // elsewhere: each object that saw a press hears one cancel, the pad
    // holding both parts once, and nothing hears a release or a click.
    auto stage = std::make_shared<Stage>(960, 640);
    auto pad = std::make_shared<Container>();
    pad->name = "pad";
    auto left = box("left", 0, 0, 50, 50);
    auto right = box("right", 50, 0, 50, 50);
    pad->addChild(left);
    pad->addChild(right);
    auto other = box("other", 200, 0, 50, 50);
    stage->addChild(pad);
    stage->addChild(other);
    std::vector<std::string> seen;
    for (DisplayObject* o : {static_cast<DisplayObject*>(left.get()), static_cast<DisplayObject*>(right.get()),
                             static_cast<DisplayObject*>(pad.get()), other.get()}) {
        for (EventType t : {EventType::PressCancel, EventType::MouseUp, EventType::TouchEnd, EventType::Click,
                            EventType::MouseDown}) {
            o->addEventListener(t, [&seen, o, t](Event& e) {
                if (e.currentTarget != o) return;
                const char* what = t == EventType::PressCancel ? " cancel " : t == EventType::MouseDown ? " down " : " release ";
                seen.push_back(o->name + what + std::to_string(e.touchPointID) + (e.isPrimaryTouchPoint ? "p" : "") +
                               " at " + std::to_string(int(e.stageX)));
            });
        }
    }
    stage->pointerDown(1000, 10, 10);
    stage->pointerMove(1000, 60, 10);
    stage->pointerDown(1001, 210, 10);
    seen.clear();
    stage->cancelPresses();
    EXPECT_EQ(seen, (std::vector<std::string>{"left cancel 1000p at 60", "pad cancel 1000p at 60",
                                              "right cancel 1000p at 60", "other cancel 1001 at 210"}));
    EXPECT_FALSE(stage->isDown(1000));
    EXPECT_FALSE(stage->isDown(1001));
    seen.clear();
    stage->pointerMove(1000, 10, 10);
    stage->pointerUp(1000, 10, 10);
    stage->pointerUp(1001, 210, 10);
    EXPECT_TRUE(seen.empty()) << "the lifts of cancelled presses press nothing";
    // The next finger is the primary one again and presses as ever.
    stage->pointerDown(1002, 210, 10);
    stage->pointerUp(1002, 210, 10);
    EXPECT_EQ(seen, (std::vector<std::string>{"other down 1002p at 210", "other release 1002p at 210",
                                              "other release 1002p at 210", "other release 1002p at 210"}));
}

TEST(Events, EnterFrameSkipsObjectsRemovedEarlierInTheSameFrame) {
    auto stage = std::make_shared<Stage>(960, 640);
    auto screen = std::make_shared<Container>();
    auto other = std::make_shared<Container>();
    stage->addChild(screen);
    stage->addChild(other);
    int screenFrames = 0, otherFrames = 0;
    Container* root = stage.get();
    Container* o = other.get();
    screen->addEventListener(EventType::EnterFrame, [&, root, o](Event&) {
        ++screenFrames;
        root->removeChild(o); // e.g. a screen switch tearing the old screen down
    });
    other->addEventListener(EventType::EnterFrame, [&](Event&) { ++otherFrames; });
    stage->tick();
    stage->tick();
    EXPECT_EQ(screenFrames, 2);
    EXPECT_EQ(otherFrames, 0);
}

TEST(Tree, AContainerCannotBePutInsideItsOwnChild) {
    auto stage = std::make_shared<Stage>(960, 640);
    auto outer = std::make_shared<Container>();
    auto inner = std::make_shared<Container>();
    stage->addChild(outer);
    outer->addChild(inner);
    EXPECT_EQ(inner->addChild(outer), nullptr);
    ASSERT_EQ(outer->parent(), stage.get()); // no loop of parents to walk below
    EXPECT_EQ(inner->parent(), outer.get());
    EXPECT_EQ(inner->numChildren(), 0);
    EXPECT_EQ(inner->stage(), stage.get());
}

TEST(HitTest, ObjectScaledToNothingTakesNoPress) {
    // A popup that grows from scale 0 has no area on its first frame.
    auto stage = std::make_shared<Stage>(960, 640);
    auto popup = std::make_shared<Container>();
    popup->x = 480;
    popup->y = 320;
    popup->scaleX = 0;
    popup->scaleY = 0;
    auto b = box("b", -20, -20, 40, 40);
    popup->addChild(b);
    stage->addChild(popup);
    EXPECT_EQ(stage->hitTarget(900, 600), nullptr);
    EXPECT_EQ(stage->hitTarget(480, 320), nullptr);
    popup->scaleX = 0.5;
    popup->scaleY = 0.5;
    EXPECT_EQ(stage->hitTarget(489, 329), b.get()); // local (18, 18)
    EXPECT_EQ(stage->hitTarget(491, 320), nullptr); // local (22, 0)
}


TEST(Size, WidthAndHeightFollowScaleTurnAndEveryChild) {
    auto c = std::make_shared<Container>();
    c->addChild(box("a", 0, -15, 30, 30));
    auto far = box("far", 0, 40, 10, 10); // a hidden child still counts
    far->visible = false;
    c->addChild(far);
    struct Case {
        double sx, sy, rot, w, h;
    };
    // Content box: x 0 .. 30 (30 wide), y -15 .. 50 (65 high).
    const Case cases[] = {
        {1, 1, 0, 30, 65},   {2, 1, 0, 60, 65},  {-1, 1, 0, 30, 65}, // a mirror measures the same
        {1, 0.5, 0, 30, 32.5}, {1, 1, 90, 65, 30}, {2, 1, 270, 65, 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.sx << " " << k.sy << " " << k.rot);
        c->scaleX = k.sx;
        c->scaleY = k.sy;
        c->rotation = k.rot;
        EXPECT_NEAR(c->width(), k.w, 1e-9);
        EXPECT_NEAR(c->height(), k.h, 1e-9);
    }
    EXPECT_EQ(std::make_shared<Container>()->width(), 0) << "nothing in it measures 0";
}

TEST(Size, SettingASizeScalesTheAxisThatLiesAlongIt) {
    auto o = box("o", 0, 0, 20, 10);
    o->setWidth(30);
    EXPECT_DOUBLE_EQ(o->scaleX, 1.5);
    EXPECT_DOUBLE_EQ(o->scaleY, 1);
    o->scaleX = -1.5; // mirrored: stays mirrored
    o->setHeight(25);
    o->setWidth(40);
    EXPECT_DOUBLE_EQ(o->scaleX, -2);
    EXPECT_DOUBLE_EQ(o->scaleY, 2.5);
    o->scaleX = o->scaleY = 1;
    o->rotation = 90; // on its side: the parent's width is its own height
    o->setWidth(30);
    EXPECT_DOUBLE_EQ(o->scaleY, 3);
    EXPECT_DOUBLE_EQ(o->width(), 30);
    // Nothing to scale, or no size to scale to: left as it is.
    auto empty = std::make_shared<DisplayObject>();
    empty->setWidth(50);
    EXPECT_EQ(empty->scaleX, 1);
    o->setHeight(-3);
    o->setHeight(std::nan(""));
    EXPECT_DOUBLE_EQ(o->scaleX, 1);
}


TEST(GraphicsBitmap, FillsTheBoxAndTakesThePicturesOwnSideWhereTheBoxHasNone) {
    auto pic = std::make_shared<BitmapData>(4, 3, 0xFF0000FFu);
    struct Case {
        const char* what;
        Rect box;
        Rect drawn;
    } cases[] = {
        {"no box: its own size at the origin", Rect{}, Rect{0, 0, 4, 3}},
        {"a box: filled", Rect{5, 6, 20, 10}, Rect{5, 6, 20, 10}},
        {"a box without height: its own height", Rect{1, 2, 8, 0}, Rect{1, 2, 8, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Graphics g;
        g.drawBitmap(pic, c.box);
        ASSERT_EQ(g.cmds.size(), 1u);
        EXPECT_EQ(g.cmds[0].kind, DrawCmd::Kind::Bitmap);
        EXPECT_EQ(g.cmds[0].bitmap, pic);
        const Rect b = g.bounds();
        EXPECT_EQ((std::array{b.x, b.y, b.w, b.h}), (std::array{c.drawn.x, c.drawn.y, c.drawn.w, c.drawn.h}));
    }
    Graphics none;
    none.drawBitmap(nullptr, Rect{0, 0, 10, 10});
    EXPECT_TRUE(none.empty()) << "no picture, no shape";
}
