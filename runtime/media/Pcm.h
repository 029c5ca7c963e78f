#pragma once
#include <cstdint>
#include <vector>

namespace rt {

// Mono 16-bit samples held in memory: what a sound is made from.
struct Pcm {
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;

    std::int64_t lengthMs() const {
        return sampleRate > 0 ? static_cast<std::int64_t>(samples.size()) * 1000 / sampleRate : 0;
    }
};

// The bytes of a RIFF/WAVE file holding the samples.
std::vector<std::uint8_t> encodeWav(const Pcm& pcm);

} // namespace rt
