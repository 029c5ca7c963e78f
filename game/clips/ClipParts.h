#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Clip.h"

// Null-safe steps on the named parts of a screen's layout: a part the layout
// lacks is skipped, so a trimmed layout still works.
namespace clipparts {

inline rt::Clip* clipIn(const rt::Container* c, const char* name) { return c ? c->child<rt::Clip>(name) : nullptr; }
inline rt::Clip* clipIn(const rt::Container* c, const std::string& name) { return clipIn(c, name.c_str()); }
inline rt::DisplayObject* partIn(const rt::Container* c, const std::string& name)
{
    return c ? c->getChildByName(name) : nullptr;
}

inline void showFrame(rt::Clip* c, int frame)
{
    if (c) c->gotoAndStop(frame);
}

inline void setShown(rt::DisplayObject* o, bool on)
{
    if (o) o->visible = on;
}

inline void setShown(rt::DisplayObject* o, bool on, double x)
{
    if (!o) return;
    o->visible = on;
    o->x = x;
}

// A popup shown on a frame at its place.
inline void showFrameAt(rt::Clip* c, int frame, double x, double y)
{
    if (!c) return;
    c->gotoAndStop(frame);
    c->x = x;
    c->y = y;
    c->visible = true;
}

// Handlers attached to parts of a layout, taken off together. A part that
// has gone meanwhile is skipped.
class PartHandlers final {
public:
    PartHandlers() = default;
    PartHandlers(const PartHandlers&) = delete;
    PartHandlers& operator=(const PartHandlers&) = delete;
    ~PartHandlers() { clear(); }

    void on(rt::DisplayObject* part, rt::EventType type, std::function<void()> fn)
    {
        onEvent(part, type, [fn = std::move(fn)](rt::Event&) { fn(); });
    }
    // A press on the part runs a method of the screen or popup that owns it.
    template <class Owner>
    void onPress(rt::DisplayObject* part, Owner* owner, void (Owner::*action)())
    {
        on(part, rt::EventType::MouseDown, [owner, action] { (owner->*action)(); });
    }
    // The same for a handler that reads the event (where the pointer is).
    void onEvent(rt::DisplayObject* part, rt::EventType type, rt::Listener fn)
    {
        if (!part) return;
        const rt::ListenerId id = part->addEventListener(type, std::move(fn));
        bound_.push_back({part->weak_from_this(), id});
    }
    void clear()
    {
        for (auto& b : bound_) {
            if (auto p = b.part.lock()) p->removeEventListener(b.id);
        }
        bound_.clear();
    }
    bool empty() const { return bound_.empty(); }

private:
    struct Bound {
        std::weak_ptr<rt::DisplayObject> part;
        rt::ListenerId id;
    };
    std::vector<Bound> bound_;
};

} // namespace clipparts
