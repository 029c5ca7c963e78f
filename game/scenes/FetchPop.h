#pragma once
#include "game/clips/ClipParts.h"

// The popup of a list fetched from the stage server (the official list, the
// news): shown on a frame, with its reload button offered or not.
inline void showFetchPop(rt::Clip* pop, int frame, bool offerReload)
{
    if (!pop) return;
    pop->gotoAndStop(frame);
    pop->visible = true;
    clipparts::setShown(pop->getChildByName("reload_btn"), offerReload);
}
