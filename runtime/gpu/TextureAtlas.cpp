/*
 * Parses an atlas description into a sorted map from name to sub-texture, each one a region of the
 * shared sheet. The constructor does all the checking and throws at the first problem, so an atlas
 * that exists has been read completely. Lookups afterwards only read the map, by exact name or by
 * prefix.
 */
#include "runtime/gpu/TextureAtlas.h"

#include <pugixml.hpp>

#include <fstream>
#include <sstream>

namespace rt::gpu {

namespace {

// Does not return, which callers depend on: they dereference optional values right after a check
// that ends here.
[[noreturn]] void fail(const std::string& source, const std::string& what) {
    throw AtlasError("atlas description \"" + source + "\": " + what);
}

// Reads a whole-number attribute; absent gives nullopt, anything else that is
// not a plain integer is an error.
std::optional<int> intAttr(const pugi::xml_node& n, const char* attr, const std::string& source,
                           const std::string& who) {
    const pugi::xml_attribute a = n.attribute(attr);
    if (!a) return std::nullopt;
    const std::string text = a.value();
    std::size_t used = 0;
    long v = 0;
    try {
        v = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Tools write "12.0" now and then; accept a zero fraction only.
    if (used != text.size()) {
        double d = 0;
        try {
            d = std::stod(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != text.size() || d != static_cast<double>(static_cast<long>(d)))
            fail(source, who + ": attribute " + attr + " is not a whole number (\"" + text + "\")");
        v = static_cast<long>(d);
    }
    // The bound also keeps later sums such as x plus width, at most 2000000, well inside int.
    if (v < -1000000 || v > 1000000) fail(source, who + ": attribute " + attr + " is out of range");
    return static_cast<int>(v);
}

} // namespace

TextureAtlas::TextureAtlas(TexturePtr sheet, const std::string& xmlText, const std::string& sourceName)
    : sheet_(std::move(sheet)) {
    if (!sheet_) fail(sourceName, "no sheet picture");
    pugi::xml_document doc;
    const pugi::xml_parse_result res = doc.load_buffer(xmlText.data(), xmlText.size());
    // The parser's byte offset goes into the message to help find the spot in the text.
    if (!res) fail(sourceName, std::string("malformed XML at byte ") + std::to_string(res.offset) + ": " +
                                   res.description());
    const pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) fail(sourceName, "no TextureAtlas element");
    imagePath_ = root.attribute("imagePath").value();

    const int sheetW = static_cast<int>(sheet_->width());
    const int sheetH = static_cast<int>(sheet_->height());
    for (const pugi::xml_node st : root.children("SubTexture")) {
        const std::string name = st.attribute("name").value();
        if (name.empty()) fail(sourceName, "a SubTexture has no name");
        const std::string who = "SubTexture \"" + name + "\"";
        const auto x = intAttr(st, "x", sourceName, who);
        const auto y = intAttr(st, "y", sourceName, who);
        const auto w = intAttr(st, "width", sourceName, who);
        const auto h = intAttr(st, "height", sourceName, who);
        if (!x || !y || !w || !h) fail(sourceName, who + " lacks one of x, y, width, height");
        if (*w <= 0 || *h <= 0) fail(sourceName, who + " has no size");
        // Checked here so that the message names the description and the SubTexture, which
        // Texture::fromTexture does not know. On a sheet 256 wide, x 200 with width 56 just fits
        // and width 57 is refused.
        if (*x < 0 || *y < 0 || *x + *w > sheetW || *y + *h > sheetH)
            fail(sourceName, who + " lies outside the " + std::to_string(sheetW) + "x" + std::to_string(sheetH) +
                                 " sheet");
        if (std::string(st.attribute("rotated").value()) == "true")
            fail(sourceName, who + " is rotated, which this runtime does not draw");
        const auto fx = intAttr(st, "frameX", sourceName, who);
        const auto fy = intAttr(st, "frameY", sourceName, who);
        const auto fw = intAttr(st, "frameWidth", sourceName, who);
        const auto fh = intAttr(st, "frameHeight", sourceName, who);
        std::optional<IntRect> frame;
        // A frame is all or nothing: four attributes make one, none means untrimmed, and a partial
        // set is an error. A 20x10 region with frame -3, -2, 26, 14 acts as a 26x14 picture whose
        // pixels begin at (3, 2).
        const int given = (fx ? 1 : 0) + (fy ? 1 : 0) + (fw ? 1 : 0) + (fh ? 1 : 0);
        if (given == 4) {
            if (*fw <= 0 || *fh <= 0) fail(sourceName, who + " has a frame without size");
            frame = IntRect{*fx, *fy, *fw, *fh};
        } else if (given != 0) {
            fail(sourceName, who + " gives only part of its frame");
        }
        // A repeated name is an error within one atlas, because emplace would otherwise silently
        // drop the second picture.
        if (textures_.count(name)) fail(sourceName, "two SubTextures are named \"" + name + "\"");
        textures_.emplace(name, Texture::fromTexture(sheet_, IntRect{*x, *y, *w, *h}, frame));
    }
}

// Reads the whole file as it stands and passes its path on as the source name, so parse errors
// mention the file.
TextureAtlas TextureAtlas::fromFile(TexturePtr sheet, const std::string& xmlPath) {
    std::ifstream in(xmlPath, std::ios::binary);
    if (!in) throw AtlasError("atlas description \"" + xmlPath + "\": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return TextureAtlas(std::move(sheet), ss.str(), xmlPath);
}

// An unknown name gives null rather than an exception.
TexturePtr TextureAtlas::getTexture(const std::string& name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

// Collects animation frames in name order: "run_" finds "run_01", "run_02" and "run_10" in that
// sequence. The order is by characters, not numbers, so an unpadded "run_10" comes before "run_2".
std::vector<TexturePtr> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> out;
    // std::map keeps byte-wise name order; the prefix range is contiguous.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end(); ++it) {
        // The first name without the prefix ends the range, since no later one can match.
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->second);
    }
    return out;
}

// Walks the same range as getTextures, so for an equal prefix the two results correspond index by
// index.
std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto it = textures_.lower_bound(prefix); it != textures_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->first);
    }
    return out;
}

} // namespace rt::gpu
