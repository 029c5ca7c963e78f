/*
 * Checks how MyFile keeps a byte array in a named file under the rt::PrivateFiles root. A
 * generated PNG goes in through write_new, and the result is looked at from two sides: through
 * read() and as raw bytes in the folder. Broken files go the opposite way, written raw and then
 * read through MyFile. The root is shared by the whole process, so it must be set before a MyFile
 * is made.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>

#include "game/common/MyFile.h"
#include "tests/store/TempFolder.h"

namespace {

// A real 310 by 310 PNG, as the slot thumbnails are.
rt::ByteArray thumbnailPng()
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 310, 310);
    // Black, with a band of busy pixels where the field lies, so the PNG is
    // tens of kilobytes like a real one.
    cairo_surface_flush(s);
    unsigned char* px = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // A fixed seed, so repeated calls draw the same picture. The noise covers 310 * 100 pixels of
    // three bytes, about 93000 bytes that hardly compress.
    std::uint32_t seed = 12345;
    for (int y = 0; y < 310; ++y)
        for (int x = 0; x < 310; ++x) {
            seed = seed * 1103515245u + 12345u;
            const std::uint32_t c = (y >= 105 && y < 205) ? (seed >> 8) & 0xFFFFFFu : 0;
            std::memcpy(px + y * stride + x * 4, &c, 4);
        }
    // Cairo must be told of pixels written directly, or it may go on using what it has cached.
    cairo_surface_mark_dirty(s);
    rt::ByteArray out;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // Cairo delivers the PNG in pieces, so each call appends.
            auto* o = static_cast<rt::ByteArray*>(closure);
            o->insert(o->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

class MyFileTest : public testing::Test {
protected:
    // Runs before each test body, so a root changed by an earlier test does not carry over.
    void SetUp() override { rt::PrivateFiles::setRoot(dir.path()); }
    TempFolder dir;
};

} // namespace

TEST_F(MyFileTest, ThumbnailIsStoredAsOneSerialisedByteArray)
{
    const auto png = thumbnailPng();
    ASSERT_GT(png.size(), 8u);
    MyFile f("slotImg7.png");
    EXPECT_FALSE(f.exists());
    f.write_new(png);
    EXPECT_TRUE(f.exists());

    // On disk: marker, length * 2 + 1 as a variable-length integer, the PNG.
    const auto raw = readBytes(dir / "slotImg7.png");
    const std::uint32_t v = static_cast<std::uint32_t>(png.size()) * 2 + 1;
    ASSERT_LT(v, 0x200000u); // a thumbnail fits in three length bytes
    ASSERT_GE(v, 0x4000u);
    // Seven bits a byte, highest first. A PNG of 93000 bytes gives v = 186001, split into 11, 45
    // and 17: 0x8B, 0xAD, 0x11.
    const rt::ByteArray head = {0x0C, static_cast<std::uint8_t>(0x80 | (v >> 14)),
                                static_cast<std::uint8_t>(0x80 | ((v >> 7) & 0x7F)),
                                static_cast<std::uint8_t>(v & 0x7F)};
    ASSERT_EQ(raw.size(), png.size() + 4);
    EXPECT_EQ(rt::ByteArray(raw.begin(), raw.begin() + 4), head);
    EXPECT_EQ(rt::ByteArray(raw.begin() + 4, raw.begin() + 8), (rt::ByteArray{0x89, 0x50, 0x4E, 0x47}));

    EXPECT_EQ(MyFile("slotImg7.png").read(), png);
    // Far shorter than the picture it replaces; a new MyFile must see only these three bytes.
    MyFile("slotImg7.png").write_new({1, 2, 3});
    EXPECT_EQ(MyFile("slotImg7.png").read(), (rt::ByteArray{1, 2, 3}));
}

TEST_F(MyFileTest, MissingFileReadsAsNullAndDeletesAsNothing)
{
    MyFile f("slotImg9.png");
    EXPECT_EQ(f.read(), std::nullopt);
    EXPECT_NO_THROW(f._delete());
    f.write_new(thumbnailPng());
    f._delete();
    EXPECT_FALSE(f.exists());
    EXPECT_FALSE(std::filesystem::exists(dir / "slotImg9.png"));
}

TEST_F(MyFileTest, BrokenFileIsReportedAndLeftAsItIs)
{
    const auto good = rt::serial::encodeByteArray(thumbnailPng());
    // "cut in the length" keeps the marker and one length byte whose high bit promises another;
    // "bare png" starts with 0x89 where the marker 0x0C belongs.
    const std::vector<std::pair<const char*, rt::ByteArray>> cases = {
        {"cut in the picture", rt::ByteArray(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"cut in the length", rt::ByteArray(good.begin(), good.begin() + 2)},
        {"empty", {}},
        {"bare png", thumbnailPng()},
        {"other marker", [&] {
             auto b = good;
             b[0] = 0x0A;
             return b;
         }()},
    };
    for (const auto& [name, bytes] : cases) {
        writeBytes(dir / "slotImg4.png", bytes);
        MyFile f("slotImg4.png");
        EXPECT_TRUE(f.exists()) << name;
        try {
            f.read();
            // Reached only when read() returned, with a value or with nullopt.
            ADD_FAILURE() << name << ": no error";
        } catch (const rt::FileError& e) {
            EXPECT_NE(std::string(e.what()).find("slotImg4.png"), std::string::npos) << name << ": " << e.what();
        }
        EXPECT_EQ(readBytes(dir / "slotImg4.png"), bytes) << name;
    }
}

TEST_F(MyFileTest, LocationIsFixedWhenMade)
{
    MyFile f("slotImg5.png");
    TempFolder other;
    // The root moves after f was made, yet the write must still land in the first folder.
    rt::PrivateFiles::setRoot(other.path());
    f.write_new({7});
    EXPECT_TRUE(std::filesystem::exists(dir / "slotImg5.png"));
    EXPECT_FALSE(std::filesystem::exists(other / "slotImg5.png"));
}
