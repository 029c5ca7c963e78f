#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/app/Platform.h"
#include "runtime/core/Geometry.h"
#include "runtime/core/StageSize.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace rt {

class Renderer;

// Where the stage sits in a window of the given pixel size: scaled as large
// as fits whole, aspect kept, centred; the rest are bands.
struct ShowAllFit {
    double scale = 1;
    int x = 0, y = 0;          // top-left of the stage's area, window pixels
    int width = 0, height = 0; // size of the stage's area, window pixels
    int stageWidth = kStageWidth, stageHeight = kStageHeight;

    static ShowAllFit compute(int windowWidth, int windowHeight, int stageWidth, int stageHeight);
    // Window pixel -> stage point (points in the bands map outside the stage).
    Point toStage(double wx, double wy) const;
};

// The desktop window: shows each frame of the app scaled show-all over dark
// bands, and turns mouse, touch and bound keys into the stage's pointer
// input. Mouse and keys arrive as touch points while the stage is in
// touch-point mode (the way a touch-screen desktop delivers them), otherwise
// as mouse presses.
class SdlPlatform final : public Platform {
public:
    // Opens a resizable window of the given size (each side kept within 1 to
    // kMaxWindowSide). Throws std::runtime_error when no window can be made.
    SdlPlatform(int windowWidth, int windowHeight, const std::string& title);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void pollEvents(Application& app) override;
    void present(Application& app) override;
    // Pixels of the stage's area: a letterboxed window does not count its bands.
    int drawableWidth() const override { return fit_.width; }
    int drawableHeight() const override { return fit_.height; }
    void waitEvents(int ms) override;

    // A key (SDL key name: "Left", "Right", "Up", "Space", "A", ...) held down
    // is a touch with the given id at the given stage point. Rebinding a key
    // replaces its binding. Returns false for a key name SDL does not know.
    bool bindKey(const std::string& keyName, int touchId, double stageX, double stageY) override;
    void clearKeyBindings() override;
    // The desktop's clipboard.
    Clipboard& clipboard() override { return clipboard_; }
    // Restores the window when minimised, asks the desktop to raise it and
    // gives it the input focus.
    void raiseWindow() override;

    const ShowAllFit& fit() const { return fit_; }
    Renderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_; }

    // Touch ids given to real fingers start here, clear of the ids games bind keys to.
    static constexpr int kFirstFingerId = 1000;
    static constexpr std::uint32_t kBandColour = 0xFF141414;
    // Window sides asked for are kept within 1 to this many pixels.
    static constexpr int kMaxWindowSide = 16384;

private:
    struct KeyBinding {
        std::int32_t key;
        int touchId;
        double x, y;
        bool bound = true; // false: unbound while held, dropped when lifted
        bool down = false;
        int heldAs = -1; // pointer id the held key is pressing
        double heldX = 0, heldY = 0;
    };

    void handle(Application& app, const SDL_Event& e);
    void updateFit();
    Point windowToStage(double wx, double wy) const;
    void keyDown(Application& app, KeyBinding& b);
    void keyUp(Application& app, KeyBinding& b);
    void setActive(Application& app, bool active);
    void forgetPresses();
    int fingerId(std::int64_t touch, std::int64_t finger, bool create);
    void show();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    std::unique_ptr<Renderer> renderer_;
    ShowAllFit fit_;
    std::vector<KeyBinding> keys_;
    std::map<int, int> heldIds_; // pointer id -> keys holding it
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
    std::map<int, Point> lastPoint_; // last stage point of each pointer id
    bool mouseDown_ = false;
    bool active_ = true;
    bool screenSaverOff_ = false;
    bool framePainted_ = false;
    SdlClipboard clipboard_;
};

} // namespace rt
