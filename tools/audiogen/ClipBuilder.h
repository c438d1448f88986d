#pragma once
// Lays out the notes of a short effect on a timeline and finishes it into a clean, normalised clip.
#include "tools/audiogen/Dsp.h"
#include "tools/audiogen/Instruments.h"

namespace audiogen {

class ClipBuilder {
public:
    explicit ClipBuilder(int rate) : sampleRate(rate) {}

    int SampleRate() const { return sampleRate; }

    /// Plays one note of an instrument starting at atSec.
    void Play(Instrument instrument, int midi, double atSec, double holdSec, float velocity);

    /// Adds any rendered sound starting at atSec.
    void Add(const Signal& sound, double atSec, float gain);

    /// Adds a touch of room, trims the silent tail, fades both ends and normalises to -1 dBFS.
    Signal Finish(float reverbWet, float roomSize = 0.5f);

private:
    int sampleRate;
    Signal mix;
    uint64_t seed = 1;
};

}  // namespace audiogen
