#pragma once
// The short effect clips and the nine number sounds.
#include <string>
#include <vector>

#include "tools/audiogen/Dsp.h"

namespace audiogen {

/// Effects play on top of each other in the game, so they keep the full rate for crisp attacks.
constexpr int EffectSampleRate = 44100;

/// The pitch of a number sound: an upward major pentatonic from C5, so sounds played together never clash.
int NumberPitch(int number);

/// Number sound for a cell value from 1 to 9.
Signal NumberSound(int number);

struct SoundEffect {
    std::string name;  // file stem after "sfx_"
    Signal (*render)();
};

/// Every effect the game plays, in the game's effect order.
const std::vector<SoundEffect>& SoundEffects();

}  // namespace audiogen
