#pragma once
// An audio device that plays nothing and records what it was asked, for tests: the latest
// kKeptCalls calls, so a long run (the simulator's thousands of games) keeps its memory flat.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "runtime/Audio.h"

namespace rt {

class RecordingAudioDevice : public IAudioDevice {
public:
    /// Far more than a test looks back on.
    static constexpr size_t kKeptCalls = 4096;

    struct Call {
        std::string what;  // "play", "oneshot", "stop", "volume"
        int channel;
        // For "stop" and "volume" this is the clip the channel last played, empty if there was
        // none.
        std::string clip;
        float volume;
    };
    struct Channel {
        std::string clip;
        bool playing = false;
        bool loop = false;
        float volume = 1;
    };

    int OpenChannel() override {
        channels[next] = {};
        return next++;
    }
    void CloseChannel(int ch) override { channels.erase(ch); }
    void Play(int ch, const AudioClip& clip, bool loop, float volume) override {
        channels[ch] = {clip.name, true, loop, volume};
        Note({"play", ch, clip.name, volume});
    }
    void Stop(int ch) override {
        channels[ch].playing = false;
        Note({"stop", ch, channels[ch].clip, channels[ch].volume});
    }
    void SetVolume(int ch, float volume) override {
        channels[ch].volume = volume;
        Note({"volume", ch, channels[ch].clip, volume});
    }
    bool IsPlaying(int ch) const override {
        auto it = channels.find(ch);
        return it != channels.end() && it->second.playing;
    }
    void PlayOneShot(int ch, const AudioClip& clip, float volume) override { Note({"oneshot", ch, clip.name, volume}); }

    /// The latest calls, oldest first.
    std::deque<Call> calls;
    std::map<int, Channel> channels;

private:
    void Note(Call call) {
        if (calls.size() >= kKeptCalls) calls.pop_front();
        calls.push_back(std::move(call));
    }

    int next = 1;
};

}  // namespace rt
