/*
 * Fills one frame list per object number as the kind table directs. Plain pictures become lists
 * inside the constructor; an atlas slot gets a SpriteSheet, which asks the loader for its
 * description and hands frames or an error to sheetDone. sheetDone stores the list, keeps the
 * first error and passes it to atlasDone_ when the pending count falls to 0. A failed slot stays
 * null. Sheets report through a reference to the TextureMasta that owns them.
 */
#include "game/MyGpu/TextureMasta.h"

#include <utility>

#include "game/kinds/KindTable.h"
#include "runtime/gpu/TextureAtlas.h"

namespace {

rt::gpu::TexturePtr textureOf(const PictureSource& pictures, const std::string& name, bool renderTarget = false)
{
    rt::BitmapPtr bmp = pictures ? pictures(name) : nullptr;
    // A picture missing from the package still gives a (blank) frame, so
    // frame numbers keep their meaning.
    if (!bmp) bmp = std::make_shared<rt::BitmapData>(1, 1);
    rt::gpu::TextureOptions options;
    if (renderTarget) {
        options.mipMapping = false;
        options.renderTarget = true;
    }
    return rt::gpu::Texture::fromBitmapData(std::move(bmp), options);
}

MyClip::FrameList listOf(MyClip::Frames frames)
{
    return std::make_shared<const MyClip::Frames>(std::move(frames));
}

} // namespace

TextureMasta::TextureMasta(const PictureSource& pictures, const TextLoader& loader,
                           std::function<void(const std::string&)> atlasDone)
    : atlasDone_(std::move(atlasDone))
{
    const auto name = [](int no) { return "MonoBit" + std::to_string(no); };
    for (int no = 0; no < kSlots; ++no) {
        const kindTable::TextureSlot& slot = kindTable::row(no).texture;
        auto& list = monoTextures[static_cast<std::size_t>(no)];
        switch (slot.from) {
        case kindTable::Pictures::None: break;
        case kindTable::Pictures::One: list = listOf({textureOf(pictures, name(no))}); break;
        case kindTable::Pictures::Numbered: {
            MyClip::Frames frames;
            // Slot 12 with a count of 2 asks for MonoBit121 and MonoBit122.
            for (int f = 1; f <= slot.count; ++f)
                frames.push_back(textureOf(pictures, name(no) + std::to_string(f), slot.renderTarget));
            list = listOf(std::move(frames));
            break;
        }
        case kindTable::Pictures::Named: {
            MyClip::Frames frames;
            for (const char* picture : slot.names)
                if (picture) frames.push_back(textureOf(pictures, picture));
            list = listOf(std::move(frames));
            break;
        }
        case kindTable::Pictures::SameAs:
            // The very list of the other slot, which comes earlier.
            list = monoTextures[static_cast<std::size_t>(slot.sameAs)];
            break;
        case kindTable::Pictures::Atlas: {
            auto sheet = std::make_unique<SpriteSheet>(
                *this, no, pictures ? pictures(slot.atlas.sheet) : nullptr, slot.atlas.file, slot.atlas.prefix);
            SpriteSheet* s = sheet.get();
            // The sheet is owned and counted before load, because a loader may answer inside the
            // call and sheetDone then needs a count above 0.
            sheets_.push_back(std::move(sheet));
            ++pending_;
            s->load(loader);
            break;
        }
        case kindTable::Pictures::Player: {
            MyClip::Frames frames;
            // Gives 20 frames, five poses for each form in turn: form 2, pose 3 is ShBit23, the
            // eighth frame.
            for (int form = 1; form <= 4; ++form)
                for (int pose = 1; pose <= 5; ++pose)
                    frames.push_back(textureOf(pictures, "ShBit" + std::to_string(form) + std::to_string(pose)));
            list = listOf(std::move(frames));
            break;
        }
        }
    }
}

// Defined where SpriteSheet is a complete type, which destroying sheets_ needs.
TextureMasta::~TextureMasta() = default;

MyClip::FrameList TextureMasta::frames(int no) const
{
    if (no < 0 || no >= kSlots) return nullptr;
    return monoTextures[static_cast<std::size_t>(no)];
}

// A null list leaves the slot untouched, and failures lower the count too, so one bad file does
// not hold back the final report. Of several errors the first to arrive is kept.
void TextureMasta::sheetDone(int arrNo, MyClip::FrameList frames, const std::string& error)
{
    if (frames) monoTextures[static_cast<std::size_t>(arrNo)] = std::move(frames);
    if (!error.empty() && error_.empty()) error_ = error;
    if (pending_ > 0 && --pending_ == 0 && atlasDone_) atlasDone_(error_);
}

SpriteSheet::SpriteSheet(TextureMasta& textureMasta, int arrNo, rt::BitmapPtr bitmapData, std::string seetName,
                         std::string texName)
    : masta_(textureMasta), arrNo_(arrNo), seetName_(std::move(seetName)), texName_(std::move(texName))
{
    if (!bitmapData) bitmapData = std::make_shared<rt::BitmapData>(1, 1);
    texture = rt::gpu::Texture::fromBitmapData(std::move(bitmapData), rt::gpu::TextureOptions{});
}

void SpriteSheet::load(const TextLoader& loader)
{
    if (!loader) {
        arrived(std::nullopt, "no file reader");
        return;
    }
    // alive_ has no other owner, so the weak pointer expires with the sheet, and an answer that
    // comes after that is dropped before this is used.
    std::weak_ptr<bool> alive = alive_;
    loader(seetName_, [this, alive](std::optional<std::string> text, const std::string& reason) {
        if (alive.expired()) return;
        arrived(std::move(text), reason);
    });
}

void SpriteSheet::arrived(std::optional<std::string> text, const std::string& reason)
{
    if (!text) {
        masta_.sheetDone(arrNo_, nullptr, "cannot read " + seetName_ + ": " + reason);
        return;
    }
    MyClip::FrameList frames;
    std::string error;
    // An exception must not leave this method, or sheetDone would not run and the pending count
    // would stay above 0. A description without a matching frame is an error as well, not an empty
    // list.
    try {
        frames = framesFrom(texture, *text, texName_, seetName_);
        if (frames->empty()) error = seetName_ + " holds no frame named " + texName_ + "...";
    } catch (const std::exception& e) {
        // The atlas's own message names the file.
        error = e.what();
    }
    // On an error null goes out even when an empty list was made, so the slot stays null.
    masta_.sheetDone(arrNo_, error.empty() ? frames : nullptr, error);
}

MyClip::FrameList SpriteSheet::framesFrom(const rt::gpu::TexturePtr& sheet, const std::string& xml,
                                          const std::string& prefix, const std::string& sourceName)
{
    const rt::gpu::TextureAtlas atlas(sheet, xml, sourceName);
    return listOf(atlas.getTextures(prefix));
}
