/*
 * Mixes rendered notes and sounds into one growing signal; Finish then turns a copy of it into the
 * clip through reverb, trim, fades and, last, level.
 */
#include "tools/audiogen/ClipBuilder.h"

#include <algorithm>
#include <cmath>

#include "tools/audiogen/Reverb.h"

namespace audiogen {

void ClipBuilder::Play(Instrument instrument, int midi, double atSec, double holdSec, float velocity) {
    // A new seed per note varies the voices that use one, yet the same calls in the same order
    // give the same clip.
    Add(RenderNote(instrument, MidiToHz(midi), holdSec, velocity, sampleRate, seed++), atSec, 1.0f);
}

void ClipBuilder::Add(const Signal& sound, double atSec, float gain) {
    MixInto(mix, sound, static_cast<size_t>(std::llround(atSec * sampleRate)), gain);
}

Signal ClipBuilder::Finish(float reverbWet, float roomSize) {
    Signal out = mix;
    if (reverbWet > 0.0f) {
        Reverb reverb(sampleRate, roomSize, 0.5f);
        const Signal wet = reverb.Render(mix, sampleRate, 1.0);
        out.resize(wet.size(), 0.0f);
        for (size_t i = 0; i < wet.size(); ++i) out[i] += reverbWet * wet[i];
    }
    // In silence the peak is 0, no sample lies below the threshold, and nothing is trimmed.
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // Drop the tail once it is 50 dB down, keeping a little for the fade.
    size_t end = out.size();
    while (end > 0 && std::fabs(out[end - 1]) < peak * 0.003f) --end;
    out.resize(std::min(out.size(), end + static_cast<size_t>(0.01 * sampleRate)));
    FadeEdges(out, sampleRate, 0.002, 0.03);
    NormalizePeak(out, -1.0);
    return out;
}

}  // namespace audiogen
