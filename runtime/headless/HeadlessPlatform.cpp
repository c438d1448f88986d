#include "runtime/headless/HeadlessPlatform.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/DataFolder.h"

namespace rt {
namespace {

uint32_t Crc(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        // Negating the low bit gives a mask of all ones or all zeros, so the polynomial is applied
        // only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t Adler(std::string_view bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char ch : bytes) {
        // Reducing at every byte keeps both sums below 65521, so b fits the upper 16 bits; the
        // single byte 97 gives a = b = 98, hence 0x00620062.
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void Be32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum covers type and data.
    Be32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    Be32(out, Crc(body));
}

/// A tiny uncompressed (stored deflate) RGB PNG of one colour.
std::string SolidPng(int w, int h, std::array<uint8_t, 3> rgb) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) raw.append(reinterpret_cast<const char*>(rgb.data()), 3);
    }
    std::string z = "\x78\x01";
    // A stored block holds at most 65535 bytes. At 27 x 48 the rows take 48 * (1 + 81) = 3936
    // bytes, one final block; empty input still gets one because of off == 0.
    for (size_t off = 0; off < raw.size() || off == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - off);
        const bool last = off + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(raw, off, n);
        off += n;
        if (last) break;
    }
    Be32(z, Adler(raw));
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    Be32(ihdr, static_cast<uint32_t>(w));
    Be32(ihdr, static_cast<uint32_t>(h));
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

class HeadlessVideo : public IVideoPlayback {
public:
    explicit HeadlessVideo(float len) : length(len) {}
    bool Prepare(const std::string& p) override {
        prepared = !p.empty();
        return prepared;
    }
    bool IsPrepared() const override { return prepared; }
    void Play() override {
        if (atEnd) position = 0;  // from the end, again from the start
        atEnd = false;
        playing = prepared;
    }
    void Pause() override { playing = false; }
    void Stop() override {
        playing = atEnd = false;
        position = 0;
    }
    bool IsPlaying() const override { return playing; }
    // Returns true only on the step that reaches the end; the position is then clamped to the
    // length and later calls return false until Play starts again.
    bool Advance(float dt) override {
        if (!playing) return false;
        position += dt;
        if (position < length) return false;
        playing = false;
        position = length;
        atEnd = true;
        return true;
    }
    double Position() const override { return position; }
    double Duration() const override { return length; }

private:
    float length;
    float position = 0;
    bool prepared = false;
    bool playing = false;
    bool atEnd = false;
};

}  // namespace

bool HeadlessPlatform::CaptureScreenshot(const std::string& path) {
    Keep(screenshots, path);
    return DataFolder::WriteFileAtomic(path, SolidPng(27, 48, {250, 240, 225}));
}

std::unique_ptr<IVideoPlayback> HeadlessPlatform::CreateVideoPlayback() {
    return std::make_unique<HeadlessVideo>(videoLength);
}

}  // namespace rt
