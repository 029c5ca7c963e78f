#include "runtime/display/Stage.h"

#include <cmath>
#include <optional>

namespace rt {

namespace {

// The stage point in the object's local space; none when the object is
// scaled to nothing (it has no area, so no point lies on it).
std::optional<Point> localPoint(const DisplayObject* o, Point g) {
    const Matrix m = o->globalMatrix();
    if (m.a * m.d - m.b * m.c == 0) return std::nullopt;
    return m.inverted().apply(g);
}

// True when the stage point lies on the object's own content.
bool ownHit(const DisplayObject* o, Point g) {
    const auto l = localPoint(o, g);
    return l && o->hitTestLocal(l->x, l->y);
}

// True when the object shows a window and the stage point lies outside it.
bool clippedAway(const DisplayObject* o, Point g) {
    if (!o->clipRect) return false;
    const auto l = localPoint(o, g);
    return !l || !o->clipRect->contains(l->x, l->y);
}

bool subtreeHit(const DisplayObject* o, Point g) {
    if (!o->visible || clippedAway(o, g)) return false;
    if (ownHit(o, g)) return true;
    if (const Container* c = o->asContainer()) {
        for (const auto& ch : c->children()) {
            if (subtreeHit(ch.get(), g)) return true;
        }
    }
    return false;
}

// The press target inside o, or nullptr when the press passes o by.
DisplayObject* findTarget(DisplayObject* o, Point g) {
    if (!o->visible || clippedAway(o, g)) return nullptr;
    Container* c = o->asContainer();
    if (c && !c->mouseChildren) return c->mouseEnabled && subtreeHit(c, g) ? c : nullptr;
    if (c) {
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (DisplayObject* t = findTarget(it->get(), g)) return t;
        }
    }
    if (!o->mouseEnabled) return nullptr;
    return ownHit(o, g) ? o : nullptr;
}

// The object and its ancestors below `top`, innermost first, held alive
// while their handlers run (a stage not owned by a shared pointer is left out).
std::vector<std::shared_ptr<DisplayObject>> chainOf(DisplayObject* o, const DisplayObject* top) {
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (; o && o != top; o = o->parent()) {
        if (auto held = o->weak_from_this().lock()) chain.push_back(std::move(held));
    }
    return chain;
}

bool holds(const std::vector<std::shared_ptr<DisplayObject>>& chain, const DisplayObject* o) {
    for (const auto& c : chain) {
        if (c.get() == o) return true;
    }
    return false;
}

// The point in the port's own coordinates (its top-left at the whole pixel it is shown from).
Point toPort(const StageLayer& layer, double px, double py) {
    const Rect port = layer.viewPort();
    return Point{px - std::round(port.x), py - std::round(port.y)};
}

} // namespace

Stage::~Stage() {
    for (StageLayer* layer : layers_) layer->stage_ = nullptr;
}

void Stage::addLayer(StageLayer* layer) { layers_.push_back(layer); }

void Stage::removeLayer(StageLayer* layer) {
    std::erase(layers_, layer);
    std::erase_if(layerPointers_, [layer](const auto& entry) { return entry.second == layer; });
    if (hoverLayer_ == layer) hoverLayer_ = nullptr;
}

StageLayer* Stage::layerAt(double px, double py) const {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        if (StageLayer::visiblePart((*it)->viewPort(), stageWidth, stageHeight).contains(px, py)) return *it;
    }
    return nullptr;
}

void Stage::hoverLayer(StageLayer* layer, double px, double py) {
    if (hoverLayer_ && hoverLayer_ != layer) {
        StageLayer* left = hoverLayer_;
        hoverLayer_ = nullptr;
        left->layerLeave();
    }
    hoverLayer_ = layer;
    if (layer) {
        const Point p = toPort(*layer, px, py);
        layer->layerHover(p.x, p.y);
    }
}

void Stage::collect(DisplayObject* o) {
    walk_.push_back(o->shared_from_this());
    if (Container* c = o->asContainer()) {
        for (const auto& ch : c->children()) collect(ch.get());
    }
}

void Stage::tick() {
    walk_.clear();
    for (const auto& ch : children_) collect(ch.get());
    for (auto& o : walk_) {
        if (auto* clip = dynamic_cast<Clip*>(o.get()); clip && contains(clip)) clip->advancePlayhead();
    }
    walk_.clear();
    collect(this);
    Event ev{EventType::EnterFrame};
    for (auto& o : walk_) {
        // A handler earlier in this frame may have taken it off the stage.
        if (!o->hasEventListener(EventType::EnterFrame) || !contains(o.get())) continue;
        ev.target = ev.currentTarget = o.get();
        o->dispatchLocal(ev);
    }
    walk_.clear();
    for (const auto& ch : children_) collect(ch.get());
    for (auto& o : walk_) {
        if (auto* clip = dynamic_cast<Clip*>(o.get()); clip && clip->scriptPending() && contains(clip))
            clip->runPendingScript();
    }
    walk_.clear();
}

DisplayObject* Stage::hitTarget(double px, double py) {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (DisplayObject* t = findTarget(it->get(), Point{px, py})) return t;
    }
    return nullptr;
}

std::shared_ptr<DisplayObject> Stage::heldTarget(double px, double py) {
    // What lies under a shown layer's port is covered by it.
    if (layerAt(px, py)) return nullptr;
    DisplayObject* t = hitTarget(px, py);
    return t ? t->shared_from_this() : nullptr;
}

void Stage::send(DisplayObject* target, EventType type, int id, double px, double py) {
    if (!target) return;
    Event e{type, px, py, id, isPrimary(id)};
    e.bubbles = type != EventType::RollOver && type != EventType::RollOut;
    auto keep = target->shared_from_this();
    target->dispatchEvent(e);
}

void Stage::roll(DisplayObject* before, DisplayObject* now, int id, double px, double py) {
    // Roll events do not bubble: every object the pointer left hears its own
    // roll-out (innermost first), every object it entered its own roll-over
    // (outermost first). Objects holding both the old and the new target hear nothing.
    const auto left = chainOf(before, this), entered = chainOf(now, this);
    for (const auto& o : left) {
        if (!holds(entered, o.get())) send(o.get(), EventType::RollOut, id, px, py);
    }
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
        if (!holds(left, it->get())) send(it->get(), EventType::RollOver, id, px, py);
    }
}

void Stage::moveOver(PointerState& ps, DisplayObject* now, int id, double px, double py) {
    auto before = ps.over.lock();
    if (before.get() == now) return;
    ps.over = now ? now->weak_from_this() : std::weak_ptr<DisplayObject>{};
    if (touchEvents) {
        send(before.get(), EventType::TouchOut, id, px, py);
        send(now, EventType::TouchOver, id, px, py);
    }
    if (isPrimary(id)) roll(before.get(), now, id, px, py);
}

void Stage::pointerDown(int id, double px, double py) {
    if (layerPointers_.count(id)) return; // a layer holds this press already
    StageLayer* layer = pointers_.count(id) ? nullptr : layerAt(px, py);
    if (layer) {
        layerPointers_[id] = layer;
        const Point p = toPort(*layer, px, py);
        layer->layerPointerDown(id, p.x, p.y);
        return;
    }
    // Held for the whole press: a handler may close what is under the finger.
    const auto t = heldTarget(px, py);
    PointerState& ps = pointers_[id];
    ps.down = t;
    ps.over = ps.down;
    ps.at = Point{px, py};
    if (id == 0 || primary_ < 0) primary_ = id;
    if (touchEvents) send(t.get(), EventType::TouchBegin, id, px, py);
    if (isPrimary(id)) send(t.get(), EventType::MouseDown, id, px, py);
}

void Stage::pointerMove(int id, double px, double py) {
    if (auto held = layerPointers_.find(id); held != layerPointers_.end()) {
        const Point p = toPort(*held->second, px, py);
        held->second->layerPointerMove(id, p.x, p.y);
        return;
    }
    auto it = pointers_.find(id);
    if (it == pointers_.end()) {
        if (id == 0) hover(px, py);
        return;
    }
    it->second.at = Point{px, py};
    const auto t = heldTarget(px, py);
    moveOver(it->second, t.get(), id, px, py);
    if (touchEvents) send(t.get(), EventType::TouchMove, id, px, py);
    if (isPrimary(id)) send(t.get(), EventType::MouseMove, id, px, py);
}

void Stage::pointerUp(int id, double px, double py) {
    if (auto held = layerPointers_.find(id); held != layerPointers_.end()) {
        StageLayer* layer = held->second;
        layerPointers_.erase(held);
        const Point p = toPort(*layer, px, py);
        layer->layerPointerUp(id, p.x, p.y);
        return;
    }
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerState ps = it->second;
    pointers_.erase(it);
    const auto t = heldTarget(px, py);
    if (touchEvents) send(t.get(), EventType::TouchEnd, id, px, py);
    if (isPrimary(id)) {
        send(t.get(), EventType::MouseUp, id, px, py);
        auto down = ps.down.lock();
        if (down && t && (down == t || (down->asContainer() && down->asContainer()->contains(t.get()))))
            send(down.get(), EventType::Click, id, px, py);
        if (id == 0) hover_ = t;
        if (primary_ == id) primary_ = -1;
    }
}

void Stage::cancel(const PointerState& ps, int id) {
    // Both chains first: a handler may take objects off the tree.
    const auto pressed = chainOf(ps.down.lock().get(), nullptr);
    const auto under = chainOf(ps.over.lock().get(), nullptr);
    Event e{EventType::PressCancel, ps.at.x, ps.at.y, id, isPrimary(id)};
    e.bubbles = true;
    const auto tell = [&e](const std::vector<std::shared_ptr<DisplayObject>>& chain, const auto& skip) {
        e.target = chain.empty() ? nullptr : chain.front().get();
        e.stopped = false;
        for (const auto& o : chain) {
            if (skip(o.get())) continue;
            e.currentTarget = o.get();
            o->dispatchLocal(e);
            if (e.stopped) break;
        }
    };
    tell(pressed, [](const DisplayObject*) { return false; });
    tell(under, [&pressed](const DisplayObject* o) { return holds(pressed, o); });
}

void Stage::cancelPresses() {
    // One at a time off the books before its handlers run: they may press
    // anew, and a layer destroyed meanwhile leaves the books by itself.
    while (!layerPointers_.empty()) {
        const auto [id, layer] = *layerPointers_.begin();
        layerPointers_.erase(layerPointers_.begin());
        layer->layerPointerCancel(id);
    }
    while (!pointers_.empty()) {
        const auto [id, ps] = *pointers_.begin();
        pointers_.erase(pointers_.begin());
        cancel(ps, id);
        if (primary_ == id) primary_ = -1;
    }
}

void Stage::hover(double px, double py) {
    hoverLayer(layerAt(px, py), px, py);
    const auto t = heldTarget(px, py);
    auto before = hover_.lock();
    if (before == t) return;
    hover_ = t;
    roll(before.get(), t.get(), 0, px, py);
}

} // namespace rt
