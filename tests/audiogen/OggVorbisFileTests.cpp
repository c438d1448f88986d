#include "tools/audiogen/OggVorbisFile.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "tests/audiogen/OggReader.h"

namespace audiogen {
namespace {

namespace fs = std::filesystem;

std::vector<float> Tone(int channels, int rate, double seconds, double hz) {
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<float> s(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<float>(0.5 * std::sin(2 * M_PI * hz * (c + 1) * static_cast<double>(f) / rate));
    return s;
}

class AudiogenOggVorbis : public testing::Test {
protected:
    void SetUp() override { path = fs::temp_directory_path() / ("veltrane-ogg-" + std::to_string(getpid()) + ".ogg"); }
    void TearDown() override { fs::remove(path); }
    test::OggContents WriteAndRead(const std::vector<float>& samples, int channels, int rate) {
        EXPECT_TRUE(WriteOggVorbis(path, samples, channels, rate));
        return test::ReadOgg(path.string());
    }
    fs::path path;
};

TEST_F(AudiogenOggVorbis, DecodesToTheSameLengthRateAndSound) {
    struct Case {
        int channels;
        int rate;
        double seconds;
    };
    for (const Case c : {Case{1, 22050, 1.0}, Case{2, 44100, 0.5}, Case{1, 44100, 0.01}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch, " << c.rate << " Hz, " << c.seconds << " s");
        const std::vector<float> in = Tone(c.channels, c.rate, c.seconds, 440);
        const test::OggContents out = WriteAndRead(in, c.channels, c.rate);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.channels, c.channels);
        EXPECT_EQ(out.sampleRate, c.rate);
        // Sample-exact length: a loop that gained or lost samples would click at every turn.
        ASSERT_EQ(out.samples.size(), in.size());
        double error = 0, power = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            const double d = out.samples[i] / 32767.0 - in[i];
            error += d * d;
            power += static_cast<double>(in[i]) * in[i];
        }
        EXPECT_LT(error, 0.01 * power) << "the decoded sound is within 20 dB of the source";
    }
}

TEST_F(AudiogenOggVorbis, SilenceAndOutOfRangeSamplesMakeAValidFile) {
    const test::OggContents empty = WriteAndRead({}, 1, 22050);
    ASSERT_TRUE(empty.ok);
    EXPECT_TRUE(empty.samples.empty());

    std::vector<float> wild(2205, 3.0f);
    wild[100] = std::numeric_limits<float>::quiet_NaN();
    wild[200] = -std::numeric_limits<float>::infinity();
    const test::OggContents clamped = WriteAndRead(wild, 1, 22050);
    ASSERT_TRUE(clamped.ok);
    ASSERT_EQ(clamped.samples.size(), wild.size());
    EXPECT_GT(clamped.samples[1000], 0.8 * 32767) << "values above full scale are held at full scale";
}

TEST_F(AudiogenOggVorbis, TheSameSamplesGiveTheSameBytes) {
    const std::vector<float> in = Tone(1, 22050, 0.5, 330);
    EXPECT_EQ(EncodeOggVorbis(in, 1, 22050), EncodeOggVorbis(in, 1, 22050));
}

TEST_F(AudiogenOggVorbis, RefusesAFormatItCannotEncodeAndAnUnwritablePath) {
    EXPECT_TRUE(EncodeOggVorbis(std::vector<float>(10, 0.0f), 0, 22050).empty());
    EXPECT_TRUE(EncodeOggVorbis(std::vector<float>(10, 0.0f), 1, 0).empty());
    EXPECT_FALSE(WriteOggVorbis("no-such-folder-for-audiogen/x/clip.ogg", std::vector<float>(4, 0.0f), 1, 22050));
}

}  // namespace
}  // namespace audiogen
