#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/MainStores.h"
#include "game/common/MyFile.h"
#include "game/kinds/MonoKind.h"
#include "game/monono/Mono.h"
#include "game/slots/SlotThumbnail.h"
#include "runtime/image/Png.h"
#include "runtime/store/PrivateFiles.h"
#include "tests/slots/slot_support.h"

using nlohmann::json;

namespace {

// A colour as the pictures hold it: premultiplied by its opacity a (0 to 255).
struct Rgb {
    int r, g, b, a = 255;
};
Rgb rgbOf(std::uint32_t argb)
{
    return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF), int(argb >> 24)};
}

// The mean colour of the pixels within `half` of (x, y).
Rgb meanAround(const rt::BitmapData& b, int x, int y, int half)
{
    int r = 0, g = 0, bl = 0, a = 0, n = 0;
    for (int yy = y - half; yy <= y + half; ++yy) {
        for (int xx = x - half; xx <= x + half; ++xx) {
            const Rgb c = rgbOf(b.at(xx, yy));
            r += c.r;
            g += c.g;
            bl += c.b;
            a += c.a;
            ++n;
        }
    }
    return {r / n, g / n, bl / n, a / n};
}

// `top` drawn over an opaque `bottom`.
Rgb over(Rgb top, Rgb bottom)
{
    auto mix = [&](int t, int b) { return t + b * (255 - top.a) / 255; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance)
{
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b << " want " << want.r
                                         << "," << want.g << "," << want.b;
}

// Where the centre of field cell (c, r) lands on the thumbnail.
int thumbX(int c) { return static_cast<int>(0.3333 * (30 * c + 15) + 0.5); }
int thumbY(int r) { return static_cast<int>(0.3333 * (30 * r + 15) + 104.9895 + 0.5); }

class Thumbnail : public testing::Test, public SlotFixture {
protected:
    rt::ByteArray fileBytes(int slotNo) { return *rt::PrivateFiles::read(SaveSlot::thumbnailName(slotNo)); }
    rt::BitmapPtr decoded(int slotNo)
    {
        const auto png = MyFile(SaveSlot::thumbnailName(slotNo)).read();
        return png ? rt::decodePng(*png).bitmap : nullptr;
    }
    void place(EditorSlot& slot, int c, int r, MonoKind kind, int p1 = 0, int p2 = 0)
    {
        slot.setNo(c, r, monoNo(kind));
        slot.setPram1(c, r, p1);
        slot.setPram2(c, r, p2);
        slot.placePicture(c, r);
        slot.updateLook(c, r);
    }
};

// The length field of a serialised byte array: the value and the bytes it took.
std::pair<std::uint32_t, std::size_t> lengthField(const rt::ByteArray& file)
{
    std::uint32_t v = 0;
    for (std::size_t i = 1; i <= 4 && i < file.size(); ++i) {
        if (i == 4) return {(v << 8) | file[i], 4};
        v = (v << 7) | (file[i] & 0x7F);
        if (!(file[i] & 0x80)) return {v, i};
    }
    return {0, 0};
}

} // namespace

TEST_F(Thumbnail, TheFileIsOneByteArrayOfThePngOfA310Square)
{
    auto slot = open(21);
    slot->_save();
    const rt::ByteArray file = fileBytes(21);
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(file[0], 0x0C);
    const auto [value, width] = lengthField(file);
    const std::size_t png = file.size() - 1 - width;
    EXPECT_EQ(value, png * 2 + 1) << "the length field counts every byte after it";
    const rt::ByteArray head(file.begin() + 1 + static_cast<long>(width), file.begin() + 5 + static_cast<long>(width));
    EXPECT_EQ(head, (rt::ByteArray{0x89, 'P', 'N', 'G'}));
    const rt::BitmapPtr picture = decoded(21);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 310);
    EXPECT_EQ(picture->height, 310);
}

TEST_F(Thumbnail, FilesOfEveryLengthFieldWidthReadBack)
{
    rt::BitmapData tiny(2, 2, 0xFF3366CCu);
    const rt::ByteArray png = rt::encodePng(tiny);
    struct Case {
        std::size_t size; // the PNG padded with zeros after its end, or cut to this size
        rt::ByteArray head;
        bool picture;
    };
    const Case cases[] = {
        {63, {0x0C, 0x7F}, false},                    // longest one-byte length: too short for a PNG
        {64, {0x0C, 0x81, 0x01}, false},              // shortest two-byte length: still too short
        {8191, {0x0C, 0xFF, 0x7F}, true},             // longest two-byte length
        {8192, {0x0C, 0x81, 0x80, 0x01}, true},       // shortest three-byte length
        {1048575, {0x0C, 0xFF, 0xFF, 0x7F}, true},    // longest three-byte length
        {1048576, {0x0C, 0x80, 0xC0, 0x80, 0x01}, true}, // four bytes, the last one carrying eight bits
    };
    ASSERT_LT(png.size(), 8191u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        rt::ByteArray bytes = png;
        bytes.resize(c.size, 0);
        MyFile file(SaveSlot::thumbnailName(30));
        file.write_new(bytes);
        const rt::ByteArray raw = fileBytes(30);
        EXPECT_EQ(rt::ByteArray(raw.begin(), raw.begin() + static_cast<long>(c.head.size())), c.head);
        EXPECT_EQ(raw.size(), c.head.size() + c.size);
        const auto back = file.read();
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, bytes);
        const rt::PngResult r = rt::decodePng(*back);
        EXPECT_EQ(r.ok(), c.picture) << r.error;
        if (r.ok()) {
            EXPECT_EQ(r.bitmap->at(1, 1), 0xFF3366CCu);
        }
    }
}

TEST_F(Thumbnail, PixelsShowTheFieldInTheMiddleBand)
{
    auto slot = open(22);
    skin->setSkin(5, main().skinBitmap(5));
    slot->_save_skin();
    // A column of magma: the three lower cells show the still body.
    for (int r = 2; r <= 5; ++r) place(*slot, 10, r, MonoKind::Magma);
    slot->maguma_mizu_check();
    for (int r = 6; r <= 8; ++r) place(*slot, 12, r, MonoKind::Water);
    slot->maguma_mizu_check();
    // A mover whose range covers rows 3 to 7 of its column.
    place(*slot, 20, 5, MonoKind::DeadlyMoverUpDown, 2, 0);
    slot->_save();

    const rt::BitmapPtr thumb = decoded(22);
    ASSERT_NE(thumb, nullptr);
    const rt::BitmapData& t = *thumb;
    const rt::BitmapPtr magmaBody = main().library.bitmap("マグマ0013");
    const rt::BitmapPtr waterBody = main().library.bitmap("追加：水0021");
    const rt::BitmapPtr skinPicture = main().skinBitmap(5);
    ASSERT_TRUE(magmaBody && waterBody && skinPicture);

    const Rgb skinAtMagma = meanAround(*skinPicture, 30 * 10 + 15, 30 * 4 + 15, 4);
    const Rgb skinAtWater = meanAround(*skinPicture, 30 * 12 + 15, 30 * 8 + 15, 4);
    EXPECT_TRUE(near(meanAround(t, thumbX(10), thumbY(4), 1), over(meanAround(*magmaBody, 15, 15, 3), skinAtMagma), 12));
    EXPECT_TRUE(near(meanAround(t, thumbX(12), thumbY(8), 1), over(meanAround(*waterBody, 15, 15, 3), skinAtWater), 12));
    // An empty cell, and a cell under the mover's range, show the skin:
    // range parts are left out of the thumbnail.
    for (int r : {1, 3, 7}) {
        SCOPED_TRACE(r);
        const int col = r == 1 ? 25 : 20;
        EXPECT_TRUE(near(meanAround(t, thumbX(col), thumbY(r), 1), meanAround(*skinPicture, 30 * col + 15, 30 * r + 15, 4),
                         14));
    }
    // Above and below the band the picture stays black.
    for (int y : {2, 100, 209, 307}) EXPECT_EQ(t.at(155, y), 0xFF000000u) << y;
    EXPECT_NE(t.at(155, 106), 0xFF000000u);
    EXPECT_NE(t.at(155, 204), 0xFF000000u);

    // The editor's own look is back: the range part shows again.
    EXPECT_TRUE(slot->haitiArray[20][5]->dummy()->visible);
    EXPECT_DOUBLE_EQ(slot->haitiArray[20][5]->dummy()->alpha, 0.4);
}

TEST_F(Thumbnail, BrokenFilesAreRefusedAndTheNextSaveReplacesThem)
{
    auto slot = open(23);
    slot->setNo(3, 3, monoNo(MonoKind::Block));
    slot->_save();
    const rt::ByteArray good = fileBytes(23);
    const json layersBefore = main().slot(23).no();
    struct Case {
        const char* what;
        rt::ByteArray bytes;
        bool fileError; // refused by the byte-array reader, else by the PNG decoder
    };
    const Case cases[] = {
        {"empty", {}, true},
        {"wrong marker", [&] { auto b = good; b[0] = 0x0B; return b; }(), true},
        {"cut in the length", {0x0C, 0x82}, true},
        {"cut in the picture", rt::ByteArray(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), true},
        {"announces more than it holds", {0x0C, 0x81, 0x49, 0x89, 'P', 'N', 'G'}, true},
        {"a length that is a back-reference", {0x0C, 0x02, 0x00}, true},
        {"bytes that are no picture", {0x0C, 0x07, 1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::PrivateFiles::write(SaveSlot::thumbnailName(23), c.bytes);
        MyFile file(SaveSlot::thumbnailName(23));
        if (c.fileError) {
            EXPECT_THROW(file.read(), rt::FileError);
        } else {
            EXPECT_FALSE(rt::decodePng(*file.read()).ok());
        }
        EXPECT_EQ(fileBytes(23), c.bytes) << "a read leaves the file as it is";
        EXPECT_EQ(main().slot(23).no(), layersBefore);
        EXPECT_EQ(main().slot(23).save_ver(), 1);
    }
    slot->_save();
    const rt::BitmapPtr again = decoded(23);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width, 310);
}

TEST_F(Thumbnail, AFailedWriteLosesOnlyTheThumbnail)
{
    auto slot = open(24);
    // Something the file cannot replace stands where it goes.
    const std::filesystem::path target = rt::PrivateFiles::pathOf(SaveSlot::thumbnailName(24));
    std::filesystem::create_directories(target / "inside");
    slot->setNo(2, 2, monoNo(MonoKind::Block));
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(slot->_save());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("thumbnail of slot 24"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside")) << "what stood there stays";
    MainStores again(game.storage());
    EXPECT_EQ(again.slot(24).save_ver(), 1) << "the grid was flushed before the thumbnail";
    EXPECT_EQ(again.slot(24).no()[2][2], monoNo(MonoKind::Block));
}
