#include "runtime/gpu/Juggler.h"

#include <algorithm>

namespace rt::gpu {

void Juggler::add(const std::shared_ptr<Animatable>& object) {
    if (!object || contains(object.get())) return;
    objects_.push_back(object);
}

void Juggler::remove(const Animatable* object) {
    // Entries are cleared, not erased, so a removal during advanceTime keeps
    // the walk's indices valid; advanceTime compacts.
    for (auto& w : objects_) {
        if (auto p = w.lock(); p && p.get() == object) w.reset();
    }
}

bool Juggler::contains(const Animatable* object) const {
    for (const auto& w : objects_) {
        if (auto p = w.lock(); p && p.get() == object) return true;
    }
    return false;
}

std::size_t Juggler::size() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& w) { return !w.expired(); }));
}

void Juggler::advanceTime(double seconds) {
    if (seconds < 0) seconds = 0;
    elapsed_ += seconds;
    // Objects added during the walk start with the next advance.
    const std::size_t n = objects_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (auto p = objects_[i].lock()) p->advanceTime(seconds);
    }
    std::erase_if(objects_, [](const auto& w) { return w.expired(); });
}

} // namespace rt::gpu
