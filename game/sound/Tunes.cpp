/*
 * Composes the music from one table row per track. makeTrack rolls three two-bar melody phrases
 * from the row's seed, plays them as A B A C over eight bars of chords, then adds bass, broken
 * chords and drums bar by bar into one fixed-length mix that wraps into a loop. Pitches are
 * handled as scale degrees until noteOf turns them into note numbers. The melody's rolls come from
 * one Dice in a fixed order, so a track sounds the same each time, and one more roll anywhere
 * changes every note after it.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/sound/SoundBank.h"
#include "game/sound/Synth.h"

namespace sound {

namespace {

using Scale = std::array<int, 7>;
// Semitones above the tonic for the seven degrees; noteOf adds the octaves.
constexpr Scale kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr Scale kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr Scale kMixo{0, 2, 4, 5, 7, 9, 10};

// Eight bars of chords as scale degrees (0 the tonic). The fifth and sixth
// bars repeat the first two, where the opening phrase comes back, and the
// last bar leads back to the start of the loop.
using Chords = std::array<int, 8>;
constexpr Chords kPop{0, 4, 5, 3, 0, 4, 3, 4};
constexpr Chords kMarch{0, 3, 4, 0, 0, 3, 1, 4};
constexpr Chords kFifties{0, 5, 3, 4, 0, 5, 3, 4};
constexpr Chords kAdventure{0, 5, 6, 4, 0, 5, 3, 4};
constexpr Chords kRock{0, 6, 3, 0, 0, 6, 3, 4};
constexpr Chords kSway{0, 3, 0, 3, 0, 3, 6, 4};

// Light plays kick and hats, Full adds the snare.
enum class Drums { None, Light, Full };
enum class Bass { Roots, Bounce, Walk };

struct Tune {
    int bpm;
    int root; // the tonic's note number, in the lead's octave
    const Scale* scale;
    const Chords* chords;
    double leadDuty;
    Wave lead;
    Bass bass;
    Drums drums;
    bool arpeggio;
    std::uint32_t seed;
};

// One row per track: 0 the menus, then skins 1 to 21.
const std::array<Tune, kTrackCount> kTunes{{
    {132, 72, &kMajor, &kFifties, 0.25, Wave::Square, Bass::Bounce, Drums::Light, true, 11},
    {144, 72, &kMajor, &kPop, 0.25, Wave::Square, Bass::Bounce, Drums::Full, false, 101},
    {138, 74, &kMajor, &kMarch, 0.5, Wave::Square, Bass::Bounce, Drums::Full, true, 202},
    {112, 69, &kDorian, &kSway, 0.25, Wave::Triangle, Bass::Walk, Drums::Light, true, 303},
    {150, 71, &kMixo, &kRock, 0.125, Wave::Square, Bass::Roots, Drums::Full, false, 404},
    {120, 74, &kMajor, &kFifties, 0.5, Wave::Triangle, Bass::Walk, Drums::Light, true, 505},
    {160, 72, &kMajor, &kMarch, 0.25, Wave::Square, Bass::Bounce, Drums::Full, false, 606},
    {104, 69, &kMinor, &kAdventure, 0.25, Wave::Square, Bass::Roots, Drums::Light, true, 707},
    {140, 76, &kMajor, &kPop, 0.125, Wave::Square, Bass::Walk, Drums::Full, true, 808},
    {126, 67, &kMixo, &kRock, 0.5, Wave::Square, Bass::Bounce, Drums::Light, false, 909},
    {116, 72, &kDorian, &kSway, 0.25, Wave::Triangle, Bass::Roots, Drums::Light, true, 1010},
    {152, 74, &kMajor, &kFifties, 0.25, Wave::Square, Bass::Bounce, Drums::Full, true, 1111},
    {132, 70, &kMinor, &kAdventure, 0.5, Wave::Square, Bass::Walk, Drums::Full, false, 1212},
    {100, 77, &kMajor, &kPop, 0.125, Wave::Triangle, Bass::Roots, Drums::None, true, 1313},
    {146, 69, &kMixo, &kMarch, 0.25, Wave::Square, Bass::Bounce, Drums::Full, false, 1414},
    {124, 72, &kMajor, &kSway, 0.5, Wave::Square, Bass::Walk, Drums::Light, true, 1515},
    {108, 74, &kDorian, &kAdventure, 0.25, Wave::Triangle, Bass::Roots, Drums::Light, true, 1616},
    {136, 71, &kMajor, &kRock, 0.25, Wave::Square, Bass::Bounce, Drums::Full, true, 1717},
    {128, 67, &kMajor, &kFifties, 0.125, Wave::Square, Bass::Walk, Drums::Light, false, 1818},
    {118, 69, &kMinor, &kSway, 0.5, Wave::Triangle, Bass::Roots, Drums::None, true, 1919},
    {142, 76, &kMixo, &kPop, 0.25, Wave::Square, Bass::Bounce, Drums::Full, true, 2020},
    {134, 72, &kMajor, &kMarch, 0.5, Wave::Square, Bass::Walk, Drums::Light, false, 2121},
}};

// Rhythms of one bar in eighths.
const std::vector<std::vector<int>> kRhythms = {
    {2, 2, 2, 2}, {1, 1, 2, 1, 1, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {1, 1, 1, 1, 2, 2}, {2, 2, 1, 1, 2}, {3, 3, 2},
};

// Repeatable random numbers by xorshift: equal seeds give equal rolls.
class Dice {
public:
    // A state of 0 would stay 0 through all the shifts; the + 1 keeps seed 0 from starting there.
    explicit Dice(std::uint32_t seed) : s_(seed * 2654435761u + 1) {}
    // Gives 0 to n - 1; n must be above 0.
    int below(int n) {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<int>(s_ % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t s_;
};

// A note of the melody: its start and length in eighths within the phrase,
// and its step on the scale (0 the tonic, 7 the octave above).
struct Step {
    int at;
    int len;
    int degree;
};

// Degrees may run below 0 or past 6. The division rounds down, so inScale stays within 0 to 6: in
// major, degree -1 is octave -1, step 6, thus root - 12 + 11, and degree 9 is octave 1, step 2,
// thus root + 12 + 4.
int noteOf(const Tune& t, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int inScale = degree - octave * 7;
    return t.root + octave * 12 + (*t.scale)[static_cast<std::size_t>(inScale)];
}

// A chord is its root, third and fifth in any octave. For chord 4 these are degrees 4, 6 and 8,
// and degree 1 counts too, as (1 - 4) wraps to 4.
bool inChord(int degree, int chord) {
    const int d = ((degree - chord) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

// Two bars of melody over the given chords, starting near `from`.
std::vector<Step> phrase(Dice& dice, int chordA, int chordB, int from, bool ending) {
    std::vector<Step> out;
    int degree = from;
    for (int bar = 0; bar < 2; ++bar) {
        const int chord = bar == 0 ? chordA : chordB;
        // Each row adds up to 8 eighths, so a bar is filled exactly; a new row must as well.
        std::vector<int> rhythm = kRhythms[static_cast<std::size_t>(dice.below(static_cast<int>(kRhythms.size())))];
        // The closing bar ends on a half note at eighth 12, which is steered to a chord tone
        // below.
        if (ending && bar == 1) rhythm = {2, 2, 4};
        int at = bar * 8;
        for (int len : rhythm) {
            // Beats one and three of the bar.
            const bool strong = at % 4 == 0;
            int next = degree + (dice.below(5) - 2);
            // Tries one step up, one down, two up, two down from the rolled degree. Over chord 0,
            // a 5 tries 6 and settles on 4. Other notes may pass between chord tones.
            if (strong || len >= 4) {
                // Land on the nearest tone of the chord.
                for (int d = 0; d < 4 && !inChord(next, chord); ++d) next += (d % 2 == 0 ? d + 1 : -(d + 1));
            }
            // Keeps the tune from two steps below the tonic to two above its octave; the next note
            // moves on from the limited value.
            next = std::max(-2, std::min(9, next));
            out.push_back({at, len, next});
            degree = next;
            at += len;
        }
    }
    return out;
}

} // namespace

std::string trackName(int track) {
    return track == 0 ? std::string("Main1Sound") : "Skin" + std::to_string(track) + "Sound";
}

rt::Pcm makeTrack(int track, int leadMs) {
    const double lead = std::max(0, leadMs) / 1000.0;
    // An unknown track gives a second of silence after the lead.
    if (track < 0 || track >= kTrackCount) {
        Mixdown silent(lead + 1.0);
        return silent.finish();
    }
    const Tune& t = kTunes[static_cast<std::size_t>(track)];
    // Half a beat in seconds: at 120 bpm an eighth is 0.25 s, a bar 2 s and the loop 16 s.
    const double eighth = 30.0 / t.bpm;
    const double bar = eighth * 8;
    const Chords& chords = *t.chords;
    // Wrapping from lead sends the tails of the last notes to the loop's first bar and not into
    // the silence before it.
    Mixdown mix(lead + bar * 8, lead);
    Dice dice(t.seed);

    // Melody: A B A C, the last phrase coming to rest on the final chord.
    const std::vector<Step> a = phrase(dice, chords[0], chords[1], 4, false);
    const std::vector<Step> b = phrase(dice, chords[2], chords[3], a.back().degree, false);
    // Starts from the end of A, not of B, because A is played again right before it.
    const std::vector<Step> c = phrase(dice, chords[6], chords[7], a.back().degree, true);
    const std::array<const std::vector<Step>*, 4> form{&a, &b, &a, &c};
    for (std::size_t p = 0; p < form.size(); ++p) {
        for (const Step& s : *form[p]) {
            const double len = s.len * eighth;
            Tone n{.start = lead + p * 2 * bar + s.at * eighth, .length = len * 0.85, .wave = t.lead,
                   .freq = midiHz(noteOf(t, s.degree)), .volume = t.lead == Wave::Triangle ? 0.42 : 0.26,
                   .duty = t.leadDuty, .decay = 0.6};
            // Only notes of three eighths or more are long enough to get vibrato.
            if (s.len >= 3) {
                n.vibratoHz = 5.5;
                n.vibratoSemitones = 0.15;
            }
            mix.add(n);
        }
    }

    for (int b8 = 0; b8 < 8; ++b8) {
        const int chord = chords[static_cast<std::size_t>(b8)];
        const double barStart = lead + b8 * bar;
        // Two octaves below the lead: chord 5 in major on root 72 is 81, so the bass plays 57.
        const int rootNote = noteOf(t, chord) - 24;
        // Bass on the triangle.
        for (int e = 0; e < 8; ++e) {
            // Stays -1 on eighths where the bass starts no note.
            int note = -1;
            int len = 1;
            switch (t.bass) {
            case Bass::Roots:
                if (e % 2 == 0) note = rootNote, len = 2;
                break;
            case Bass::Bounce: note = e % 2 == 0 ? rootNote : rootNote + 12; break;
            case Bass::Walk:
                // Quarter notes on the chord's root, third, fifth and fifth again.
                if (e % 2 == 0) note = noteOf(t, chord + (e / 2 == 3 ? 4 : e / 2 * 2)) - 24, len = 2;
                break;
            }
            if (note < 0) continue;
            mix.add(Tone{.start = barStart + e * eighth, .length = len * eighth * 0.8, .wave = Wave::Triangle,
                         .freq = midiHz(note), .volume = 0.5, .decay = 0.5});
        }
        // A quiet broken chord in sixteenths above the bass.
        if (t.arpeggio) {
            // Root, third, fifth, third, four times a bar and an octave below the lead.
            const std::array<int, 4> pattern{0, 2, 4, 2};
            for (int s16 = 0; s16 < 16; ++s16) {
                const int note = noteOf(t, chord + pattern[static_cast<std::size_t>(s16 % 4)]) - 12;
                mix.add(Tone{.start = barStart + s16 * eighth / 2, .length = eighth * 0.4, .wave = Wave::Square,
                             .freq = midiHz(note), .volume = 0.07, .duty = 0.125, .decay = 0.08});
            }
        }
        // Drums: kick on one and three, snare on two and four, hats between.
        if (t.drums == Drums::None) continue;
        // The drums must stay last in the bar's loop, as the skip above goes straight to the next
        // bar.
        for (int beat = 0; beat < 4; ++beat) {
            const double at = barStart + beat * 2 * eighth;
            if (beat % 2 == 0)
                mix.add(Tone{.start = at, .length = 0.09, .wave = Wave::Triangle, .freq = 160, .freqEnd = 45,
                             .volume = 0.6, .decay = 0.08});
            else if (t.drums == Drums::Full)
                mix.add(Tone{.start = at, .length = 0.08, .wave = Wave::Noise, .freq = 7000, .volume = 0.22,
                             .decay = 0.05});
            mix.add(Tone{.start = at + eighth, .length = 0.02, .wave = Wave::Noise, .freq = 11000, .volume = 0.08,
                         .decay = 0.015});
        }
    }
    return mix.finish(0.8);
}

} // namespace sound
