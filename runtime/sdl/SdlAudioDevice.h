#pragma once
// Sound through SDL_mixer. Clips are files "<clip name>.ogg" (or .wav) in the audio folder.
// A looping clip (the music) is streamed from its file, never decoded whole: the first source
// to loop a clip owns the mixer's music stream, a second one at the same time falls back to
// a decoded clip. Other clips are decoded on first use and kept. Each source has a mixer
// channel of its own for its current clip; one-shots share a pool of channels (the oldest is
// cut when all are busy). While nothing has played for a moment and the game rests, the
// output is closed, so no audio thread wakes (a loop turned all the way down counts as quiet);
// the next sound, or turning such a loop up, opens it again.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace rt::sdl {

class SdlAudioDevice : public IAudioDevice {
public:
    /// Expects the mixer to be open (see CreateAudioDevice); closes it when destroyed.
    explicit SdlAudioDevice(std::string audioDir);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int OpenChannel() override;
    void CloseChannel(int channel) override;
    void Play(int channel, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;
    void PlayOneShot(int channel, const AudioClip& clip, float volume) override;
    /// A mixer channel of its own playing silence, whose samples the stream writes in (a
    /// mixer effect), so the stream is mixed and leveled like every other sound.
    std::unique_ptr<IAudioStream> OpenStream(AudioPull pull, AudioStreamFormat& format) override;
    int RestWhenQuiet() override;
    /// Pauses the channels and the stream where they are; one-shots asked for meanwhile are
    /// dropped (they would sound late), loops start paused.
    void SetHeld(bool on) override;

    /// How long the output stays open after the last sound (a burst of sounds opens it once).
    void SetRestDelay(int milliseconds) { restDelay = milliseconds; }
    /// True while the output is open (its thread running).
    bool Awake() const { return awake; }

    /// Decodes the clip now (start-up, to avoid a hitch at first play); false when missing.
    bool Preload(const std::string& clipName);

private:
    static constexpr int kOneShotChannels = 16;
    friend class MixerStream;
    Mix_Chunk* Load(const std::string& name);
    /// The clip's file, empty when there is none.
    std::string PathOf(const std::string& name) const;
    /// Streams the clip in a loop for `channel`; false when it cannot be streamed.
    bool Stream(int channel, const std::string& name, float volume);
    void StopStream();
    int MixerChannel(int channel);
    /// Opens the output again after a rest; false when it cannot be (then sounds stay silent).
    bool Wake();
    void SetUpChannels();
    bool Quiet() const;
    /// The mixer plays something on the channel.
    bool Sounding(int channel) const;
    /// A loop on the channel turned all the way down.
    bool Muted(int channel) const;

    std::string dir;
    std::map<std::string, Mix_Chunk*> chunks;  // null: missing, reported once
    Mix_Music* music = nullptr;                // the streamed clip, and its name
    std::string musicName;
    int musicChannel = 0;        // the source that owns the stream; 0: none
    std::map<int, int> mixerOf;  // source channel -> mixer channel
    std::vector<int> freeMixer;
    int mixerCount = kOneShotChannels;
    int next = 1;
    std::vector<uint8_t> silence;
    Mix_Chunk* silentChunk = nullptr;
    struct Loop {
        std::string clip;
        float volume;
    };
    std::map<int, Loop> loops;  // source channel -> the loop it was asked to play
    bool awake = true;
    bool held = false;
    int streams = 0;          // open video streams keep the output awake
    int restDelay = 2000;     // ms
    uint64_t quietSince = 0;  // SDL ticks when the output was last found quiet; 0: not quiet
};

/// SDL_mixer on the default output, or silence (with one log line) when there is no audio
/// device or it cannot be opened. Never blocks for long and never throws.
std::shared_ptr<IAudioDevice> CreateAudioDevice(const std::string& audioDir);

}  // namespace rt::sdl
