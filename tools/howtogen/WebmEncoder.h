#pragma once
// Encodes pictures (ARGB8888) as VP9 and a sound track as Opus into a WebM file, with
// FFmpeg's libraries (libvpx and libopus underneath). Pictures are encoded as they come and
// kept as packets; the sound, known only once the whole film has played, is encoded at the
// end, and both are written interleaved by time.
#include <cstdint>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace veltrane::howtogen {

class WebmEncoder {
public:
    WebmEncoder() = default;
    ~WebmEncoder();
    WebmEncoder(const WebmEncoder&) = delete;
    WebmEncoder& operator=(const WebmEncoder&) = delete;

    /// False (with `error`) when an encoder is missing or the file cannot be made.
    bool Open(const std::string& path, int width, int height, int fps, std::string& error);
    /// One picture of width × height pixels, ARGB8888 rows `pitch` bytes apart.
    bool AddPicture(const uint8_t* pixels, int pitch);
    /// Encodes the sound (interleaved stereo 16-bit at `rate`) and writes the file.
    bool Finish(const std::vector<int16_t>& stereo, int rate, std::string& error);

    int Pictures() const { return pictures; }

private:
    bool Collect(AVCodecContext* codec, AVStream* stream, std::vector<AVPacket*>& into, AVFrame* frame);
    void Release();

    AVFormatContext* out = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* picture = nullptr;
    SwsContext* sws = nullptr;
    std::vector<AVPacket*> videoPackets, audioPackets;
    std::string path;
    int width = 0, height = 0, pictures = 0;
};

}  // namespace veltrane::howtogen
