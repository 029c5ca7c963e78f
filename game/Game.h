#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/gpu/PictureLibrary.h"
#include "runtime/symbols/SymbolLibrary.h"

namespace rt {
class Application;
}
class Main;
class PadKeys;
struct GpuServices;

// Puts the game together on an application: reads the clip library, binds
// the game's clip classes, creates Main as the root of the display tree and
// hands it the launch arguments, as the runtime does at launch. The window
// program and the test fixture both start the game through it.
class Game final {
public:
    // Sees the GPU root's services once they are set up and before the root
    // is made from them: a test fixture steers the game tick through it.
    using ServicesHook = std::function<void(GpuServices&)>;

    // Throws rt::SettingError for an empty folder setting, rt::SymbolError
    // when the clip library cannot be read, and std::runtime_error naming the
    // file when the app's pictures cannot.
    Game(rt::Application& app, const std::vector<std::string>& launchArguments, ServicesHook services = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The line a program that could not start the game prints on stderr:
    // "<program>: cannot start: <what went wrong>", the same from the game and
    // from the developer tools.
    static std::string startFailure(const std::string& program, const std::exception& e);

    Main& main() { return *main_; }
    const rt::SymbolLibrary& library() const { return library_; }

private:
    rt::Application& app_;
    rt::SymbolLibrary library_;
    rt::gpu::PictureLibrary pictures_;
    std::shared_ptr<Main> main_;
    std::unique_ptr<PadKeys> padKeys_;
    std::uint32_t padKeysHook_ = 0;
};
