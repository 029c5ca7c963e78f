#pragma once
// Filled shapes for the tests and benchmarks of drawing and hit testing.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

// One shape of a kind filling the box (x, y, w, h) in one colour (ARGB).
inline rt::DrawCmd shapeCmd(rt::DrawCmd::Kind kind, double x, double y, double w, double h, std::uint32_t fill)
{
    rt::DrawCmd c;
    c.kind = kind;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.fill = fill;
    return c;
}

inline rt::DrawCmd rectCmd(double x, double y, double w, double h, std::uint32_t fill)
{
    return shapeCmd(rt::DrawCmd::Kind::Rect, x, y, w, h, fill);
}

// A display object at (x, y) that draws one command.
inline std::shared_ptr<rt::DisplayObject> shapeObject(rt::DrawCmd c, double x = 0, double y = 0)
{
    auto o = std::make_shared<rt::DisplayObject>();
    o->x = x;
    o->y = y;
    o->graphics.cmds.push_back(std::move(c));
    return o;
}

// A named white w x h rectangle at (x, y): something to press.
inline std::shared_ptr<rt::DisplayObject> box(const std::string& name, double x, double y, double w, double h)
{
    auto o = shapeObject(rectCmd(0, 0, w, h, 0xFFFFFFFF), x, y);
    o->name = name;
    return o;
}
