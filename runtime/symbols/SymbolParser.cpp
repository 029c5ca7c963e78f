/*
 * Turns the JSON description of one symbol into a SymbolDef and throws SymbolError at the first
 * thing it can't accept. parseSymbol walks the object in a fixed order: the frame count and the
 * labels come before the actions, because jumps are checked against both. A Reader carries the
 * file name and the place being read, so its typed getters can return a value, fall back to a
 * default or throw with that context. Shapes go through the same Reader::shape whether they belong
 * to the symbol or to one of its children, and a child gets a Reader of its own so that messages
 * tell its position.
 */
#include <algorithm>
#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "runtime/symbols/SymbolDef.h"
#include "runtime/symbols/SymbolLibrary.h"

namespace rt {

using nlohmann::json;

// Reads "#RRGGBB" or "#AARRGGBB" into 0xAARRGGBB and writes `out` only on success. Six digits get
// full alpha: "#102030" gives 0xFF102030, while "#80102030" gives 0x80102030.
bool parseColour(const std::string& t, std::uint32_t& out) {
    // The length is tested first, so t[0] exists by the time it is read.
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return false;
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < t.size(); ++i) {
        const char c = t[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        // There are at most eight digits of four bits each, so the value fits 32 bits exactly.
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    out = t.size() == 7 ? (0xFF000000u | v) : v;
    return true;
}

namespace {

// A whole number an int holds; larger ones would wrap to some other frame.
bool isInt(const json& v) {
    // Unsigned values are compared in their own type: 18446744073709551615 read as a signed 64-bit
    // number would become -1 and pass the range test below.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    // A number written as 1.0 is held as floating point, so it is refused although its value is
    // whole.
    if (!v.is_number_integer()) return false;
    const std::int64_t n = v.get<std::int64_t>();
    return n >= INT_MIN && n <= INT_MAX;
}

// The getters share one rule: an absent key yields the default, a present key of the wrong type
// throws. A key set to null counts as present and is therefore refused. contains() has to come
// before j[key], because the const operator[] must not be used with a key that isn't there.
class Reader {
public:
    Reader(std::string file, std::string where) : file_(std::move(file)), where_(std::move(where)) {}
    // Being [[noreturn]], it lets functions such as align() and parseAction() end in a failure
    // without returning a value.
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
    // An absent colour gives 0, the same value as "#00000000", so callers that test for 0 treat
    // the two alike.
    std::uint32_t colour(const json& j, const char* key) const {
        if (!j.contains(key)) return 0;
        std::uint32_t c = 0;
        if (!j[key].is_string() || !parseColour(j[key].get<std::string>(), c))
            fail(std::string("'") + key + "' must be a colour like \"#RRGGBB\" or \"#AARRGGBB\"");
        return c;
    }
    // "left" (also when not given), "center" or "right"; a misspelt word
    // is refused rather than silently read as left.
    TextAlign align(const json& j) const {
        const std::string a = str(j, "align", "left");
        if (a == "left") return TextAlign::Left;
        if (a == "center") return TextAlign::Center;
        if (a == "right") return TextAlign::Right;
        fail("'align' must be \"left\", \"center\" or \"right\", not '" + a + "'");
    }
    // Leaves `from` and `to` alone when 'frames' is absent, so the values the caller's struct
    // already holds stand. Both ends belong to the span: 5 gives 5 to 5, and [3, 8] gives 3 to 8.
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

    // Reads one shape. A bitmap is only named here, through bitmapName, because turning the name
    // into pixels takes the library, which the timeline has and the parser hasn't.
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
        // A missing 'type' reads as empty text and ends here too.
        if (it == kinds.end()) fail("unknown shape type '" + type + "'");
        c.kind = it->second;
        c.x = num(j, "x", 0);
        c.y = num(j, "y", 0);
        c.w = num(j, "w", 0);
        c.h = num(j, "h", 0);
        c.radius = num(j, "r", 0);
        // The centre form replaces the box read above. 'rx' falls back to 'r' and 'ry' to 'rx', so
        // cx 50, cy 40, r 10 gives x 40, y 30, w 20, h 20.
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
            // The even count is what keeps p[i + 1] within the list in the loop below.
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
        c.align = align(j);
        // Text without a fill would have colour 0, so it becomes opaque black; other kinds keep 0.
        if (c.kind == DrawCmd::Kind::Text && c.fill == 0) c.fill = 0xFF000000;
        bitmapName = str(j, "bitmap");
        if (c.kind == DrawCmd::Kind::Bitmap && bitmapName.empty()) fail("a bitmap shape needs 'bitmap'");
        return c;
    }

private:
    std::string file_;
    std::string where_;
};

// An action is a bare word such as "stop" or an object of one key such as {"gotoAndPlay":
// "intro"}. Only its form is checked here; parseSymbol checks that a jump's target exists, since
// it knows the frames and labels.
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
    // Shared by both jumps: a number goes to `frame`, a text to `text`. runActions later jumps by
    // the frame when it isn't zero and by the label otherwise.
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

} // namespace

// Names of child symbols and bitmaps are stored as given, without looking them up, so this needs
// nothing but the JSON itself.
std::shared_ptr<SymbolDef> parseSymbol(const std::string& file, const std::string& name, const json& j) {
    Reader r(file, "symbol '" + name + "'");
    if (!j.is_object()) r.fail("must be an object");
    auto s = std::make_shared<SymbolDef>();
    s->name = name;
    s->file = file;
    s->className = r.str(j, "class");
    // Labels and actions below are tested against this count, so it has to be settled first.
    s->frames = r.integer(j, "frames", 1);
    if (s->frames < 1) r.fail("'frames' must be at least 1");
    if (j.contains("clip")) {
        const json& c = j["clip"];
        if (!c.is_array() || c.size() != 4 || !std::all_of(c.begin(), c.end(), [](const json& v) { return v.is_number(); }))
            r.fail("'clip' must be [x, y, width, height]");
        s->clip = Rect{c[0].get<double>(), c[1].get<double>(), c[2].get<double>(), c[3].get<double>()};
        if (s->clip->empty()) r.fail("'clip' must have a width and a height");
    }
    // Must be read before 'actions': a jump to a label is refused unless the label is already in
    // s->labels.
    if (j.contains("labels")) {
        if (!j["labels"].is_object()) r.fail("'labels' must map names to frames");
        for (const auto& [label, f] : j["labels"].items()) {
            // isInt comes first because get<int> on a text would throw the JSON library's own
            // error, which doesn't name the symbol.
            if (!isInt(f) || f.get<int>() < 1 || f.get<int>() > s->frames)
                r.fail("label '" + label + "' must name a frame from 1 to " + std::to_string(s->frames));
            s->labels[label] = f.get<int>();
        }
    }
    if (j.contains("shapes")) {
        if (!j["shapes"].is_array()) r.fail("'shapes' must be a list");
        // The list order is kept, and the timeline copies the visible shapes to the clip in that
        // same order.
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
            // Children count from 1 in messages, so the first one is "child 1".
            Reader cr(file, "symbol '" + name + "' child " + std::to_string(++idx));
            if (!cj.is_object()) cr.fail("must be an object");
            ChildDef c;
            c.name = cr.str(cj, "name");
            c.symbol = cr.str(cj, "symbol");
            cr.span(cj, c.from, c.to);
            c.visible = cr.flag(cj, "visible", true);
            c.tween = cr.flag(cj, "tween", true);
            // 'textField' is looked for first, then 'shapes'; a symbol name is required only when
            // neither is given, since the timeline would have nothing to build.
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
                c.textProto.align = cr.align(t);
            } else if (cj.contains("shapes")) {
                if (!cj["shapes"].is_array()) cr.fail("'shapes' must be a list");
                for (const auto& sj : cj["shapes"]) {
                    std::string bmp;
                    c.inlineShapes.push_back(cr.shape(sj, bmp));
                }
            } else if (c.symbol.empty()) {
                cr.fail("needs 'symbol', 'textField' or 'shapes'");
            }
            // The child's own placement becomes its first key, so c.keys is never empty and
            // place() can take ks[0] without asking.
            KeyFrame base;
            base.frame = c.from;
            base.x = cr.num(cj, "x", 0);
            base.y = cr.num(cj, "y", 0);
            // 'scale' sets both axes and 'scaleX' or 'scaleY' overrides one: scale 2 with scaleY 3
            // gives 2 and 3. The keys below work likewise, with the previous key's value as the
            // last resort.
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
                    // Frames must rise strictly, the first key included, because place() divides
                    // by the distance between neighbouring keys and stops its search at the first
                    // later one.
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
                // stoi stops at the first character it can't use: "3x" gives 3 with `used` at 1,
                // and as the key is 2 long the frame becomes 0, which the range check refuses.
                frame = std::stoi(f, &used);
                if (used != f.size()) frame = 0;
            } catch (...) {
                // stoi throws when there is no number or it doesn't fit an int; frame 0 turns both
                // into the error below, which names the key.
                frame = 0;
            }
            if (frame < 1 || frame > s->frames) r.fail("actions key '" + f + "' is not a frame of the symbol");
            if (!list.is_array()) r.fail("actions of frame " + f + " must be a list");
            for (const auto& a : list) {
                Action act = parseAction(r, a);
                // An empty text means the jump goes by number. In a symbol of 10 frames a jump to
                // 11 is refused, as is the -1 that parseAction sets for a number no int holds.
                const bool jumps = act.kind == Action::Kind::GotoPlay || act.kind == Action::Kind::GotoStop;
                // A jump to nowhere would silently do nothing at run time.
                if (jumps && act.text.empty() && (act.frame < 1 || act.frame > s->frames))
                    r.fail("frame " + f + " jumps to frame " + std::to_string(act.frame) +
                           ", which is not a frame of the symbol");
                if (jumps && !act.text.empty() && !s->labels.count(act.text))
                    r.fail("frame " + f + " jumps to the unknown label '" + act.text + "'");
                // Appending keeps the listed order, in which runActions carries them out. Keys
                // that spell the same frame differently, such as "3" and "03", add to one list.
                s->actions[frame].push_back(std::move(act));
            }
        }
    }
    return s;
}

} // namespace rt
