#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/core/BitmapData.h"
#include "runtime/gpu/Texture.h"

namespace rt::gpu {

// The app's embedded pictures, found by name. Each sheet is a PNG with an
// atlas description beside it (the TextureAtlas format, imagePath relative to
// the description). Descriptions are read up front; a sheet is decoded only
// when one of its pictures is first asked for, and each picture is cut out
// once and then shared.
class PictureLibrary {
public:
    PictureLibrary() = default;
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    // Adds every "*.xml" description of the folder, in file-name order.
    // Returns the problems found (one message per bad file, naming it); good
    // files are added whatever the others hold.
    std::vector<std::string> addFolder(const std::string& dir);
    // Adds one description; throws AtlasError naming the file. A name already
    // known keeps its first picture.
    void addSheet(const std::string& xmlPath);

    bool has(const std::string& name) const { return entries_.count(name) != 0; }
    std::vector<std::string> names() const;
    // The picture, or null when the name is unknown or its sheet cannot be decoded.
    BitmapPtr bitmap(const std::string& name);
    // A texture over the picture (a new texture on each call), or null.
    TexturePtr texture(const std::string& name, TextureOptions options = {});

private:
    struct Entry {
        std::size_t sheet = 0;
        IntRect rect;
        BitmapPtr cut;
    };
    struct Sheet {
        std::string pngPath;
        BitmapPtr pixels;
        bool failed = false;
    };
    std::vector<Sheet> sheets_;
    std::map<std::string, Entry> entries_;
};

} // namespace rt::gpu
