#pragma once
#include <memory>

#include "runtime/core/BitmapData.h"
#include "runtime/display/Clip.h"

namespace rt {
class SymbolLibrary;
}

namespace monono {

// The holder of a stage's background picture: placed as the child `skin` of
// the editor screen and of every preview clip, with the picture's top-left
// corner at the holder's origin (the field's top-left corner).
class SkinMasta final : public rt::Clip {
public:
    explicit SkinMasta(std::shared_ptr<const rt::Timeline> timeline);

    // The skin number given last to setSkin; 1 when made.
    int skin_no = 1;
    // Shows the picture; hidden until the first setSkin.
    rt::DisplayObject* bitmap() const { return bitmap_; }

    // Stores the number and shows the picture (none: shows nothing).
    void setSkin(int skinNo, rt::BitmapPtr picture);

private:
    rt::DisplayObject* bitmap_ = nullptr;
};

// Binds the skin holder's class to its clip in the library.
void bindPictureClips(rt::SymbolLibrary& library);

} // namespace monono
