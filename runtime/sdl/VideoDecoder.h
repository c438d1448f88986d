#pragma once
// Reads a video file with FFmpeg's libraries on a thread of its own: pictures into a small
// bounded queue (converted to YUV 4:2:0 where the file holds another layout), sound resampled
// into a ring the audio device pulls from. The thread decodes only while running, and only as
// far ahead as the queue holds. Built into the film module only, never into the game.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/sdl/FilmDecoder.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace rt::sdl {

class VideoDecoder final : public FilmDecoder {
public:
    static constexpr size_t kQueueFrames = 4;

    VideoDecoder() = default;
    ~VideoDecoder() override;
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    bool Open(const std::string& path, int audioRate, int audioChannels, std::string& error) override;

    void SetRunning(bool running) override;
    void Rewind() override;

    int TakeDue(double clock, VideoFrame& into) override;
    void WaitForPicture(double seconds) override;
    bool Finished() const override;
    double EndTime() const override;
    std::string ReadError() const override;

    void PullAudio(int16_t* out, int frames) override;
    double AudioPosition() const override;
    bool HasAudio() const override { return audioCodec != nullptr; }
    bool AudioStarved() const override { return audioStarved; }

    double Duration() const override { return duration; }
    double FrameDuration() const override { return frameDuration; }
    int Width() const override { return width; }
    int Height() const override { return height; }

private:
    void Run();
    bool ReadOne();  // false at the end of the file or on an error
    void DrainVideo();
    void DrainAudio();
    void PushPicture(const AVFrame& f);
    void SeekToStart();
    void Close();

    AVFormatContext* format = nullptr;
    AVCodecContext* videoCodec = nullptr;
    AVCodecContext* audioCodec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    int videoStream = -1, audioStream = -1;
    double videoTimeBase = 0;
    double frameDuration = 1.0 / 30;
    double duration = 0;
    int width = 0, height = 0;
    int outRate = 0, outChannels = 0;
    std::vector<int16_t> resampled;

    std::thread worker;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable arrived;
    bool quit = false, running = false, seekRequested = false, endOfFile = false;
    std::string readError;
    double endTime = 0;
    std::deque<std::unique_ptr<VideoFrame>> queue;
    std::vector<std::unique_ptr<VideoFrame>> spare;

    mutable std::mutex audioMutex;
    std::vector<int16_t> ring;  // interleaved samples
    size_t ringRead = 0, ringFill = 0;
    std::atomic<int64_t> audioFramesPlayed{0};
    std::atomic<bool> audioStarved{true};
};

}  // namespace rt::sdl
