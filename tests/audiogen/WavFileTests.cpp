/*
 * Encodes short sample vectors in memory and decodes them again with ReadWav, comparing the header
 * fields and then the converted sample values. The last test goes through the file system instead,
 * with a path whose parent folders are expected not to exist.
 */
#include "tools/audiogen/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/audiogen/WavReader.h"

namespace audiogen {
namespace {

TEST(AudiogenWavFile, HeaderDescribesTheSamples) {
    struct Case {
        int channels;
        int rate;
        size_t sampleCount;
    };
    for (const Case c : {Case{1, 44100, 3}, Case{2, 22050, 8}, Case{1, 22050, 0}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch, " << c.rate << " Hz, " << c.sampleCount << " samples");
        const std::vector<uint8_t> bytes = EncodeWav(std::vector<float>(c.sampleCount, 0.25f), c.channels, c.rate);
        const test::WavContents w = test::ReadWav(bytes);
        // The count covers all channels together: 8 stereo samples are 4 frames and 16 data bytes.
        // With no samples the header still stands alone at 44 bytes.
        ASSERT_EQ(bytes.size(), 44 + 2 * c.sampleCount);
        EXPECT_EQ(w.riff, "RIFF");
        EXPECT_EQ(w.riffSize, bytes.size() - 8);
        EXPECT_EQ(w.wave, "WAVE");
        EXPECT_EQ(w.fmt, "fmt ");
        EXPECT_EQ(w.fmtSize, 16u);
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, c.channels);
        EXPECT_EQ(w.sampleRate, static_cast<uint32_t>(c.rate));
        EXPECT_EQ(w.byteRate, static_cast<uint32_t>(c.rate * c.channels * 2));
        EXPECT_EQ(w.blockAlign, c.channels * 2);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.data, "data");
        EXPECT_EQ(w.dataSize, 2 * c.sampleCount);
    }
}

TEST(AudiogenWavFile, SamplesAreScaledClampedAndLittleEndian) {
    const std::vector<float> in{-1.0f, 0.0f, 0.5f, 1.0f, 1.5f, -2.0f, std::numeric_limits<float>::quiet_NaN()};
    const test::WavContents w = test::ReadWav(EncodeWav(in, 1, 44100));
    // The scale is 32767 both ways, so -1 never becomes -32768; 0.5 gives 16383.5 and rounds up.
    EXPECT_EQ(w.samples, (std::vector<int16_t>{-32767, 0, 16384, 32767, 32767, -32767, 0}));
}

TEST(AudiogenWavFile, WriteReportsAnUnwritablePath) {
    EXPECT_FALSE(WriteWav("no-such-folder-for-audiogen/x/clip.wav", std::vector<float>(4, 0.0f), 1, 44100));
}

}  // namespace
}  // namespace audiogen
