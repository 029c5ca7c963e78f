#pragma once
#include <memory>

#include "runtime/display/Clip.h"

// One button of the editor's palette, placed forty times on the editor
// screen as btn1 to btn40. Its icon clip `_in` shows the catalogue frame the
// screen gave it; a press asks the editor holding it to pick the object of
// that frame.
class HaichiBtn final : public rt::Clip {
public:
    explicit HaichiBtn(std::shared_ptr<const rt::Timeline> timeline);

    // The icon's frame, which names the object the button places.
    int iconFrame() const;
    // Detaches the press handler.
    void _remove();

private:
    rt::ListenerId press_ = 0;
};
