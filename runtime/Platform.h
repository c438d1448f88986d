#pragma once
// Services of the device that are not the scene: screen capture, opening addresses,
// and the video player. The SDL backend and the headless backend implement them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

/// One decoded picture in planar YUV 4:2:0 (the chroma planes at half size), rows packed.
struct VideoFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> y, u, v;
    /// Presentation time in seconds from the start of the video.
    double time = 0;
    /// Different for every picture a player hands out, across all players.
    uint64_t serial = 0;
};

class IVideoPlayback {
public:
    virtual ~IVideoPlayback() = default;
    virtual bool Prepare(const std::string& path) = 0;
    virtual bool IsPrepared() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    /// Advances playback by the frame time; true once when the end is reached.
    virtual bool Advance(float deltaTime) = 0;
    /// Loudness of the video's sound, 0..1.
    virtual void SetVolume(float) {}
    /// The picture due now; null before the first one (and where nothing is decoded).
    virtual const VideoFrame* CurrentFrame() const { return nullptr; }
    /// Seconds played from the start, and the length (0 when unknown).
    virtual double Position() const { return 0; }
    virtual double Duration() const { return 0; }
};

class IPlatform {
public:
    virtual ~IPlatform() = default;
    /// Writes the next drawn frame (or the current one) to a PNG file; false on failure.
    virtual bool CaptureScreenshot(const std::string& path) = 0;
    /// Opens an address (web page, mail) with the desktop's handler.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual std::unique_ptr<IVideoPlayback> CreateVideoPlayback() = 0;
    /// The window's size in pixels.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
};

}  // namespace rt
