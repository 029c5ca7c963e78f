#pragma once
#include "game/Main.h"
#include "game/Scene.h"
#include "game/clips/ClipParts.h"

// The overlays over the preview screen (the play history and the news) close
// alike: hidden and parked off the screen at once, the preview screen's frame
// rate back, then Main drops the overlay through `drop`.
inline void closePreviewOverlay(Scene& overlay, void (Main::*drop)())
{
    constexpr double kParked = 3000;
    constexpr int kPreviewRate = 16;
    clipparts::setShown(&overlay, false, kParked);
    overlay.main.setFps(kPreviewRate);
    (overlay.main.*drop)();
}
