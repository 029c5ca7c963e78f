#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>

#include "runtime/media/Pcm.h"
#include "runtime/media/SoundTransform.h"

namespace rt {

// One playing of a sound. It can be stopped; it plays at the volume its
// transform had when it started, or when it was given a transform later.
class SoundChannel {
public:
    virtual ~SoundChannel() = default;
    virtual void stop() = 0;
    // False once stopped or played to its end.
    virtual bool playing() const = 0;
    virtual void setSoundTransform(std::shared_ptr<SoundTransform> transform) = 0;
    virtual std::shared_ptr<SoundTransform> soundTransform() const = 0;
};

// A sound held in memory, ready to play any number of times at once.
class Sound {
public:
    virtual ~Sound() = default;
    // Plays from startMs into the sound; loops is how many times it plays
    // from there (0 and 1 both play once). A null transform plays at volume 1.
    // The systems here reuse the room of channels let go, so once a sound
    // has had as many channels held at once, playing it allocates nothing.
    virtual std::shared_ptr<SoundChannel> play(int startMs = 0, int loops = 0,
                                               std::shared_ptr<SoundTransform> transform = nullptr) = 0;
    virtual std::int64_t lengthMs() const = 0;
    virtual const std::string& name() const = 0;
};

// Where sounds are made and heard: the mixer on a real device, or the silent
// recorder for tests and machines without audio.
class SoundSystem {
public:
    virtual ~SoundSystem() = default;
    // A sound made from the samples that make gives. A system that plays
    // nothing may never call make, so silent runs skip the synthesis.
    virtual std::shared_ptr<Sound> makeSound(std::string name, std::function<Pcm()> make) = 0;
    std::shared_ptr<Sound> createSound(std::string name, Pcm pcm) {
        return makeSound(std::move(name), [pcm = std::move(pcm)] { return pcm; });
    }
    // Mix with other apps' audio and follow the device's silent switch where
    // the platform has such a mode; the desktop has none.
    virtual void setAmbientPlayback() = 0;
    // True when sound reaches an audio device.
    virtual bool audible() const = 0;
};

// The mixer on the default audio device, or the silent recorder when no
// device can be opened; the reason then goes to log, once.
std::unique_ptr<SoundSystem> openSoundSystem(std::ostream& log);

} // namespace rt
