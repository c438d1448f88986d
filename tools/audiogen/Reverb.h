#pragma once
// A plain comb/all-pass room: enough air around soft synth voices without a heavy tail.
#include <vector>

#include "tools/audiogen/Dsp.h"

namespace audiogen {

class Reverb {
public:
    /// roomSize in [0, 1) sets the tail length, damping in [0, 1] darkens it.
    Reverb(int sampleRate, float roomSize, float damping);

    /// One wet output sample for one input sample.
    float Process(float in);

    /// Wet signal of a whole clip, extended by tailSec so the tail rings out.
    Signal Render(const Signal& dry, int sampleRate, double tailSec);

    /// Wet signal of a loop: runs the loop twice and keeps the second pass, so the tail of the end
    /// already rings over the start and the loop point is seamless.
    Signal RenderLoop(const Signal& dry);

private:
    struct Comb {
        std::vector<float> buffer;
        size_t index = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> buffer;
        size_t index = 0;
    };

    std::vector<Comb> combs;
    std::vector<AllPass> allPasses;
    float feedback;
    float damping;
};

}  // namespace audiogen
