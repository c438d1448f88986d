#include "tools/audiogen/Song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace audiogen {
namespace {

float PeakOf(const Signal& s, size_t from, size_t count) {
    float peak = 0.0f;
    for (size_t i = from; i < from + count; ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

// One bar at 120 beats a minute: 2 s, 11025 samples a beat.
Song OneBar() { return Song(22050, 120, 4, 1); }

TEST(AudiogenSong, LoopLengthIsWholeBeats) {
    const Song song(22050, 100, 4, 32);
    EXPECT_EQ(song.SamplesPerBeat(), 13230u);
    EXPECT_EQ(song.LoopSamples(), 13230u * 128);
    EXPECT_EQ(song.RenderLoop().size(), song.LoopSamples());
}

TEST(AudiogenSong, SoundFromTheEndRingsOnOverTheTop) {
    struct Case {
        const char* what;
        Instrument instrument;
        double beat, beats;
        TrackMix mix;
    };
    // Dry note held across the end; a short kick heard only through the reverb; the same through the echo.
    const Case cases[]{
        {"note tail", Instrument::Pad, 3.0, 2.0, {1.0f, 0.0f, 0.0f}},
        {"reverb tail", Instrument::Kick, 3.0, 0.3, {1.0f, 1.0f, 0.0f}},
        {"echo repeats", Instrument::Kick, 3.0, 0.3, {1.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Song song = OneBar();
        song.SetMix(c.instrument, c.mix);
        song.SetReverb(0.8f, 0.3f, 1.0f);
        song.SetEcho(0.5, 0.5f, 1.0f);
        song.Add(Note{c.beat, c.beats, 57, 1.0f, c.instrument});
        const Signal s = song.RenderLoop();
        ASSERT_EQ(s.size(), 4u * 11025);
        // The kick itself is over by the end of the bar, so anything at the top came round the loop.
        EXPECT_GT(PeakOf(s, 0, 2205), 0.01f);
        EXPECT_LT(std::fabs(s.front() - s.back()), 0.05f);
    }
}

}  // namespace
}  // namespace audiogen
