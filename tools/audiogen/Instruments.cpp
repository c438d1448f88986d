/*
 * Turns one note into samples. RenderNote is the way in: it has RenderVoice pick the routine for
 * the instrument, then fades the last 10 ms to zero. Struck voices add up decaying sines, keys and
 * horn bend a sine's phase with another sine, and the shaker is filtered noise. Voices shape their
 * level with Envelope, which counts in seconds, while SineCycles takes its phase in cycles.
 * Randomness comes only from the seed, so equal arguments give equal samples.
 */
#include "tools/audiogen/Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace audiogen {

namespace {

/// Smooth attack, flat hold, squared-linear release: no corner the ear hears as a click.
float Envelope(double t, double attack, double hold, double release) {
    const double rise = t < attack ? 0.5 - 0.5 * std::cos(Pi * t / attack) : 1.0;
    if (t <= hold) return static_cast<float>(rise);
    const double u = t - hold;
    // Also covers a release of 0, which would divide by zero below. Halfway through a release,
    // fall is 0.5 and the level 0.25.
    if (u >= release) return 0.0f;
    const double fall = 1.0 - u / release;
    return static_cast<float>(rise * fall * fall);
}

// One sine in a struck sound: ratio multiplies the note's frequency, and after decaySec the
// partial is down to 1/e, about 37 percent.
struct Partial {
    double ratio;
    float amplitude;
    double decaySec;  // exponential time constant
};

/// Sum of decaying sine partials, the basis of the struck voices.
Signal Struck(const Partial* partials, size_t count, double hz, double holdSec, double releaseSec, double attackSec,
              float velocity, int rate) {
    double longest = 0.0;
    for (size_t p = 0; p < count; ++p) longest = std::max(longest, partials[p].decaySec);
    // A struck note dies away on its own: past about five time constants nothing is left to hear.
    const double length = std::min(holdSec + releaseSec, 5.0 * longest);
    // A marimba note held for 3 seconds would need 3.3, but its slowest partial has a decay of
    // 0.42, so it is cut to 2.1 seconds. The extra sample keeps the signal from being empty.
    Signal out(static_cast<size_t>(length * rate) + 1, 0.0f);
    for (size_t p = 0; p < count; ++p) {
        const Partial& part = partials[p];
        const double f = hz * part.ratio;
        if (f >= 0.45 * rate) continue;  // would alias
        // Multiplying by k each sample gives the exponential without calling exp every time: after
        // decaySec * rate samples, amp has fallen by a factor of e.
        const double k = std::exp(-1.0 / (part.decaySec * rate));
        double amp = part.amplitude;
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] += static_cast<float>(amp) * SineCycles(f * i / rate);
            amp *= k;
        }
    }
    for (size_t i = 0; i < out.size(); ++i)
        out[i] *= velocity * Envelope(static_cast<double>(i) / rate, attackSec, holdSec, releaseSec);
    return out;
}

Signal Pad(double hz, double hold, float velocity, int rate, uint64_t seed) {
    constexpr double attack = 0.9, release = 1.6;
    // Three copies a few cents apart beat slowly against each other and thicken the tone; at 440
    // Hz they sit near 438.2, 440 and 441.5.
    constexpr std::array<double, 3> detuneCents{-7.0, 0.0, 6.0};
    constexpr std::array<float, 5> harmonics{1.0f, 0.42f, 0.2f, 0.1f, 0.045f};
    Rng rng(seed);
    Signal out(static_cast<size_t>((hold + release) * rate) + 1, 0.0f);
    for (double cents : detuneCents) {
        const double f = hz * std::pow(2.0, cents / 1200.0);
        const double phase = 0.5 + 0.5 * rng.Bipolar();  // free-running oscillators never line up the same way
        for (size_t h = 0; h < harmonics.size(); ++h) {
            const double fh = f * static_cast<double>(h + 1);
            // Harmonics only rise from here, so the rest would alias as well.
            if (fh >= 0.45 * rate) break;
            // Scaling the phase by the harmonic number shifts the whole waveform in time and keeps
            // its shape.
            for (size_t i = 0; i < out.size(); ++i)
                out[i] += harmonics[h] * SineCycles(fh * i / rate + phase * (h + 1));
        }
    }
    for (size_t i = 0; i < out.size(); ++i)
        out[i] *= velocity / 3.0f * Envelope(static_cast<double>(i) / rate, attack, hold, release);
    return out;
}

Signal Keys(double hz, double hold, float velocity, int rate) {
    constexpr double release = 0.35;
    // By 4 seconds the decay has brought the level to exp(-4 / 1.1), under 3 percent, so longer
    // notes are cut there.
    const double length = std::min(hold + release, 4.0);
    Signal out(static_cast<size_t>(length * rate) + 1, 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The hammer's brightness fades fast, leaving a near-sine tone.
        const double index = (1.1 * std::exp(-t / 0.22) + 0.12) * (0.6 + 0.4 * velocity);
        const float mod = SineCycles(hz * t);
        // index is in radians, hence the division by 2 pi. At full velocity it falls from 1.22
        // towards 0.12 as the note rings; softer notes start lower and so sound duller.
        const float carrier = SineCycles(hz * t + index / (2.0 * Pi) * mod);
        out[i] = velocity * carrier * static_cast<float>(std::exp(-t / 1.1)) * Envelope(t, 0.004, hold, release);
    }
    return out;
}

Signal Flute(double hz, double hold, float velocity, int rate, uint64_t seed) {
    constexpr double attack = 0.07, release = 0.3;
    Rng rng(seed);
    OnePole breath(1800.0, rate);
    Signal out(static_cast<size_t>((hold + release) * rate) + 1, 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Vibrato only once the note has settled, as a player would.
        const double depth = 0.0035 * std::clamp((t - 0.25) / 0.3, 0.0, 1.0);
        // The vibrato moves the frequency, so phase is summed step by step; multiplying a moving
        // frequency by t would make it jump. Vibrato begins at 0.25 seconds and reaches its full
        // 0.35 percent at 0.55.
        phase += hz * (1.0 + depth * SineCycles(5.0 * t)) / rate;
        float v = SineCycles(phase);
        if (2.0 * hz < 0.45 * rate) v += 0.22f * SineCycles(2.0 * phase);
        if (3.0 * hz < 0.45 * rate) v += 0.07f * SineCycles(3.0 * phase);
        v += 0.05f * breath.Low(rng.Bipolar());
        out[i] = velocity * v * Envelope(t, attack, hold, release);
    }
    return out;
}

Signal Bass(double hz, double hold, float velocity, int rate, bool plucked) {
    const double attack = plucked ? 0.006 : 0.02;
    const double release = plucked ? 0.12 : 0.35;
    const double decay = plucked ? 0.45 : 0.6;
    const double floor = plucked ? 0.0 : 0.7;
    Signal out(static_cast<size_t>((hold + release) * rate) + 1, 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Starts at 1 and falls towards floor: a plucked note dies away, the other kind settles at
        // 0.7 until its release.
        const double body = floor + (1.0 - floor) * std::exp(-t / decay);
        // Upper harmonics fade first so the note rounds off instead of buzzing.
        const float bright = static_cast<float>(std::exp(-t / (decay * 0.6)));
        const float v =
            SineCycles(hz * t) + 0.28f * bright * SineCycles(2.0 * hz * t) + 0.08f * bright * SineCycles(3.0 * hz * t);
        out[i] = velocity * v * static_cast<float>(body) * Envelope(t, attack, hold, release);
    }
    return out;
}

Signal Horn(double hz, double hold, float velocity, int rate) {
    constexpr double attack = 0.045, release = 0.28;
    Signal out(static_cast<size_t>((hold + release) * rate) + 1, 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float env = Envelope(t, attack, hold, release);
        // Brass brightens as it gets louder: tie the modulation index to the envelope.
        const double index = 0.25 + 1.5 * env;
        // As env goes from 0 to 1, index rises from 0.25 to 1.75, and it sinks again with the
        // release.
        const float carrier = SineCycles(hz * t + index / (2.0 * Pi) * SineCycles(hz * t));
        out[i] = velocity * carrier * env * static_cast<float>(0.85 + 0.15 * std::exp(-t / 0.15));
    }
    return out;
}

Signal Kick(float velocity, int rate) {
    constexpr double length = 0.45;
    Signal out(static_cast<size_t>(length * rate) + 1, 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch drops from 128 Hz to about 53 Hz in a tenth of a second; summing it keeps the
        // phase continuous.
        phase += (48.0 + 80.0 * std::exp(-t / 0.035)) / rate;
        out[i] = velocity * SineCycles(phase) * static_cast<float>(std::exp(-t / 0.15)) *
                 Envelope(t, 0.003, length - 0.05, 0.05);
    }
    return out;
}

Signal Shaker(float velocity, int rate, uint64_t seed) {
    constexpr double length = 0.15;
    Rng rng(seed);
    // Both cutoffs are tied to the rate so they stay in range at low ones: at 22050 the 5000 Hz
    // becomes 4410, and the 9000 Hz below becomes 8820.
    OnePole low(std::min(5000.0, 0.2 * rate), rate);
    OnePole soften(std::min(9000.0, 0.4 * rate), rate);
    Signal out(static_cast<size_t>(length * rate) + 1, 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // High removes what lies below the first cutoff and Low softens what lies above the
        // second, leaving a band of hiss.
        const float v = soften.Low(low.High(rng.Bipolar()));
        out[i] = velocity * v * static_cast<float>(std::exp(-t / 0.028)) * Envelope(t, 0.004, length - 0.03, 0.03);
    }
    return out;
}

Signal RenderVoice(Instrument instrument, double hz, double holdSec, float velocity, int sampleRate, uint64_t seed) {
    // Each entry is ratio, amplitude and decay. Ratios off the whole numbers, such as 4.07 or
    // 2.76, give a metallic or glassy colour, and higher partials die sooner.
    static constexpr Partial bell[]{
        {1.0, 1.0f, 1.4}, {2.0, 0.32f, 0.7}, {3.0, 0.13f, 0.4}, {4.07, 0.08f, 0.25}, {5.2, 0.04f, 0.15}};
    static constexpr Partial marimba[]{{1.0, 1.0f, 0.42}, {3.99, 0.28f, 0.09}, {9.9, 0.06f, 0.03}};
    static constexpr Partial glass[]{{1.0, 1.0f, 0.9}, {2.76, 0.4f, 0.45}, {5.4, 0.18f, 0.22}, {8.93, 0.06f, 0.1}};
    switch (instrument) {
        case Instrument::Pad: return Pad(hz, holdSec, velocity, sampleRate, seed);
        case Instrument::Keys: return Keys(hz, holdSec, velocity, sampleRate);
        case Instrument::Bell: return Struck(bell, std::size(bell), hz, holdSec, 0.6, 0.003, velocity, sampleRate);
        case Instrument::Marimba:
            return Struck(marimba, std::size(marimba), hz, holdSec, 0.3, 0.002, velocity, sampleRate);
        case Instrument::Flute: return Flute(hz, holdSec, velocity, sampleRate, seed);
        case Instrument::Bass: return Bass(hz, holdSec, velocity, sampleRate, false);
        case Instrument::PluckBass: return Bass(hz, holdSec, velocity, sampleRate, true);
        case Instrument::Glass: return Struck(glass, std::size(glass), hz, holdSec, 0.8, 0.002, velocity, sampleRate);
        case Instrument::Horn: return Horn(hz, holdSec, velocity, sampleRate);
        case Instrument::Kick: return Kick(velocity, sampleRate);
        case Instrument::Shaker: return Shaker(velocity, sampleRate, seed);
    }
    // Reached only by a value with no case above; RenderNote then returns an empty signal.
    return {};
}

}  // namespace

Signal RenderNote(Instrument instrument, double hz, double holdSec, float velocity, int sampleRate, uint64_t seed) {
    Signal note = RenderVoice(instrument, hz, holdSec, velocity, sampleRate, seed);
    // Voices cut off after their audible decay; make sure that cut lands on zero.
    FadeEdges(note, sampleRate, 0.0, 0.01);
    return note;
}

}  // namespace audiogen
