#include "tools/audiogen/Music.h"

namespace audiogen {

void AddMelodyBar(Song& song, int bar, const std::vector<MelodyNote>& notes, Instrument instrument, float velocity,
                  int transpose) {
    const double barStart = static_cast<double>(bar) * song.BeatsPerBar();
    for (const MelodyNote& n : notes) {
        // Notes on the beat lean a little harder, as a player phrases.
        const bool onBeat = n.beat == static_cast<double>(static_cast<int>(n.beat));
        const float v = velocity * (onBeat ? 1.0f : 0.85f);
        song.Add(Note{barStart + n.beat, n.beats, n.midi + transpose, v, instrument});
    }
}

}  // namespace audiogen
