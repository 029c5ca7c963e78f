/*
 * Checks how MainSound manages its effects, its single music channel and the sound switch. Most
 * tests give it a recording sound system, which lists the sounds created and the plays made, and a
 * callback that collects each switch value stored. setMainSound chooses the music, while soundSet
 * applies the switch to the volumes, so a test sets soundNg first and then calls soundSet.
 * Returning from the background takes soundSet followed by setMainSound(99). One test repeats the
 * switch on the mixer, where a running channel's volume is separate from its transform's.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/MainSound.h"
#include "runtime/media/MixerSoundSystem.h"
#include "runtime/media/RecordingSoundSystem.h"

namespace {

using Transform = std::shared_ptr<rt::SoundTransform> MainSound::*;

// The field is a pointer to member, so one table serves any MainSound instance, as in
// main.*v.field.
struct Volume {
    Transform field;
    const char* name;
    double on; // while the sound is on
};

// Every volume setting of Main and its level with the sound on.
const Volume kVolumes[] = {
    {&MainSound::clickSoundTransform, "click", 0.3}, {&MainSound::soundTransform15, "15", 0.15},
    {&MainSound::soundTransform30, "30", 0.3},       {&MainSound::soundTransform50, "50", 0.5},
    {&MainSound::soundTransform70, "70", 0.7},       {&MainSound::soundTransform100, "100", 1.0},
    {&MainSound::soundTransform120, "120", 1.2},     {&MainSound::soundTransform150, "150", 1.5},
    {&MainSound::soundTransform200, "200", 2.0},     {&MainSound::soundTransform250, "250", 2.5},
};

// The order of the members matters: main holds on to the sound system and its callback writes to
// stored, so both are built before it and destroyed after it.
class MainSoundTest : public ::testing::Test {
protected:
    rt::RecordingSoundSystem sounds;
    std::vector<int> stored;
    // The 0 is the stored switch value, which means sound on.
    MainSound main{sounds, 0, [this](int v) { stored.push_back(v); }};

    // Needs at least one recorded play, since back() on an empty list is undefined.
    const rt::RecordingSoundSystem::Play& lastPlay() { return sounds.plays().back(); }

    void expectEffectVolumes(bool on) {
        for (const Volume& v : kVolumes) EXPECT_DOUBLE_EQ((main.*v.field)->volume(), on ? v.on : 0.0) << v.name;
    }
    // The music's transform is checked apart from the table because its level while on depends on
    // the music number.
    void expectAllMuted() {
        expectEffectVolumes(false);
        EXPECT_EQ(main.mainTransform->volume(), 0.0);
    }
};

TEST_F(MainSoundTest, StartsWithEveryEffectMadeNoMusicAndNothingStored) {
    const std::vector<std::string> effects = {
        "clickSound",   "jumpSound",    "jump2Sound",  "mizuJunpSound", "baneSound",     "kushonSound",
        "hashigoSound", "coinSound",    "itemGetSound", "dokuSound",    "kagiSound",     "warpSound",
        "hantenSound",  "shatarSound",  "kowasuSound", "taoshitaSound", "bakudanSound",  "delSound",
        "clearSound",   "shoutotuSound"};
    // Compares whole lists, so the order of creation counts too, and no music track may have been
    // created yet.
    EXPECT_EQ(sounds.created(), effects);
    EXPECT_TRUE(sounds.plays().empty());
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(main.mainSoundFlg, 0);
    EXPECT_FALSE(main.mainChannel);
    expectEffectVolumes(true);
    EXPECT_DOUBLE_EQ(main.mainTransform->volume(), 0.7); // number 0 is not in the music table
}

// From number 3 on, the track is the number less 2: 3 plays Skin1Sound and 23 plays Skin21Sound.
// Numbers 1 and 2 share Main1Sound and differ in volume, yet going from 1 to 2 still makes a new
// play.
TEST_F(MainSoundTest, EachMusicNumberPlaysItsTrackFromItsOffsetWithoutEnd) {
    struct Case {
        int number;
        const char* track;
        int offsetMs;
        double volume;
    };
    const Case cases[] = {
        {1, "Main1Sound", 30, 0.3},  {2, "Main1Sound", 30, 0.5},  {3, "Skin1Sound", 30, 0.5},
        {4, "Skin2Sound", 30, 0.7},  {5, "Skin3Sound", 0, 0.7},   {7, "Skin5Sound", 0, 0.7},
        {8, "Skin6Sound", 60, 0.7},  {10, "Skin8Sound", 80, 0.7}, {13, "Skin11Sound", 70, 0.7},
        {15, "Skin13Sound", 90, 0.7}, {17, "Skin15Sound", 80, 0.7}, {18, "Skin16Sound", 50, 0.3},
        {19, "Skin17Sound", 50, 0.5}, {21, "Skin19Sound", 50, 0.3}, {22, "Skin20Sound", 22, 0.3},
        {23, "Skin21Sound", 50, 0.3},
    };
    for (const Case& c : cases) {
        main.setMainSound(c.number);
        EXPECT_EQ(main.mainSoundFlg, c.number);
        // Fetched anew in each round, after setMainSound has added its play to the list.
        const auto& play = lastPlay();
        EXPECT_EQ(play.sound, c.track) << c.number;
        EXPECT_EQ(play.startMs, c.offsetMs) << c.number;
        EXPECT_EQ(play.loops, 30000) << c.number;
        // Compares pointers: the play must carry the very transform MainSound keeps, not another
        // one of equal volume.
        EXPECT_EQ(play.transform, main.mainTransform) << c.number;
        EXPECT_EQ(play.channel, main.mainChannel) << c.number;
        EXPECT_DOUBLE_EQ(main.mainTransform->volume(), c.volume) << c.number;
        EXPECT_EQ(main.mainChannel->soundTransform(), main.mainTransform);
    }
}

// A repeated number returns without a new play, a new channel or a write to the store, so screens
// sharing a tune can each ask for it.
TEST_F(MainSoundTest, TheSameNumberLeavesTheMusicPlaying) {
    main.setMainSound(1);
    auto channel = main.mainChannel;
    const auto storedBefore = stored.size();
    main.setMainSound(1); // home, then slots, then the editor
    main.setMainSound(1);
    EXPECT_EQ(sounds.plays().size(), 1u);
    EXPECT_EQ(main.mainChannel, channel);
    EXPECT_TRUE(channel->playing());
    EXPECT_EQ(stored.size(), storedBefore);
}

TEST_F(MainSoundTest, ChangingTheNumberStopsTheOldMusicFirst) {
    main.setMainSound(1);
    // Keeps the old channel alive, as main replaces its own pointer when the number changes.
    auto menu = main.mainChannel;
    main.setMainSound(5);
    EXPECT_FALSE(menu->playing());
    EXPECT_TRUE(main.mainChannel->playing());
    EXPECT_EQ(lastPlay().sound, "Skin3Sound");
}

TEST_F(MainSoundTest, ZeroAndUnknownNumbersAreSilence) {
    for (int number : {0, 24, 50, -3}) {
        // Starts music at volume 0.5 in each round, so there is something to silence and the later
        // 0.7 shows that the volume went back to its default. Number 24 is the first one past the
        // table's last, 23.
        main.setMainSound(3);
        auto music = main.mainChannel;
        const auto plays = sounds.plays().size();
        main.setMainSound(number);
        EXPECT_EQ(main.mainSoundFlg, number);
        EXPECT_FALSE(music->playing()) << number;
        EXPECT_FALSE(main.mainChannel) << number;
        EXPECT_EQ(sounds.plays().size(), plays) << number;
        EXPECT_DOUBLE_EQ(main.mainTransform->volume(), 0.7) << number;
    }
}

// 99 acts as a command and is not kept as the number: mainSoundFlg stays 4, and the second play
// repeats that number's track and offset.
TEST_F(MainSoundTest, NinetyNineRestartsTheCurrentMusicFromItsOffset) {
    main.setMainSound(4);
    auto first = main.mainChannel;
    main.setMainSound(99);
    EXPECT_EQ(main.mainSoundFlg, 4);
    EXPECT_FALSE(first->playing());
    ASSERT_EQ(sounds.plays().size(), 2u);
    EXPECT_EQ(lastPlay().sound, "Skin2Sound");
    EXPECT_EQ(lastPlay().startMs, 30);
    EXPECT_TRUE(main.mainChannel->playing());
}

// With mainSoundFlg at 0 there is no current track to restart.
TEST_F(MainSoundTest, NinetyNineInSilencePlaysNothing) {
    main.setMainSound(99);
    EXPECT_EQ(main.mainSoundFlg, 0);
    EXPECT_TRUE(sounds.plays().empty());
    EXPECT_FALSE(main.mainChannel);
}

TEST_F(MainSoundTest, EachTrackIsMadeOnceWhenFirstPlayed) {
    // Number 3 comes up three times and needs Skin1Sound once. Numbers 1, 2 and 1 share a single
    // Main1Sound. Skin2Sound belongs to number 4, which is not asked for.
    for (int n : {3, 0, 3, 1, 2, 1, 3}) main.setMainSound(n);
    const auto& made = sounds.created();
    EXPECT_EQ(std::count(made.begin(), made.end(), "Skin1Sound"), 1);
    EXPECT_EQ(std::count(made.begin(), made.end(), "Main1Sound"), 1);
    EXPECT_EQ(std::count(made.begin(), made.end(), "Skin2Sound"), 0);
}

TEST_F(MainSoundTest, TheSwitchSetsEveryVolumeAndTheMusicRunsOn) {
    main.setMainSound(1);
    auto music = main.mainChannel;

    // 1 means sound off. Assigning the field changes no volume by itself; soundSet applies it and
    // stores it.
    main.soundNg = 1;
    main.soundSet();
    expectAllMuted();
    EXPECT_EQ(stored.back(), 1);
    EXPECT_TRUE(music->playing());
    EXPECT_EQ(main.mainChannel, music);
    EXPECT_EQ(music->soundTransform(), main.mainTransform);

    main.soundNg = 0;
    main.soundSet();
    expectEffectVolumes(true);
    // The level of number 1 comes back, not the 0.7 default, so soundSet works it out from the
    // current music number.
    EXPECT_DOUBLE_EQ(music->soundTransform()->volume(), 0.3);
    EXPECT_EQ(stored.back(), 0);
    EXPECT_EQ(sounds.plays().size(), 1u) << "the music was not restarted";
}

// Each change of music writes the switch again even when its value is the same, giving three zeros
// for three changes.
TEST_F(MainSoundTest, EveryMusicChangeStoresTheSwitch) {
    main.setMainSound(1);
    main.setMainSound(3);
    main.setMainSound(1);
    EXPECT_EQ(stored, (std::vector<int>{0, 0, 0}));
}

// Muted music is still played, at volume 0, so that switching the sound on later finds a running
// channel.
TEST_F(MainSoundTest, MutedMusicStartsMuted) {
    main.soundNg = 1;
    main.soundSet();
    main.setMainSound(3);
    EXPECT_EQ(lastPlay().transform->volume(), 0.0);
    EXPECT_EQ(main.mainSoundFlg, 3);
}

TEST(MainSoundRestart, TheStoredSwitchSurvivesARestart) {
    int store = 0;
    {
        rt::RecordingSoundSystem sounds;
        // store lives outside the inner scope, so its value outlasts the first instance just as a
        // saved setting outlasts a run.
        MainSound first(sounds, store, [&](int v) { store = v; });
        first.soundNg = 1;
        first.soundSet();
    }
    ASSERT_EQ(store, 1);
    rt::RecordingSoundSystem sounds;
    MainSound again(sounds, store, [&](int v) { store = v; });
    EXPECT_EQ(again.soundNg, 1);
    for (const Volume& v : kVolumes) EXPECT_EQ((again.*v.field)->volume(), 0.0) << v.name;
    again.setMainSound(1);
    EXPECT_EQ(again.mainTransform->volume(), 0.0);
    EXPECT_EQ(store, 1);
}

// Any value other than 1 counts as sound on and is written back in its plain form: a stored 2
// gives soundNg 0 and one write of 0. The constructor writes nothing, so that single write comes
// from soundStart.
TEST(MainSoundRestart, OnlyAStoredOneSwitchesTheSoundOff) {
    struct Case {
        int stored;
        int soundNg;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{-1, 0}}) {
        rt::RecordingSoundSystem sounds;
        std::vector<int> writes;
        MainSound m(sounds, 0, [&](int v) { writes.push_back(v); });
        m.soundStart(c.stored);
        EXPECT_EQ(m.soundNg, c.soundNg) << c.stored;
        EXPECT_EQ(m.mainSoundFlg, 0);
        EXPECT_EQ(writes, std::vector<int>{c.soundNg}) << c.stored;
        EXPECT_DOUBLE_EQ(m.soundTransform100->volume(), c.soundNg ? 0.0 : 1.0);
    }
}

TEST_F(MainSoundTest, BackgroundSilencesAndReturnRestartsTheMusic) {
    main.setMainSound(8);
    auto music = main.mainChannel;
    // The caller fills clearChannel and delChannel itself; stopSoundChannels stops whatever they
    // hold, together with the music.
    main.clearChannel = main.clearSound->play(0, 0, main.soundTransform50);
    main.delChannel = main.delSound->play(50, 0, main.soundTransform70);
    auto clear = main.clearChannel;
    auto miss = main.delChannel;

    // Leaving: stop the three channels, then every volume to 0.
    main.stopSoundChannels();
    // The argument mutes everything whatever soundNg says, and the value stored is still the
    // switch's own 0.
    main.soundSet(1);
    EXPECT_FALSE(music->playing());
    EXPECT_FALSE(clear->playing());
    EXPECT_FALSE(miss->playing());
    expectAllMuted();
    EXPECT_EQ(main.soundNg, 0) << "the background does not touch the switch";
    EXPECT_EQ(stored.back(), 0);

    // Coming back: volumes, then the music from its offset; the jingles stay off.
    main.soundSet();
    // Stopping the channels left mainSoundFlg at 8, which is how 99 knows what to restart.
    main.setMainSound(99);
    expectEffectVolumes(true);
    EXPECT_EQ(lastPlay().sound, "Skin6Sound");
    EXPECT_EQ(lastPlay().startMs, 60);
    EXPECT_DOUBLE_EQ(main.mainTransform->volume(), 0.7);
    EXPECT_TRUE(main.mainChannel->playing());
    EXPECT_FALSE(clear->playing());
}

// setMainSound(0) leaves mainSoundFlg at 0, so the 99 sent on return finds nothing to play.
// Otherwise the music would come back over a finished level.
TEST_F(MainSoundTest, AClearSilencesTheMusicAndStaysSilentAfterTheBackground) {
    main.setMainSound(3);
    main.setMainSound(0);
    main.clearChannel = main.clearSound->play(0, 0, main.soundTransform50);
    main.stopSoundChannels();
    main.soundSet(1);
    const auto plays = sounds.plays().size();
    main.soundSet();
    main.setMainSound(99);
    EXPECT_EQ(sounds.plays().size(), plays);
    EXPECT_FALSE(main.mainChannel);
}

TEST(MainSoundMixer, TheSwitchReachesTheMusicAtOnceAndEffectsFromTheirNextPlay) {
    // Must be set before the mixer opens, because SDL picks its audio driver at that point. The
    // dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = rt::MixerSoundSystem::open(error);
    ASSERT_TRUE(mixer) << error;
    MainSound main(*mixer, 0, [](int) {});
    main.setMainSound(1);
    ASSERT_TRUE(main.mainChannel->playing());
    EXPECT_EQ(mixer->deviceVolume(*main.mainChannel), rt::MixerSoundSystem::mixVolume(0.3));
    auto bomb = main.bakudanSound->play(50, 0, main.soundTransform100);
    ASSERT_TRUE(bomb->playing());
    EXPECT_EQ(mixer->deviceVolume(*bomb), rt::MixerSoundSystem::mixVolume(1.0));

    main.soundNg = 1;
    main.soundSet();
    // A mixer channel does not follow later changes of its transform, so this 0 shows that
    // soundSet gave the music channel its transform again.
    EXPECT_EQ(mixer->deviceVolume(*main.mainChannel), 0);
    // Sounds already playing keep the volume they were started with.
    EXPECT_EQ(mixer->deviceVolume(*bomb), rt::MixerSoundSystem::mixVolume(1.0));
    // Uses the same transform as the first bomb, but is started after it was muted.
    auto mutedBomb = main.bakudanSound->play(50, 0, main.soundTransform100);
    EXPECT_EQ(mixer->deviceVolume(*mutedBomb), 0);

    // Switching on again: a sound started muted stays muted to its end.
    main.soundNg = 0;
    main.soundSet();
    EXPECT_EQ(mixer->deviceVolume(*main.mainChannel), rt::MixerSoundSystem::mixVolume(0.3));
    EXPECT_EQ(mixer->deviceVolume(*mutedBomb), 0);
    main.stopSoundChannels();
    EXPECT_FALSE(main.mainChannel->playing());
}

} // namespace
