/*
 * Delays a signal through a circular buffer, feeding each output back low-passed and scaled so
 * that repeats grow duller.
 */
#include "tools/audiogen/Echo.h"

namespace audiogen {

Echo::Echo(int sampleRate, size_t delaySamples, float fb, double toneHz)
    : line(delaySamples > 0 ? delaySamples : 1, 0.0f), feedback(fb), tone(toneHz, sampleRate) {}

float Echo::Process(float in) {
    const float out = line[index];
    line[index] = in + tone.Low(out) * feedback;
    if (++index == line.size()) index = 0;
    return out;
}

Signal Echo::RenderLoop(const Signal& dry) {
    // This pass only fills the line and the filter; its output is dropped.
    for (float s : dry) Process(s);
    Signal wet(dry.size());
    for (size_t i = 0; i < dry.size(); ++i) wet[i] = Process(dry[i]);
    return wet;
}

}  // namespace audiogen
