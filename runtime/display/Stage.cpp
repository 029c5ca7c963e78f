#include "runtime/display/Stage.h"

namespace rt {

namespace {

bool subtreeHit(const DisplayObject* o, Point g) {
    if (!o->visible) return false;
    const Point l = o->globalToLocal(g);
    if (o->hitTestLocal(l.x, l.y)) return true;
    if (const Container* c = o->asContainer()) {
        for (const auto& ch : c->children()) {
            if (subtreeHit(ch.get(), g)) return true;
        }
    }
    return false;
}

// The press target inside o, or nullptr when the press passes o by.
DisplayObject* findTarget(DisplayObject* o, Point g) {
    if (!o->visible) return nullptr;
    Container* c = o->asContainer();
    if (c && !c->mouseChildren) return c->mouseEnabled && subtreeHit(c, g) ? c : nullptr;
    if (c) {
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (DisplayObject* t = findTarget(it->get(), g)) return t;
        }
    }
    if (!o->mouseEnabled) return nullptr;
    const Point l = o->globalToLocal(g);
    return o->hitTestLocal(l.x, l.y) ? o : nullptr;
}

} // namespace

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
        if (!o->hasEventListener(EventType::EnterFrame)) continue;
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

void Stage::send(DisplayObject* target, EventType type, int id, double px, double py) {
    if (!target) return;
    Event e{type, px, py, id, isPrimary(id)};
    e.bubbles = type != EventType::RollOver && type != EventType::RollOut;
    auto keep = target->shared_from_this();
    target->dispatchEvent(e);
}

void Stage::moveOver(PointerState& ps, DisplayObject* now, int id, double px, double py) {
    auto before = ps.over.lock();
    if (before.get() == now) return;
    ps.over = now ? now->weak_from_this() : std::weak_ptr<DisplayObject>{};
    if (touchEvents) {
        send(before.get(), EventType::TouchOut, id, px, py);
        send(now, EventType::TouchOver, id, px, py);
    }
    if (isPrimary(id)) {
        send(before.get(), EventType::RollOut, id, px, py);
        send(now, EventType::RollOver, id, px, py);
    }
}

void Stage::pointerDown(int id, double px, double py) {
    DisplayObject* t = hitTarget(px, py);
    PointerState& ps = pointers_[id];
    ps.down = t ? t->weak_from_this() : std::weak_ptr<DisplayObject>{};
    ps.over = ps.down;
    if (id == 0 || primary_ < 0) primary_ = id;
    if (touchEvents) send(t, EventType::TouchBegin, id, px, py);
    if (isPrimary(id)) send(t, EventType::MouseDown, id, px, py);
}

void Stage::pointerMove(int id, double px, double py) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) {
        if (id == 0) hover(px, py);
        return;
    }
    DisplayObject* t = hitTarget(px, py);
    moveOver(it->second, t, id, px, py);
    if (touchEvents) send(t, EventType::TouchMove, id, px, py);
}

void Stage::pointerUp(int id, double px, double py) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerState ps = it->second;
    pointers_.erase(it);
    DisplayObject* t = hitTarget(px, py);
    if (touchEvents) send(t, EventType::TouchEnd, id, px, py);
    if (isPrimary(id)) {
        send(t, EventType::MouseUp, id, px, py);
        auto down = ps.down.lock();
        if (down && t && (down.get() == t || (down->asContainer() && down->asContainer()->contains(t))))
            send(down.get(), EventType::Click, id, px, py);
        if (id == 0) hover_ = t ? t->weak_from_this() : std::weak_ptr<DisplayObject>{};
        if (primary_ == id) primary_ = -1;
    }
}

void Stage::hover(double px, double py) {
    DisplayObject* t = hitTarget(px, py);
    auto before = hover_.lock();
    if (before.get() == t) return;
    hover_ = t ? t->weak_from_this() : std::weak_ptr<DisplayObject>{};
    send(before.get(), EventType::RollOut, 0, px, py);
    send(t, EventType::RollOver, 0, px, py);
}

} // namespace rt
