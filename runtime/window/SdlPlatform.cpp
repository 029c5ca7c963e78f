/*
 * Runs the app's desktop window on SDL: input events become pointer calls on the stage, and
 * rendered frames are drawn scaled between bands. pollEvents() passes each queued event to
 * handle(); present() renders a frame and show() puts it on screen, also alone when the window is
 * resized or uncovered. Drawing and windowToStage() share fit_, so a press lands on what is seen
 * under it; updateFit() must run whenever the window or stage size changes. What is pressed lives
 * in keys_, heldIds_, mouseDown_ and fingers_, which forgetPresses() clears together when the app
 * goes inactive.
 */
#include "runtime/window/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/app/Application.h"
#include "runtime/render/Renderer.h"

namespace rt {

// The smaller of the two ratios wins, so the stage fits whole. A 400x300 stage in a 1000x600
// window has ratios 2.5 and 2: scale 2, area 800x600, x 100, y 0. Sizes below 1 count as 1, which
// keeps the divisions defined.
ShowAllFit ShowAllFit::compute(int windowWidth, int windowHeight, int stageWidth, int stageHeight) {
    ShowAllFit f;
    f.stageWidth = std::max(1, stageWidth);
    f.stageHeight = std::max(1, stageHeight);
    const int ww = std::max(1, windowWidth), wh = std::max(1, windowHeight);
    f.scale = std::min(double(ww) / f.stageWidth, double(wh) / f.stageHeight);
    f.width = std::clamp(int(std::lround(f.stageWidth * f.scale)), 1, ww);
    f.height = std::clamp(int(std::lround(f.stageHeight * f.scale)), 1, wh);
    f.x = (ww - f.width) / 2;
    f.y = (wh - f.height) / 2;
    return f;
}

// Undoes the fit. With an area 800 wide at x 100 for a 400 wide stage, window x 500 gives 200,
// while 50 lies in the band and gives -25. A fit not computed yet has width 0, hence the lower
// bound on the divisor.
Point ShowAllFit::toStage(double wx, double wy) const {
    return Point{(wx - x) * stageWidth / std::max(1, width), (wy - y) * stageHeight / std::max(1, height)};
}

SdlPlatform::SdlPlatform(int windowWidth, int windowHeight, const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start the window system: ") + SDL_GetError());
    // A click that focuses the window is also a press, as on a touch screen.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL reads this hint when a texture is created, so it must be set before show() makes the
    // first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::clamp(windowWidth, 1, kMaxWindowSide), std::clamp(windowHeight, 1, kMaxWindowSide),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // Copied before the clean-up, whose SDL calls could replace the message. The destructor
        // does not run when a constructor throws, so each failure here undoes the earlier steps
        // itself.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open the window: " + why);
    }
    // No vsync: the loop paces the frames itself (36 fps does not divide 60 Hz).
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // Falls back to drawing in software where no accelerated renderer can be had.
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot draw into the window: " + why);
    }
    // SDL keeps the screen awake by default; only the app's wish should.
    SDL_EnableScreenSaver();
    // Making the window and its renderer may hide and show it again; that is
    // no leaving and coming back of the app.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    // Has to exist before updateFit(), which reads the stage size from it.
    renderer_ = std::make_unique<Renderer>(kStageWidth, kStageHeight);
    updateFit();
}

// Takes things down in the reverse order of their making: the texture belongs to SDL's renderer,
// and that to the window.
SdlPlatform::~SdlPlatform() {
    renderer_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPlatform::updateFit() {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0)
        SDL_GetWindowSize(window_, &ow, &oh);
    fit_ = ShowAllFit::compute(ow, oh, renderer_->width(), renderer_->height());
}

Point SdlPlatform::windowToStage(double wx, double wy) const {
    // Events come in window units; the fit is in output pixels (they differ on high-DPI screens).
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        ow = ww;
        oh = wh;
    }
    // In a window 800 units wide with 1600 output pixels sx is 2, so an event at x 100 is at pixel
    // 200 before the fit is undone.
    const double sx = ww > 0 ? double(ow) / ww : 1.0, sy = wh > 0 ? double(oh) / wh : 1.0;
    return fit_.toStage(wx * sx, wy * sy);
}

bool SdlPlatform::bindKey(const std::string& keyName, int touchId, double stageX, double stageY) {
    const SDL_Keycode key = SDL_GetKeyFromName(keyName.c_str());
    if (key == SDLK_UNKNOWN) return false;
    // A key has at most one bound entry, so the search stops at the first. If it is held, the old
    // entry stays beside the new one until the key is lifted, so the stage still gets the lift for
    // the old point.
    for (auto& b : keys_) {
        if (b.key == key && b.bound) {
            // A held key lets go of its old point when it is lifted.
            b.bound = false;
            break;
        }
    }
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [](const KeyBinding& b) { return !b.bound && !b.down; }),
                keys_.end());
    keys_.push_back(KeyBinding{key, touchId, stageX, stageY});
    return true;
}

// Held keys keep their entries, now unbound, so that keyUp() can still release what they press.
void SdlPlatform::clearKeyBindings() {
    for (auto& b : keys_) b.bound = false;
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [](const KeyBinding& b) { return !b.down; }), keys_.end());
}

void SdlPlatform::keyDown(Application& app, KeyBinding& b) {
    if (b.down || !b.bound) return;
    Stage& stage = app.stage();
    int id = b.touchId;
    if (!stage.touchEvents) {
        // Without touch points the key can only be the mouse, and only while the mouse is up.
        if (mouseDown_ || (stage.isDown(0) && heldIds_.count(0) == 0)) return;
        id = 0;
    }
    b.down = true;
    // Remembered because touchEvents may change while the key is held: a key bound to touch 3 but
    // pressed in mouse mode must still release pointer 0.
    b.heldAs = id;
    b.heldX = b.x;
    b.heldY = b.y;
    // Several keys may hold one pointer id. Only the first presses it and the rest are counted;
    // keyUp() releases it when the count is back to 0.
    if (heldIds_[id]++ == 0) stage.pointerDown(id, b.x, b.y);
}

void SdlPlatform::keyUp(Application& app, KeyBinding& b) {
    if (!b.down) return;
    b.down = false;
    auto it = heldIds_.find(b.heldAs);
    if (it != heldIds_.end() && --it->second <= 0) {
        heldIds_.erase(it);
        app.stage().pointerUp(b.heldAs, b.heldX, b.heldY);
    }
    b.heldAs = -1;
}

void SdlPlatform::forgetPresses() {
    // The stage cancels what they pressed; their lifts, when they come, are nobody's.
    for (auto& b : keys_) {
        b.down = false;
        b.heldAs = -1;
    }
    // Unbound entries were kept only to await their lift, which no longer matters.
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [](const KeyBinding& b) { return !b.bound; }), keys_.end());
    heldIds_.clear();
    mouseDown_ = false;
    fingers_.clear();
}

void SdlPlatform::setActive(Application& app, bool active) {
    // Losing focus, being minimised and being hidden can arrive together; only the first one that
    // changes the state is passed on.
    if (active == active_) return;
    active_ = active;
    if (active) {
        app.sendActivate();
    } else {
        // Nothing stays pressed while the app is away.
        forgetPresses();
        app.sendDeactivate();
    }
}

int SdlPlatform::fingerId(std::int64_t touch, std::int64_t finger, bool create) {
    const auto key = std::make_pair(touch, finger);
    auto it = fingers_.find(key);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = kFirstFingerId;
    // Finds the lowest free id, scanning again after each clash because the map is not ordered by
    // id. With 1000 and 1001 in use the next finger gets 1002; once 1000 is lifted, the next gets
    // 1000 again.
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& [k, v] : fingers_) {
            if (v == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    fingers_[key] = id;
    return id;
}

void SdlPlatform::handle(Application& app, const SDL_Event& e) {
    Stage& stage = app.stage();
    switch (e.type) {
    case SDL_QUIT:
        app.sendExiting();
        app.quit(0);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            app.sendExiting();
            app.quit(0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: setActive(app, false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: setActive(app, true); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_EXPOSED:
            // Done before showing, so the last frame is already scaled to the new size.
            updateFit();
            // At frame rate 0 no new frame comes: show the last one again.
            if (framePainted_) show();
            break;
        default: break;
        }
        break;
    // In touch-point mode fingers arrive as fingers and SDL's mouse copies of
    // them are dropped; in mouse mode those copies are the mouse.
    case SDL_MOUSEBUTTONDOWN:
        if ((e.button.which == SDL_TOUCH_MOUSEID && stage.touchEvents) || e.button.button != SDL_BUTTON_LEFT) break;
        lastPoint_[0] = windowToStage(e.button.x, e.button.y);
        mouseDown_ = true;
        stage.pointerDown(0, lastPoint_[0].x, lastPoint_[0].y);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID && stage.touchEvents) break;
        lastPoint_[0] = windowToStage(e.motion.x, e.motion.y);
        stage.pointerMove(0, lastPoint_[0].x, lastPoint_[0].y);
        break;
    case SDL_MOUSEBUTTONUP:
        // A lift whose press was not taken, or was dropped by forgetPresses(), is ignored.
        if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        lastPoint_[0] = windowToStage(e.button.x, e.button.y);
        mouseDown_ = false;
        stage.pointerUp(0, lastPoint_[0].x, lastPoint_[0].y);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const bool begins = e.type == SDL_FINGERDOWN;
        // Only new fingers are refused in mouse mode; one already down when the mode changed is
        // followed to its lift.
        if (begins && !stage.touchEvents) break;
        const int id = fingerId(e.tfinger.touchId, e.tfinger.fingerId, begins);
        if (id < 0) break;
        int ww = 0, wh = 0;
        // SDL gives finger positions as fractions of the window: 0.5 in a window 800 units wide is
        // x 400, which windowToStage() can take.
        SDL_GetWindowSize(window_, &ww, &wh);
        const Point p = windowToStage(e.tfinger.x * ww, e.tfinger.y * wh);
        lastPoint_[id] = p;
        if (e.type == SDL_FINGERDOWN) {
            stage.pointerDown(id, p.x, p.y);
        } else if (e.type == SDL_FINGERMOTION) {
            stage.pointerMove(id, p.x, p.y);
        } else {
            fingers_.erase(std::make_pair(std::int64_t(e.tfinger.touchId), std::int64_t(e.tfinger.fingerId)));
            stage.pointerUp(id, p.x, p.y);
        }
        break;
    }
    case SDL_KEYDOWN:
        // Without this, a key still held after forgetPresses() could press again through its
        // repeats.
        if (e.key.repeat) break;
        for (auto& b : keys_) {
            if (b.key == e.key.keysym.sym) keyDown(app, b);
        }
        break;
    case SDL_KEYUP:
        for (auto& b : keys_) {
            if (b.key == e.key.keysym.sym) keyUp(app, b);
        }
        // Entries replaced or cleared while held go now that they are lifted, after the loop so
        // that erasing does not disturb it.
        keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [](const KeyBinding& b) { return !b.bound && !b.down; }),
                    keys_.end());
        break;
    default: break;
    }
}

void SdlPlatform::pollEvents(Application& app) {
    if (app.keepAwake != screenSaverOff_) {
        screenSaverOff_ = app.keepAwake;
        if (screenSaverOff_) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
    // Brings the fit up to date before the events, whose positions are converted with it.
    updateFit();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(app, e);
}

void SdlPlatform::raiseWindow()
{
    if (!window_) return;
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
    // A desktop without a window manager (or one that only raises) gives the
    // window no focus by itself; without it the app stays in the background.
    SDL_SetWindowInputFocus(window_);
}

// With a null event SDL leaves what arrived in the queue for pollEvents(). Negative times become
// 0, since SDL takes -1 as waiting without end.
void SdlPlatform::waitEvents(int ms) { SDL_WaitEventTimeout(nullptr, std::max(0, ms)); }

void SdlPlatform::present(Application& app) {
    const Stage& stage = app.stage();
    // A new stage size needs a frame buffer of that size and a new fit, as its proportions may
    // differ.
    if (renderer_->width() != stage.stageWidth || renderer_->height() != stage.stageHeight) {
        renderer_ = std::make_unique<Renderer>(stage.stageWidth, stage.stageHeight);
        updateFit();
    }
    renderer_->render(app);
    framePainted_ = true;
    show();
}

void SdlPlatform::show() {
    const BitmapData& frame = renderer_->frame();
    // The texture is kept between frames and made again only when the frame size changes. If
    // making it fails nothing is drawn, and the next call tries again.
    if (!texture_ || textureW_ != frame.width || textureH_ != frame.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                     frame.height);
        textureW_ = frame.width;
        textureH_ = frame.height;
        if (!texture_) return;
    }
    SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.width * 4);
    SDL_SetRenderDrawColor(sdlRenderer_, (kBandColour >> 16) & 0xFF, (kBandColour >> 8) & 0xFF, kBandColour & 0xFF,
                           0xFF);
    // Clears the whole output each time, because what it holds after SDL_RenderPresent() cannot be
    // relied on; the parts the frame does not cover become the bands.
    SDL_RenderClear(sdlRenderer_);
    const SDL_Rect dst{fit_.x, fit_.y, fit_.width, fit_.height};
    SDL_RenderCopy(sdlRenderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(sdlRenderer_);
}

} // namespace rt
