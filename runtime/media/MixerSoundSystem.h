#pragma once
#include <memory>
#include <string>

#include "runtime/media/SoundSystem.h"

namespace rt {

namespace mixer {
struct State;
}

// Sound through SDL_mixer: each play takes a free mixer channel, at the mixer
// volume of its transform's gain at the start (or when given a transform). Full mixer volume stands for
// the gain kFullScaleGain, which leaves headroom for gains above 1; louder
// gains are held at full volume.
class MixerSoundSystem final : public SoundSystem {
public:
    static constexpr double kFullScaleGain = 1.5;
    // The device is asked for the game's own format, mono 22050 Hz, so the
    // sounds need no conversion and keep their size in memory.
    static constexpr int kRate = 22050;

    // Opens the audio device (SDL's driver choice, SDL_AUDIODRIVER included).
    // Null with the reason in error when there is no device. One at a time.
    static std::unique_ptr<MixerSoundSystem> open(std::string& error);
    ~MixerSoundSystem() override;
    MixerSoundSystem(const MixerSoundSystem&) = delete;
    MixerSoundSystem& operator=(const MixerSoundSystem&) = delete;

    std::shared_ptr<Sound> makeSound(std::string name, std::function<Pcm()> make) override;
    void setAmbientPlayback() override {}
    bool audible() const override { return true; }

    // The mixer volume (0 to 128) a gain is played at.
    static int mixVolume(double gain);
    // The mixer volume the channel plays at now; -1 when it does not play.
    int deviceVolume(const SoundChannel& channel) const;

private:
    explicit MixerSoundSystem(std::shared_ptr<mixer::State> state);
    std::shared_ptr<mixer::State> state_;
    std::unique_ptr<SoundSystem> silent_;
};

} // namespace rt
