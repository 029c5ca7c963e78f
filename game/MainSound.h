#pragma once
#include <array>
#include <functional>
#include <memory>

#include "game/sound/SoundBank.h"
#include "runtime/media/SoundSystem.h"

// The sound part of Main: one piece of music at a time chosen by a music
// number, the effects every screen and the player play through shared volume
// settings, and the sound switch that silences all of it.
class MainSound {
public:
    // The music of a music number: which track, where in it the loop starts
    // (ms) and how loud it plays.
    struct Music {
        int track;
        int offsetMs;
        double volume;
    };
    static constexpr int kRepeats = 30000;
    static constexpr int kRestart = 99;

    // Creates the click, the volume settings and the effects and takes the
    // stored switch (1 off, anything else on) with the volumes it implies.
    // storeSoundNg is called with soundNg by every soundSet, to keep it in the
    // main store; the constructor itself stores nothing.
    MainSound(rt::SoundSystem& sounds, int storedSoundNg, std::function<void(int)> storeSoundNg);
    virtual ~MainSound();
    MainSound(const MainSound&) = delete;
    MainSound& operator=(const MainSound&) = delete;

    // The start-up step: the stored switch, silence, and the volumes.
    void soundStart(int storedSoundNg);
    // Chooses the music; the same number again leaves it playing, 99 plays
    // the current number again from its start.
    void setMainSound(int mainSoundFlg);
    // Sets every volume from the switch and the music number; with chudan
    // not 0 every volume becomes 0 (the app is in the background).
    void soundSet(int chudan = 0);
    // Stops the music, the clear jingle and the miss sound (background).
    void stopSoundChannels();

    // The music of a number, or null for silence and unknown numbers.
    static const Music* music(int mainSoundFlg);
    // The music volume of a number; 0.7 where the table has none.
    static double musicVolume(int mainSoundFlg);

    rt::SoundSystem& soundSystem() { return sounds_; }

    int soundNg = 0;
    int mainSoundFlg = 0;

    std::shared_ptr<rt::SoundChannel> mainChannel;
    std::shared_ptr<rt::SoundChannel> clearChannel;
    std::shared_ptr<rt::SoundChannel> delChannel;

    std::shared_ptr<rt::SoundTransform> mainTransform;
    std::shared_ptr<rt::SoundTransform> clickSoundTransform;
    std::shared_ptr<rt::SoundTransform> soundTransform15;
    std::shared_ptr<rt::SoundTransform> soundTransform30;
    std::shared_ptr<rt::SoundTransform> soundTransform50;
    std::shared_ptr<rt::SoundTransform> soundTransform70;
    std::shared_ptr<rt::SoundTransform> soundTransform100;
    std::shared_ptr<rt::SoundTransform> soundTransform120;
    std::shared_ptr<rt::SoundTransform> soundTransform150;
    std::shared_ptr<rt::SoundTransform> soundTransform200;
    std::shared_ptr<rt::SoundTransform> soundTransform250;

    std::shared_ptr<rt::Sound> clickSound;
    std::shared_ptr<rt::Sound> jumpSound;
    std::shared_ptr<rt::Sound> jump2Sound;
    std::shared_ptr<rt::Sound> mizuJunpSound;
    std::shared_ptr<rt::Sound> baneSound;
    std::shared_ptr<rt::Sound> kushonSound;
    std::shared_ptr<rt::Sound> hashigoSound;
    std::shared_ptr<rt::Sound> coinSound;
    std::shared_ptr<rt::Sound> itemGetSound;
    std::shared_ptr<rt::Sound> dokuSound;
    std::shared_ptr<rt::Sound> kagiSound;
    std::shared_ptr<rt::Sound> warpSound;
    std::shared_ptr<rt::Sound> hantenSound;
    std::shared_ptr<rt::Sound> shatarSound;
    std::shared_ptr<rt::Sound> kowasuSound;
    std::shared_ptr<rt::Sound> taoshitaSound;
    std::shared_ptr<rt::Sound> bakudanSound;
    std::shared_ptr<rt::Sound> delSound;
    std::shared_ptr<rt::Sound> clearSound;
    std::shared_ptr<rt::Sound> shoutotuSound;

    // The music tracks (main1Sound, then skin1Sound to skin21Sound), each made
    // the first time it plays.
    std::array<std::shared_ptr<rt::Sound>, sound::kTrackCount> musicSounds;

private:
    // Volumes of the settings while the sound is on, without the music number.
    void applyVolumes(bool on);

    rt::SoundSystem& sounds_;
    std::function<void(int)> storeSoundNg_;
};
