#pragma once
// What the video player asks of a film decoder. The decoder lives in a module of its own
// (veltrane-film.so, linked against FFmpeg) that the game opens only when a video is first
// played, so starting the game and sitting on the menu map none of FFmpeg's libraries.
#include <cstdint>
#include <string>

#include "runtime/Platform.h"

namespace rt::sdl {

class FilmDecoder {
public:
    /// Raised whenever this interface changes, so a module from another build is refused.
    static constexpr int kInterfaceVersion = 1;

    virtual ~FilmDecoder() = default;

    /// Opens the file and its decoders; audioRate 0 leaves the sound undecoded. On failure
    /// `error` says why and nothing is kept.
    virtual bool Open(const std::string& path, int audioRate, int audioChannels, std::string& error) = 0;

    /// Decoding goes on only while running.
    virtual void SetRunning(bool running) = 0;
    /// Back to the start: the queue and the sound are dropped, the thread seeks.
    virtual void Rewind() = 0;

    /// Takes the queued pictures due by `clock`, the latest into `into` (its buffers are
    /// recycled); returns how many were taken (0: none due).
    virtual int TakeDue(double clock, VideoFrame& into) = 0;
    /// Waits at most `seconds` for a picture to be queued (or the file to end), when none is.
    virtual void WaitForPicture(double seconds) = 0;
    /// The whole file was read (or reading broke off) and every picture was taken.
    virtual bool Finished() const = 0;
    /// Time at which the last picture read so far stops showing.
    virtual double EndTime() const = 0;
    /// Why reading broke off early; empty when it did not (read by the main loop once finished).
    virtual std::string ReadError() const = 0;

    /// Called on the audio thread: fills frames of interleaved 16-bit sound, silence where
    /// nothing is decoded yet.
    virtual void PullAudio(int16_t* out, int frames) = 0;
    /// Seconds of sound handed to the device since the start.
    virtual double AudioPosition() const = 0;
    virtual bool HasAudio() const = 0;
    /// The last pull found less sound than asked (not decoded yet, or the track is over).
    virtual bool AudioStarved() const = 0;

    virtual double Duration() const = 0;
    virtual double FrameDuration() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

}  // namespace rt::sdl

/// The module's one entry point: a new decoder, or null when `interfaceVersion` is not the
/// module's own. The caller owns the decoder and deletes it through its virtual destructor.
extern "C" using VeltraneNewFilmDecoderFn = rt::sdl::FilmDecoder * (*)(int interfaceVersion);
