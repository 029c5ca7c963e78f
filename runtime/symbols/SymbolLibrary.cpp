#include "runtime/symbols/SymbolLibrary.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace rt {

using nlohmann::json;

struct KeyFrame {
    int frame = 1;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
};

struct TextProps {
    std::string text;
    double width = 100, height = 24, fontSize = 20;
    std::uint32_t color = 0xFF000000;
    bool bold = false;
    int align = 0;
    bool html = false;
};

struct ChildDef {
    std::string name;
    std::string symbol;   // empty: a text field or an inline shape group
    bool isText = false;
    TextProps textProto;
    std::vector<DrawCmd> inlineShapes;
    int from = 1, to = 1 << 30;
    bool visible = true;
    bool tween = true;
    std::vector<KeyFrame> keys; // at least one
};

struct ShapeDef {
    int from = 1, to = 1 << 30;
    DrawCmd cmd;
    std::string bitmapName;
};

struct Action {
    enum class Kind { Stop, Play, GotoPlay, GotoStop, Hook, NoPresses, Hide, Show };
    Action(Kind k, int f = 0, std::string t = {}) : kind(k), frame(f), text(std::move(t)) {}
    Kind kind;
    int frame = 0;
    std::string text; // label or hook name
};


struct SymbolDef {
    std::string name;
    std::string file;
    std::string className;
    int frames = 1;
    std::map<std::string, int> labels;
    std::vector<ShapeDef> shapes;
    std::vector<ChildDef> children;
    std::map<int, std::vector<Action>> actions;
    std::optional<Rect> clip; // the window every instance shows its content through
};

bool parseColour(const std::string& t, std::uint32_t& out) {
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return false;
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < t.size(); ++i) {
        const char c = t[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    out = t.size() == 7 ? (0xFF000000u | v) : v;
    return true;
}

namespace {

// A whole number an int holds; larger ones would wrap to some other frame.
bool isInt(const json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (!v.is_number_integer()) return false;
    const std::int64_t n = v.get<std::int64_t>();
    return n >= INT_MIN && n <= INT_MAX;
}

class Reader {
public:
    Reader(std::string file, std::string where) : file_(std::move(file)), where_(std::move(where)) {}
    [[noreturn]] void fail(const std::string& what) const { throw SymbolError(file_, where_ + ": " + what); }

    double num(const json& j, const char* key, double def) const {
        if (!j.contains(key)) return def;
        if (!j[key].is_number()) fail(std::string("'") + key + "' must be a number");
        return j[key].get<double>();
    }
    int integer(const json& j, const char* key, int def) const {
        if (!j.contains(key)) return def;
        if (!isInt(j[key])) fail(std::string("'") + key + "' must be a whole number");
        return j[key].get<int>();
    }
    bool flag(const json& j, const char* key, bool def) const {
        if (!j.contains(key)) return def;
        if (!j[key].is_boolean()) fail(std::string("'") + key + "' must be true or false");
        return j[key].get<bool>();
    }
    std::string str(const json& j, const char* key, const std::string& def = {}) const {
        if (!j.contains(key)) return def;
        if (!j[key].is_string()) fail(std::string("'") + key + "' must be a text");
        return j[key].get<std::string>();
    }
    std::uint32_t colour(const json& j, const char* key) const {
        if (!j.contains(key)) return 0;
        std::uint32_t c = 0;
        if (!j[key].is_string() || !parseColour(j[key].get<std::string>(), c))
            fail(std::string("'") + key + "' must be a colour like \"#RRGGBB\" or \"#AARRGGBB\"");
        return c;
    }
    void span(const json& j, int& from, int& to) const {
        if (!j.contains("frames")) return;
        const json& f = j["frames"];
        if (isInt(f)) {
            from = to = f.get<int>();
        } else if (f.is_array() && f.size() == 2 && isInt(f[0]) && isInt(f[1])) {
            from = f[0].get<int>();
            to = f[1].get<int>();
        } else {
            fail("'frames' must be a frame number or [first, last]");
        }
        if (from < 1 || to < from) fail("'frames' must count from 1 and not run backwards");
    }

    DrawCmd shape(const json& j, std::string& bitmapName) const {
        if (!j.is_object()) fail("a shape must be an object");
        DrawCmd c;
        const std::string type = str(j, "type");
        static const std::map<std::string, DrawCmd::Kind> kinds = {
            {"rect", DrawCmd::Kind::Rect},         {"roundrect", DrawCmd::Kind::RoundRect},
            {"ellipse", DrawCmd::Kind::Ellipse},   {"polygon", DrawCmd::Kind::Polygon},
            {"polyline", DrawCmd::Kind::Polyline}, {"text", DrawCmd::Kind::Text},
            {"bitmap", DrawCmd::Kind::Bitmap}};
        auto it = kinds.find(type);
        if (it == kinds.end()) fail("unknown shape type '" + type + "'");
        c.kind = it->second;
        c.x = num(j, "x", 0);
        c.y = num(j, "y", 0);
        c.w = num(j, "w", 0);
        c.h = num(j, "h", 0);
        c.radius = num(j, "r", 0);
        if (c.kind == DrawCmd::Kind::Ellipse && j.contains("cx")) {
            // circle shorthand: centre and radius
            const double cx = num(j, "cx", 0), cy = num(j, "cy", 0);
            const double rx = num(j, "rx", c.radius), ry = num(j, "ry", rx);
            c.x = cx - rx;
            c.y = cy - ry;
            c.w = 2 * rx;
            c.h = 2 * ry;
        }
        c.fill = colour(j, "fill");
        c.fill2 = colour(j, "fill2");
        c.stroke = colour(j, "stroke");
        c.strokeWidth = num(j, "lineWidth", c.stroke ? 2 : 0);
        if (j.contains("points")) {
            const json& p = j["points"];
            if (!p.is_array() || p.size() % 2 != 0) fail("'points' must be a flat list of x, y pairs");
            for (std::size_t i = 0; i < p.size(); i += 2) {
                if (!p[i].is_number() || !p[i + 1].is_number()) fail("'points' must hold numbers");
                c.points.push_back(Point{p[i].get<double>(), p[i + 1].get<double>()});
            }
        }
        if ((c.kind == DrawCmd::Kind::Polygon || c.kind == DrawCmd::Kind::Polyline) && c.points.size() < 2)
            fail("a " + type + " needs at least two points");
        c.text = str(j, "text");
        c.fontSize = num(j, "size", 20);
        c.bold = flag(j, "bold", false);
        const std::string al = str(j, "align", "left");
        c.align = al == "center" ? 1 : al == "right" ? 2 : 0;
        if (c.kind == DrawCmd::Kind::Text && c.fill == 0) c.fill = 0xFF000000;
        bitmapName = str(j, "bitmap");
        if (c.kind == DrawCmd::Kind::Bitmap && bitmapName.empty()) fail("a bitmap shape needs 'bitmap'");
        return c;
    }

private:
    std::string file_;
    std::string where_;
};

Action parseAction(const Reader& r, const json& a) {
    if (a.is_string()) {
        const std::string s = a.get<std::string>();
        if (s == "stop") return Action(Action::Kind::Stop);
        if (s == "play") return Action(Action::Kind::Play);
        if (s == "noPresses") return Action(Action::Kind::NoPresses);
        if (s == "hide") return Action(Action::Kind::Hide);
        if (s == "show") return Action(Action::Kind::Show);
        r.fail("unknown action '" + s + "'");
    }
    if (!a.is_object() || a.size() != 1) r.fail("an action is a word or an object of one key");
    // The items() view is a temporary: take the key and value out of the object itself.
    const std::string key = a.begin().key();
    const json& val = a.begin().value();
    auto target = [&](Action::Kind k) {
        Action act(k);
        if (val.is_number_integer()) act.frame = isInt(val) ? val.get<int>() : -1; // out of range: refused below
        else if (val.is_string()) act.text = val.get<std::string>();
        else r.fail("'" + key + "' needs a frame number or a label");
        return act;
    };
    if (key == "gotoAndPlay") return target(Action::Kind::GotoPlay);
    if (key == "gotoAndStop") return target(Action::Kind::GotoStop);
    if (key == "hook") {
        if (!val.is_string()) r.fail("'hook' needs a name");
        return Action(Action::Kind::Hook, 0, val.get<std::string>());
    }
    r.fail("unknown action '" + key + "'");
}

std::shared_ptr<SymbolDef> parseSymbol(const std::string& file, const std::string& name, const json& j) {
    Reader r(file, "symbol '" + name + "'");
    if (!j.is_object()) r.fail("must be an object");
    auto s = std::make_shared<SymbolDef>();
    s->name = name;
    s->file = file;
    s->className = r.str(j, "class");
    s->frames = r.integer(j, "frames", 1);
    if (s->frames < 1) r.fail("'frames' must be at least 1");
    if (j.contains("clip")) {
        const json& c = j["clip"];
        if (!c.is_array() || c.size() != 4 || !std::all_of(c.begin(), c.end(), [](const json& v) { return v.is_number(); }))
            r.fail("'clip' must be [x, y, width, height]");
        s->clip = Rect{c[0].get<double>(), c[1].get<double>(), c[2].get<double>(), c[3].get<double>()};
        if (s->clip->empty()) r.fail("'clip' must have a width and a height");
    }
    if (j.contains("labels")) {
        if (!j["labels"].is_object()) r.fail("'labels' must map names to frames");
        for (const auto& [label, f] : j["labels"].items()) {
            if (!isInt(f) || f.get<int>() < 1 || f.get<int>() > s->frames)
                r.fail("label '" + label + "' must name a frame from 1 to " + std::to_string(s->frames));
            s->labels[label] = f.get<int>();
        }
    }
    if (j.contains("shapes")) {
        if (!j["shapes"].is_array()) r.fail("'shapes' must be a list");
        for (const auto& sj : j["shapes"]) {
            ShapeDef d;
            d.cmd = r.shape(sj, d.bitmapName);
            r.span(sj, d.from, d.to);
            s->shapes.push_back(std::move(d));
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) r.fail("'children' must be a list");
        int idx = 0;
        for (const auto& cj : j["children"]) {
            Reader cr(file, "symbol '" + name + "' child " + std::to_string(++idx));
            if (!cj.is_object()) cr.fail("must be an object");
            ChildDef c;
            c.name = cr.str(cj, "name");
            c.symbol = cr.str(cj, "symbol");
            cr.span(cj, c.from, c.to);
            c.visible = cr.flag(cj, "visible", true);
            c.tween = cr.flag(cj, "tween", true);
            if (cj.contains("textField")) {
                const json& t = cj["textField"];
                if (!t.is_object()) cr.fail("'textField' must be an object");
                c.isText = true;
                c.textProto.text = cr.str(t, "text");
                c.textProto.width = cr.num(t, "w", 100);
                c.textProto.height = cr.num(t, "h", 24);
                c.textProto.fontSize = cr.num(t, "size", 20);
                c.textProto.bold = cr.flag(t, "bold", false);
                c.textProto.html = cr.flag(t, "html", false);
                const std::uint32_t col = cr.colour(t, "color");
                c.textProto.color = col ? col : 0xFF000000;
                const std::string al = cr.str(t, "align", "left");
                c.textProto.align = al == "center" ? 1 : al == "right" ? 2 : 0;
            } else if (cj.contains("shapes")) {
                if (!cj["shapes"].is_array()) cr.fail("'shapes' must be a list");
                for (const auto& sj : cj["shapes"]) {
                    std::string bmp;
                    c.inlineShapes.push_back(cr.shape(sj, bmp));
                }
            } else if (c.symbol.empty()) {
                cr.fail("needs 'symbol', 'textField' or 'shapes'");
            }
            KeyFrame base;
            base.frame = c.from;
            base.x = cr.num(cj, "x", 0);
            base.y = cr.num(cj, "y", 0);
            base.scaleX = cr.num(cj, "scaleX", cr.num(cj, "scale", 1));
            base.scaleY = cr.num(cj, "scaleY", cr.num(cj, "scale", 1));
            base.rotation = cr.num(cj, "rotation", 0);
            base.alpha = cr.num(cj, "alpha", 1);
            c.keys.push_back(base);
            if (cj.contains("keys")) {
                if (!cj["keys"].is_array()) cr.fail("'keys' must be a list");
                KeyFrame prev = base;
                for (const auto& kj : cj["keys"]) {
                    if (!kj.is_object()) cr.fail("a key must be an object");
                    KeyFrame k = prev; // unnamed properties hold their value
                    k.frame = cr.integer(kj, "frame", 0);
                    if (k.frame <= prev.frame) cr.fail("keys must come in rising frame order after the first frame");
                    k.x = cr.num(kj, "x", prev.x);
                    k.y = cr.num(kj, "y", prev.y);
                    k.scaleX = cr.num(kj, "scaleX", cr.num(kj, "scale", prev.scaleX));
                    k.scaleY = cr.num(kj, "scaleY", cr.num(kj, "scale", prev.scaleY));
                    k.rotation = cr.num(kj, "rotation", prev.rotation);
                    k.alpha = cr.num(kj, "alpha", prev.alpha);
                    c.keys.push_back(k);
                    prev = k;
                }
            }
            s->children.push_back(std::move(c));
        }
    }
    if (j.contains("actions")) {
        if (!j["actions"].is_object()) r.fail("'actions' must map frames to lists");
        for (const auto& [f, list] : j["actions"].items()) {
            int frame = 0;
            try {
                std::size_t used = 0;
                frame = std::stoi(f, &used);
                if (used != f.size()) frame = 0;
            } catch (...) {
                frame = 0;
            }
            if (frame < 1 || frame > s->frames) r.fail("actions key '" + f + "' is not a frame of the symbol");
            if (!list.is_array()) r.fail("actions of frame " + f + " must be a list");
            for (const auto& a : list) {
                Action act = parseAction(r, a);
                const bool jumps = act.kind == Action::Kind::GotoPlay || act.kind == Action::Kind::GotoStop;
                // A jump to nowhere would silently do nothing at run time.
                if (jumps && act.text.empty() && (act.frame < 1 || act.frame > s->frames))
                    r.fail("frame " + f + " jumps to frame " + std::to_string(act.frame) +
                           ", which is not a frame of the symbol");
                if (jumps && !act.text.empty() && !s->labels.count(act.text))
                    r.fail("frame " + f + " jumps to the unknown label '" + act.text + "'");
                s->actions[frame].push_back(std::move(act));
            }
        }
    }
    return s;
}

class SymbolTimeline final : public Timeline {
public:
    SymbolTimeline(const SymbolLibrary& lib, std::shared_ptr<const SymbolDef> def) : lib_(lib), def_(std::move(def)) {
        bitmaps_.resize(def_->shapes.size());
    }

    int totalFrames() const override { return def_->frames; }
    int frameOfLabel(const std::string& label) const override {
        auto it = def_->labels.find(label);
        return it == def_->labels.end() ? 0 : it->second;
    }
    std::string labelOf(int frame) const override {
        for (const auto& [l, f] : def_->labels) {
            if (f == frame) return l;
        }
        return {};
    }

    void apply(Clip& clip, int frame) const override {
        applyShapes(clip, frame);
        auto& owned = clip.timelineChildren();
        for (std::size_t i = 0; i < def_->children.size(); ++i) {
            const ChildDef& cd = def_->children[i];
            const int key = static_cast<int>(i);
            const bool present = frame >= cd.from && frame <= cd.to;
            auto it = owned.find(key);
            if (!present) {
                if (it != owned.end()) {
                    if (auto c = it->second.lock(); c && c->parent() == &clip) clip.removeChild(c.get());
                    owned.erase(it);
                }
                continue;
            }
            if (it == owned.end()) {
                auto c = make(cd);
                place(*c, cd, frame);
                clip.addChildAt(c, insertIndex(clip, key));
                owned[key] = c;
                continue;
            }
            if (cd.keys.size() > 1) {
                if (auto c = it->second.lock()) place(*c, cd, frame);
            }
        }
    }

    void runActions(Clip& clip, int frame) const override {
        auto it = def_->actions.find(frame);
        if (it == def_->actions.end()) return;
        for (const Action& a : it->second) {
            switch (a.kind) {
            case Action::Kind::Stop: clip.stop(); break;
            case Action::Kind::Play: clip.play(); break;
            case Action::Kind::NoPresses: clip.takeNoPresses(); break;
            case Action::Kind::Hide: clip.visible = false; break;
            case Action::Kind::Show: clip.visible = true; break;
            case Action::Kind::Hook: clip.onFrameHook(a.text); break;
            case Action::Kind::GotoPlay:
                if (a.frame) clip.gotoAndPlay(a.frame); else clip.gotoAndPlay(a.text);
                return;
            case Action::Kind::GotoStop:
                if (a.frame) clip.gotoAndStop(a.frame); else clip.gotoAndStop(a.text);
                return;
            }
            if (clip.currentFrame() != frame) return; // a hook jumped away
        }
    }

private:
    void applyShapes(Clip& clip, int frame) const {
        auto& cmds = clip.graphics.cmds;
        cmds.clear();
        for (std::size_t i = 0; i < def_->shapes.size(); ++i) {
            const ShapeDef& s = def_->shapes[i];
            if (frame < s.from || frame > s.to) continue;
            cmds.push_back(s.cmd);
            if (!s.bitmapName.empty()) {
                if (!bitmaps_[i]) bitmaps_[i] = lib_.bitmap(s.bitmapName);
                cmds.back().bitmap = bitmaps_[i];
            }
        }
    }

    std::shared_ptr<DisplayObject> make(const ChildDef& cd) const {
        std::shared_ptr<DisplayObject> c;
        if (cd.isText) {
            auto t = std::make_shared<TextField>();
            t->text = cd.textProto.text;
            t->width = cd.textProto.width;
            t->height = cd.textProto.height;
            t->fontSize = cd.textProto.fontSize;
            t->color = cd.textProto.color;
            t->bold = cd.textProto.bold;
            t->align = cd.textProto.align;
            t->html = cd.textProto.html;
            c = t;
        } else if (cd.symbol.empty()) {
            c = std::make_shared<DisplayObject>();
            c->graphics.cmds = cd.inlineShapes;
        } else {
            c = lib_.create(cd.symbol);
        }
        c->name = cd.name;
        c->visible = cd.visible;
        return c;
    }

    static void place(DisplayObject& o, const ChildDef& cd, int frame) {
        const auto& ks = cd.keys;
        std::size_t k = 0;
        while (k + 1 < ks.size() && ks[k + 1].frame <= frame) ++k;
        KeyFrame v = ks[k];
        if (cd.tween && k + 1 < ks.size()) {
            const KeyFrame& n = ks[k + 1];
            const double t = static_cast<double>(frame - v.frame) / static_cast<double>(n.frame - v.frame);
            auto mix = [t](double a, double b) { return a + (b - a) * t; };
            v.x = mix(v.x, n.x);
            v.y = mix(v.y, n.y);
            v.scaleX = mix(v.scaleX, n.scaleX);
            v.scaleY = mix(v.scaleY, n.scaleY);
            v.rotation = mix(v.rotation, n.rotation);
            v.alpha = mix(v.alpha, n.alpha);
        }
        o.x = v.x;
        o.y = v.y;
        o.scaleX = v.scaleX;
        o.scaleY = v.scaleY;
        o.rotation = v.rotation;
        o.alpha = v.alpha;
    }

    // Timeline children keep their authored stacking order among themselves.
    static int insertIndex(Clip& clip, int key) {
        auto& owned = clip.timelineChildren();
        for (auto it = owned.upper_bound(key); it != owned.end(); ++it) {
            if (auto c = it->second.lock(); c && c->parent() == &clip) return clip.getChildIndex(c.get());
        }
        int top = -1;
        for (auto& [k, w] : owned) {
            if (k > key) break;
            if (auto c = w.lock(); c && c->parent() == &clip) top = std::max(top, clip.getChildIndex(c.get()));
        }
        return top + 1;
    }

    const SymbolLibrary& lib_;
    std::shared_ptr<const SymbolDef> def_;
    mutable std::vector<BitmapPtr> bitmaps_;
};

} // namespace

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
    std::sort(files.begin(), files.end());
    for (const auto& f : files) loadFile(f.string());
    validate();
}

void SymbolLibrary::loadFile(const std::string& path) {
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
        symbols_[name] = parseSymbol(sourceName, name, sj);
    }
}

void SymbolLibrary::validate() const {
    for (const auto& [name, s] : symbols_) {
        for (std::size_t i = 0; i < s->children.size(); ++i) {
            const auto& c = s->children[i];
            if (!c.symbol.empty() && !symbols_.count(c.symbol))
                throw SymbolError(s->file, "symbol '" + name + "' child " + std::to_string(i + 1) +
                                               ": unknown symbol '" + c.symbol + "'");
        }
    }
    // A symbol that contains itself would be built without end.
    std::set<std::string> done, path;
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
    auto tl = std::make_shared<SymbolTimeline>(*this, it->second);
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
        if (f != classes_.end()) made = f->second(timeline(symbol));
    }
    if (!made) made = std::make_shared<Clip>(timeline(symbol));
    if (it->second->clip) made->clipRect = it->second->clip;
    return made;
}

void SymbolLibrary::bindClass(const std::string& className, Factory factory) {
    classes_[className] = std::move(factory);
}

BitmapPtr SymbolLibrary::bitmap(const std::string& name) const {
    auto it = bitmaps_.find(name);
    if (it != bitmaps_.end()) return it->second;
    return bitmapSource_ ? bitmapSource_(name) : nullptr;
}

} // namespace rt
