/*
 * Plays sounds through SDL_mixer. The system opens the device, passes samples as WAV bytes to the
 * mixer to load as a chunk, and returns sounds whose play() claims a free mixer channel. Mixer
 * channels are reused, so each play gets its own number, kept in the channel's slot of the shared
 * State; a channel object touches the mixer only while that number still matches. After the device
 * closes, remaining sounds and channels do nothing.
 */
#include "runtime/media/MixerSoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <vector>

#include "runtime/media/ChannelPool.h"
#include "runtime/media/RecordingSoundSystem.h"

namespace rt {

namespace mixer {

// What sounds and channels share with the system; outlives it, so a sound
// or channel kept after the device has closed quietly does nothing.
struct State {
    struct Slot {
        std::uint64_t play = 0; // which play owns the mixer channel
    };

    bool open = true;
    int freq = 0;
    int frameBytes = 0;
    std::vector<Slot> slots;
    // Starts at 1, so 0 can mark a slot that no play owns.
    std::uint64_t nextPlay = 1;

    static double gainOf(const std::shared_ptr<SoundTransform>& t) { return t ? t->volume() : 1.0; }

    // A mixer channel that plays nothing, growing the mixer when all are busy.
    int freeChannel() {
        for (std::size_t c = 0; c < slots.size(); ++c)
            if (!Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
        // Doubling takes 16 channels to 32 and so on up to 256; at that cap a further play gets -1
        // and stays silent.
        const std::size_t grown = std::min<std::size_t>(slots.size() * 2, 256);
        if (grown == slots.size()) return -1;
        const int first = static_cast<int>(slots.size());
        // The mixer may grant fewer channels than asked, so the slots follow the number it
        // returns.
        slots.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(grown))));
        return first < static_cast<int>(slots.size()) ? first : -1;
    }

    bool owns(int channel, std::uint64_t play) const {
        // open and the bounds come first because closing the device empties slots.
        return open && channel >= 0 && static_cast<std::size_t>(channel) < slots.size() &&
               slots[static_cast<std::size_t>(channel)].play == play;
    }
};

namespace {

class Channel final : public SoundChannel {
public:
    Channel(std::shared_ptr<State> state, int channel, std::uint64_t play, std::shared_ptr<SoundTransform> t)
        : state_(std::move(state)), channel_(channel), play_(play), transform_(std::move(t)) {}

    void stop() override {
        // Without this check a stale channel would halt whichever later play has taken over its
        // mixer channel.
        if (playing()) Mix_HaltChannel(channel_);
    }
    bool playing() const override { return state_ && state_->owns(channel_, play_) && Mix_Playing(channel_); }
    void setSoundTransform(std::shared_ptr<SoundTransform> t) override {
        // Kept even when the play has ended, so soundTransform() returns what was last set.
        transform_ = t;
        if (!state_ || !state_->owns(channel_, play_)) return;
        if (Mix_Playing(channel_)) Mix_Volume(channel_, MixerSoundSystem::mixVolume(State::gainOf(t)));
    }
    std::shared_ptr<SoundTransform> soundTransform() const override { return transform_; }

    int mixerChannel() const { return playing() ? channel_ : -1; }

private:
    std::shared_ptr<State> state_;
    int channel_ = -1;
    std::uint64_t play_ = 0;
    std::shared_ptr<SoundTransform> transform_;
};

class MixSound final : public Sound {
public:
    MixSound(std::shared_ptr<State> state, std::string name, Mix_Chunk* chunk, std::int64_t lengthMs)
        : state_(std::move(state)), name_(std::move(name)), chunk_(chunk), lengthMs_(lengthMs) {}
    ~MixSound() override {
        // Freeing a chunk halts the channels that play it.
        for (auto& [offset, view] : views_) Mix_FreeChunk(view);
        // Freed last, since the views point into this chunk's samples and do not own them.
        Mix_FreeChunk(chunk_);
    }
    MixSound(const MixSound&) = delete;
    MixSound& operator=(const MixSound&) = delete;

    std::shared_ptr<SoundChannel> play(int startMs, int loops, std::shared_ptr<SoundTransform> t) override {
        Mix_Chunk* from = state_->open ? chunkFrom(startMs) : nullptr;
        const int c = from ? state_->freeChannel() : -1;
        // A channel without a state never counts as playing but still remembers its transform.
        if (c < 0) return ChannelPool::make<Channel>(pool_, nullptr, -1, 0, std::move(t));
        // Taken after freeChannel(), which may resize slots and would leave an earlier reference
        // dangling.
        auto& slot = state_->slots[static_cast<std::size_t>(c)];
        slot.play = state_->nextPlay++;
        // Set before playback starts, or the first samples could sound at the volume of the
        // channel's previous play.
        Mix_Volume(c, MixerSoundSystem::mixVolume(State::gainOf(t)));
        // SDL_mixer counts the repeats after the first pass: loops of 3 becomes 2, while 0, 1 or a
        // negative number plays once.
        if (Mix_PlayChannel(c, from, std::max(loops, 1) - 1) < 0) {
            slot.play = 0;
            return ChannelPool::make<Channel>(pool_, nullptr, -1, 0, std::move(t));
        }
        return ChannelPool::make<Channel>(pool_, state_, c, slot.play, std::move(t));
    }
    std::int64_t lengthMs() const override { return lengthMs_; }
    const std::string& name() const override { return name_; }

private:
    // The chunk that starts startMs into the sound: a view on the same
    // samples, made once per offset. Null when the offset is past the end.
    Mix_Chunk* chunkFrom(int startMs) {
        if (startMs <= 0) return chunk_;
        // Rounding down to whole frames before converting to bytes keeps a view from starting
        // inside a sample. At 22050 Hz mono 16-bit, 333 ms is 7342 frames, so byte 14684.
        const std::int64_t frames = static_cast<std::int64_t>(startMs) * state_->freq / 1000;
        const std::int64_t bytes = frames * state_->frameBytes;
        // An offset exactly at the end is refused too, so the length left for the view is above
        // zero.
        if (bytes >= static_cast<std::int64_t>(chunk_->alen)) return nullptr;
        auto it = views_.find(bytes);
        if (it != views_.end()) return it->second;
        Mix_Chunk* view = Mix_QuickLoad_RAW(chunk_->abuf + bytes, chunk_->alen - static_cast<Uint32>(bytes));
        if (!view) return nullptr;
        views_.emplace(bytes, view);
        return view;
    }

    std::shared_ptr<State> state_;
    std::string name_;
    Mix_Chunk* chunk_;
    std::int64_t lengthMs_;
    // Keyed by byte offset. Views stay until the sound is destroyed, because channels may be
    // playing them.
    std::map<std::int64_t, Mix_Chunk*> views_;
    ChannelPool::Handle pool_;
};

bool deviceInUse = false;

} // namespace
} // namespace mixer

std::unique_ptr<MixerSoundSystem> MixerSoundSystem::open(std::string& error) {
    if (mixer::deviceInUse) {
        error = "the audio device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // The buffer of 512 frames is about 23 ms at 22050 Hz.
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 512) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto state = std::make_shared<mixer::State>();
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with another rate or channel count than asked, and start offsets
    // must be computed from the real ones.
    Mix_QuerySpec(&state->freq, &format, &channels);
    state->frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    state->slots.resize(static_cast<std::size_t>(Mix_AllocateChannels(16)));
    mixer::deviceInUse = true;
    return std::unique_ptr<MixerSoundSystem>(new MixerSoundSystem(std::move(state)));
}

MixerSoundSystem::MixerSoundSystem(std::shared_ptr<mixer::State> state)
    : state_(std::move(state)), silent_(std::make_unique<RecordingSoundSystem>(false)) {}

MixerSoundSystem::~MixerSoundSystem() {
    // Playback stops before the state is marked closed and the device shut; deviceInUse is cleared
    // last, once another open() can succeed.
    Mix_HaltChannel(-1);
    state_->open = false;
    state_->slots.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer::deviceInUse = false;
}

std::shared_ptr<Sound> MixerSoundSystem::makeSound(std::string name, std::function<Pcm()> make) {
    Pcm pcm = make ? make() : Pcm{};
    const auto wav = encodeWav(pcm);
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    // The 1 makes the loader close rw, also on failure. The chunk has its own samples, so wav may
    // go away on return.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        // An unplayable sound still exists; it just plays nothing.
        return silent_->createSound(std::move(name), std::move(pcm));
    }
    return std::make_shared<mixer::MixSound>(state_, std::move(name), chunk, pcm.lengthMs());
}

int MixerSoundSystem::mixVolume(double gain) {
    // Written as a negation so that NaN also gives silence.
    if (!(gain > 0)) return 0;
    // A gain of 1 gives 128 / 1.5, rounded to 85; 1.5 gives 128, and 3 would give 256 but is
    // clamped.
    const double v = std::round(gain / kFullScaleGain * MIX_MAX_VOLUME);
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(MIX_MAX_VOLUME)));
}

int MixerSoundSystem::deviceVolume(const SoundChannel& channel) const {
    const auto* c = dynamic_cast<const mixer::Channel*>(&channel);
    const int index = c ? c->mixerChannel() : -1;
    // A volume of -1 asks the mixer for the current value without changing it.
    return index >= 0 ? Mix_Volume(index, -1) : -1;
}

std::unique_ptr<SoundSystem> openSoundSystem(std::ostream& log) {
    std::string error;
    if (auto m = MixerSoundSystem::open(error)) return m;
    log << "sound: " << error << "; the game runs silent\n";
    return std::make_unique<RecordingSoundSystem>(false);
}

} // namespace rt
