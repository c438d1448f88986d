/*
 * Decodes a WAV held in memory by fixed offsets: ReadWav copies the fields of a 44-byte header
 * into WavContents and takes what follows as 16-bit samples, leaving every judgement to the tests.
 */
#pragma once
// Reads back the canonical WAV files the generator writes, field by field, independently of the writer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audiogen::test {

struct WavContents {
    std::string riff, wave, fmt, data;
    uint32_t riffSize = 0, fmtSize = 0, dataSize = 0;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t sampleRate = 0, byteRate = 0;
    std::vector<int16_t> samples;
};

inline uint32_t ReadLe(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    // Runs from the last byte down, so the bytes 44 AC (hex) give 0xAC44, which is 44100.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<size_t>(i));
    return v;
}

inline WavContents ReadWav(const std::vector<uint8_t>& b) {
    WavContents w;
    if (b.size() < 44) return w;
    w.riff.assign(b.begin(), b.begin() + 4);
    w.riffSize = ReadLe(b, 4, 4);
    w.wave.assign(b.begin() + 8, b.begin() + 12);
    w.fmt.assign(b.begin() + 12, b.begin() + 16);
    w.fmtSize = ReadLe(b, 16, 4);
    w.format = static_cast<uint16_t>(ReadLe(b, 20, 2));
    w.channels = static_cast<uint16_t>(ReadLe(b, 22, 2));
    w.sampleRate = ReadLe(b, 24, 4);
    w.byteRate = ReadLe(b, 28, 4);
    w.blockAlign = static_cast<uint16_t>(ReadLe(b, 32, 2));
    w.bits = static_cast<uint16_t>(ReadLe(b, 34, 2));
    w.data.assign(b.begin() + 36, b.begin() + 40);
    w.dataSize = ReadLe(b, 40, 4);
    // Goes by the real length of the input, not by dataSize; an odd last byte is dropped.
    for (size_t at = 44; at + 1 < b.size(); at += 2) w.samples.push_back(static_cast<int16_t>(ReadLe(b, at, 2)));
    return w;
}

}  // namespace audiogen::test
