#pragma once
// The two music loops: the calm menu track and the lighter in-game track.
#include <array>
#include <vector>

#include "tools/audiogen/Song.h"

namespace audiogen {

/// Music is mono at half rate: the voices are soft and sit well below 11 kHz, and the files stay small.
constexpr int MusicSampleRate = 22050;

Song MenuSong();
Song GameSong();

/// A chord as the arrangement uses it: a bass root and a close three-note voicing.
struct Chord {
    int bass;
    std::array<int, 3> tones;
};

/// A melody note within a bar: beat offset, length in beats, pitch.
struct MelodyNote {
    double beat;
    double beats;
    int midi;
};

/// Adds a bar of melody starting at the given bar, transposed and played on one voice.
void AddMelodyBar(Song& song, int bar, const std::vector<MelodyNote>& notes, Instrument instrument, float velocity,
                  int transpose = 0);

}  // namespace audiogen
