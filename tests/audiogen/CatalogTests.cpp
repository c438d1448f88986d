#include "tools/audiogen/Catalog.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "tests/audiogen/OggReader.h"
#include "tests/audiogen/WavReader.h"
#include "tools/audiogen/SoundEffects.h"

namespace audiogen {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ExpectedFiles() {
    std::vector<std::string> names{"music_menu.ogg", "music_game.ogg"};
    for (int n = 1; n <= 9; ++n) names.push_back("number_" + std::to_string(n) + ".wav");
    for (const char* e : {"dozen", "combo", "drop", "invalid", "invitation_received", "invitation_accepted",
                          "invitation_rejected", "invitation_no_response", "invitation_starting", "cancelled", "win",
                          "lose", "draw", "score", "explosion", "achieved"})
        names.push_back(std::string("sfx_") + e + ".wav");
    return names;
}

// A file that cannot be opened gives an empty vector, which the caller's size check turns into a
// failure.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(count)) / 32767.0;
}

/// Fundamental from the first strong autocorrelation peak, searched over 450 Hz to 2 kHz.
double EstimatePitch(const Signal& s, int rate) {
    // At 44100 Hz this skips 882 samples and sums over 1764; with the longest lag of 98, the
    // signal must hold at least 2744 samples.
    const size_t from = static_cast<size_t>(0.02 * rate), window = static_cast<size_t>(0.04 * rate);
    const int minLag = rate / 2000, maxLag = rate / 450;
    std::vector<double> corr(static_cast<size_t>(maxLag) + 1, 0.0);
    for (int lag = minLag; lag <= maxLag; ++lag)
        for (size_t i = from; i < from + window; ++i)
            corr[static_cast<size_t>(lag)] += s[i] * s[i + static_cast<size_t>(lag)];
    const double best = *std::max_element(corr.begin(), corr.end());
    // A tone also matches itself at two or three periods, so the highest peak may lie an octave
    // low. Taking the first lag within 90% of the best and climbing to its top finds the single
    // period: 1000 Hz at 44100 gives lag 44, not 88.
    int lag = minLag;
    while (lag < maxLag && corr[static_cast<size_t>(lag)] < 0.9 * best) ++lag;
    while (lag < maxLag && corr[static_cast<size_t>(lag) + 1] > corr[static_cast<size_t>(lag)]) ++lag;
    return static_cast<double>(rate) / lag;
}

TEST(AudiogenCatalog, NamesEveryFileTheGameLoadsOnce) {
    std::vector<std::string> names;
    for (const Clip& c : Catalog()) names.push_back(c.fileName);
    std::vector<std::string> expected = ExpectedFiles();
    // Sorting takes order out of the comparison but keeps duplicates, so a file listed twice still
    // fails.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

class AudiogenOutput : public testing::Test {
protected:
    // Only names the folder; the process id keeps test processes running at once apart.
    void SetUp() override { dir = fs::temp_directory_path() / ("veltrane-audiogen-" + std::to_string(getpid())); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AudiogenOutput, EveryFileIsACleanPlayableClip) {
    std::ostringstream log;
    ASSERT_TRUE(GenerateAll(dir, log)) << log.str();

    for (const std::string& name : ExpectedFiles()) {
        SCOPED_TRACE(name);
        const bool music = name.starts_with("music_");
        const std::vector<uint8_t> bytes = ReadBytes(dir / name);
        test::WavContents w;
        if (music) {
            // Music is Ogg Vorbis, read back with libvorbisfile.
            const test::OggContents ogg = test::ReadOgg((dir / name).string());
            ASSERT_TRUE(ogg.ok);
            EXPECT_EQ(ogg.channels, 1);
            w.sampleRate = static_cast<uint32_t>(ogg.sampleRate);
            w.samples = ogg.samples;
            EXPECT_LT(bytes.size(), 1024u * 1024) << "a minute of music is far below a megabyte compressed";
        } else {
            ASSERT_GE(bytes.size(), 44u);
            w = test::ReadWav(bytes);
            ASSERT_EQ(w.riff, "RIFF");
            ASSERT_EQ(w.dataSize, bytes.size() - 44);
            EXPECT_EQ(w.format, 1);
            EXPECT_EQ(w.channels, 1);
            EXPECT_EQ(w.bits, 16);
        }
        EXPECT_EQ(w.sampleRate, music ? 22050u : 44100u);

        const std::vector<int16_t>& s = w.samples;
        ASSERT_FALSE(s.empty());
        const double seconds = static_cast<double>(s.size()) / w.sampleRate;
        if (music) {
            EXPECT_GE(seconds, 60.0);
        } else if (name.starts_with("number_")) {
            EXPECT_GE(seconds, 0.25);
            EXPECT_LE(seconds, 1.2);
        } else {
            EXPECT_GE(seconds, 0.1);
            EXPECT_LE(seconds, 3.0);
        }

        // Normalised to about -1 dBFS (0.89): loud enough, and nothing pinned at full scale.
        const int peak = std::abs(
            *std::max_element(s.begin(), s.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 0.8 * 32767);
        EXPECT_LT(peak, 0.92 * 32767);

        if (music) {
            // Back to back, the last sample runs straight into the first, and the top does not start from silence.
            EXPECT_LT(std::abs(s.back() - s.front()), 0.05 * 32767);
            const size_t half = w.sampleRate / 2;
            EXPECT_GT(Rms(s, 0, half), 0.3 * Rms(s, 0, s.size()));
            EXPECT_GT(Rms(s, s.size() - half, half), 0.3 * Rms(s, 0, s.size()));
        } else {
            EXPECT_LT(std::abs(s.front()), 0.01 * 32767);
            EXPECT_LT(std::abs(s.back()), 0.01 * 32767);
        }
    }
}

TEST_F(AudiogenOutput, ReportsAFolderThatCannotBeCreated) {
    fs::create_directories(dir);
    // The stream is a temporary, so the file is closed before GenerateAll meets it where a folder
    // is needed.
    std::ofstream(dir / "file") << "x";
    std::ostringstream log;
    EXPECT_FALSE(GenerateAll(dir / "file" / "audio", log));
    EXPECT_FALSE(log.str().empty());
}

TEST(AudiogenNumberSounds, RiseInPitchFromOneToNine) {
    double previous = 0.0;
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const double pitch = EstimatePitch(NumberSound(n), EffectSampleRate);
        // A whole tone is a ratio of about 1.122; 1.1 leaves room for the estimate's whole-sample
        // lag.
        EXPECT_GT(pitch, previous * 1.1);  // each step is at least a whole tone
        previous = pitch;
    }
}

TEST(AudiogenSoundEffects, RenderTheSameBytesEveryTime) {
    for (const SoundEffect& e : SoundEffects()) {
        SCOPED_TRACE(e.name);
        // Two renders in one run are compared, so state carried over between calls would show.
        EXPECT_EQ(e.render(), e.render());
    }
}

}  // namespace
}  // namespace audiogen
