/*
 * Tree links, measuring and event routing for display objects. A container holds its children by
 * shared pointer while parent_ points back without owning, so adding or taking out a child changes
 * both sides together. Positions come from multiplying local matrices up the parent_ links, sizes
 * from the box around transformed content. Events climb the same links, and each object on the way
 * runs its own listeners.
 */
#include "runtime/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Stage.h"

namespace rt {

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    // The topmost ancestor counts only if it is a Stage, so an object in a detached tree gets
    // nullptr.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

Matrix DisplayObject::globalMatrix() const {
    Matrix m = localMatrix();
    for (const Container* p = parent_; p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

bool DisplayObject::hitTestLocal(double lx, double ly) const {
    for (const auto& c : graphics.cmds) {
        // The test is by box, not outline: polygons and polylines take theirs from a temporary
        // Graphics holding just this command, other kinds from their own x, y, w and h.
        Rect r = c.kind == DrawCmd::Kind::Polygon || c.kind == DrawCmd::Kind::Polyline
                     ? Graphics{{c}}.bounds()
                     : Rect{c.x, c.y, c.w, c.h};
        if (r.contains(lx, ly)) return true;
    }
    return false;
}

namespace {

// The size of the box around `r` under the object's scale and rotation.
Point measured(const DisplayObject& o, const Rect& r) {
    if (r.empty()) return Point{0, 0};
    // Position is left at 0 because moving does not change a size. A 100 by 50 box turned 90
    // degrees measures 50 by 100.
    const auto ps = Matrix::compose(0, 0, o.scaleX, o.scaleY, o.rotation).corners(r);
    double x0 = ps[0].x, x1 = ps[0].x, y0 = ps[0].y, y1 = ps[0].y;
    for (const auto& p : ps) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Point{x1 - x0, y1 - y0};
}

// True when the object lies on its side (turned by about a quarter or three quarters).
bool onItsSide(double rotationDeg) {
    // The remainder folds opposite directions together: 270 gives 90 and lies on its side, 180
    // gives 0 and does not.
    const double r = std::fmod(std::fabs(rotationDeg), 180.0);
    return r > 45.0 && r < 135.0;
}

} // namespace

double DisplayObject::width() const { return measured(*this, contentBounds()).x; }
double DisplayObject::height() const { return measured(*this, contentBounds()).y; }

void DisplayObject::setWidth(double w) {
    const double now = width();
    // Written as !(now > 0) so that a NaN size is refused along with zero, before the division
    // below.
    if (!(now > 0) || !std::isfinite(w) || w < 0) return;
    (onItsSide(rotation) ? scaleY : scaleX) *= w / now;
}

void DisplayObject::setHeight(double h) {
    const double now = height();
    if (!(now > 0) || !std::isfinite(h) || h < 0) return;
    (onItsSide(rotation) ? scaleX : scaleY) *= h / now;
}

void DisplayObject::dispatchEvent(Event& e) {
    if (!e.target) e.target = this;
    // Hold the chain alive: a handler may remove objects from the tree.
    std::vector<std::shared_ptr<DisplayObject>> chain;
    // The path is fixed before the first handler runs, so ancestors still get the event if a
    // handler takes the object out of the tree.
    for (DisplayObject* o = this; o; o = o->parent_) {
        chain.push_back(o->weak_from_this().lock());
        if (!e.bubbles) break;
    }
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // The lock is null for an object no shared_ptr manages. The first entry therefore uses
        // this directly, while such an ancestor is skipped.
        DisplayObject* o = i == 0 ? this : chain[i].get();
        if (!o) continue;
        e.currentTarget = o;
        o->dispatchLocal(e);
        if (e.stopped) break;
    }
}

Container::~Container() {
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObject* Container::addChild(DisplayObjectPtr child) { return addChildAt(std::move(child), numChildren()); }

DisplayObject* Container::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this) return nullptr;
    DisplayObject* raw = child.get();
    // An ancestor put inside its own descendant would make a loop of parents.
    if (const Container* c = raw->asContainer(); c && c->contains(this)) return nullptr;
    if (raw->parent_ == this) {
        // Adding a child already here only reorders it. The cap is the last slot because the count
        // does not grow, so addChild brings it to the top.
        setChildIndex(raw, std::min(index, numChildren() - 1));
        return raw;
    }
    // The parameter still holds a reference, so leaving the old parent cannot destroy the child.
    if (raw->parent_) raw->parent_->removeChild(raw);
    index = std::clamp(index, 0, numChildren());
    raw->parent_ = this;
    children_.insert(children_.begin() + index, std::move(child));
    return raw;
}

DisplayObjectPtr Container::removeChild(DisplayObject* child) {
    const int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i);
}

DisplayObjectPtr Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // This copy keeps the child alive through the erase and hands it to the caller, who may drop
    // it or add it elsewhere.
    DisplayObjectPtr c = children_[static_cast<std::size_t>(index)];
    children_.erase(children_.begin() + index);
    c->parent_ = nullptr;
    return c;
}

void Container::removeChildren() {
    while (!children_.empty()) removeChildAt(numChildren() - 1);
}

bool Container::contains(const DisplayObject* o) const {
    for (; o; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

DisplayObject* Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

void Container::setChildIndex(DisplayObject* child, int index) {
    const int from = getChildIndex(child);
    if (from < 0) return;
    // The index is the child's final place, counted with it already taken out: in A, B, C, moving
    // A to 2 gives B, C, A.
    index = std::clamp(index, 0, numChildren() - 1);
    DisplayObjectPtr keep = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(keep));
}

DisplayObject* Container::getChildByName(const std::string& n) const {
    for (const auto& c : children_) {
        if (c->name == n) return c.get();
    }
    return nullptr;
}

Rect Container::contentBounds() const {
    Rect r = graphics.bounds();
    for (const auto& c : children_) {
        Rect cb = c->contentBounds();
        if (cb.empty()) continue;
        for (const auto& p : c->localMatrix().corners(cb)) {
            if (r.empty()) {
                // The first corner seeds a tiny box, since one of zero size would count as empty
                // and be restarted by the next corner. From (10, 10), a corner at (30, 20) then
                // grows it to 20 by 10.
                r = Rect{p.x, p.y, 0.0001, 0.0001};
                continue;
            }
            const double x1 = std::max(r.x + r.w, p.x), y1 = std::max(r.y + r.h, p.y);
            r.x = std::min(r.x, p.x);
            r.y = std::min(r.y, p.y);
            r.w = x1 - r.x;
            r.h = y1 - r.y;
        }
    }
    return r;
}

} // namespace rt
