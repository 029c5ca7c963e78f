/*
 * Runs the mixer sound system on SDL's dummy driver and checks volumes, offsets, channel lifetime
 * and the silent fallback. A sound is made from a generated tone, play() returns a channel, and
 * deviceVolume reads back what the mixer really uses for it. A channel takes its transform's
 * volume when it starts and when it is given a transform, not when the transform changes. Sounds
 * play in real time, so tests that need a running channel ask for many loops.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "runtime/media/MixerSoundSystem.h"
#include "tests/support/RealTime.h"
#include "tests/support/Tones.h"

namespace {

// Each test opens its own system and closes it when the fixture is destroyed. That lets the next
// test open one, as a second open fails while the first lasts.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        sounds = rt::MixerSoundSystem::open(error);
        ASSERT_TRUE(sounds) << error;
    }
    std::unique_ptr<rt::MixerSoundSystem> sounds;
};

// The volume is gain * 128 / 1.5, rounded: 1.0 gives 85.3 and so 85, and 0.3 gives 25.6 and so 26.
// Negative gains are held at 0.
TEST(MixerVolume, GainsMapOntoTheMixerWithHeadroom) {
    struct Case {
        double gain;
        int volume;
    };
    // Full mixer volume (128) is a gain of 1.5; louder gains are held there.
    for (const Case& c : {Case{0, 0}, Case{-1, 0}, Case{1.5, 128}, Case{0.75, 64}, Case{1.0, 85}, Case{0.3, 26},
                          Case{2.5, 128}}) {
        EXPECT_EQ(rt::MixerSoundSystem::mixVolume(c.gain), c.volume) << c.gain;
    }
}

TEST_F(Mixer, PlaysLoopsAndStopsAChannel) {
    auto s = sounds->createSound("beep", tone(200));
    EXPECT_EQ(s->lengthMs(), 200);
    auto t = std::make_shared<rt::SoundTransform>(0.75);
    auto c = s->play(30, 30000, t);
    ASSERT_TRUE(c->playing());
    EXPECT_EQ(sounds->deviceVolume(*c), 64);
    c->stop();
    EXPECT_FALSE(c->playing());
    // -1 marks a channel that no longer plays, as distinct from 0, which is a running but muted
    // one.
    EXPECT_EQ(sounds->deviceVolume(*c), -1);
    c->stop(); // again: harmless
}

TEST_F(Mixer, AChannelTakesItsTransformsVolumeWhenStartedOrGivenIt) {
    auto s = sounds->createSound("beep", tone(200));
    auto shared = std::make_shared<rt::SoundTransform>(1.0);
    auto other = std::make_shared<rt::SoundTransform>(1.5);
    auto a = s->play(0, 100, shared);
    auto c = s->play(0, 100, other);
    EXPECT_EQ(sounds->deviceVolume(*a), rt::MixerSoundSystem::mixVolume(1.0));
    shared->setVolume(0);
    // Playing channels keep their volume; the next play takes the new one.
    EXPECT_EQ(sounds->deviceVolume(*a), rt::MixerSoundSystem::mixVolume(1.0));
    auto b = s->play(50, 100, shared);
    EXPECT_EQ(sounds->deviceVolume(*b), 0);
    EXPECT_EQ(sounds->deviceVolume(*c), 128);
    // Given a transform again, a channel takes its volume as it is now.
    shared->setVolume(0.75);
    // Passing the transform the channel already has is not skipped; this is how a changed volume
    // reaches a running channel. Channel b shares the transform but was not given it again, so it
    // stays at 0.
    a->setSoundTransform(shared);
    EXPECT_EQ(sounds->deviceVolume(*a), 64);
    EXPECT_EQ(sounds->deviceVolume(*b), 0);
    a->setSoundTransform(other);
    EXPECT_EQ(sounds->deviceVolume(*a), 128);
}

TEST_F(Mixer, AnEndedChannelCannotStopTheNextPlayOnItsMixerChannel) {
    auto shortSound = sounds->createSound("blip", tone(40));
    auto old = shortSound->play();
    ASSERT_TRUE(old->playing());
    ASSERT_TRUE(realtime::until([&] { return !old->playing(); })) << "the 40 ms sound should have ended";
    auto loop = sounds->createSound("loop", tone(200));
    // The new play may get the mixer channel the ended one had. The old handle must notice that
    // its own play is over, or its stop() and its volume of 0 would hit this loop.
    auto next = loop->play(0, 30000);
    old->stop();
    old->setSoundTransform(std::make_shared<rt::SoundTransform>(0));
    EXPECT_TRUE(next->playing());
    EXPECT_EQ(sounds->deviceVolume(*next), rt::MixerSoundSystem::mixVolume(1.0));
}

// The callback runs inside makeSound, before any play, and playing reuses its samples.
TEST_F(Mixer, MakesTheSamplesOnceRightAway) {
    int made = 0;
    auto s = sounds->makeSound("beep", [&] {
        ++made;
        return tone(120);
    });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(s->lengthMs(), 120);
    s->play()->stop();
    EXPECT_EQ(made, 1);
}

// 150 ms lies beyond the 100 ms tone. The caller still gets a channel, one that has already ended,
// so stop() needs no null check.
TEST_F(Mixer, AnOffsetPastTheEndPlaysNothing) {
    auto s = sounds->createSound("beep", tone(100));
    auto c = s->play(150);
    EXPECT_FALSE(c->playing());
    c->stop();
}

TEST_F(Mixer, ManySoundsAtOnceStillPlay) {
    auto s = sounds->createSound("beep", tone(200));
    std::vector<std::shared_ptr<rt::SoundChannel>> channels;
    // All 40 handles are kept, and 100 loops of 200 ms run for about 20 seconds, so none should
    // end before the check.
    for (int i = 0; i < 40; ++i) channels.push_back(s->play(0, 100));
    for (auto& c : channels) EXPECT_TRUE(c->playing());
}

TEST_F(Mixer, SoundsAndChannelsKeptAfterCloseDoNothing) {
    auto s = sounds->createSound("beep", tone(200));
    auto t = std::make_shared<rt::SoundTransform>(1.0);
    auto c = s->play(0, 100, t);
    // Closes the system while a sound, a transform and a channel are still held. A later play()
    // still returns a channel, one that is not playing.
    sounds.reset();
    EXPECT_FALSE(c->playing());
    c->stop();
    t->setVolume(0);
    EXPECT_FALSE(s->play()->playing());
}

TEST_F(Mixer, OnlyOneDeviceAtATime) {
    std::string error;
    EXPECT_FALSE(rt::MixerSoundSystem::open(error));
    EXPECT_FALSE(error.empty());
}

TEST(SoundFallback, NoDeviceRunsSilentWithOneMessage) {
    // An unknown driver name makes opening fail, and openSoundSystem then hands back a working but
    // inaudible system instead of null.
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    std::ostringstream log;
    auto sounds = rt::openSoundSystem(log);
    ASSERT_TRUE(sounds);
    EXPECT_FALSE(sounds->audible());
    const std::string text = log.str();
    EXPECT_NE(text.find("silent"), std::string::npos) << text;
    // One newline means that the whole failure is reported in a single line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    auto s = sounds->createSound("beep", tone(50));
    auto c = s->play(0, 3, std::make_shared<rt::SoundTransform>(1));
    c->stop();
    EXPECT_FALSE(c->playing());
}

TEST(SoundFallback, TheDummyDeviceIsARealMixer) {
    // The environment is shared by the whole process, so the bad driver name from another test
    // must be replaced here.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ostringstream log;
    auto sounds = rt::openSoundSystem(log);
    EXPECT_TRUE(sounds->audible());
    EXPECT_EQ(log.str(), "");
}

} // namespace
