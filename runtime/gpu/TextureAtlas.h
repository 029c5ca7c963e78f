#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/gpu/Texture.h"

namespace rt::gpu {

class AtlasError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sheet picture cut into named sub-textures by an XML description:
//   <TextureAtlas imagePath="sheet.png">
//     <SubTexture name="walk0001" x="0" y="0" width="30" height="30"
//                 frameX="-2" frameY="0" frameWidth="34" frameHeight="30"/>
//   </TextureAtlas>
// The frame attributes are optional (all four or none).
class TextureAtlas {
public:
    // Parses the description. sourceName names the description in errors (its
    // file path). Throws AtlasError for malformed XML, a missing or bad
    // attribute, a duplicate name or a rectangle outside the sheet.
    TextureAtlas(TexturePtr sheet, const std::string& xmlText, const std::string& sourceName);
    // Reads the description from a file; a file that cannot be read throws
    // AtlasError naming it.
    static TextureAtlas fromFile(TexturePtr sheet, const std::string& xmlPath);

    const TexturePtr& sheet() const { return sheet_; }
    // The imagePath attribute of the description ("" when absent).
    const std::string& imagePath() const { return imagePath_; }
    // Null when there is no sub-texture of that name.
    TexturePtr getTexture(const std::string& name) const;
    // Every sub-texture whose name begins with the prefix, in name order
    // (byte-wise ascending, so "walk0002" comes before "walk0010").
    std::vector<TexturePtr> getTextures(const std::string& prefix = "") const;
    std::vector<std::string> getNames(const std::string& prefix = "") const;
    std::size_t size() const { return textures_.size(); }

private:
    TexturePtr sheet_;
    std::string imagePath_;
    std::map<std::string, TexturePtr> textures_;
};

} // namespace rt::gpu
