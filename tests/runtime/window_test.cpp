#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/window/SdlPlatform.h"
#include "runtime/render/Renderer.h"
#include "tests/support/Shapes.h"

using namespace rt;

// ---------------------------------------------------------------- show-all placement

TEST(ShowAll, FitsTheStageWholeAndCentred) {
    struct Case {
        int ww, wh;
        double scale;
        int x, y, w, h;
    };
    // scale = the smaller of window / stage on each axis; the area is the
    // stage at that scale, centred, the rest bands.
    const std::vector<Case> cases = {
        {960, 640, 1.0, 0, 0, 960, 640},
        {1920, 1080, 1080.0 / 640, 150, 0, 1620, 1080},
        {800, 800, 800.0 / 960, 0, 133, 800, 533},
        {500, 1000, 500.0 / 960, 0, 333, 500, 333},
        {480, 320, 0.5, 0, 0, 480, 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ww) + "x" + std::to_string(c.wh));
        const ShowAllFit f = ShowAllFit::compute(c.ww, c.wh, 960, 640);
        EXPECT_NEAR(f.scale, c.scale, 1e-9);
        EXPECT_EQ(f.x, c.x);
        EXPECT_EQ(f.y, c.y);
        EXPECT_EQ(f.width, c.w);
        EXPECT_EQ(f.height, c.h);
        // The area's corners and centre are the stage's.
        const Point tl = f.toStage(c.x, c.y);
        const Point br = f.toStage(c.x + c.w, c.y + c.h);
        const Point mid = f.toStage(c.x + c.w / 2.0, c.y + c.h / 2.0);
        EXPECT_NEAR(tl.x, 0, 1e-9);
        EXPECT_NEAR(tl.y, 0, 1e-9);
        EXPECT_NEAR(br.x, 960, 1e-9);
        EXPECT_NEAR(br.y, 640, 1e-9);
        EXPECT_NEAR(mid.x, 480, 1e-9);
        EXPECT_NEAR(mid.y, 320, 1e-9);
    }
    // A point in a band lies off the stage.
    const ShowAllFit tall = ShowAllFit::compute(500, 1000, 960, 640);
    EXPECT_LT(tall.toStage(250, 100).y, 0);
    EXPECT_GT(tall.toStage(250, 900).y, 640);
    const ShowAllFit wide = ShowAllFit::compute(1920, 1080, 960, 640);
    EXPECT_LT(wide.toStage(50, 540).x, 0);
    // A window of nothing still gives a usable area.
    const ShowAllFit none = ShowAllFit::compute(0, 0, 960, 640);
    EXPECT_GE(none.width, 1);
    EXPECT_GE(none.height, 1);
}

// ---------------------------------------------------------------- the window under the dummy driver

namespace {

struct Seen {
    EventType type;
    int id;
    double x, y;
};

// An app in a real (dummy-driver) window, with a full-stage target that
// records the pointer events it receives.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto p = std::make_unique<SdlPlatform>(960, 640, "window test");
        sdl = p.get();
        app = std::make_unique<Application>(std::make_unique<ManualClock>(), std::move(p), Settings("TEST", {}),
                                            DeviceInfo{});
        app->setFrameRate(36);
        app->activate.connect([this] { ++activations; });
        app->deactivate.connect([this] { ++deactivations; });
        app->exiting.connect([this] { ++exits; });
        app->step(); // the window's own start-up events
        target = shapeObject(rectCmd(0, 0, 960, 640, 0xFF336699));
        for (EventType t : {EventType::TouchBegin, EventType::TouchMove, EventType::TouchEnd, EventType::MouseDown,
                            EventType::MouseUp, EventType::PressCancel}) {
            target->addEventListener(t, [this](Event& e) {
                // The primary finger's mouse copies are the stage's business (tested with the
                // display tree); here only the mouse's own presses count as mouse events.
                const bool mouse = e.type == EventType::MouseDown || e.type == EventType::MouseUp;
                if (mouse && e.touchPointID != 0) return;
                seen.push_back({e.type, e.touchPointID, e.stageX, e.stageY});
            });
        }
        app->stage().addChild(target);
    }
    void TearDown() override { app.reset(); }

    void key(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        SDL_PushEvent(&e);
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        SDL_PushEvent(&e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(sdl->window());
        SDL_PushEvent(&e);
    }
    std::vector<Seen> take() {
        app->step();
        auto out = seen;
        seen.clear();
        return out;
    }

    SdlPlatform* sdl = nullptr;
    std::unique_ptr<Application> app;
    std::shared_ptr<DisplayObject> target;
    std::vector<Seen> seen;
    int activations = 0, deactivations = 0, exits = 0;
};

} // namespace

TEST_F(WindowTest, BoundKeysAreTouchesAtTheirPoints) {
    ASSERT_TRUE(sdl->bindKey("Left", 101, 100, 500));
    ASSERT_TRUE(sdl->bindKey("Space", 103, 800, 520));
    EXPECT_FALSE(sdl->bindKey("NoSuchKeyAnywhere", 9, 0, 0));

    key(SDLK_LEFT, true);
    auto s = take();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, EventType::TouchBegin);
    EXPECT_EQ(s[0].id, 101);
    EXPECT_DOUBLE_EQ(s[0].x, 100);
    EXPECT_DOUBLE_EQ(s[0].y, 500);

    key(SDLK_LEFT, true, true); // auto-repeat of the held key
    key(SDLK_x, true);          // unbound
    EXPECT_TRUE(take().empty());

    key(SDLK_SPACE, true); // a second key at once: a second finger
    s = take();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].id, 103);

    key(SDLK_LEFT, false);
    key(SDLK_SPACE, false);
    s = take();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].type, EventType::TouchEnd);
    EXPECT_EQ(s[0].id, 101);
    EXPECT_EQ(s[1].type, EventType::TouchEnd);
    EXPECT_EQ(s[1].id, 103);
    EXPECT_DOUBLE_EQ(s[1].x, 800);
    EXPECT_FALSE(app->stage().isDown(101));

    // Cleared while held: the lift still ends the touch, then the key is dead.
    key(SDLK_LEFT, true);
    take();
    sdl->clearKeyBindings();
    key(SDLK_LEFT, false);
    s = take();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, EventType::TouchEnd);
    key(SDLK_LEFT, true);
    EXPECT_TRUE(take().empty());
}

TEST_F(WindowTest, TwoKeysOnOnePointHoldItUntilBothAreUp) {
    // Bound through the app's platform, as game code does it.
    EXPECT_TRUE(app->platform().bindKey("Left", 101, 100, 500));
    EXPECT_TRUE(app->platform().bindKey("A", 101, 100, 500));
    key(SDLK_LEFT, true);
    key(SDLK_a, true);
    EXPECT_EQ(take().size(), 1u);
    key(SDLK_LEFT, false);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(app->stage().isDown(101));
    key(SDLK_a, false);
    auto s = take();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, EventType::TouchEnd);

    // Rebinding a held key: lifting it ends the old touch, the next press uses the new point.
    key(SDLK_LEFT, true);
    take();
    sdl->bindKey("Left", 102, 200, 500);
    key(SDLK_LEFT, false);
    s = take();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].id, 101);
    key(SDLK_LEFT, true);
    s = take();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].id, 102);
    EXPECT_DOUBLE_EQ(s[0].x, 200);
}

TEST_F(WindowTest, WithoutTouchPointsKeysAndMouseArePresses) {
    app->stage().touchEvents = false;
    sdl->bindKey("Right", 102, 300, 500);
    key(SDLK_RIGHT, true);
    auto s = take();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, EventType::MouseDown);
    EXPECT_DOUBLE_EQ(s[0].x, 300);
    key(SDLK_RIGHT, false);
    s = take();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, EventType::MouseUp);

    mouse(SDL_MOUSEBUTTONDOWN, 40, 50);
    mouse(SDL_MOUSEBUTTONUP, 40, 50);
    s = take();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].type, EventType::MouseDown);
    EXPECT_EQ(s[1].type, EventType::MouseUp);
}

TEST_F(WindowTest, MouseIsATouchPointMappedThroughTheShowAllArea) {
    SDL_SetWindowSize(sdl->window(), 1920, 1080);
    app->step();
    EXPECT_EQ(sdl->drawableWidth(), 1620);
    EXPECT_EQ(sdl->drawableHeight(), 1080);

    mouse(SDL_MOUSEBUTTONDOWN, 150 + 810, 540);
    mouse(SDL_MOUSEMOTION, 150 + 1215, 810);
    mouse(SDL_MOUSEBUTTONUP, 150 + 1215, 810);
    auto s = take();
    ASSERT_EQ(s.size(), 5u); // touch begin + mouse down, move, touch end + mouse up
    EXPECT_EQ(s[0].type, EventType::TouchBegin);
    EXPECT_EQ(s[0].id, 0);
    EXPECT_NEAR(s[0].x, 480, 1e-6);
    EXPECT_NEAR(s[0].y, 320, 1e-6);
    EXPECT_EQ(s[1].type, EventType::MouseDown);
    EXPECT_EQ(s[2].type, EventType::TouchMove);
    EXPECT_EQ(s[3].type, EventType::TouchEnd);
    EXPECT_NEAR(s[2].x, 720, 1e-6);
    EXPECT_NEAR(s[2].y, 480, 1e-6);
    EXPECT_NEAR(s[3].x, 720, 1e-6);
    EXPECT_EQ(s[4].type, EventType::MouseUp);
}

TEST_F(WindowTest, FingersGetTheirOwnIds) {
    SDL_SetWindowSize(sdl->window(), 800, 800); // stage area: 800 x 533 from y 133
    app->step();
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f);
    auto s = take();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].type, EventType::TouchBegin);
    EXPECT_EQ(s[0].id, SdlPlatform::kFirstFingerId);
    EXPECT_NEAR(s[0].x, 480, 0.01);
    EXPECT_NEAR(s[0].y, (400 - 133) * 640.0 / 533, 0.01);
    EXPECT_EQ(s[1].id, SdlPlatform::kFirstFingerId + 1);
    EXPECT_NEAR(s[1].x, 240, 0.01);
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f); // a new finger takes the freed id
    s = take();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].type, EventType::TouchEnd);
    EXPECT_EQ(s[0].id, SdlPlatform::kFirstFingerId);
    EXPECT_EQ(s[1].type, EventType::TouchBegin);
    EXPECT_EQ(s[1].id, SdlPlatform::kFirstFingerId);
    // A mouse event SDL made up from a finger is not a second press.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 400;
    e.button.y = 400;
    SDL_PushEvent(&e);
    EXPECT_TRUE(take().empty());
    finger(SDL_FINGERUP, 8, 0.25f, 0.5f);
    finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    take();

    // Without touch points the made-up mouse is the mouse, and fingers are not seen.
    app->stage().touchEvents = false;
    finger(SDL_FINGERDOWN, 10, 0.5f, 0.5f);
    SDL_PushEvent(&e);
    auto m = take();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].type, EventType::MouseDown);
    EXPECT_EQ(m[0].id, 0);
}

TEST_F(WindowTest, LosingAndRegainingTheWindowDeactivatesAndActivatesOnce) {
    // Opening the window is no coming back.
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(deactivations, 0);
    sdl->bindKey("Up", 103, 800, 500);
    key(SDLK_UP, true);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    take();
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    auto s = take();
    EXPECT_EQ(deactivations, 1);
    EXPECT_EQ(activations, 0);
    // The held mouse, key and finger were cancelled, not lifted: nothing
    // stays pressed while away, and nothing acts as if the player had let go.
    ASSERT_EQ(s.size(), 3u);
    for (const Seen& one : s) EXPECT_EQ(one.type, EventType::PressCancel) << one.id;
    EXPECT_EQ(s[0].id, 0);
    EXPECT_EQ(s[1].id, 103);
    EXPECT_EQ(s[2].id, SdlPlatform::kFirstFingerId);
    // Their lifts later do nothing more.
    key(SDLK_UP, false);
    mouse(SDL_MOUSEBUTTONUP, 100, 100);
    finger(SDL_FINGERUP, 8, 0.5f, 0.5f);
    EXPECT_TRUE(take().empty());

    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    take();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(deactivations, 1);
}

TEST_F(WindowTest, ClosingSendsExitingOnceAndQuits) {
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    take();
    EXPECT_TRUE(app->quitting());
    EXPECT_EQ(exits, 1);
    app->run(); // already quitting: returns at once
    EXPECT_EQ(exits, 1);
}

TEST_F(WindowTest, KeepAwakeTurnsTheScreenSaverOff) {
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    app->keepAwake = true;
    app->step();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    app->keepAwake = false;
    app->step();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(WindowTest, TheClipboardIsTheDesktopsAndAHeadlessOneIsItsOwn) {
    const std::string id = "https://www.zelvo.example/stage/0123456789abcdef0123456789abcdef";
    EXPECT_TRUE(app->platform().clipboard().setText(id));
    EXPECT_EQ(app->platform().clipboard().text(), id);
    char* sdlText = SDL_GetClipboardText();
    EXPECT_EQ(std::string(sdlText ? sdlText : ""), id);
    SDL_free(sdlText);
    HeadlessPlatform headless;
    EXPECT_EQ(headless.clipboard().text(), "");
    EXPECT_TRUE(headless.clipboard().setText("コピー"));
    EXPECT_EQ(headless.clipboard().text(), "コピー");
}

TEST_F(WindowTest, FramesAreShownInTheStageAreaBetweenBands) {
    SDL_SetWindowSize(sdl->window(), 800, 800);
    app->step();
    app->step(); // a frame at the new size
    SDL_Renderer* r = SDL_GetRenderer(sdl->window());
    ASSERT_NE(r, nullptr);
    auto pixel = [&](int x, int y) {
        Uint32 p = 0;
        SDL_Rect one{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0) << SDL_GetError();
        return p & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(400, 400), 0x336699u);               // the stage
    EXPECT_EQ(pixel(400, 60), SdlPlatform::kBandColour & 0xFFFFFFu); // the band above
    EXPECT_EQ(pixel(400, 760), SdlPlatform::kBandColour & 0xFFFFFFu);
    EXPECT_EQ(sdl->renderer().frame().at(10, 10) & 0xFFFFFFu, 0x336699u);
}

// ---------------------------------------------------------------- the loop's pace

TEST(Loop, RunHoldsTheFrameRateOnTheClock) {
    auto clock = std::make_unique<ManualClock>();
    ManualClock* c = clock.get();
    Application app(std::move(clock), std::make_unique<HeadlessPlatform>(), Settings("TEST", {}), DeviceInfo{});
    app.setFrameRate(36);
    std::vector<std::int64_t> at;
    app.addPostFrameHook([&] {
        at.push_back(c->millis());
        if (at.size() == 37) app.quit();
    });
    app.run();
    ASSERT_EQ(at.size(), 37u);
    // One frame every 1000/36 ms, without drift: the 37th frame is one second after the first.
    EXPECT_EQ(at.back() - at.front(), 1000);
    for (std::size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], 27);
        EXPECT_LE(at[i] - at[i - 1], 28);
    }
}

TEST(Window, SizesAskedForAreKeptSane) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 0}, {-5, 300}, {200000, 100}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SdlPlatform p(w, h, "size");
        int ww = 0, wh = 0;
        SDL_GetWindowSize(p.window(), &ww, &wh);
        EXPECT_GE(ww, 1);
        EXPECT_LE(ww, SdlPlatform::kMaxWindowSide);
        EXPECT_GE(wh, 1);
        EXPECT_GE(p.drawableWidth(), 1);
        EXPECT_GE(p.drawableHeight(), 1);
    }
}
