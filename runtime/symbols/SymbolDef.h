#pragma once
// What the clip library reads from a symbol's entry, shared by the reader of
// clip files and the timeline that plays them. Not part of the library's
// interface.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/display/Clip.h"
#include "runtime/display/Graphics.h"

namespace rt {

class SymbolLibrary;

struct KeyFrame {
    int frame = 1;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
};

struct TextProps {
    std::string text;
    double width = 100, height = 24, fontSize = 20;
    std::uint32_t color = 0xFF000000;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    bool html = false; // the text is HTML (TextField::html)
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

// Reads one symbol's entry of a clip file; throws SymbolError naming the file.
std::shared_ptr<SymbolDef> parseSymbol(const std::string& file, const std::string& name, const nlohmann::json& j);

// The timeline of a symbol: its frames, labels, shapes and children.
std::shared_ptr<const Timeline> makeSymbolTimeline(const SymbolLibrary& library, std::shared_ptr<const SymbolDef> def);

} // namespace rt
