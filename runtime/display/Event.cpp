/*
 * Stores listeners in the order they were added and runs those matching an event's type. Removal
 * only blanks the function, and compact erases blanked entries once no dispatch is running. The
 * depth count covers handlers that dispatch again on the same object.
 */
#include "runtime/display/Event.h"

#include <algorithm>

namespace rt {

ListenerId EventDispatcher::nextId_ = 1;

ListenerId EventDispatcher::addEventListener(EventType type, Listener fn) {
    // The counter is shared by all dispatchers, so an id from another object matches nothing here.
    const ListenerId id = nextId_++;
    entries_.push_back(Entry{id, type, std::move(fn)});
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    for (auto& e : entries_) {
        if (e.id == id) {
            e.fn = nullptr;
            dirty_ = true;
        }
    }
    if (dispatchDepth_ == 0) compact();
}

void EventDispatcher::removeEventListeners(EventType type) {
    for (auto& e : entries_) {
        if (e.type == type) {
            e.fn = nullptr;
            dirty_ = true;
        }
    }
    if (dispatchDepth_ == 0) compact();
}

bool EventDispatcher::hasEventListener(EventType type) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [type](const Entry& e) { return e.type == type && e.fn; });
}

void EventDispatcher::dispatchLocal(Event& ev) {
    ++dispatchDepth_;
    // Listeners added during the dispatch wait for the next one.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (entries_[i].type != ev.type || !entries_[i].fn) continue;
        // The copy also matters when the handler adds a listener, which can reallocate entries_
        // under the running function.
        Listener fn = entries_[i].fn; // the handler may remove itself
        fn(ev);
    }
    --dispatchDepth_;
    // Erasing inside a nested dispatch would shift the indices the outer loop still uses.
    if (dispatchDepth_ == 0) compact();
}

void EventDispatcher::compact() {
    if (!dirty_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.fn; }),
                   entries_.end());
    dirty_ = false;
}

} // namespace rt
