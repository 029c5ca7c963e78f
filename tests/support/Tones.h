#pragma once
// A sound to play in the sound tests.
#include <cstddef>

#include "runtime/media/Pcm.h"

// A square wave of `ms` milliseconds at 22050 samples a second, about 441 Hz.
inline rt::Pcm tone(int ms)
{
    rt::Pcm pcm;
    pcm.sampleRate = 22050;
    pcm.samples.resize(static_cast<std::size_t>(22050 * ms / 1000));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = (i / 25) % 2 ? 8000 : -8000;
    return pcm;
}
