/*
 * Supplies the arithmetic the synthesis rests on: pitch to frequency, a table-driven sine, a
 * filter coefficient, mixing, and the shaping of peaks and edges. Signals are changed in place,
 * and the sine table is built once, on first use.
 */
#include "tools/audiogen/Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace audiogen {

namespace {

constexpr int TableSize = 4096;

const std::array<float, TableSize + 1>& SineTable() {
    static const auto table = [] {
        // The extra entry repeats the start of the cycle, giving entry 4095 a right-hand neighbour
        // to interpolate towards.
        std::array<float, TableSize + 1> t{};
        for (int i = 0; i <= TableSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * Pi * i / TableSize));
        return t;
    }();
    return table;
}

}  // namespace

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

float SineCycles(double cycles) {
    const auto& table = SineTable();
    // floor, unlike a cast, wraps negative phases forwards: -0.25 becomes 0.75.
    const double frac = cycles - std::floor(cycles);
    const double pos = frac * TableSize;
    const int i = static_cast<int>(pos);
    const float t = static_cast<float>(pos - i);
    return table[i] + (table[i + 1] - table[i]) * t;
}

// At 1800 Hz and 44100 samples a second, a = 1 - exp(-0.256) = 0.226, the share of the gap to the
// input closed per sample.
OnePole::OnePole(double cutoffHz, int sampleRate)
    : a(static_cast<float>(1.0 - std::exp(-2.0 * Pi * cutoffHz / sampleRate))) {}

void MixInto(Signal& dst, const Signal& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void MixIntoLoop(Signal& dst, const Signal& src, size_t offset, float gain) {
    const size_t n = dst.size();
    // An empty loop would make the remainder below divide by zero.
    if (n == 0) return;
    size_t pos = offset % n;
    for (float s : src) {
        dst[pos] += s * gain;
        if (++pos == n) pos = 0;
    }
}

void NormalizePeak(Signal& s, double peakDb) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak <= 0.0f) return;
    const float gain = static_cast<float>(std::pow(10.0, peakDb / 20.0)) / peak;
    for (float& v : s) v *= gain;
}

void FadeEdges(Signal& s, int sampleRate, double fadeInSec, double fadeOutSec) {
    const size_t n = s.size();
    // In a clip shorter than a fade, the fade shrinks to the clip's length.
    const size_t in = std::min(n, static_cast<size_t>(fadeInSec * sampleRate));
    const size_t out = std::min(n, static_cast<size_t>(fadeOutSec * sampleRate));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(0.5 - 0.5 * std::cos(Pi * i / in));
    // The last sample lands exactly on zero.
    for (size_t i = 0; i < out; ++i) s[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(Pi * i / out));
}

}  // namespace audiogen
