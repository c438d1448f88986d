#pragma once
// Plays a video file on the object (drawn by the backend into the object's box, keeping the
// picture's shape); raises loopPointReached at the end, and announces each new position, so
// what follows the video (a caption) changes in the step the video does. A file that cannot be
// played still reaches its end (at once), so a screen waiting for it never hangs.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/OwnedChannel.h"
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
    /// Loudness of the video's sound, 0..1 (the game's sound volume).
    void SetVolume(float v);
    float Volume() const { return volume; }
    double Position() const { return playback ? playback->Position() : 0; }
    /// Raised with the new position whenever it changes: as the video plays, and when Play,
    /// Stop or a new playback puts it back to the start.
    ChannelFace<double>& PositionChanged() { return positionChanged.Face(); }
    IVideoPlayback* Playback() const { return playback.get(); }
    bool AddLook(LookHash& hash, LookReach& reach) const override;
    ComponentKind Kind() const override { return ComponentKind::VideoPlayer; }
    /// Lets go of the playback (the backend that made it is shutting down); Prepare or Play
    /// makes a new one.
    void Release() {
        playback.reset();
        AnnouncePosition();
    }

protected:
    void Update() override;

private:
    void AnnouncePosition();
    std::unique_ptr<IVideoPlayback> playback;
    OwnedChannel<double> positionChanged;
    double announced = 0;
    float volume = 1;
    bool failed = false;  // Play without a playback: the end is reported on the next frame
};

}  // namespace rt
