#include "game/slots/SlotThumbnail.h"

#include <cstdio>
#include <exception>

#include "game/SaveSlot.h"
#include "game/common/MyFile.h"
#include "runtime/app/Application.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/Png.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

void report(int slotNo, const char* what, const std::exception& e)
{
    std::fprintf(stderr, "zelvo: thumbnail of slot %d %s: %s\n", slotNo, what, e.what());
}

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
    MyFile(SaveSlot::thumbnailName(slotNo)).write_new(rt::encodePng(picture));
}

rt::TimerId SlotThumbnail::load(rt::Application& app, int slotNo, std::function<void(rt::BitmapPtr)> done)
{
    std::optional<rt::ByteArray> png;
    try {
        png = MyFile(SaveSlot::thumbnailName(slotNo)).read();
    } catch (const std::exception& e) {
        report(slotNo, "cannot be read", e);
    }
    if (!png) {
        done(nullptr);
        return 0;
    }
    return rt::decodePngLater(app, std::move(*png), [slotNo, done = std::move(done)](rt::PngResult r) {
        if (!r.ok()) std::fprintf(stderr, "zelvo: thumbnail of slot %d is no picture: %s\n", slotNo, r.error.c_str());
        done(r.bitmap);
    });
}
