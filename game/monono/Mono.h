#pragma once
#include <memory>
#include <string>

#include "runtime/display/Clip.h"

namespace rt {
class TextField;
}

namespace monono {

// The picture of one stage object outside play: the editor's cells and
// cursor, the slot thumbnail and the stage previews show objects through
// these clips. Each picture is drawn centred on its own origin, and whoever
// places it puts the origin on the centre of its cell. Pictures of every
// object number are this one class over the clip of that number ("Mono20"
// in the clip library); `shurui` says which. Play does not use them.
//
// Named parts, placed in the clip (null where a picture has none):
//   dummy            range part: what the object sweeps or reaches
//   fire1..fire5     chain parts from the hub outwards (flames, or links)
//   shita1..shita5   the flames of a double fire bar's second arm
//   saki             the ball at the end of the chain
//   kagi             the goal's lock
//   warp_no          the warp's group number
class Mono : public rt::Clip {
public:
    // A picture as made: stopped on frame 1 and 0.4 points wider and taller
    // than its artwork (its size first cut to whole points), so pictures in
    // neighbouring cells overlap by a hair and show no seam.
    Mono(std::shared_ptr<const rt::Timeline> timeline, int shurui);
    Mono(const Mono&) = delete;
    Mono& operator=(const Mono&) = delete;

    // The object number this picture shows.
    const int shurui;

    // Places the origin at (x, y) and cuts the current width and height to
    // whole points, which takes the 0.4-point growth back off. The width and
    // height arguments are not used; they are kept for the callers' sake.
    void _ini(double x, double y, double width, double height);

    rt::DisplayObject* dummy() const { return part("dummy"); }
    rt::DisplayObject* fire(int h) const;   // h from 1 to 5
    rt::DisplayObject* shita(int h) const;  // h from 1 to 5
    rt::DisplayObject* saki() const { return part("saki"); }
    rt::DisplayObject* kagi() const { return part("kagi"); }
    rt::TextField* warp_no() const;

    // A named part, or null.
    rt::DisplayObject* part(const std::string& partName) const { return getChildByName(partName); }
};

// Whole points of a size or position, cut toward zero. A value a hair below
// a whole number (29.9999998 from a scale and back) counts as that number.
double wholePoints(double v);

} // namespace monono
