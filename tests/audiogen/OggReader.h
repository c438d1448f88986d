#pragma once
// Decodes an Ogg Vorbis file with libvorbisfile, independently of the encoder.
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace audiogen::test {

struct OggContents {
    bool ok = false;
    int channels = 0;
    long sampleRate = 0;
    std::vector<int16_t> samples;  // interleaved
};

inline OggContents ReadOgg(const std::string& path) {
    OggContents out;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return out;
    const vorbis_info* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.sampleRate = info->rate;
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n < 0) {
            ov_clear(&file);
            return out;
        }
        if (n == 0) break;
        const auto* s = reinterpret_cast<const int16_t*>(buffer);
        out.samples.insert(out.samples.end(), s, s + n / 2);
    }
    ov_clear(&file);
    out.ok = true;
    return out;
}

}  // namespace audiogen::test
