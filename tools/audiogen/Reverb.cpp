/*
 * Adds a room sound: each scaled-down sample feeds eight parallel feedback combs, whose sum then
 * runs through four all-pass stages in series. Buffers, positions and low-pass stores persist
 * between calls, so one object carries its tail from one signal into the next. Both render methods
 * depend on that.
 */
#include "tools/audiogen/Reverb.h"

#include <array>

namespace audiogen {

namespace {

// Mutually prime delay lengths at 44.1 kHz; scaled for other rates.
constexpr std::array<int, 8> CombLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> AllPassLengths{556, 441, 341, 225};
constexpr float InputGain = 0.015f;

// The product is widened before dividing: at 22050 Hz the 1116 comb becomes 558 samples. Zero is
// raised to 1 because Process reads an element before wrapping its index.
size_t Scaled(int length, int sampleRate) {
    const size_t n = static_cast<size_t>(static_cast<long long>(length) * sampleRate / 44100);
    return n > 0 ? n : 1;
}

}  // namespace

// A roomSize of 0.85 gives feedback 0.938; sizes below 1 keep it under 0.98, so the combs die
// away.
Reverb::Reverb(int sampleRate, float roomSize, float damp) : feedback(0.7f + 0.28f * roomSize), damping(damp) {
    for (int length : CombLengths) combs.push_back(Comb{std::vector<float>(Scaled(length, sampleRate), 0.0f)});
    for (int length : AllPassLengths)
        allPasses.push_back(AllPass{std::vector<float>(Scaled(length, sampleRate), 0.0f)});
}

float Reverb::Process(float in) {
    const float x = in * InputGain;
    float out = 0.0f;
    for (Comb& c : combs) {
        const float y = c.buffer[c.index];
        c.store = y * (1.0f - damping) + c.store * damping;
        c.buffer[c.index] = x + c.store * feedback;
        if (++c.index == c.buffer.size()) c.index = 0;
        out += y;
    }
    for (AllPass& a : allPasses) {
        const float b = a.buffer[a.index];
        a.buffer[a.index] = out + b * 0.5f;
        if (++a.index == a.buffer.size()) a.index = 0;
        out = b - out;
    }
    return out;
}

Signal Reverb::Render(const Signal& dry, int sampleRate, double tailSec) {
    Signal wet(dry.size() + static_cast<size_t>(tailSec * sampleRate), 0.0f);
    for (size_t i = 0; i < wet.size(); ++i) wet[i] = Process(i < dry.size() ? dry[i] : 0.0f);
    return wet;
}

Signal Reverb::RenderLoop(const Signal& dry) {
    for (float s : dry) Process(s);
    Signal wet(dry.size());
    for (size_t i = 0; i < dry.size(); ++i) wet[i] = Process(dry[i]);
    return wet;
}

}  // namespace audiogen
