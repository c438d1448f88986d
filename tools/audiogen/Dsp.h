#pragma once
// Small signal helpers shared by the instruments, the music and the effects.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audiogen {

using Signal = std::vector<float>;

constexpr double Pi = 3.14159265358979323846;

double MidiToHz(double midi);

/// sin(2·pi·cycles) from a table; the generator calls it hundreds of millions of times.
float SineCycles(double cycles);

/// Deterministic noise source, so every build writes the same bytes.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    /// Uniform in [-1, 1).
    float Bipolar() { return static_cast<float>((Next() >> 40) * (2.0 / 16777216.0) - 1.0); }

private:
    uint64_t state;
};

/// One-pole low-pass; the high-pass output is the input minus it.
class OnePole {
public:
    OnePole(double cutoffHz, int sampleRate);
    float Low(float in) {
        z += a * (in - z);
        return z;
    }
    float High(float in) { return in - Low(in); }

private:
    float a;
    float z = 0.0f;
};

/// Adds src, scaled by gain, into dst from offset on; dst grows when src runs past its end.
void MixInto(Signal& dst, const Signal& src, size_t offset, float gain);

/// Adds src into a loop of dst.size() samples, wrapping what runs past the end to the start.
void MixIntoLoop(Signal& dst, const Signal& src, size_t offset, float gain);

/// Scales so the highest peak sits at peakDb (dBFS); a silent signal is left alone.
void NormalizePeak(Signal& s, double peakDb);

/// Raised-cosine fades at both ends so a clip starts and stops at zero.
void FadeEdges(Signal& s, int sampleRate, double fadeInSec, double fadeOutSec);

}  // namespace audiogen
