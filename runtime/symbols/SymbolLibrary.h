#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/display/Clip.h"

namespace rt {

// A problem in an authored clip file: names the file and what is wrong.
class SymbolError : public std::runtime_error {
public:
    SymbolError(const std::string& file, const std::string& problem)
        : std::runtime_error(file + ": " + problem), file_(file) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

struct SymbolDef;

// The library of authored clips, read from JSON files. Each symbol has frames,
// labels, shapes on frame spans, children with keyframe tracks, and frame
// actions, and optionally a window ("clip": [x, y, w, h]) that cuts what its
// instances show. A symbol may name a C++ class bound with bindClass(); instances of
// it are then made by that class's factory.
class SymbolLibrary {
public:
    // A bound class is made from the symbol's timeline.
    using Factory = std::function<std::shared_ptr<DisplayObject>(std::shared_ptr<const Timeline>)>;

    SymbolLibrary();
    ~SymbolLibrary();
    SymbolLibrary(const SymbolLibrary&) = delete;
    SymbolLibrary& operator=(const SymbolLibrary&) = delete;

    // Reads every *.json file of the folder in name order, then checks that
    // every reference resolves. Throws SymbolError.
    void loadDirectory(const std::string& dir);
    void loadFile(const std::string& path);
    void loadText(const std::string& text, const std::string& sourceName);
    // Checks references and cycles across everything loaded. Throws SymbolError.
    void validate() const;

    bool has(const std::string& symbol) const;
    std::shared_ptr<const Timeline> timeline(const std::string& symbol) const;
    // A new instance of the symbol: its bound class when one is registered,
    // otherwise a plain clip. Throws SymbolError for an unknown symbol.
    std::shared_ptr<DisplayObject> create(const std::string& symbol) const;

    void bindClass(const std::string& className, Factory factory);
    // Binds a clip class whose constructor takes the timeline.
    template <class T>
    void bindClip(const std::string& className) {
        bindClass(className, [](std::shared_ptr<const Timeline> tl) { return std::make_shared<T>(std::move(tl)); });
    }
    void registerBitmap(const std::string& name, BitmapPtr bmp) { bitmaps_[name] = std::move(bmp); }
    // Where bitmap shapes find a picture that was not registered by name (the
    // app's picture sheets); asked once per shape, when it is first shown.
    using BitmapSource = std::function<BitmapPtr(const std::string& name)>;
    void setBitmapSource(BitmapSource source) { bitmapSource_ = std::move(source); }
    // The registered picture, else the source's, else null.
    BitmapPtr bitmap(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<SymbolDef>> symbols_;
    std::map<std::string, Factory> classes_;
    std::map<std::string, BitmapPtr> bitmaps_;
    BitmapSource bitmapSource_;
    mutable std::map<std::string, std::shared_ptr<const Timeline>> timelines_;
};

// Parses "#RRGGBB" or "#AARRGGBB"; returns false for anything else.
bool parseColour(const std::string& text, std::uint32_t& out);

} // namespace rt
