#pragma once
// The film's sound: an audio device that plays nothing but notes when each clip starts (by
// the world's clock), and the mix of those clips, read from the game's generated WAV files.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/Audio.h"

namespace rt {
class World;
}

namespace veltrane::howtogen {

class SoundTrack : public rt::IAudioDevice {
public:
    explicit SoundTrack(const rt::World& w) : world(w) {}

    int OpenChannel() override { return next++; }
    void CloseChannel(int channel) override { Stop(channel); }
    void Play(int channel, const rt::AudioClip& clip, bool loop, float volume) override;
    void Stop(int channel) override;
    void SetVolume(int, float) override {}
    bool IsPlaying(int channel) const override { return open.count(channel) > 0; }
    void PlayOneShot(int channel, const rt::AudioClip& clip, float volume) override;

    /// Interleaved stereo at 44.1 kHz, `seconds` long; clips missing from audioDir stay silent.
    std::vector<int16_t> Mix(const std::string& audioDir, double seconds, int& missing) const;

    static constexpr int kRate = 44100;

private:
    struct Cue {
        double start, stop;  // stop < 0: to its end (looped clips to the film's end)
        std::string clip;
        float volume;
        bool loop;
    };
    const rt::World& world;
    std::vector<Cue> cues;
    std::map<int, size_t> open;  // channel -> its looping or current cue
    int next = 1;
};

}  // namespace veltrane::howtogen
