/*
 * Checks the generated effects and music tracks by measuring their samples, without playing them.
 * Two helpers do the measuring: one turns milliseconds into a sample index and the other finds the
 * loudest sample between two indices. Each sound must be silent up to the offset it is played from
 * and clearly audible right after it, so that starting at the offset neither cuts off a note nor
 * adds a delay. The remaining tests cover names, lengths, distinct tunes, repeatable output and
 * unknown track numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "game/sound/SoundBank.h"

namespace {

using sound::Effect;

// Loudest sample of a stretch, in full-scale units.
double peak(const rt::Pcm& pcm, std::size_t from, std::size_t to) {
    // An empty stretch, or one that starts past the end, yields 0. Samples are widened to int
    // before abs, so -32768 has a valid absolute value and gives a peak just above 1.
    int top = 0;
    for (std::size_t i = from; i < std::min(to, pcm.samples.size()); ++i)
        top = std::max(top, std::abs(static_cast<int>(pcm.samples[i])));
    return top / 32767.0;
}

// Multiplies before dividing to keep the precision, then rounds down: 50 ms at a rate of 22050 is
// sample 1102.
std::size_t samplesOf(const rt::Pcm& pcm, int ms) { return static_cast<std::size_t>(pcm.sampleRate) * ms / 1000; }

// Ties an effect to its expected name and to the length of the silence its samples must begin
// with.
struct EffectCase {
    Effect effect;
    const char* name;
    int offsetMs; // the furthest offset the game plays it from
};

const EffectCase kEffects[] = {
    {Effect::Click, "clickSound", 0},        {Effect::Jump, "jumpSound", 50},
    {Effect::Jump2, "jump2Sound", 50},       {Effect::MizuJunp, "mizuJunpSound", 50},
    {Effect::Bane, "baneSound", 100},        {Effect::Kushon, "kushonSound", 100},
    {Effect::Hashigo, "hashigoSound", 0},    {Effect::Coin, "coinSound", 50},
    {Effect::ItemGet, "itemGetSound", 50},   {Effect::Doku, "dokuSound", 50},
    {Effect::Kagi, "kagiSound", 50},         {Effect::Warp, "warpSound", 50},
    {Effect::Hanten, "hantenSound", 50},     {Effect::Shatar, "shatarSound", 100},
    {Effect::Kowasu, "kowasuSound", 50},     {Effect::Taoshita, "taoshitaSound", 50},
    {Effect::Bakudan, "bakudanSound", 50},   {Effect::Del, "delSound", 50},
    {Effect::Clear, "clearSound", 0},        {Effect::Shoutotu, "shoutotuSound", 0},
};

TEST(Effects, EachIsNamedAndStartsRightWhereItIsPlayedFrom) {
    std::set<std::string> names;
    for (const EffectCase& c : kEffects) {
        EXPECT_EQ(std::string(sound::effectName(c.effect)), c.name);
        names.insert(sound::effectName(c.effect));
        const rt::Pcm pcm = sound::makeEffect(c.effect);
        const std::size_t start = samplesOf(pcm, c.offsetMs);
        // Nothing is skipped by the offset, and the sound comes right after it.
        EXPECT_EQ(peak(pcm, 0, start), 0.0) << c.name;
        // The sound must be loud within 20 ms of the offset; a longer silence would be heard as
        // lag.
        EXPECT_GT(peak(pcm, start, start + samplesOf(pcm, 20)), 0.2) << c.name;
        EXPECT_GT(pcm.lengthMs(), c.offsetMs + 20) << c.name;
        EXPECT_LT(pcm.lengthMs(), 2500) << c.name;
        EXPECT_LE(peak(pcm, 0, pcm.samples.size()), 0.81) << c.name;
    }
    // Fails when an effect is missing from the table or when two share a name, as the set keeps a
    // repeated name once.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(sound::kEffectCount));
}

TEST(Effects, TheClearFanfareOutlastsTheBlips) {
    const auto fanfare = sound::makeEffect(Effect::Clear).lengthMs();
    for (Effect e : {Effect::Click, Effect::Coin, Effect::Jump, Effect::Hashigo})
        EXPECT_GT(fanfare, 3 * sound::makeEffect(e).lengthMs()) << sound::effectName(e);
}

// Track 0 has a name of its own, and every checked track after it carries its index in the name.
TEST(Tunes, NamesFollowTheTrackNumbers) {
    EXPECT_EQ(sound::trackName(0), "Main1Sound");
    EXPECT_EQ(sound::trackName(1), "Skin1Sound");
    EXPECT_EQ(sound::trackName(21), "Skin21Sound");
}

TEST(Tunes, EveryTrackIsSilentBeforeItsLoopAndPlaysInIt) {
    std::set<std::vector<std::int16_t>> distinct;
    for (int track = 0; track < sound::kTrackCount; ++track) {
        // Gives leads from 0 to 90 ms in steps of 10: track 7 gets 70, track 10 gets 0 and track
        // 21 gets 10.
        const int lead = 10 * (track % 10); // any lead the music table may ask for
        const rt::Pcm pcm = sound::makeTrack(track, lead);
        const std::size_t start = samplesOf(pcm, lead);
        // The loop's length without the lead, so the limits of 3 to 20 seconds apply to the music
        // alone.
        const std::size_t body = pcm.samples.size() - start;
        EXPECT_EQ(peak(pcm, 0, start), 0.0) << track;
        EXPECT_GT(peak(pcm, start, start + samplesOf(pcm, 30)), 0.05) << "the loop starts on a note, track " << track;
        const auto bodyMs = static_cast<int>(body * 1000 / static_cast<std::size_t>(pcm.sampleRate));
        EXPECT_GE(bodyMs, 3000) << track;
        EXPECT_LE(bodyMs, 20000) << track;
        // No stretch of a second falls silent inside the loop.
        for (std::size_t at = start; at + samplesOf(pcm, 1000) <= pcm.samples.size(); at += samplesOf(pcm, 500))
            EXPECT_GT(peak(pcm, at, at + samplesOf(pcm, 1000)), 0.05) << track << " at " << at;
        // Compares 22050 samples taken after the lead, so two tracks that differ only in their
        // lead would count as the same tune.
        distinct.insert(std::vector<std::int16_t>(pcm.samples.begin() + static_cast<std::ptrdiff_t>(start),
                                                  pcm.samples.begin() + static_cast<std::ptrdiff_t>(start) + 22050));
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(sound::kTrackCount)) << "each track is its own tune";
}

// Builds each sound twice and compares every sample, so the generators may not depend on a random
// seed or on what was made before.
TEST(Tunes, AreTheSameEveryTime) {
    EXPECT_EQ(sound::makeTrack(7, 50).samples, sound::makeTrack(7, 50).samples);
    EXPECT_EQ(sound::makeEffect(Effect::Bakudan).samples, sound::makeEffect(Effect::Bakudan).samples);
}

// Track 22 is the first number past the last track, 21. A peak of 0 holds both for silent samples
// and for an empty sound, so callers should not count on a certain length.
TEST(Tunes, AnUnknownTrackIsSilentNotAFault) {
    for (int track : {-1, 22, 1000}) {
        const rt::Pcm pcm = sound::makeTrack(track, 30);
        EXPECT_EQ(peak(pcm, 0, pcm.samples.size()), 0.0);
    }
}

} // namespace
