#pragma once
// Ogg Vorbis encoding (libvorbisenc) of float samples, for the long clips: the music would be
// megabytes as PCM. SDL_mixer plays these as it plays WAV files.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace audiogen {

/// Encodes interleaved samples in [-1, 1] (values outside are clamped, NaN is silence) at the
/// given variable-bit-rate quality (-0.1 .. 1). The bytes depend only on the input, so a build
/// makes the same files every time. Empty when the encoder refuses the format.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int channels, int sampleRate,
                                     float quality = 0.4f);

/// Writes the encoded file; false when the encoder refuses or the file cannot be written.
bool WriteOggVorbis(const std::filesystem::path& path, const std::vector<float>& samples, int channels, int sampleRate);

}  // namespace audiogen
