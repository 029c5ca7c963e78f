#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace rt {

class DisplayObject;

enum class EventType : std::uint8_t {
    EnterFrame,
    MouseDown,
    MouseUp,
    // The primary pointer moved while held down (the mouse with its button
    // held, or the first finger): a drag, for controls that follow one.
    MouseMove,
    Click,
    RollOver,
    RollOut,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchOver,
    TouchOut,
    // A held press ended without a release: the app lost the foreground (a
    // phone's touch cancel). Sent, instead of the touch end, mouse up and
    // click, for the mouse and for fingers alike.
    PressCancel,
    AddedToStage,
    RemovedFromStage,
};

struct Event {
    EventType type;
    double stageX = 0;
    double stageY = 0;
    int touchPointID = 0;
    bool isPrimaryTouchPoint = true;
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    bool bubbles = false;
    bool stopped = false;
    void stopPropagation() { stopped = true; }
};

using Listener = std::function<void(Event&)>;
using ListenerId = std::uint32_t;

// Listeners keyed by event type. Adding or removing listeners from inside a
// handler is safe: removals are tombstoned until the dispatch finishes.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(EventType type, Listener fn);
    void removeEventListener(ListenerId id);
    void removeEventListeners(EventType type);
    bool hasEventListener(EventType type) const;
    // Runs the listeners of this object only (no bubbling).
    void dispatchLocal(Event& e);

private:
    struct Entry {
        ListenerId id;
        EventType type;
        Listener fn;
    };
    std::vector<Entry> entries_;
    int dispatchDepth_ = 0;
    bool dirty_ = false;
    static ListenerId nextId_;
    void compact();
};

} // namespace rt
