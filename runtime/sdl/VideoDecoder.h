#pragma once
// Reads a video file with FFmpeg's libraries on a thread of its own: pictures into a small
// bounded queue (converted to YUV 4:2:0 where the file holds another layout), sound resampled
// into a ring the audio device pulls from. The thread decodes only while running, and only as
// far ahead as the queue holds.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Platform.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace rt::sdl {

class VideoDecoder {
public:
    static constexpr size_t kQueueFrames = 4;

    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Opens the file and its decoders; audioRate 0 leaves the sound undecoded. On failure
    /// `error` says why and nothing is kept.
    bool Open(const std::string& path, int audioRate, int audioChannels, std::string& error);

    /// Decoding goes on only while running.
    void SetRunning(bool running);
    /// Back to the start: the queue and the sound are dropped, the thread seeks.
    void Rewind();

    /// Takes the queued pictures due by `clock`, the latest into `into` (its buffers are
    /// recycled); returns how many were taken (0: none due).
    int TakeDue(double clock, VideoFrame& into);
    /// Waits at most `seconds` for a picture to be queued (or the file to end), when none is.
    void WaitForPicture(double seconds);
    /// The whole file was read (or reading broke off) and every picture was taken.
    bool Finished() const;
    /// Time at which the last picture read so far stops showing.
    double EndTime() const;
    /// Why reading broke off early; empty when it did not (read by the main loop once finished).
    std::string ReadError() const;

    /// Called on the audio thread: fills frames of interleaved 16-bit sound, silence where
    /// nothing is decoded yet.
    void PullAudio(int16_t* out, int frames);
    /// Seconds of sound handed to the device since the start.
    double AudioPosition() const;
    bool HasAudio() const { return audioCodec != nullptr; }
    /// The last pull found less sound than asked (not decoded yet, or the track is over).
    bool AudioStarved() const { return audioStarved; }

    double Duration() const { return duration; }
    double FrameDuration() const { return frameDuration; }
    int Width() const { return width; }
    int Height() const { return height; }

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
