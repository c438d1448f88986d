#include "runtime/VideoPlayer.h"

#include "runtime/Check.h"
#include "runtime/Log.h"
#include "runtime/Look.h"
#include "runtime/World.h"

namespace rt {

bool VideoPlayer::AddLook(LookHash& h, LookReach&) const {
    // The picture shown changes with every new frame the player hands out.
    const IVideoPlayback* shown = Playback();
    const VideoFrame* frame = shown ? shown->CurrentFrame() : nullptr;
    h.Int(6), h.Int(frame ? frame->serial : 0);
    return true;
}

bool VideoPlayer::Prepare() {
    if (!playback) playback = GetWorld().Platform().CreateVideoPlayback();
    RT_CHECK(playback, "no video playback on this platform", false);
    playback->SetVolume(volume);
    const bool prepared = playback->Prepare(path);
    AnnouncePosition();
    return prepared;
}

void VideoPlayer::Play() {
    if (!playback && !Prepare()) {
        failed = true;
        return;
    }
    playback->Play();
    AnnouncePosition();
}

void VideoPlayer::SetVolume(float v) {
    volume = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (playback) playback->SetVolume(volume);
}

void VideoPlayer::Pause() {
    if (playback) playback->Pause();
}

void VideoPlayer::Stop() {
    if (playback) playback->Stop();
    AnnouncePosition();
}

void VideoPlayer::AnnouncePosition() {
    const double now = Position();
    if (now == announced) return;
    announced = now;
    positionChanged.Raise(now);
}

void VideoPlayer::Update() {
    if (failed) {
        failed = false;
        loopPointReached.Invoke();
        return;
    }
    if (!playback || !playback->IsPlaying()) return;
    GetWorld().RequestFrame();  // a playing video shows a frame as each falls due
    const bool ended = playback->Advance(DeltaTime());
    if (ended && loop) {
        playback->Stop();
        playback->Play();
    }
    AnnouncePosition();
    if (ended) loopPointReached.Invoke();
}

}  // namespace rt
