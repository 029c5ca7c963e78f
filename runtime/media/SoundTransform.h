#pragma once
#include <cstdint>
#include <functional>

#include "runtime/app/Signal.h"

namespace rt {

// A volume shared by every channel started with it. Changing it changes the
// volume of those channels at once, so one setting can mute a whole family of
// sounds. Volumes are gains: 1 is the sound as made, 0 silence, above 1 loud.
class SoundTransform final {
public:
    explicit SoundTransform(double volume = 1.0);
    SoundTransform(const SoundTransform&) = delete;
    SoundTransform& operator=(const SoundTransform&) = delete;

    double volume() const { return volume_; }
    // Negative and non-numbers become 0.
    void setVolume(double volume);

    // Called after every setVolume; returns an id for unwatch.
    std::uint32_t watch(std::function<void()> fn) { return changed_.connect(std::move(fn)); }
    void unwatch(std::uint32_t id) { changed_.disconnect(id); }

private:
    double volume_;
    Signal<> changed_;
};

} // namespace rt
