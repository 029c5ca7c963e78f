#pragma once
#include <memory>

#include "runtime/display/Clip.h"

class Main;

// The screens Main can switch to, in the order sceneDel removes them.
enum class Screen { Home, Game, Slot, Sakusei, Pre, GameList, MavuTList, DefList };
inline constexpr int kScreenCount = 8;

// A screen of the game. Built with (screen number, Main) under its own
// loading clip; started by _start() once the frame rate has settled and
// dropped after _remove(), which runs right after it has left the tree.
// Each screen class names its kind as `kScreen`, which Main::screen<T>() reads.
class Scene : public rt::Clip {
public:
    Scene(std::shared_ptr<const rt::Timeline> timeline, int no, Main& owner)
        : rt::Clip(std::move(timeline)), main(owner), sceneNo(no) {}
    virtual void _start() = 0;
    virtual void _remove() = 0;

    Main& main;
    int sceneNo;
};

using ScenePtr = std::shared_ptr<Scene>;
