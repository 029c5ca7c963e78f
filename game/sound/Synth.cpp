/*
 * Renders tones sample by sample into a float buffer and turns the sum into 16-bit samples. Each
 * add lays its tone over what is already there, so tones may overlap and need not come in order of
 * time; finish then scales everything by the loudest sample, which keeps their balance. The noise
 * state runs on from one add to the next, so the order of calls does shape the noise.
 */
#include "game/sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

// Twelve notes double the frequency: 69 gives 440 Hz, 81 gives 880.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Mixdown::Mixdown(double seconds, double wrapFrom)
    : buf_(static_cast<std::size_t>(std::max(0.0, seconds) * kRate)), fixed_(seconds > 0),
      wrapFrom_(static_cast<std::size_t>(std::max(0.0, wrapFrom) * kRate)) {}

void Mixdown::add(const Tone& t) {
    const auto first = static_cast<std::size_t>(std::max(0.0, t.start) * kRate);
    const auto count = static_cast<std::size_t>((t.length + t.release) * kRate);
    if (count == 0) return;
    if (!fixed_ && buf_.size() < first + count) buf_.resize(first + count, 0.0f);
    if (buf_.empty() || first >= buf_.size()) return;
    // Length of the part that repeats, at least 1 so that the modulo below never divides by zero.
    const std::size_t loopLen = buf_.size() - std::min(wrapFrom_, buf_.size() - 1);

    const double gate = t.length * kRate;
    const double rel = std::max(1.0, t.release * kRate);
    const double att = std::max(1.0, t.attack * kRate);
    // Glide by one factor per sample up to the end of the note.
    const double glidePerSample =
        t.freqEnd > 0 ? std::exp(std::log(t.freqEnd / t.freq) / std::max(1.0, gate)) : 1.0;
    // The level falls to 1/e, about 37 percent, in every t.decay seconds.
    const double decayPerSample = t.decay > 0 ? std::exp(-1.0 / (t.decay * kRate)) : 1.0;
    const bool vibrato = t.vibratoSemitones > 0 && t.vibratoHz > 0;
    double phase = 0, level = 1, held = 0, f = t.freq;
    for (std::size_t i = 0; i < count; ++i) {
        const double n = static_cast<double>(i);
        double now = f;
        if (vibrato) now *= std::exp2(t.vibratoSemitones / 12.0 * std::sin(kTwoPi * t.vibratoHz * n / kRate));
        if (n < gate) f *= glidePerSample;
        // Noise compares this with the new phase: a smaller one means a cycle has wrapped.
        const double before = phase;
        phase += now / kRate;
        if (phase >= 1.0) phase -= std::floor(phase);
        double s = 0;
        switch (t.wave) {
        case Wave::Square: s = phase < t.duty ? 1.0 : -1.0; break;
        case Wave::Triangle: s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
        case Wave::Noise:
            // A new random level each cycle: low rates rumble, high ones hiss.
            if (phase < before || i == 0) {
                noise_ ^= noise_ << 13;
                noise_ ^= noise_ >> 17;
                noise_ ^= noise_ << 5;
                held = static_cast<double>(noise_ & 0xffff) / 32767.5 - 1.0;
            }
            s = held;
            break;
        }
        double env = level * std::min(1.0, (n + 1) / att);
        if (n > gate) env *= std::max(0.0, 1.0 - (n - gate) / rel);
        level *= decayPerSample;
        std::size_t at = first + i;
        if (at >= buf_.size()) {
            if (!fixed_) break;
            // Wraps to the loop's start, past the lead: with wrapFrom_ 2205 and 10000 samples,
            // 10003 lands on 2208.
            at = wrapFrom_ + (at - buf_.size()) % loopLen;
        }
        buf_[at] += static_cast<float>(s * env * t.volume);
    }
}

rt::Pcm Mixdown::finish(double peak) const {
    float top = 0;
    for (float v : buf_) top = std::max(top, std::fabs(v));
    // An all-zero buffer has no peak to divide by and stays silent.
    const double scale = top > 0 ? peak * 32767.0 / top : 0.0;
    rt::Pcm pcm;
    pcm.sampleRate = kRate;
    pcm.samples.resize(buf_.size());
    for (std::size_t i = 0; i < buf_.size(); ++i)
        pcm.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(buf_[i] * scale, -32767.0, 32767.0)));
    return pcm;
}

} // namespace sound
