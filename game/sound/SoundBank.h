#pragma once
#include <string>

#include "runtime/media/Pcm.h"

namespace sound {

// The game's effects, in the order Main keeps them.
enum class Effect {
    Click, Jump, Jump2, MizuJunp, Bane, Kushon, Hashigo, Coin, ItemGet, Doku,
    Kagi, Warp, Hanten, Shatar, Kowasu, Taoshita, Bakudan, Del, Clear, Shoutotu,
};
inline constexpr int kEffectCount = 20;

// The effect's sound name, as "coinSound".
const char* effectName(Effect e);
// The effect, after a lead of silence as long as the furthest offset it is
// played from, so every offset starts right at its first sound.
rt::Pcm makeEffect(Effect e);

// Music: track 0 is the menus' tune, tracks 1 to 21 those of the skins.
inline constexpr int kTrackCount = 22;
// "Main1Sound" for 0, "Skin<N>Sound" for N.
std::string trackName(int track);
// The tune after leadMs of silence: the loop starts at leadMs and plays
// around without a seam. A track outside 0..21 is silent.
rt::Pcm makeTrack(int track, int leadMs);

} // namespace sound
