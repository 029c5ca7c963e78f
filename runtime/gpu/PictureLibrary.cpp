/*
 * Indexes atlas descriptions by picture name and produces the pixels on demand. addSheet records a
 * sheet's path and its rectangles without opening the PNG; bitmap then has decode fill the sheet,
 * cuts the rectangle out and keeps the result in the entry. An entry refers to its sheet by index
 * in sheets_, so sheets must keep their order. A sheet moves from untouched to either pixels or
 * failed, and both outcomes stay.
 */
#include "runtime/gpu/PictureLibrary.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "runtime/gpu/AheadDecoder.h"
#include "runtime/gpu/TextureAtlas.h"

namespace rt::gpu {

namespace fs = std::filesystem;

PictureLibrary::PictureLibrary() = default;
// Defined here, where AheadDecoder is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
PictureLibrary::~PictureLibrary() = default;

std::vector<std::string> PictureLibrary::addFolder(const std::string& dir) {
    std::vector<std::string> problems;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".xml") files.push_back(it->path());
    }
    // A folder that fails partway is reported, yet the descriptions found before the error are
    // still added.
    if (ec) problems.push_back("picture folder \"" + dir + "\": " + ec.message());
    // Directory order is unspecified. Since the first picture of a name wins, sorting makes the
    // winner the same on every run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        try {
            addSheet(f.string());
        } catch (const AtlasError& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

void PictureLibrary::addSheet(const std::string& xmlPath) {
    pugi::xml_document doc;
    const pugi::xml_parse_result res = doc.load_file(xmlPath.c_str());
    if (res.status == pugi::status_file_not_found || res.status == pugi::status_io_error)
        throw AtlasError("atlas description \"" + xmlPath + "\": cannot be read");
    if (!res) throw AtlasError("atlas description \"" + xmlPath + "\": malformed XML: " + res.description());
    const pugi::xml_node root = doc.child("TextureAtlas");
    const std::string image = root.attribute("imagePath").value();
    if (!root || image.empty()) throw AtlasError("atlas description \"" + xmlPath + "\": no imagePath");

    // Rectangles are checked against the sheet when it is decoded; here only
    // their form is read, so start-up does not decode every sheet.
    std::vector<std::pair<std::string, IntRect>> found;
    for (const pugi::xml_node st : root.children("SubTexture")) {
        const std::string name = st.attribute("name").value();
        // A missing attribute receives a default that the check below refuses: -1 for a position,
        // 0 for a size.
        const IntRect r{st.attribute("x").as_int(-1), st.attribute("y").as_int(-1), st.attribute("width").as_int(0),
                        st.attribute("height").as_int(0)};
        if (name.empty() || r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0)
            throw AtlasError("atlas description \"" + xmlPath + "\": SubTexture \"" + name + "\" is malformed");
        found.emplace_back(name, r);
    }
    // The library is changed only from here on, after every SubTexture was read, so a malformed
    // description leaves none of its pictures behind.
    Sheet sheet;
    // For example, "art/ui.xml" with imagePath "../img/a.png" gives "img/a.png".
    sheet.pngPath = (fs::path(xmlPath).parent_path() / image).lexically_normal().string();
    sheets_.push_back(std::move(sheet));
    // The sheet is already stored, so its index is the last one.
    for (auto& [name, r] : found) entries_.try_emplace(name, Entry{sheets_.size() - 1, r, nullptr});
}

std::vector<std::string> PictureLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [n, e] : entries_) out.push_back(n);
    return out;
}

// Answers from the entry's cut when there is one; otherwise the first request pays for decoding
// and copying.
BitmapPtr PictureLibrary::bitmap(const std::string& name) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    if (e.cut) return e.cut;
    decode(e.sheet);
    const Sheet& s = sheets_[e.sheet];
    if (!s.pixels) return nullptr;
    const BitmapData& src = *s.pixels;
    // This is the first point where the sheet's real size is known; a rectangle reaching past it
    // yields null.
    if (e.rect.x + e.rect.w > src.width || e.rect.y + e.rect.h > src.height) return nullptr;
    // A picture covering the whole sheet shares the sheet's bitmap instead of copying it.
    if (e.rect.x == 0 && e.rect.y == 0 && e.rect.w == src.width && e.rect.h == src.height) {
        e.cut = s.pixels;
        return e.cut;
    }
    auto out = std::make_shared<BitmapData>(e.rect.w, e.rect.h);
    // Copies row by row, 4 bytes a pixel. With a sheet 100 wide and a rectangle at x 10, y 5,
    // width 20, the first row starts at pixel 510 and takes 80 bytes.
    for (int y = 0; y < e.rect.h; ++y) {
        std::memcpy(out->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(e.rect.w),
                    src.pixels.data() + static_cast<std::size_t>(e.rect.y + y) * static_cast<std::size_t>(src.width) +
                        e.rect.x,
                    static_cast<std::size_t>(e.rect.w) * 4);
    }
    e.cut = std::move(out);
    return e.cut;
}

void PictureLibrary::decode(std::size_t sheet) {
    Sheet& s = sheets_[sheet];
    if (s.pixels || s.failed) return;
    if (ahead_) {
        // No value means the worker supplies nothing and the sheet is decoded below; a value
        // holding null means the worker's attempt failed.
        if (std::optional<BitmapPtr> taken = ahead_->take(sheet)) {
            s.pixels = std::move(*taken);
            s.failed = !s.pixels;
            return;
        }
    }
    try {
        s.pixels = readPngFile(s.pngPath);
    } catch (const TextureError&) {
        // Remembered, so later requests do not read the bad file again.
        s.failed = true;
    }
}

void PictureLibrary::decodeAhead(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const auto it = entries_.find(name);
        if (it == entries_.end() || it->second.cut) continue;
        const Sheet& s = sheets_[it->second.sheet];
        if (s.pixels || s.failed) continue;
        if (!ahead_) ahead_ = std::make_unique<AheadDecoder>();
        ahead_->add(it->second.sheet, s.pngPath);
    }
}

bool PictureLibrary::ready(const std::string& name) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return false;
    const Entry& e = it->second;
    const Sheet& s = sheets_[e.sheet];
    // A failed sheet counts as ready because bitmap can answer null at once. An unknown name, in
    // contrast, gives false above.
    return e.cut || s.pixels || s.failed || (ahead_ && ahead_->finished(e.sheet));
}

TexturePtr PictureLibrary::texture(const std::string& name, TextureOptions options) {
    BitmapPtr b = bitmap(name);
    return b ? Texture::fromBitmapData(std::move(b), options) : nullptr;
}

} // namespace rt::gpu
