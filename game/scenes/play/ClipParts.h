#pragma once
#include "runtime/display/Clip.h"

// Null-safe steps on the named parts of the play screen's layout: a part the
// layout lacks is skipped, so a trimmed layout still plays.
namespace clipparts {

inline rt::Clip* clipIn(const rt::Container* c, const char* name) { return c ? c->child<rt::Clip>(name) : nullptr; }

inline void showFrame(rt::Clip* c, int frame)
{
    if (c) c->gotoAndStop(frame);
}

inline void setShown(rt::DisplayObject* o, bool on)
{
    if (o) o->visible = on;
}

} // namespace clipparts
