#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/BitmapData.h"
#include "runtime/gpu/Texture.h"

namespace rt::gpu {

class AheadDecoder;

// The app's embedded pictures, found by name. Each sheet is a PNG with an
// atlas description beside it (the TextureAtlas format, imagePath relative to
// the description). Descriptions are read up front; a sheet is decoded when
// one of its pictures is first asked for, or ahead of that on a worker
// thread when the owner says which pictures are coming, and each picture is
// cut out once and then shared. Every call is made on one thread.
class PictureLibrary {
public:
    PictureLibrary();
    ~PictureLibrary();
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
    // Decodes the sheets of these pictures on a worker thread, in this
    // order, so that bitmap() later finds them decoded. Unknown names and
    // sheets decoded already are passed over. A picture asked for before its
    // sheet is reached is decoded at once on the caller's thread, as without
    // this call.
    void decodeAhead(const std::vector<std::string>& names);
    // Whether bitmap(name) would answer without decoding or waiting.
    bool ready(const std::string& name) const;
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
    // The sheet's pixels, decoded here or taken from the worker.
    void decode(std::size_t sheet);

    std::vector<Sheet> sheets_;
    std::map<std::string, Entry> entries_;
    std::unique_ptr<AheadDecoder> ahead_;
};

} // namespace rt::gpu
