#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/display/Graphics.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace rt {

// The font families texts are set in: a face with Japanese and Latin glyphs
// first, then the system's sans face for anything it lacks.
inline constexpr const char* kTextFontFamily = "VL PGothic,VL Gothic,sans-serif";

// A new pango context with the runtime's text settings (unhinted metrics,
// so a text keeps its shape when scaled; grey antialiasing). The caller
// releases it with g_object_unref.
PangoContext* newTextContext();

// How a text is laid out. Sizes are in stage pixels; a width of 0 or less
// means one unwrapped line per text line, aligned around x.
struct TextStyle {
    double fontSize = 20;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    double width = 0;
    bool html = false; // the text is HTML (see htmlToMarkup)
    bool operator==(const TextStyle&) const = default;
};

// Pango markup for a text in simple HTML: b/strong, i/em, u, br, p and
// font (color, size) are kept; every other tag is dropped with its text kept;
// entities are decoded. The result is always well formed.
std::string htmlToMarkup(const std::string& html);

// A laid-out text, ready to draw at its origin plus (offsetX, 0).
struct TextLayout {
    PangoLayout* layout = nullptr;
    double offsetX = 0;       // where the layout's box starts relative to the text origin
    double inkX = 0, inkY = 0, inkW = 0, inkH = 0; // ink extents relative to the text origin
    double logicalW = 0, logicalH = 0;
};

// Pango layouts kept across frames, so a text that does not change is shaped
// once. Entries unused for a while are dropped at the end of a frame.
class TextLayoutCache {
public:
    TextLayoutCache();
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache&) = delete;
    TextLayoutCache& operator=(const TextLayoutCache&) = delete;

    const TextLayout& get(const std::string& text, const TextStyle& style);
    // Marks the end of a frame; entries not used for `keepFrames` frames go.
    void endFrame(int keepFrames = 90);

    std::size_t size() const { return entries_.size(); }
    std::uint64_t layoutsBuilt() const { return built_; }

    // Characters of the text that no installed font of our families can show.
    int missingGlyphs(const std::string& text);

private:
    struct Key {
        std::string text;
        TextStyle style;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        TextLayout laid;
        std::uint64_t lastUse = 0;
    };
    PangoFontDescription* font(double size, bool bold);

    PangoContext* context_ = nullptr;
    PangoFontDescription* regular_ = nullptr;
    PangoFontDescription* bold_ = nullptr;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::uint64_t frame_ = 1;
    std::uint64_t built_ = 0;
};

} // namespace rt
