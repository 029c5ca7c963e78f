#include "game/slots/SlotThumbnail.h"

#include "game/SaveSlot.h"
#include "game/common/MyFile.h"
#include "runtime/render/Canvas.h"
#include "runtime/image/Png.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

} // namespace

rt::Matrix SlotThumbnail::transform()
{
    const rt::Matrix scale{kScale, 0, 0, kScale, 0, 0};
    const rt::Matrix shift{1, 0, 0, 1, 0, kShiftY};
    return scale * shift; // the shift first, then the scale
}

rt::BitmapPtr SlotThumbnail::draw(const rt::DisplayObject* skinPicture, const rt::DisplayObject& layer)
{
    rt::BitmapCanvas canvas(kSide, kSide, kBlack);
    const rt::Matrix m = transform();
    if (skinPicture) canvas.draw(*skinPicture, m);
    canvas.draw(layer, m);
    return canvas.take();
}

void SlotThumbnail::write(int slotNo, const rt::BitmapData& picture)
{
    // The picture is drawn again at every save, so its write does not wait
    // for the disk (the store's flush before it does).
    MyFile(SaveSlot::thumbnailName(slotNo)).write_new(rt::encodePng(picture), rt::PrivateFiles::Sync::Replace);
}
