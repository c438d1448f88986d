/*
 * Collects notes on a beat grid and renders them into one loop-length buffer. Each note is
 * synthesised once and mixed at its start sample into a dry bus and, where its instrument asks for
 * it, into reverb and echo sends. The echo runs first because part of it also feeds the reverb,
 * and the peak is normalised last, once all layers are summed.
 */
#include "tools/audiogen/Song.h"

#include <cmath>

#include "tools/audiogen/Echo.h"
#include "tools/audiogen/Reverb.h"

namespace audiogen {

Song::Song(int rate, int bpm, int beats, int barCount)
    : sampleRate(rate),
      beatsPerBar(beats),
      bars(barCount),
      samplesPerBeat(static_cast<size_t>(rate) * 60 / static_cast<size_t>(bpm)) {}

void Song::SetReverb(float room, float damp, float wetGain) {
    roomSize = room;
    damping = damp;
    reverbGain = wetGain;
}

void Song::SetEcho(double delayBeats, float feedback, float level) {
    echoBeats = delayBeats;
    echoFeedback = feedback;
    echoLevel = level;
}

Signal Song::RenderLoop() const {
    const size_t length = LoopSamples();
    Signal dry(length, 0.0f), reverbSend(length, 0.0f), echoSend(length, 0.0f);
    const double secondsPerBeat = static_cast<double>(samplesPerBeat) / sampleRate;
    uint64_t seed = 1;
    for (const Note& n : notes) {
        const auto found = mixes.find(n.instrument);
        // An instrument that never had SetMix called plays dry at gain 1.
        const TrackMix mix = found != mixes.end() ? found->second : TrackMix{};
        const Signal voice =
            RenderNote(n.instrument, MidiToHz(n.midi), n.beats * secondsPerBeat, n.velocity, sampleRate, seed++);
        const auto start = static_cast<size_t>(std::llround(n.beat * static_cast<double>(samplesPerBeat)));
        MixIntoLoop(dry, voice, start, mix.gain);
        if (mix.reverbSend > 0.0f) MixIntoLoop(reverbSend, voice, start, mix.gain * mix.reverbSend);
        if (mix.echoSend > 0.0f) MixIntoLoop(echoSend, voice, start, mix.gain * mix.echoSend);
    }

    // A delay of 0.75 beats at 22050 samples a beat is 16537.5, rounded to 16538 samples.
    Echo echo(sampleRate, static_cast<size_t>(std::llround(echoBeats * static_cast<double>(samplesPerBeat))),
              echoFeedback, 3000.0);
    const Signal echoes = echo.RenderLoop(echoSend);
    // Half of the echo goes into the room too, so the repeats sit in the same space as the notes.
    for (size_t i = 0; i < length; ++i) reverbSend[i] += 0.5f * echoes[i];
    Reverb reverb(sampleRate, roomSize, damping);
    const Signal room = reverb.RenderLoop(reverbSend);

    Signal out(length);
    for (size_t i = 0; i < length; ++i) out[i] = dry[i] + echoLevel * echoes[i] + reverbGain * room[i];
    NormalizePeak(out, -1.0);
    return out;
}

}  // namespace audiogen
