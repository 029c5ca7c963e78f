#pragma once
#include "runtime/core/BitmapData.h"
#include "runtime/display/DisplayObject.h"

// The picture of a save slot's stage: the field at one third of its size in
// the middle band of a black 310 by 310 square, kept in the file
// SaveSlot::thumbnailName(N), "slotImg<N>.png", of the private folder as one
// serialised byte array of PNG bytes. The editor writes it after every
// save; the slot cards show it and the upload sends it.
class SlotThumbnail final {
public:
    SlotThumbnail() = delete;

    static constexpr int kSide = 310;
    // The picture is moved down by 315 and then scaled by 0.3333, so the
    // 930 by 300 field lands at x 0 to 310 and y about 105 to 205.
    static constexpr double kShiftY = 315;
    static constexpr double kScale = 0.3333;

    static rt::Matrix transform();

    // The skin picture (none: the field stays black) and then the picture
    // layer, each drawn from its own origin under the transform.
    static rt::BitmapPtr draw(const rt::DisplayObject* skinPicture, const rt::DisplayObject& layer);

    // Encodes the picture as PNG and replaces the slot's file with it,
    // through a temporary file and a rename, so a failed write leaves the old
    // file whole. The write is not waited for on the disk: the picture can
    // always be drawn again from the stored grid, and every reader takes a
    // file cut by a crash as no picture. Throws rt::FileError or
    // std::invalid_argument on failure.
    static void write(int slotNo, const rt::BitmapData& picture);
};
