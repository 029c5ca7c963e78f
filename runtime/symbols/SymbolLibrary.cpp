/*
 * Collects symbol definitions from JSON texts in one map, checks how they refer to each other, and
 * makes timelines and display objects from them on demand. Folders, files and texts all end in
 * loadText, which adds to the map and rejects a name already there. loadDirectory validates by
 * itself; after loadFile or loadText alone the caller has to call validate() before creating
 * instances. create() takes the timeline from a cache shared by the instances of a symbol and
 * hands it to the bound factory or to a plain clip.
 */
#include "runtime/symbols/SymbolLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/symbols/SymbolDef.h"

namespace rt {

using nlohmann::json;

SymbolLibrary::SymbolLibrary() = default;
SymbolLibrary::~SymbolLibrary() = default;

void SymbolLibrary::loadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw SymbolError(dir, "the clip folder does not exist");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".json") files.push_back(e.path());
    }
    if (ec) throw SymbolError(dir, "the clip folder cannot be listed: " + ec.message());
    // The system lists a folder in no fixed order. Sorting makes the load repeatable, including
    // which file is blamed for a symbol defined twice.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) loadFile(f.string());
    // Checked only after the last file, as a child may name a symbol from a later one.
    validate();
}

void SymbolLibrary::loadFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // Checked before opening: reading a folder gives no bytes and a pipe would
    // wait for a writer.
    if (fs::is_directory(status)) throw SymbolError(path, "is a folder, not a clip file");
    // A missing path passes this test and is reported as "cannot be opened" below.
    if (fs::exists(status) && !fs::is_regular_file(status)) throw SymbolError(path, "is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SymbolError(path, "cannot be opened");
    std::stringstream ss;
    ss << in.rdbuf();
    loadText(ss.str(), path);
}

void SymbolLibrary::loadText(const std::string& text, const std::string& sourceName) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) { // a syntax fault, or a number no double holds
        throw SymbolError(sourceName, std::string("not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object() || !doc.contains("symbols") || !doc["symbols"].is_object())
        throw SymbolError(sourceName, "expected an object with a \"symbols\" map");
    for (const auto& [name, sj] : doc["symbols"].items()) {
        if (symbols_.count(name))
            throw SymbolError(sourceName, "symbol '" + name + "' is already defined in " + symbols_[name]->file);
        // When an entry fails to parse, the symbols added before it stay in the library.
        symbols_[name] = parseSymbol(sourceName, name, sj);
    }
}

void SymbolLibrary::validate() const {
    for (const auto& [name, s] : symbols_) {
        for (std::size_t i = 0; i < s->children.size(); ++i) {
            const auto& c = s->children[i];
            // An empty symbol name means a text field or an inline shape group, with nothing to
            // resolve. This pass must come before the cycle search, whose lookups rely on every
            // named symbol being present.
            if (!c.symbol.empty() && !symbols_.count(c.symbol))
                throw SymbolError(s->file, "symbol '" + name + "' child " + std::to_string(i + 1) +
                                               ": unknown symbol '" + c.symbol + "'");
        }
    }
    // A symbol that contains itself would be built without end.
    std::set<std::string> done, path;
    // Walks depth first: `path` holds the symbols now being entered, `done` those already found
    // free of cycles. With A holding B and B holding A, the second visit to A finds it still on
    // the path and throws. A symbol used by two parents is fine, since it has moved to `done` by
    // its second visit.
    std::function<void(const SymbolDef&)> visit = [&](const SymbolDef& s) {
        if (done.count(s.name)) return;
        if (!path.insert(s.name).second)
            throw SymbolError(s.file, "symbol '" + s.name + "' contains itself through its children");
        for (const auto& c : s.children) {
            if (!c.symbol.empty()) visit(*symbols_.at(c.symbol));
        }
        path.erase(s.name);
        done.insert(s.name);
    };
    for (const auto& [name, s] : symbols_) visit(*s);
}

bool SymbolLibrary::has(const std::string& symbol) const { return symbols_.count(symbol) != 0; }

std::shared_ptr<const Timeline> SymbolLibrary::timeline(const std::string& symbol) const {
    auto cached = timelines_.find(symbol);
    if (cached != timelines_.end()) return cached->second;
    auto it = symbols_.find(symbol);
    if (it == symbols_.end()) throw SymbolError("clip library", "no symbol named '" + symbol + "'");
    auto tl = makeSymbolTimeline(*this, it->second);
    // The entry cannot go stale, because loadText refuses to redefine a symbol.
    timelines_[symbol] = tl;
    return tl;
}

std::shared_ptr<DisplayObject> SymbolLibrary::create(const std::string& symbol) const {
    auto it = symbols_.find(symbol);
    if (it == symbols_.end()) throw SymbolError("clip library", "no symbol named '" + symbol + "'");
    const std::string& cls = it->second->className;
    std::shared_ptr<DisplayObject> made;
    if (!cls.empty()) {
        auto f = classes_.find(cls);
        // Looked up at each creation, so a class may be bound before or after its symbols are
        // loaded.
        if (f != classes_.end()) made = f->second(timeline(symbol));
    }
    // Reached when the symbol names no class, the class is not bound, or the factory returned
    // null.
    if (!made) made = std::make_shared<Clip>(timeline(symbol));
    // Set after the factory has run, so the symbol's window replaces one the factory chose;
    // without a window the factory's choice stays.
    if (it->second->clip) made->clipRect = it->second->clip;
    return made;
}

void SymbolLibrary::bindClass(const std::string& className, Factory factory) {
    classes_[className] = std::move(factory);
}

BitmapPtr SymbolLibrary::bitmap(const std::string& name) const {
    auto it = bitmaps_.find(name);
    // A picture registered as null also ends the search. What the source returns is not kept here,
    // so each call for such a name asks it again.
    if (it != bitmaps_.end()) return it->second;
    return bitmapSource_ ? bitmapSource_(name) : nullptr;
}

} // namespace rt
