#include "game/MyGpu/TextureMasta.h"

#include <algorithm>
#include <utility>

#include "runtime/gpu/TextureAtlas.h"

namespace {

rt::gpu::TexturePtr textureOf(const PictureSource& pictures, const std::string& name, bool coin = false)
{
    rt::BitmapPtr bmp = pictures ? pictures(name) : nullptr;
    // A picture missing from the package still gives a (blank) frame, so
    // frame numbers keep their meaning.
    if (!bmp) bmp = std::make_shared<rt::BitmapData>(1, 1);
    rt::gpu::TextureOptions options;
    if (coin) {
        options.mipMapping = false;
        options.renderTarget = true;
    }
    return rt::gpu::Texture::fromBitmapData(std::move(bmp), options);
}

MyClip::FrameList listOf(MyClip::Frames frames)
{
    return std::make_shared<const MyClip::Frames>(std::move(frames));
}

// Kinds with several pictures named "MonoBit" + number + frame number.
struct MultiFrame {
    int no;
    int count;
};
constexpr MultiFrame kMulti[] = {{17, 2}, {23, 2}, {32, 4}, {45, 2}, {47, 7}, {52, 4}, {62, 4},
                                 {68, 3}, {69, 11}, {70, 2}, {72, 3}, {73, 2}, {75, 3}};

// Kinds that show the very same list as another slot.
struct Shared {
    int no;
    int from;
};
constexpr Shared kShared[] = {{3, 2}, {4, 1}, {5, 1}, {6, 2}, {27, 20}, {54, 48}, {55, 48}, {65, 59}};

struct Atlas {
    int no;
    const char* sheet;
    const char* file;
    const char* prefix;
};
constexpr Atlas kAtlases[] = {
    {18, "SP18", "Seet/mono18.xml", "動く床：左向き"},
    {19, "SP19", "Seet/mono19.xml", "動く床：右向き"},
    {21, "SP21", "Seet/mono21.xml", "マグマ"},
    {40, "SP40", "Seet/mono40.xml", "追加：ワープ"},
    {42, "SP42", "Seet/mono42.xml", "追加：水"},
};

} // namespace

TextureMasta::TextureMasta(const PictureSource& pictures, const TextLoader& loader,
                           std::function<void(const std::string&)> atlasDone)
    : atlasDone_(std::move(atlasDone))
{
    const auto name = [](int no) { return "MonoBit" + std::to_string(no); };
    for (int no = 0; no < kSlots; ++no) {
        if (no == 38 || no == 39 || (no >= 76 && no <= 98)) continue;
        if (const auto* a = std::find_if(std::begin(kAtlases), std::end(kAtlases),
                                         [no](const Atlas& at) { return at.no == no; });
            a != std::end(kAtlases)) {
            auto sheet = std::make_unique<SpriteSheet>(*this, no, pictures ? pictures(a->sheet) : nullptr,
                                                       a->file, a->prefix);
            SpriteSheet* s = sheet.get();
            sheets_.push_back(std::move(sheet));
            ++pending_;
            s->load(loader);
            continue;
        }
        if (const auto* sh = std::find_if(std::begin(kShared), std::end(kShared),
                                          [no](const Shared& x) { return x.no == no; });
            sh != std::end(kShared)) {
            monoTextures[no] = monoTextures[sh->from];
            continue;
        }
        if (const auto* m = std::find_if(std::begin(kMulti), std::end(kMulti),
                                         [no](const MultiFrame& x) { return x.no == no; });
            m != std::end(kMulti)) {
            MyClip::Frames frames;
            for (int f = 1; f <= m->count; ++f) frames.push_back(textureOf(pictures, name(no) + std::to_string(f), no == 47));
            monoTextures[no] = listOf(std::move(frames));
            continue;
        }
        if (no == 8) {
            monoTextures[no] = listOf({textureOf(pictures, "MonoBit8"), textureOf(pictures, "MonoBit30"),
                                       textureOf(pictures, "MonoBit31")});
        } else if (no == 22) {
            monoTextures[no] = listOf({textureOf(pictures, "MonoBit21")});
        } else if (no == 74) {
            monoTextures[no] = listOf({textureOf(pictures, "MonoBit477")});
        } else if (no == 99) {
            MyClip::Frames frames;
            for (int form = 1; form <= 4; ++form)
                for (int pose = 1; pose <= 5; ++pose)
                    frames.push_back(textureOf(pictures, "ShBit" + std::to_string(form) + std::to_string(pose)));
            monoTextures[no] = listOf(std::move(frames));
        } else {
            monoTextures[no] = listOf({textureOf(pictures, name(no))});
        }
    }
}

TextureMasta::~TextureMasta() = default;

MyClip::FrameList TextureMasta::frames(int no) const
{
    if (no < 0 || no >= kSlots) return nullptr;
    return monoTextures[static_cast<std::size_t>(no)];
}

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
    try {
        frames = framesFrom(texture, *text, texName_, seetName_);
        if (frames->empty()) error = seetName_ + " holds no frame named " + texName_ + "...";
    } catch (const std::exception& e) {
        // The atlas's own message names the file.
        error = e.what();
    }
    masta_.sheetDone(arrNo_, error.empty() ? frames : nullptr, error);
}

MyClip::FrameList SpriteSheet::framesFrom(const rt::gpu::TexturePtr& sheet, const std::string& xml,
                                          const std::string& prefix, const std::string& sourceName)
{
    const rt::gpu::TextureAtlas atlas(sheet, xml, sourceName);
    return listOf(atlas.getTextures(prefix));
}
