/*
 * Keeps two views of the sound requests: a log of calls in order, and the present state of each
 * channel. Playing, stopping and changing volume update both, a one-shot is only logged, and
 * opening or closing a channel changes only the map.
 */
#pragma once
// An audio device that plays nothing and records what it was asked, for tests.
#include <map>
#include <string>
#include <vector>

#include "runtime/Audio.h"

namespace rt {

class RecordingAudioDevice : public IAudioDevice {
public:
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
        // Numbers start at 1 and are not reused after CloseChannel, so a logged number stays
        // unambiguous.
        return next++;
    }
    void CloseChannel(int ch) override { channels.erase(ch); }
    void Play(int ch, const AudioClip& clip, bool loop, float volume) override {
        channels[ch] = {clip.name, true, loop, volume};
        calls.push_back({"play", ch, clip.name, volume});
    }
    void Stop(int ch) override {
        channels[ch].playing = false;
        calls.push_back({"stop", ch, channels[ch].clip, channels[ch].volume});
    }
    void SetVolume(int ch, float volume) override {
        channels[ch].volume = volume;
        calls.push_back({"volume", ch, channels[ch].clip, volume});
    }
    // No time passes here: even a clip that does not loop counts as playing until Stop or
    // CloseChannel.
    bool IsPlaying(int ch) const override {
        auto it = channels.find(ch);
        return it != channels.end() && it->second.playing;
    }
    void PlayOneShot(int ch, const AudioClip& clip, float volume) override {
        calls.push_back({"oneshot", ch, clip.name, volume});
    }

    std::vector<Call> calls;
    std::map<int, Channel> channels;

private:
    int next = 1;
};

}  // namespace rt
