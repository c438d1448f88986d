#pragma once
// 16-bit PCM WAV encoding of float samples, the format the game's audio outputs load.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace audiogen {

/// Encodes interleaved samples in [-1, 1] (values outside are clamped) as a canonical 44-byte-header WAV.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int sampleRate);

/// Writes the encoded file; false when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int channels, int sampleRate);

}  // namespace audiogen
