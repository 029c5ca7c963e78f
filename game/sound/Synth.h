#pragma once
#include <cstdint>
#include <vector>

#include "runtime/media/Pcm.h"

namespace sound {

enum class Wave { Square, Triangle, Noise };

// One note or noise burst. Pitch glides from freq to freqEnd over the length
// (exponentially, so a glide sounds even); the level rises over attack, then
// falls with the decay time (0: held) and fades out over release at the end.
struct Tone {
    double start = 0;  // seconds
    double length = 0; // seconds
    Wave wave = Wave::Square;
    double freq = 440;
    double freqEnd = 0; // 0: no glide
    double volume = 0.3;
    double duty = 0.5;  // squares only
    double attack = 0.004;
    double decay = 0;
    double release = 0.012;
    double vibratoHz = 0;
    double vibratoSemitones = 0;
};

double midiHz(double note);

// Adds tones into a float buffer and hands it out as 16-bit samples.
class Mixdown final {
public:
    static constexpr int kRate = 22050;

    // A fixed length wraps tones that run past the end around to the start,
    // so a loop of that length plays on without a seam; length 0 grows to fit.
    explicit Mixdown(double seconds = 0, double wrapFrom = 0);
    void add(const Tone& t);
    // Scaled so the loudest sample sits at peak of full scale.
    rt::Pcm finish(double peak = 0.8) const;

private:
    std::vector<float> buf_;
    bool fixed_ = false;
    std::size_t wrapFrom_ = 0;
    std::uint32_t noise_ = 0x1234567u;
};

} // namespace sound
