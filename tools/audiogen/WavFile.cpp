/*
 * Builds a complete 16-bit PCM WAV image in memory, then writes it to disk in one call. Header
 * fields and samples pass through the same byte helpers, low byte first, so the result is
 * little-endian on any host. The sequence of Put calls is the file layout and must not be
 * rearranged.
 */
#include "tools/audiogen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace audiogen {

namespace {

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xffff);
    PutU16(out, v >> 16);
}

// Needs at least four characters; the string's terminator is not written.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int sampleRate) {
    constexpr uint32_t bytesPerSample = 2;
    // The sample count already covers all channels: 100 stereo frames are 200 samples, so 400
    // bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * bytesPerSample;
    const uint32_t blockAlign = static_cast<uint32_t>(channels) * bytesPerSample;

    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // integer PCM
    PutU16(out, static_cast<uint32_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    PutU32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, bytesPerSample * 8);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : samples) {
        // NaN would otherwise turn into an arbitrary integer; treat it as silence.
        const float clean = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767.
        const auto v = static_cast<int16_t>(std::lround(clean * 32767.0f));
        PutU16(out, static_cast<uint16_t>(v));
    }
    return out;
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int channels, int sampleRate) {
    const std::vector<uint8_t> bytes = EncodeWav(samples, channels, sampleRate);
    // Binary mode stops newline translation from altering sample bytes.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace audiogen
