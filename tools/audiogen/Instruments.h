#pragma once
// The synth voices: every note the music and the effects play is one of these.
#include <cstdint>

#include "tools/audiogen/Dsp.h"

namespace audiogen {

enum class Instrument {
    Pad,        // slow, warm, detuned additive chord pad
    Keys,       // soft electric-piano FM for arpeggios
    Bell,       // music-box bell for melodies
    Marimba,    // wooden mallet pluck
    Flute,      // breathy sine lead with gentle vibrato
    Bass,       // round sustained bass
    PluckBass,  // short plucked bass
    Glass,      // inharmonic glassy chime for sparkles
    Horn,       // mellow brass-like FM for fanfares
    Kick,       // soft low thump
    Shaker,     // quiet high noise tick
};

/// One note: held for holdSec, then released; the result includes the release tail.
/// seed only matters for the voices that use noise or free-running phases.
Signal RenderNote(Instrument instrument, double hz, double holdSec, float velocity, int sampleRate, uint64_t seed = 1);

}  // namespace audiogen
