#pragma once
#include <memory>

#include "runtime/display/Clip.h"

class Main;

// A screen of the game. Built with (screen number, Main) under its own
// loading clip; started by _start() once the frame rate has settled and
// dropped after _remove(), which runs right after it has left the tree.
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
