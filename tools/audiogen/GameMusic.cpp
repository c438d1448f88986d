// The in-game track: G major at 100 beats a minute, marimba and bell over a light pulse, 77 seconds.
#include <vector>

#include "tools/audiogen/Music.h"

namespace audiogen {

namespace {

// A bass note, then three chord tones in rising order; the marimba figure picks tones by index, so
// their order shapes its pattern.
constexpr Chord G{43, {59, 62, 67}};
constexpr Chord D{38, {57, 62, 66}};
constexpr Chord Em{40, {59, 64, 67}};
constexpr Chord C{36, {60, 64, 67}};
constexpr Chord Am{45, {57, 60, 64}};

// Intro, A, B, A again, outro; the outro ends on D so the loop resolves onto G at the top.
const std::vector<Chord>& Progression() {
    // 32 bars in rows of 4, 8, 8, 8 and 4. GameSong starts its sections at bars 4, 12, 20 and 28,
    // so a change to a row's length has to be matched there. At four beats a bar and 0.6 seconds a
    // beat, 32 bars last 76.8 seconds.
    static const std::vector<Chord> chords{
        G,  D, Em, C,                //
        G,  D, Em, C, G,  D, C,  D,  //
        Em, C, G,  D, Em, C, Am, D,  //
        G,  D, Em, C, G,  D, C,  D,  //
        G,  D, C,  D,
    };
    return chords;
}

const std::vector<std::vector<MelodyNote>>& ThemeA() {
    // One inner list per bar, each note as start beat, length in beats and MIDI pitch: {2.5, 0.5,
    // 76} sounds from beat 2.5 to 3. The last bar stops at beat 3, leaving a beat of rest.
    static const std::vector<std::vector<MelodyNote>> bars{
        {{0, 1, 74}, {1, 1, 79}, {2, 0.5, 78}, {2.5, 0.5, 76}, {3, 1, 74}},
        {{0, 1.5, 78}, {1.5, 0.5, 76}, {2, 2, 74}},
        {{0, 1, 71}, {1, 1, 74}, {2, 1, 79}, {3, 1, 76}},
        {{0, 2, 76}, {2, 1, 72}, {3, 1, 74}},
        {{0, 1, 74}, {1, 1, 79}, {2, 1, 83}, {3, 1, 81}},
        {{0, 1, 78}, {1, 1, 81}, {2, 1, 78}, {3, 1, 74}},
        {{0, 1, 76}, {1, 1, 72}, {2, 1, 76}, {3, 1, 79}},
        {{0, 3, 78}},
    };
    return bars;
}

const std::vector<std::vector<MelodyNote>>& ThemeB() {
    // Eight bars, written over the Em, C, G, D, Em, C, Am, D row of the progression.
    static const std::vector<std::vector<MelodyNote>> bars{
        {{0, 1.5, 79}, {1.5, 0.5, 78}, {2, 2, 76}},
        {{0, 1, 72}, {1, 1, 76}, {2, 2, 79}},
        {{0, 1, 79}, {1, 1, 83}, {2, 1, 81}, {3, 1, 79}},
        {{0, 3, 78}, {3, 1, 74}},
        {{0, 1, 76}, {1, 1, 79}, {2, 2, 83}},
        {{0, 1, 84}, {1, 1, 83}, {2, 1, 79}, {3, 1, 76}},
        {{0, 1, 76}, {1, 1, 72}, {2, 1.5, 81}, {3.5, 0.5, 79}},
        {{0, 2, 78}, {2, 2, 81}},
    };
    return bars;
}

// Falling half notes over the outro, back down to where the intro starts.
const std::vector<std::vector<MelodyNote>>& Outro() {
    // The closing 78 is the D chord's 66 an octave up.
    static const std::vector<std::vector<MelodyNote>> bars{
        {{0, 2, 83}, {2, 2, 79}},
        {{0, 2, 81}, {2, 2, 78}},
        {{0, 2, 79}, {2, 2, 76}},
        {{0, 3, 78}},
    };
    return bars;
}

// Bar i of the list lands on song bar firstBar + i; ThemeA at 20 covers bars 20 to 27.
void AddSection(Song& song, int firstBar, const std::vector<std::vector<MelodyNote>>& bars, Instrument instrument,
                float velocity) {
    for (size_t i = 0; i < bars.size(); ++i)
        AddMelodyBar(song, firstBar + static_cast<int>(i), bars[i], instrument, velocity);
}

}  // namespace

Song GameSong() {
    const std::vector<Chord>& chords = Progression();
    Song song(MusicSampleRate, 100, 4, static_cast<int>(chords.size()));
    song.SetMix(Instrument::Pad, {0.22f, 0.5f, 0.0f});
    song.SetMix(Instrument::Marimba, {0.28f, 0.3f, 0.0f});
    song.SetMix(Instrument::PluckBass, {0.5f, 0.08f, 0.0f});
    song.SetMix(Instrument::Bell, {0.4f, 0.45f, 0.35f});
    song.SetMix(Instrument::Flute, {0.3f, 0.45f, 0.3f});
    song.SetMix(Instrument::Kick, {0.38f, 0.05f, 0.0f});
    song.SetMix(Instrument::Shaker, {0.5f, 0.2f, 0.0f});
    song.SetReverb(0.7f, 0.5f, 2.0f);
    song.SetEcho(0.75, 0.3f, 0.3f);

    // A broken-chord figure in eighths: root, fifth, third, fifth, octave, fifth, third, fifth.
    constexpr int figure[8][2] = {{0, 0}, {2, 0}, {1, 0}, {2, 0}, {0, 12}, {2, 0}, {1, 0}, {2, 0}};
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord& c = chords[bar];
        const double top = 4.0 * static_cast<double>(bar);
        for (int tone : c.tones) song.Add(Note{top, 4.0, tone, 0.5f, Instrument::Pad});
        for (int i = 0; i < 8; ++i) {
            // For G the figure gives 59, 67, 62, 67, 71, 67, 62, 67: the 12 lifts the fifth note
            // an octave.
            const int midi = c.tones[figure[i][0]] + figure[i][1];
            // Accents: 0.75 opens the bar, 0.58 falls on the other beats, 0.45 between them.
            const float velocity = i == 0 ? 0.75f : (i % 2 == 0 ? 0.58f : 0.45f);
            song.Add(Note{top + 0.5 * i, 0.5, midi, velocity, Instrument::Marimba});
        }
        song.Add(Note{top, 1.5, c.bass, 0.7f, Instrument::PluckBass});
        // Seven semitones up is the fifth: over G the bass plays 43, 50, 43.
        song.Add(Note{top + 2.0, 1.0, c.bass + 7, 0.55f, Instrument::PluckBass});
        song.Add(Note{top + 3.0, 0.5, c.bass, 0.5f, Instrument::PluckBass});
        // The pitch is 0 because the kick and shaker voices take no frequency.
        song.Add(Note{top, 0.3, 0, 0.7f, Instrument::Kick});
        song.Add(Note{top + 2.0, 0.3, 0, 0.55f, Instrument::Kick});
        for (int i = 0; i < 8; ++i) song.Add(Note{top + 0.5 * i, 0.1, 0, i % 2 == 1 ? 0.6f : 0.3f, Instrument::Shaker});
    }

    AddSection(song, 4, ThemeA(), Instrument::Bell, 0.7f);
    AddSection(song, 12, ThemeB(), Instrument::Bell, 0.7f);
    // The theme comes back on the flute, with the bell doubling it quietly.
    AddSection(song, 20, ThemeA(), Instrument::Flute, 0.65f);
    // Same bars and start as the flute line, so the two stay in step.
    AddSection(song, 20, ThemeA(), Instrument::Bell, 0.25f);
    AddSection(song, 28, Outro(), Instrument::Bell, 0.5f);
    return song;
}

}  // namespace audiogen
