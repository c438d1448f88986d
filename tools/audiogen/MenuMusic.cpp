// The menu track: F major at 60 beats a minute, I-vi-IV-V under a slow flute, 64 seconds.
#include <vector>

#include "tools/audiogen/Music.h"

namespace audiogen {

namespace {

constexpr Chord F{41, {60, 65, 69}};
constexpr Chord Dm{38, {62, 65, 69}};
constexpr Chord Bb{46, {62, 65, 70}};
constexpr Chord C{48, {60, 64, 67}};
constexpr Chord Am{45, {60, 64, 69}};

// Ends on the dominant so the loop falls back onto the tonic at the top.
const std::vector<Chord>& Progression() {
    static const std::vector<Chord> chords{
        F,  Dm, Bb, C,   //
        F,  Dm, Bb, C,   //
        Bb, C,  Am, Dm,  //
        Bb, C,  F,  C,
    };
    return chords;
}

// Bars 5 to 16; chord tones on the strong beats, steps in between.
const std::vector<std::vector<MelodyNote>>& Melody() {
    static const std::vector<std::vector<MelodyNote>> bars{
        {{0, 2, 69}, {2, 1, 72}, {3, 1, 74}},
        {{0, 2, 77}, {2, 1, 76}, {3, 1, 74}},
        {{0, 3, 74}, {3, 1, 72}},
        {{0, 1, 76}, {1, 1, 74}, {2, 2, 72}},
        {{0, 1.5, 74}, {1.5, 0.5, 72}, {2, 2, 70}},
        {{0, 2, 79}, {2, 1, 76}, {3, 1, 72}},
        {{0, 2, 76}, {2, 1, 72}, {3, 1, 69}},
        {{0, 3, 74}, {3, 1, 77}},
        {{0, 1, 74}, {1, 1, 77}, {2, 2, 82}},
        {{0, 1, 79}, {1, 1, 76}, {2, 1, 72}, {3, 1, 74}},
        {{0, 2, 81}, {2, 1, 79}, {3, 1, 77}},
        {{0, 2, 76}, {2, 2, 79}},
    };
    return bars;
}

}  // namespace

Song MenuSong() {
    const std::vector<Chord>& chords = Progression();
    Song song(MusicSampleRate, 60, 4, static_cast<int>(chords.size()));
    song.SetMix(Instrument::Pad, {0.4f, 0.5f, 0.0f});
    song.SetMix(Instrument::Keys, {0.26f, 0.45f, 0.3f});
    song.SetMix(Instrument::Bass, {0.5f, 0.1f, 0.0f});
    song.SetMix(Instrument::Flute, {0.3f, 0.5f, 0.35f});
    song.SetMix(Instrument::Bell, {0.4f, 0.6f, 0.4f});
    song.SetReverb(0.85f, 0.45f, 1.5f);
    song.SetEcho(0.75, 0.35f, 0.35f);

    // Rising and falling through two octaves of the chord, two notes a beat.
    constexpr int arpStep[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 12}, {1, 12}, {0, 12}, {2, 0}, {1, 0}};
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord& c = chords[bar];
        const double top = 4.0 * static_cast<double>(bar);
        for (int tone : c.tones) song.Add(Note{top, 4.0, tone, 0.5f, Instrument::Pad});
        song.Add(Note{top, 3.5, c.bass, 0.6f, Instrument::Bass});
        for (int i = 0; i < 8; ++i) {
            const int midi = c.tones[arpStep[i][0]] + arpStep[i][1];
            const float velocity = i % 2 == 0 ? 0.55f : 0.4f;
            song.Add(Note{top + 0.5 * i, 0.5, midi, velocity, Instrument::Keys});
        }
    }

    // A few bell notes, one per bar, before the melody comes in.
    constexpr int introBells[4] = {84, 81, 82, 79};
    for (int bar = 0; bar < 4; ++bar) song.Add(Note{4.0 * bar, 3.0, introBells[bar], 0.5f, Instrument::Bell});

    const auto& melody = Melody();
    for (size_t i = 0; i < melody.size(); ++i)
        AddMelodyBar(song, static_cast<int>(i) + 4, melody[i], Instrument::Flute, 0.7f, 12);
    return song;
}

}  // namespace audiogen
