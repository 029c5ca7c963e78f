/*
 * Keeps the game's sound effects as lists of tones in one table and renders an effect on request.
 * Small builders turn a few numbers into tones, timed in seconds from the effect's own start;
 * recipe picks the row, and makeEffect moves its tones behind the lead silence and mixes them. The
 * table does not change once built and each render uses a fresh mix, so an effect comes out with
 * the same samples every time.
 */
#include <vector>

#include "game/sound/SoundBank.h"
#include "game/sound/Synth.h"

namespace sound {

namespace {

using W = Wave;

struct Recipe {
    Effect effect;
    const char* name;
    int leadMs;
    // Starts count from the end of the lead, so a new leadMs needs no change here.
    std::vector<Tone> tones;
};

// A steady note: freqEnd stays 0, so the pitch holds. The note is a number on midiHz's scale,
// where 93 gives 1760 Hz.
Tone sq(double at, double len, double note, double vol, double duty = 0.5, double decay = 0) {
    return Tone{.start = at, .length = len, .wave = W::Square, .freq = midiHz(note), .volume = vol, .duty = duty,
                .decay = decay};
}

// Takes both pitches in hertz. Equal ones give a steady tone, which is how the table writes held
// triangles and noise ticks, since sq makes squares only.
Tone glide(double at, double len, W wave, double fromHz, double toHz, double vol, double decay = 0) {
    return Tone{.start = at, .length = len, .wave = wave, .freq = fromHz, .freqEnd = toHz, .volume = vol,
                .duty = 0.25, .decay = decay};
}

// Changes its own copy and returns it, so it can wrap a tone inside the table. The pitch swings by
// the semitones both up and down.
Tone wobble(Tone t, double hz, double semitones) {
    t.vibratoHz = hz;
    t.vibratoSemitones = semitones;
    return t;
}

std::vector<Tone> arpeggio(double at, double step, std::initializer_list<double> notes, double vol, double duty,
                           double last) {
    std::vector<Tone> out;
    double t = at;
    std::size_t i = 0;
    for (double n : notes) {
        const bool end = ++i == notes.size();
        out.push_back(sq(t, end ? last : step, n, vol, duty, end ? last * 0.5 : 0));
        t += step;
    }
    return out;
}

// Shifts nothing: both lists keep their own starts and may overlap. Kagi adds a fainter second run
// 0.2 s after the first this way.
std::vector<Tone> join(std::vector<Tone> a, const std::vector<Tone>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Recipe>& recipes() {
    // Built once, at the first call; the references that recipe hands out point into it.
    static const std::vector<Recipe> table = {
        {Effect::Click, "clickSound", 0, {sq(0, 0.018, 93, 0.5, 0.5, 0.01), glide(0, 0.02, W::Triangle, 880, 660, 0.3)}},
        {Effect::Jump, "jumpSound", 50, {glide(0, 0.13, W::Square, 330, 880, 0.5, 0.15)}},
        {Effect::Jump2, "jump2Sound", 50,
         {glide(0, 0.08, W::Square, 440, 1175, 0.45), glide(0.08, 0.11, W::Square, 660, 1568, 0.45, 0.1)}},
        {Effect::MizuJunp, "mizuJunpSound", 50,
         {wobble(glide(0, 0.2, W::Triangle, 260, 620, 0.7), 18, 1.5),
          wobble(glide(0, 0.2, W::Square, 520, 1240, 0.12), 18, 1.5)}},
        {Effect::Bane, "baneSound", 100,
         {wobble(glide(0, 0.34, W::Triangle, 180, 980, 0.75, 0.3), 22, 2),
          wobble(glide(0, 0.3, W::Square, 180, 980, 0.12, 0.2), 22, 2)}},
        {Effect::Kushon, "kushonSound", 100,
         {glide(0, 0.12, W::Triangle, 140, 420, 0.7), glide(0.12, 0.16, W::Triangle, 420, 250, 0.5, 0.12)}},
        {Effect::Hashigo, "hashigoSound", 0,
         {sq(0, 0.025, 83, 0.35, 0.5, 0.015), glide(0, 0.015, W::Noise, 6000, 6000, 0.15)}},
        {Effect::Coin, "coinSound", 50, {sq(0, 0.07, 83, 0.45, 0.25), sq(0.07, 0.32, 88, 0.45, 0.25, 0.12)}},
        {Effect::ItemGet, "itemGetSound", 50, arpeggio(0, 0.05, {72, 76, 79, 84, 88, 91, 96}, 0.4, 0.25, 0.3)},
        {Effect::Doku, "dokuSound", 50,
         {wobble(glide(0, 0.45, W::Triangle, 620, 160, 0.6), 9, 1.2),
          wobble(glide(0, 0.45, W::Square, 155, 80, 0.15), 9, 1.2)}},
        {Effect::Kagi, "kagiSound", 50,
         join(arpeggio(0, 0.045, {91, 95, 98, 103}, 0.35, 0.125, 0.22),
              arpeggio(0.2, 0.045, {91, 95, 98, 103}, 0.12, 0.125, 0.2))},
        {Effect::Warp, "warpSound", 50,
         {wobble(glide(0, 0.55, W::Square, 200, 1600, 0.4), 14, 1), glide(0, 0.55, W::Triangle, 100, 800, 0.3)}},
        {Effect::Hanten, "hantenSound", 50,
         {sq(0, 0.04, 81, 0.35), sq(0.04, 0.04, 76, 0.35), sq(0.08, 0.04, 81, 0.35), sq(0.12, 0.04, 76, 0.35),
          sq(0.16, 0.04, 81, 0.35), sq(0.2, 0.08, 88, 0.35, 0.5, 0.05)}},
        {Effect::Shatar, "shatarSound", 100,
         {glide(0, 0.2, W::Noise, 1500, 400, 0.6, 0.12), glide(0, 0.18, W::Triangle, 110, 55, 0.7),
          glide(0.2, 0.03, W::Noise, 3000, 3000, 0.4)}},
        {Effect::Kowasu, "kowasuSound", 50,
         {glide(0, 0.22, W::Noise, 4000, 800, 0.7, 0.08), glide(0, 0.1, W::Square, 120, 60, 0.3),
          glide(0.07, 0.03, W::Noise, 5000, 5000, 0.3), glide(0.12, 0.03, W::Noise, 4000, 4000, 0.25)}},
        {Effect::Taoshita, "taoshitaSound", 50,
         {glide(0, 0.1, W::Square, 900, 220, 0.45), glide(0.08, 0.1, W::Triangle, 300, 100, 0.5)}},
        {Effect::Bakudan, "bakudanSound", 50,
         {glide(0, 0.7, W::Noise, 900, 60, 0.9, 0.25), glide(0, 0.5, W::Triangle, 90, 30, 0.8, 0.25)}},
        {Effect::Del, "delSound", 50,
         join({sq(0, 0.12, 79, 0.4), sq(0.13, 0.12, 78, 0.4), sq(0.26, 0.12, 77, 0.4),
               wobble(glide(0.4, 0.5, W::Square, midiHz(76), midiHz(64), 0.4), 6, 0.5)},
              {glide(0, 0.36, W::Triangle, midiHz(43), midiHz(43), 0.5),
               glide(0.4, 0.5, W::Triangle, midiHz(40), midiHz(28), 0.5)})},
        {Effect::Clear, "clearSound", 0,
         join(join(arpeggio(0, 0.1, {79, 84, 88}, 0.4, 0.25, 0.1),
                   {sq(0.3, 0.28, 91, 0.4, 0.25), sq(0.6, 0.09, 88, 0.4, 0.25),
                    wobble(sq(0.7, 0.9, 91, 0.4, 0.25, 0.9), 6, 0.25)}),
              {sq(0.3, 0.28, 84, 0.18), sq(0.7, 0.9, 88, 0.18, 0.5, 0.9), sq(0.7, 0.9, 84, 0.14, 0.5, 0.9),
               glide(0, 0.28, W::Triangle, midiHz(48), midiHz(48), 0.5),
               glide(0.3, 0.28, W::Triangle, midiHz(55), midiHz(55), 0.5),
               glide(0.7, 0.9, W::Triangle, midiHz(48), midiHz(48), 0.5)})},
        {Effect::Shoutotu, "shoutotuSound", 0, {sq(0, 0.09, 55, 0.45), sq(0.1, 0.16, 50, 0.45, 0.5, 0.12)}},
    };
    return table;
}

const Recipe& recipe(Effect e) {
    for (const Recipe& r : recipes())
        if (r.effect == e) return r;
    // An effect without a row gets the first one, Click, so that row must stay on top.
    return recipes().front();
}

} // namespace

const char* effectName(Effect e) { return recipe(e).name; }

// Coin's lead of 50 ms moves its tones from 0 and 0.07 to 0.05 and 0.12 s, and the mix grows to
// 0.12 + 0.32 + 0.012 of release, about 0.452 s. As finish scales to a set peak, a recipe's
// volumes only balance its tones against each other.
rt::Pcm makeEffect(Effect e) {
    const Recipe& r = recipe(e);
    Mixdown mix;
    const double lead = r.leadMs / 1000.0;
    for (Tone t : r.tones) {
        t.start += lead;
        mix.add(t);
    }
    return mix.finish();
}

} // namespace sound
