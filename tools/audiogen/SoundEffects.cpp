/*
 * Synthesises the short clips on demand. Each recipe places notes, or signals generated here
 * sample by sample, on a fresh ClipBuilder at start times in seconds and returns what Finish makes
 * of them. The table near the end pairs file stems with pointers to the recipes, so a clip is
 * computed only when its render pointer is called. Number sounds stay outside the table because
 * they take the cell value as an argument. Noise seeds are fixed, which keeps the random part of a
 * clip the same on every run.
 */
#include "tools/audiogen/SoundEffects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/audiogen/ClipBuilder.h"

namespace audiogen {

namespace {

constexpr int Rate = EffectSampleRate;

/// A sine whose pitch falls exponentially: the body of a soft knock or burst.
Signal Thump(double startHz, double endHz, double sweepSec, double decaySec, double lengthSec) {
    Signal out(static_cast<size_t>(lengthSec * Rate), 0.0f);
    // Phase counts cycles and is accumulated from the momentary pitch, so the wave stays
    // continuous while the pitch moves.
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        // After sweepSec about 37% of the pitch gap is left: 230 to 110 Hz over 0.02 s stands near
        // 154 Hz at that moment.
        phase += (endHz + (startHz - endHz) * std::exp(-t / sweepSec)) / Rate;
        out[i] = SineCycles(phase) * static_cast<float>(std::exp(-t / decaySec));
    }
    return out;
}

/// Noise through a low-pass whose cutoff slides from startHz to endHz: air that darkens as it fades.
Signal Noise(uint64_t seed, double startHz, double endHz, double attackSec, double decaySec, double lengthSec) {
    Rng rng(seed);
    Signal out(static_cast<size_t>(lengthSec * Rate), 0.0f);
    float z1 = 0.0f, z2 = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double cutoff = endHz + (startHz - endHz) * std::exp(-t / decaySec);
        // One-pole coefficient for the current cutoff, recomputed per sample because the cutoff
        // slides: 3000 Hz gives about 0.35, and a lower cutoff gives a smaller, darker step.
        const auto a = static_cast<float>(1.0 - std::exp(-2.0 * Pi * cutoff / Rate));
        z1 += a * (rng.Bipolar() - z1);
        // A second pole fed by the first makes the roll-off steeper than one pole could.
        z2 += a * (z1 - z2);
        // With attackSec at 0 the comparison is never true, so the division is not reached and the
        // noise starts at full level.
        const double attack = t < attackSec ? t / attackSec : 1.0;
        out[i] = z2 * static_cast<float>(attack * std::exp(-t / decaySec));
    }
    return out;
}

/// A soft tone gliding between two pitches, for the "taken back" gesture.
Signal Glide(double startHz, double endHz, double lengthSec) {
    Signal out(static_cast<size_t>(lengthSec * Rate), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(out.size());
        // Interpolating by ratio makes the glide even to the ear: 660 to 330 Hz passes about 467
        // Hz halfway, not 495. Both pitches must be positive.
        phase += startHz * std::pow(endHz / startHz, u) / Rate;
        // A quarter sine raises the level over the first sixth of the clip, 0.05 s of a 0.3 s
        // glide, while the squared fall brings it close to zero at the end, so neither edge
        // clicks.
        const double env = std::sin(Pi * std::min(1.0, u * 6.0) / 2.0) * (1.0 - u) * (1.0 - u);
        out[i] = static_cast<float>(env) * (SineCycles(phase) + 0.2f * SineCycles(2.0 * phase));
    }
    return out;
}

Signal Dozen() {
    ClipBuilder b(Rate);
    const int notes[] = {84, 91, 96};
    for (int i = 0; i < 3; ++i) b.Play(Instrument::Bell, notes[i], 0.1 * i, 0.5, 0.8f);
    // Enters together with the third bell at 0.2 s, a fifth above it.
    b.Play(Instrument::Glass, 103, 0.2, 0.4, 0.2f);
    return b.Finish(0.3f);
}

Signal Combo() {
    ClipBuilder b(Rate);
    const int notes[] = {76, 79, 83, 88};
    for (int i = 0; i < 4; ++i) {
        b.Play(Instrument::Marimba, notes[i], 0.07 * i, 0.3, 0.8f);
        // The quiet bell doubles each mallet note an octave up, adding ring without becoming a
        // second tune.
        b.Play(Instrument::Bell, notes[i] + 12, 0.07 * i, 0.2, 0.15f);
    }
    return b.Finish(0.25f);
}

Signal Drop() {
    ClipBuilder b(Rate);
    b.Add(Thump(230.0, 110.0, 0.02, 0.035, 0.16), 0.0, 1.0f);
    // The noise lasts 40 ms against the thump's 160 ms and starts with it, so the two fuse into
    // one knock with a sharp front.
    b.Add(Noise(7, 3000.0, 800.0, 0.0005, 0.006, 0.04), 0.0, 0.5f);
    return b.Finish(0.0f);
}

Signal Invalid() {
    ClipBuilder b(Rate);
    b.Play(Instrument::Horn, 57, 0.0, 0.07, 0.7f);
    // Falls a fourth, and starts 0.06 s after the first note is released, so the two are heard as
    // separate blasts.
    b.Play(Instrument::Horn, 52, 0.13, 0.14, 0.8f);
    return b.Finish(0.1f);
}

Signal InvitationReceived() {
    ClipBuilder b(Rate);
    b.Play(Instrument::Bell, 76, 0.0, 0.25, 0.8f);
    // Rises a fourth and begins 0.03 s before the first note's hold ends, which joins the two.
    b.Play(Instrument::Bell, 81, 0.22, 0.45, 0.9f);
    return b.Finish(0.3f);
}

Signal InvitationAccepted() {
    ClipBuilder b(Rate);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        b.Play(Instrument::Marimba, notes[i], 0.08 * i, 0.3, 0.7f);
        b.Play(Instrument::Bell, notes[i], 0.08 * i, 0.3, 0.35f);
    }
    return b.Finish(0.3f);
}

Signal InvitationRejected() {
    ClipBuilder b(Rate);
    b.Play(Instrument::Keys, 64, 0.0, 0.15, 0.8f);
    // A minor third down, starting just after the first note's hold ends at 0.15 s.
    b.Play(Instrument::Keys, 61, 0.17, 0.35, 0.8f);
    return b.Finish(0.25f);
}

Signal InvitationNoResponse() {
    // The same soft knock three times, each quieter: a call nobody answers.
    ClipBuilder b(Rate);
    const float velocity[] = {0.8f, 0.45f, 0.22f};
    for (int i = 0; i < 3; ++i) b.Play(Instrument::Bell, 69, 0.3 * i, 0.2, velocity[i]);
    return b.Finish(0.3f);
}

Signal InvitationStarting() {
    ClipBuilder b(Rate);
    for (int i = 0; i < 3; ++i) b.Play(Instrument::Marimba, 67, 0.2 * i, 0.06, 0.7f);
    // Lands where a fourth knock would fall, 0.2 s after the last, but an octave higher and held
    // longer.
    b.Play(Instrument::Marimba, 79, 0.6, 0.4, 0.9f);
    b.Play(Instrument::Bell, 79, 0.6, 0.4, 0.5f);
    return b.Finish(0.25f);
}

Signal Cancelled() {
    ClipBuilder b(Rate);
    b.Add(Glide(660.0, 330.0, 0.3), 0.0, 1.0f);
    return b.Finish(0.15f);
}

Signal Win() {
    // A quick upward run of glassy notes with a breath of bright air on top.
    ClipBuilder b(Rate);
    const int notes[] = {84, 88, 91, 96, 100, 103};
    // Velocity climbs from 0.55 to 0.8 across the run, whose last note starts at 0.275 s.
    for (int i = 0; i < 6; ++i) b.Play(Instrument::Glass, notes[i], 0.055 * i, 0.5, 0.55f + 0.05f * i);
    b.Play(Instrument::Bell, 84, 0.0, 0.6, 0.4f);
    b.Add(Noise(11, 9000.0, 5000.0, 0.15, 0.25, 0.7), 0.1, 0.12f);
    return b.Finish(0.35f, 0.6f);
}

Signal Lose() {
    ClipBuilder b(Rate);
    const int notes[] = {67, 64, 62, 60};
    // Notes start 0.24 s apart and hold 0.22 s, leaving a small gap; only the last one, at 0.72 s,
    // is held for 0.8 s.
    for (int i = 0; i < 4; ++i) b.Play(Instrument::Keys, notes[i], 0.24 * i, i == 3 ? 0.8 : 0.22, 0.7f);
    // Enters before the final note and an octave below it, so the ending already has its floor
    // when the tune arrives.
    b.Play(Instrument::Pad, 48, 0.6, 0.5, 0.35f);
    return b.Finish(0.35f, 0.6f);
}

Signal Draw() {
    // An open fifth, twice, neither rising nor falling.
    ClipBuilder b(Rate);
    for (int i = 0; i < 2; ++i) {
        b.Play(Instrument::Bell, 74, 0.22 * i, 0.3, 0.7f);
        b.Play(Instrument::Bell, 81, 0.22 * i, 0.3, 0.55f);
    }
    return b.Finish(0.3f);
}

Signal Score() {
    ClipBuilder b(Rate);
    b.Play(Instrument::Glass, 88, 0.0, 0.3, 0.8f);
    b.Play(Instrument::Glass, 95, 0.045, 0.3, 0.6f);
    return b.Finish(0.25f);
}

Signal Explosion() {
    ClipBuilder b(Rate);
    b.Add(Noise(23, 2200.0, 250.0, 0.004, 0.18, 0.9), 0.0, 1.0f);
    // The falling low sine gives weight under the noise and ends at 0.6 s, leaving the last 0.3 s
    // to the darkened air.
    b.Add(Thump(120.0, 42.0, 0.05, 0.2, 0.6), 0.0, 0.6f);
    return b.Finish(0.25f, 0.6f);
}

Signal Achieved() {
    // A pickup of three horn notes into a held major chord with a sparkle on top.
    ClipBuilder b(Rate);
    const int pickup[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) b.Play(Instrument::Horn, pickup[i], 0.12 * i, 0.08, 0.6f);
    // The pickup notes come at 0, 0.12 and 0.24 s; the chord waits until 0.38 s, slightly past the
    // even step of 0.36.
    for (int midi : {72, 76, 79, 84}) b.Play(Instrument::Horn, midi, 0.38, 0.6, 0.45f);
    b.Play(Instrument::Glass, 96, 0.38, 0.6, 0.3f);
    b.Play(Instrument::Glass, 103, 0.5, 0.5, 0.2f);
    return b.Finish(0.35f, 0.6f);
}

}  // namespace

int NumberPitch(int number) {
    static constexpr std::array<int, 9> pitches{72, 74, 76, 79, 81, 84, 86, 88, 91};
    // Numbers outside 1 to 9 take the nearest end, so 0 gives 72 and 12 gives 91, and the index
    // stays within the table.
    return pitches[static_cast<size_t>(std::clamp(number, 1, 9) - 1)];
}

Signal NumberSound(int number) {
    // Wood for the body, a little bell for the ring; the 9 adds a glassy octave and a second strike.
    ClipBuilder b(Rate);
    const int midi = NumberPitch(number);
    b.Play(Instrument::Marimba, midi, 0.0, 0.12, 0.8f);
    b.Play(Instrument::Bell, midi, 0.0, 0.1, 0.3f);
    if (number == 9) {
        b.Play(Instrument::Glass, midi + 12, 0.0, 0.3, 0.35f);
        // For the 9, pitch 91, the first strike is 103 and this one 110, an octave and a fifth
        // above the body.
        b.Play(Instrument::Glass, midi + 19, 0.07, 0.3, 0.25f);
    }
    return b.Finish(0.1f);
}

const std::vector<SoundEffect>& SoundEffects() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. New entries must respect the order the header promises.
    static const std::vector<SoundEffect> effects{
        {"dozen", Dozen},
        {"combo", Combo},
        {"drop", Drop},
        {"invalid", Invalid},
        {"invitation_received", InvitationReceived},
        {"invitation_accepted", InvitationAccepted},
        {"invitation_rejected", InvitationRejected},
        {"invitation_no_response", InvitationNoResponse},
        {"invitation_starting", InvitationStarting},
        {"cancelled", Cancelled},
        {"win", Win},
        {"lose", Lose},
        {"draw", Draw},
        {"score", Score},
        {"explosion", Explosion},
        {"achieved", Achieved},
    };
    return effects;
}

}  // namespace audiogen
