#pragma once
// A looping piece of music: notes on a beat grid, a mix per instrument, and a loop-aware render.
#include <map>
#include <vector>

#include "tools/audiogen/Dsp.h"
#include "tools/audiogen/Instruments.h"

namespace audiogen {

struct Note {
    double beat;   // start, in beats from the top of the loop
    double beats;  // held length in beats
    int midi;
    float velocity;
    Instrument instrument;
};

struct TrackMix {
    float gain = 1.0f;
    float reverbSend = 0.0f;
    float echoSend = 0.0f;
};

class Song {
public:
    /// The tempo must divide the sample rate evenly into beats, so every note starts on an exact sample.
    Song(int sampleRate, int bpm, int beatsPerBar, int bars);

    void SetMix(Instrument instrument, TrackMix mix) { mixes[instrument] = mix; }
    void SetReverb(float roomSize, float damping, float wetGain);
    void SetEcho(double delayBeats, float feedback, float level);
    void Add(const Note& note) { notes.push_back(note); }

    int SampleRate() const { return sampleRate; }
    int BeatsPerBar() const { return beatsPerBar; }
    int Bars() const { return bars; }
    size_t SamplesPerBeat() const { return samplesPerBeat; }
    size_t LoopSamples() const { return samplesPerBeat * static_cast<size_t>(beatsPerBar * bars); }

    /// The whole loop, normalised. Tails that run past the end ring on over the start, and reverb and echo
    /// are in their steady state, so the file plays back to back without a seam.
    Signal RenderLoop() const;

private:
    int sampleRate;
    int beatsPerBar;
    int bars;
    size_t samplesPerBeat;
    std::vector<Note> notes;
    std::map<Instrument, TrackMix> mixes;
    float roomSize = 0.8f;
    float damping = 0.4f;
    float reverbGain = 0.0f;
    double echoBeats = 0.75;
    float echoFeedback = 0.0f;
    float echoLevel = 0.0f;
};

}  // namespace audiogen
