#pragma once
// Audio outputs. An AudioSource plays one current clip (looped or not) and one-shot clips on top;
// the device behind it is the SDL mixer in the game and a recorder in tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Component.h"

namespace rt {

/// A clip is known by name; the device maps names to decoded sounds.
struct AudioClip {
    std::string name;
    float length = 0;  // seconds, when known
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

inline AudioClipPtr MakeClip(std::string name, float length = 0) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), length});
}

/// Sound produced while it plays (a video's track): the device pulls interleaved 16-bit samples
/// on its own thread. Destroying the stream stops it; no pull runs after that.
class IAudioStream {
public:
    virtual ~IAudioStream() = default;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPaused(bool paused) = 0;
};
struct AudioStreamFormat {
    int rate = 0;
    int channels = 0;
};
/// Fills `frames` sample frames (frames × channels samples); called on the audio thread.
using AudioPull = std::function<void(int16_t* out, int frames)>;

class IAudioDevice {
public:
    /// A stream in the device's own format (written to `format`); null where the device
    /// plays nothing, which callers take as silence.
    virtual std::unique_ptr<IAudioStream> OpenStream(AudioPull, AudioStreamFormat& /*format*/) { return nullptr; }
    virtual ~IAudioDevice() = default;
    /// Each source gets a channel id; Play replaces what that channel plays.
    virtual int OpenChannel() = 0;
    virtual void CloseChannel(int channel) = 0;
    virtual void Play(int channel, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual void PlayOneShot(int channel, const AudioClip& clip, float volume) = 0;
    /// The game is at rest: a device whose output has been quiet for a while may let it go
    /// (no thread of its own wakes) until the next sound. Milliseconds until it should be
    /// asked again, or -1 when it needs no asking.
    virtual int RestWhenQuiet() { return -1; }
    /// Held, everything playing stops where it is and nothing new sounds; let go, it goes on
    /// from there (the window lost the focus, or the player muted the game).
    virtual void SetHeld(bool /*on*/) {}
};

/// Plays nothing (no audio device).
class SilentAudioDevice : public IAudioDevice {
public:
    int OpenChannel() override { return next++; }
    void CloseChannel(int) override {}
    void Play(int, const AudioClip&, bool, float) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    bool IsPlaying(int) const override { return false; }
    void PlayOneShot(int, const AudioClip&, float) override {}

private:
    int next = 1;
};

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;

    float Volume() const { return volume; }
    void SetVolume(float v);
    void Play();
    void PlayOneShot(const AudioClipPtr& oneShot);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int channel = 0;
    float volume = 1;
};

}  // namespace rt
