#pragma once
namespace rt {

// A volume shared by a family of sounds: every channel started with it takes
// its volume at that moment, so a change reaches the sounds played afterwards
// (a channel already playing changes only when it is given the transform
// again). Volumes are gains: 1 is the sound as made, 0 silence, above 1 loud.
class SoundTransform final {
public:
    explicit SoundTransform(double volume = 1.0);
    SoundTransform(const SoundTransform&) = delete;
    SoundTransform& operator=(const SoundTransform&) = delete;

    double volume() const { return volume_; }
    // Negative and non-numbers become 0.
    void setVolume(double volume);

private:
    double volume_;
};

} // namespace rt
