/*
 * Checks how volumes are kept, which bytes encodeWav makes of a few samples, and what a
 * RecordingSoundSystem remembers. The sound tests follow one path: the system makes a sound from
 * rt::Pcm or from a function returning it, play() gives a channel, and the log is read back. Each
 * test builds its own objects, so none depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/media/Pcm.h"
#include "runtime/media/RecordingSoundSystem.h"
#include "runtime/media/SoundTransform.h"

namespace {

TEST(SoundTransform, KeepsOnlyUsableVolumes) {
    rt::SoundTransform t(0.5);
    struct Case {
        double given;
        double kept;
    };
    // 2.5 shows that loud volumes are not clamped to 1; negative, NaN and infinite ones read back
    // as 0.
    for (const Case& c : {Case{2.5, 2.5}, Case{0, 0}, Case{-1, 0}, Case{std::nan(""), 0},
                          Case{std::numeric_limits<double>::infinity(), 0}, Case{0.15, 0.15}}) {
        t.setVolume(c.given);
        EXPECT_DOUBLE_EQ(t.volume(), c.kept) << c.given;
    }
}

TEST(Wav, HeaderAndSamplesAreLittleEndianMono16) {
    rt::Pcm pcm;
    pcm.sampleRate = 22050;
    pcm.samples = {0, 1, -2, 32767};
    const auto wav = rt::encodeWav(pcm);
    ASSERT_EQ(wav.size(), 44u + 8u);
    auto u32 = [&](std::size_t at) {
        return static_cast<unsigned>(wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24);
    };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 52 - 8 = 44.
    EXPECT_EQ(u32(4), 36u + 8u);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wav[22], 1); // one channel
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u32(28), 44100u); // bytes per second
    EXPECT_EQ(wav[34], 16);     // bits
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(u32(40), 8u);
    const std::vector<std::uint8_t> samples(wav.begin() + 44, wav.end());
    // -2 is 0xfffe in two's complement, so fe comes first.
    EXPECT_EQ(samples, (std::vector<std::uint8_t>{0, 0, 1, 0, 0xfe, 0xff, 0xff, 0x7f}));
}

TEST(RecordingSound, KeepsEveryPlayAndChannelsPlayUntilStopped) {
    rt::RecordingSoundSystem sounds;
    rt::Pcm pcm;
    pcm.samples.assign(22050, 0);
    auto s = sounds.createSound("beep", pcm);
    // No rate was set, so 22050 samples lasting 1000 ms also pins the default rate.
    EXPECT_EQ(s->lengthMs(), 1000);
    auto t = std::make_shared<rt::SoundTransform>(0.7);
    auto a = s->play(50, 0, t);
    auto b = s->play(0, 3);
    ASSERT_EQ(sounds.plays().size(), 2u);
    EXPECT_EQ(sounds.plays()[0].sound, "beep");
    EXPECT_EQ(sounds.plays()[0].startMs, 50);
    EXPECT_EQ(sounds.plays()[0].transform, t);
    EXPECT_EQ(sounds.plays()[1].loops, 3);
    EXPECT_EQ(a->soundTransform(), t);
    a->stop();
    EXPECT_FALSE(a->playing());
    EXPECT_TRUE(b->playing());
    EXPECT_EQ(sounds.created(), std::vector<std::string>{"beep"});
}

TEST(RecordingSound, MakesTheSamplesOnlyWhenTheirLengthIsAsked) {
    rt::RecordingSoundSystem sounds;
    int made = 0;
    auto s = sounds.makeSound("tune", [&] {
        ++made;
        rt::Pcm pcm;
        pcm.samples.assign(11025, 0);
        return pcm;
    });
    // Neither playing nor stopping may call the maker.
    s->play(30, 30000)->stop();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(s->lengthMs(), 500);
    // The second question must be answered without making the samples again, so the count stays at
    // 1.
    EXPECT_EQ(s->lengthMs(), 500);
    EXPECT_EQ(made, 1);
}

TEST(RecordingSound, WithoutLogKeepsNothing) {
    rt::RecordingSoundSystem sounds(false);
    auto s = sounds.createSound("beep", rt::Pcm{});
    for (int i = 0; i < 100; ++i) s->play();
    EXPECT_TRUE(sounds.plays().empty());
    EXPECT_TRUE(sounds.created().empty());
}

} // namespace
