#pragma once
// A darkened feedback delay, timed to the beat, that gives melodies a soft trail.
#include <vector>

#include "tools/audiogen/Dsp.h"

namespace audiogen {

class Echo {
public:
    Echo(int sampleRate, size_t delaySamples, float feedback, double toneHz);

    /// Wet signal of a loop, run twice so repeats from the end land over the start.
    Signal RenderLoop(const Signal& dry);

private:
    float Process(float in);

    std::vector<float> line;
    size_t index = 0;
    float feedback;
    OnePole tone;
};

}  // namespace audiogen
