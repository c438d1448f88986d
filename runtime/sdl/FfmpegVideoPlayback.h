#pragma once
// The video player of the real game: a VideoDecoder reads ahead on its own thread while the
// video plays (the decoder comes from the film module, opened on the first Prepare); each frame the main loop takes the picture due on the playback clock (the
// frame time, pulled back to the sound's clock when the two drift apart, so a long frame does
// not leave the pictures behind the sound). A file that cannot be read is reported in one log
// line and plays as an empty video: Play reaches the end at once.
#include <memory>
#include <string>

#include "runtime/Audio.h"
#include "runtime/Platform.h"
#include "runtime/sdl/FilmDecoder.h"

namespace rt::sdl {

class FfmpegVideoPlayback : public IVideoPlayback {
public:
    /// audio: where the sound goes (null or a silent device: the sound is not decoded).
    explicit FfmpegVideoPlayback(std::shared_ptr<IAudioDevice> audio = nullptr);
    ~FfmpegVideoPlayback() override;

    bool Prepare(const std::string& path) override;
    bool IsPrepared() const override { return prepared; }
    void Play() override;
    void Pause() override;
    void Stop() override;
    bool IsPlaying() const override { return playing; }
    bool Advance(float deltaTime) override;
    void SetVolume(float volume) override;
    const VideoFrame* CurrentFrame() const override { return shown ? &current : nullptr; }
    double Position() const override { return clock; }
    double Duration() const override { return decoder ? decoder->Duration() : 0; }

    /// How long a frame may wait for a picture that is due and not decoded yet: a moment in
    /// the game; tests on a simulated clock wait for every picture.
    void SetDecodeWait(double seconds) { decodeWait = seconds; }

    /// Pictures taken off the queue since the last start from the beginning (shown, or passed
    /// over within one long frame).
    int FramesShown() const { return framesShown; }
    int Width() const { return decoder ? decoder->Width() : 0; }
    int Height() const { return decoder ? decoder->Height() : 0; }

private:
    void SetRunning(bool on);

    std::shared_ptr<IAudioDevice> audioDevice;
    std::unique_ptr<IAudioStream> sound;
    std::unique_ptr<FilmDecoder> decoder;
    VideoFrame current;
    std::string path;
    bool prepared = false, failed = false, playing = false, atEnd = false, shown = false;
    bool errorReported = false;
    double clock = 0;
    double nextDue = 0;  // when the picture after the shown one is due
    int framesShown = 0;
    float volume = 1;
    double decodeWait = 0.004;
};

}  // namespace rt::sdl
