/*
 * Moves the overlay between the parked spot at -3000 and the stage origin, and raises it to Main's
 * last child index only while Main is its parent.
 */
#include "game/common/OverlayAdClip.h"

#include "game/Main.h"

OverlayAdClip::OverlayAdClip(std::shared_ptr<const rt::Timeline> timeline, Main& owner)
    : rt::Clip(std::move(timeline)), loading(getChildByName("loading")), main(owner)
{
}

void OverlayAdClip::parkForSwitch()
{
    adZengamen->_stop();
    x = kParked;
}

void OverlayAdClip::park()
{
    x = kParked;
    y = kParked;
}

void OverlayAdClip::moveOnStage()
{
    x = 0;
    y = 0;
}

void OverlayAdClip::raise()
{
    if (parent() == &main) main.setChildIndex(this, main.numChildren() - 1);
}
