/*
 * Keeps a stage's background picture in a child of its own, made hidden and filled by setSkin.
 */
#include "game/monono/SkinMasta.h"

#include "runtime/symbols/SymbolLibrary.h"

namespace monono {

SkinMasta::SkinMasta(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline))
{
    // The placeholder that marks the holder's place in the layouts.
    if (rt::DisplayObject* placeholder = getChildByName("dummy")) removeChild(placeholder);
    auto holder = std::make_shared<rt::DisplayObject>();
    holder->name = "bitmap";
    holder->visible = false;
    // The background itself takes no mouse input.
    holder->mouseEnabled = false;
    bitmap_ = addChild(std::move(holder));
}

void SkinMasta::setSkin(int skinNo, rt::BitmapPtr picture)
{
    skin_no = skinNo;
    // Without the clearing, an earlier picture would stay underneath and show through or around
    // the new one.
    bitmap_->graphics.clear();
    bitmap_->graphics.drawBitmap(std::move(picture));
    bitmap_->visible = true;
}

void bindPictureClips(rt::SymbolLibrary& library) { library.bindClip<SkinMasta>("SkinMasta"); }

} // namespace monono
