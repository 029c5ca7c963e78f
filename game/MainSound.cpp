/*
 * Keeps the music and effects on shared volume settings that are changed in place, so one pass
 * over a table mutes or restores them. The constructor fills the settings and effects from the
 * tables; afterwards setMainSound picks a row of kMusic, and soundSet works out the volumes from
 * soundNg and mainSoundFlg. Both of those must therefore be up to date before soundSet runs. Music
 * tracks are made on first use and kept in musicSounds.
 */
#include "game/MainSound.h"

#include <utility>

namespace {

using Transform = std::shared_ptr<rt::SoundTransform> MainSound::*;
using SoundField = std::shared_ptr<rt::Sound> MainSound::*;

// The effect settings and their volumes while the sound is on.
constexpr std::pair<Transform, double> kEffectVolumes[] = {
    {&MainSound::soundTransform250, 2.5}, {&MainSound::soundTransform200, 2.0},
    {&MainSound::soundTransform150, 1.5}, {&MainSound::soundTransform120, 1.2},
    {&MainSound::soundTransform100, 1.0}, {&MainSound::soundTransform70, 0.7},
    {&MainSound::soundTransform50, 0.5},  {&MainSound::soundTransform30, 0.3},
    {&MainSound::soundTransform15, 0.15},
};
constexpr double kClickVolume = 0.3;
constexpr double kUnlistedMusicVolume = 0.7;

constexpr std::pair<SoundField, sound::Effect> kEffects[] = {
    {&MainSound::clickSound, sound::Effect::Click},       {&MainSound::jumpSound, sound::Effect::Jump},
    {&MainSound::jump2Sound, sound::Effect::Jump2},       {&MainSound::mizuJunpSound, sound::Effect::MizuJunp},
    {&MainSound::baneSound, sound::Effect::Bane},         {&MainSound::kushonSound, sound::Effect::Kushon},
    {&MainSound::hashigoSound, sound::Effect::Hashigo},   {&MainSound::coinSound, sound::Effect::Coin},
    {&MainSound::itemGetSound, sound::Effect::ItemGet},   {&MainSound::dokuSound, sound::Effect::Doku},
    {&MainSound::kagiSound, sound::Effect::Kagi},         {&MainSound::warpSound, sound::Effect::Warp},
    {&MainSound::hantenSound, sound::Effect::Hanten},     {&MainSound::shatarSound, sound::Effect::Shatar},
    {&MainSound::kowasuSound, sound::Effect::Kowasu},     {&MainSound::taoshitaSound, sound::Effect::Taoshita},
    {&MainSound::bakudanSound, sound::Effect::Bakudan},   {&MainSound::delSound, sound::Effect::Del},
    {&MainSound::clearSound, sound::Effect::Clear},       {&MainSound::shoutotuSound, sound::Effect::Shoutotu},
};

// Music numbers 0 to 23; 0 is silence. In play the number is the skin + 2.
constexpr MainSound::Music kNone{-1, 0, 0};
// Indexed by music number, each row holding track, offset and volume. Numbers may share a track: 1
// and 2 both play track 0, at 0.3 and 0.5.
constexpr MainSound::Music kMusic[] = {
    kNone,          {0, 30, 0.3},   {0, 30, 0.5},   {1, 30, 0.5},   {2, 30, 0.7},   {3, 0, 0.7},
    {4, 0, 0.7},    {5, 0, 0.7},    {6, 60, 0.7},   {7, 50, 0.7},   {8, 80, 0.7},   {9, 50, 0.7},
    {10, 50, 0.7},  {11, 70, 0.7},  {12, 50, 0.7},  {13, 90, 0.7},  {14, 70, 0.7},  {15, 80, 0.7},
    {16, 50, 0.3},  {17, 50, 0.5},  {18, 50, 0.5},  {19, 50, 0.3},  {20, 22, 0.3},  {21, 50, 0.3},
};

} // namespace

MainSound::MainSound(rt::SoundSystem& sounds, int storedSoundNg, std::function<void(int)> storeSoundNg)
    : sounds_(sounds), storeSoundNg_(std::move(storeSoundNg)) {
    mainTransform = std::make_shared<rt::SoundTransform>();
    clickSoundTransform = std::make_shared<rt::SoundTransform>();
    for (const auto& [field, volume] : kEffectVolumes) this->*field = std::make_shared<rt::SoundTransform>();
    // The init capture copies the effect, since a C++17 lambda cannot capture a structured binding
    // by name.
    for (const auto& [field, effect] : kEffects)
        this->*field = sounds_.makeSound(sound::effectName(effect), [e = effect] { return sound::makeEffect(e); });
    soundNg = storedSoundNg == 1 ? 1 : 0;
    mainSoundFlg = 0;
    // Comes after the settings are created, because applyVolumes dereferences each one without a
    // null check.
    applyVolumes(soundNg == 0);
}

MainSound::~MainSound() = default;

const MainSound::Music* MainSound::music(int mainSoundFlg) {
    constexpr int count = static_cast<int>(std::size(kMusic));
    if (mainSoundFlg < 0 || mainSoundFlg >= count) return nullptr;
    const Music& m = kMusic[mainSoundFlg];
    return m.track < 0 ? nullptr : &m;
}

// Number 0 gives 0.7 as well, not the 0 in its row, because music() returns null for it.
double MainSound::musicVolume(int mainSoundFlg) {
    const Music* m = music(mainSoundFlg);
    return m ? m->volume : kUnlistedMusicVolume;
}

void MainSound::soundStart(int storedSoundNg) {
    soundNg = storedSoundNg == 1 ? 1 : 0;
    mainSoundFlg = 0;
    soundSet();
}

void MainSound::setMainSound(int n) {
    // Menus all ask for the same number, so moving between them never
    // restarts their music.
    if (n == mainSoundFlg) return;
    // kRestart is not kept as the number, so a second restart still differs from mainSoundFlg and
    // passes the check above.
    if (n != kRestart) mainSoundFlg = n;
    // The old channel is stopped and let go before soundSet, which would otherwise apply the new
    // number's volume to the old music.
    if (mainChannel) mainChannel->stop();
    mainChannel = nullptr;
    soundSet();
    const Music* m = music(mainSoundFlg);
    if (!m) return;
    auto& track = musicSounds[static_cast<std::size_t>(m->track)];
    // The recipe takes the offset of the number that first needs the track; 1 and 2 share track 0
    // and agree on 30.
    if (!track)
        track = sounds_.makeSound(sound::trackName(m->track),
                                  [t = m->track, lead = m->offsetMs] { return sound::makeTrack(t, lead); });
    // Started even while the switch is off, at volume 0, so turning the sound on only has to raise
    // the volume.
    mainChannel = track->play(m->offsetMs, kRepeats, mainTransform);
}

void MainSound::applyVolumes(bool on) {
    for (const auto& [field, volume] : kEffectVolumes) (this->*field)->setVolume(on ? volume : 0.0);
    clickSoundTransform->setVolume(on ? kClickVolume : 0.0);
    mainTransform->setVolume(on ? musicVolume(mainSoundFlg) : 0.0);
}

// chudan mutes without touching soundNg, so the callback still receives the player's own choice
// and a later soundSet() brings the volumes back.
void MainSound::soundSet(int chudan) {
    applyVolumes(soundNg == 0 && chudan == 0);
    if (storeSoundNg_) storeSoundNg_(soundNg);
    if (mainChannel) mainChannel->setSoundTransform(mainTransform);
}

// The channels are stopped but not cleared; the music comes back through setMainSound(kRestart),
// which replaces mainChannel.
void MainSound::stopSoundChannels() {
    for (auto* channel : {&mainChannel, &clearChannel, &delChannel})
        if (*channel) (*channel)->stop();
}
