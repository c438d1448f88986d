#pragma once
// Plays a video file on the object (drawn by the backend); raises loopPointReached at the end.
#include <memory>
#include <string>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Platform.h"

namespace rt {

class VideoPlayer : public Component {
public:
    std::string path;
    bool loop = false;
    EventChannel<> loopPointReached;

    bool Prepare();
    bool IsPrepared() const { return playback && playback->IsPrepared(); }
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return playback && playback->IsPlaying(); }
    IVideoPlayback* Playback() const { return playback.get(); }

protected:
    void Update() override;

private:
    std::unique_ptr<IVideoPlayback> playback;
};

}  // namespace rt
