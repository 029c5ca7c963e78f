/*
 * Passes a press to the editor that holds the button, which then reads iconFrame to learn the
 * object; under any other parent the press does nothing.
 */
#include "game/scenes/sakusei/HaichiBtn.h"

#include "game/clips/ClipParts.h"
#include "game/scenes/sakusei/SakuseiScene.h"

HaichiBtn::HaichiBtn(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline))
{
    stop();
    if (auto* icon = clipparts::clipIn(this, "_in")) icon->takeNoPresses();
    press_ = addEventListener(rt::EventType::MouseDown, [this](rt::Event&) {
        if (auto* editor = dynamic_cast<SakuseiScene*>(parent())) editor->_sentaku(*this);
    });
}

int HaichiBtn::iconFrame() const
{
    const rt::Clip* icon = clipparts::clipIn(this, "_in");
    return icon ? icon->currentFrame() : 0;
}

void HaichiBtn::_remove()
{
    // Zeroing the id makes a second call do nothing.
    if (press_) removeEventListener(press_);
    press_ = 0;
}
