// An effect played every frame costs no allocation once its sound has had as
// many channels at once before, on the silent sound and on the mixer; and the
// channels handed out behave as before: each is its own until let go.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/media/MixerSoundSystem.h"
#include "runtime/media/RecordingSoundSystem.h"

#include "tests/support/CountingNew.h"
#include "tests/support/Tones.h"

namespace {

class EffectPlays : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "mixer") {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::string error;
            sounds = rt::MixerSoundSystem::open(error);
            if (!sounds) GTEST_SKIP() << error;
        } else {
            sounds = std::make_unique<rt::RecordingSoundSystem>(false);
        }
        ASSERT_TRUE(counting_new::active()) << "the allocation counter must see allocations";
        // Long enough that every channel still plays when it is looked at.
        effect = sounds->createSound("beep", tone(300));
        transform = std::make_shared<rt::SoundTransform>(0.5);
    }

    // One frame of the game: an effect played and let go at once, and one
    // kept (as the clear and miss sounds are) in place of the oldest kept.
    // On the mixer the channels are stopped before they are let go, so the
    // mixer never has to grow. False when a fresh play did not play.
    bool frame(int f) {
        auto once = effect->play(50, 0, transform);
        const bool played = once->playing();
        once->stop();
        auto& slot = kept[static_cast<std::size_t>(f) % kept.size()];
        if (slot) slot->stop();
        slot = effect->play(0, 0, transform);
        return played && slot->playing();
    }

    std::unique_ptr<rt::SoundSystem> sounds;
    std::shared_ptr<rt::Sound> effect;
    std::shared_ptr<rt::SoundTransform> transform;
    std::array<std::shared_ptr<rt::SoundChannel>, 3> kept;
};

TEST_P(EffectPlays, AllocateNothingOnceWarm) {
    for (int f = 0; f < 10; ++f) ASSERT_TRUE(frame(f));
    const long long before = counting_new::allocations.load();
    int played = 0;
    for (int f = 10; f < 2000; ++f) played += frame(f) ? 1 : 0;
    EXPECT_EQ(counting_new::allocations.load() - before, 0);
    EXPECT_EQ(played, 1990);
}

TEST_P(EffectPlays, AKeptChannelIsNeverHandedOutAgain) {
    auto loud = std::make_shared<rt::SoundTransform>(1.5);
    auto stopped = effect->play(0, 0, transform);
    stopped->stop();
    auto running = effect->play(0, 30000, loud);
    for (int i = 0; i < 50; ++i) {
        auto fresh = effect->play(0, 0, transform);
        ASSERT_NE(fresh.get(), stopped.get());
        ASSERT_NE(fresh.get(), running.get());
        EXPECT_TRUE(fresh->playing());
        fresh->stop();
    }
    EXPECT_FALSE(stopped->playing());
    EXPECT_TRUE(running->playing());
    EXPECT_EQ(running->soundTransform(), loud);
    if (auto* mixer = dynamic_cast<rt::MixerSoundSystem*>(sounds.get())) {
        EXPECT_EQ(mixer->deviceVolume(*running), rt::MixerSoundSystem::mixVolume(1.5));
    }
}

TEST_P(EffectPlays, ALetGoChannelIsGone) {
    auto own = std::make_shared<rt::SoundTransform>(0.3);
    std::weak_ptr<rt::SoundChannel> watch = effect->play(0, 0, own);
    EXPECT_TRUE(watch.expired());
    // Nothing silent keeps its transform (the mixer does while it plays on).
    if (GetParam() == "silent") {
        EXPECT_EQ(own.use_count(), 1);
    }
    // Its room serves the next play, which starts afresh.
    auto next = effect->play(0, 0, nullptr);
    EXPECT_TRUE(next->playing());
    EXPECT_EQ(next->soundTransform(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Systems, EffectPlays, ::testing::Values("silent", "mixer"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

// The sound can be dropped while its channels are still held.
TEST(EffectChannels, OutliveTheirSound) {
    rt::RecordingSoundSystem sounds(false);
    auto effect = sounds.createSound("beep", tone(10));
    auto a = effect->play();
    auto b = effect->play();
    effect.reset();
    EXPECT_TRUE(a->playing());
    a->stop();
    EXPECT_FALSE(a->playing());
    EXPECT_TRUE(b->playing());
}

} // namespace
