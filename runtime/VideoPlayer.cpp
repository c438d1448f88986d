#include "runtime/VideoPlayer.h"

#include "runtime/Log.h"
#include "runtime/World.h"

namespace rt {

bool VideoPlayer::Prepare() {
    if (!playback) playback = GetWorld().Platform().CreateVideoPlayback();
    if (!playback) {
        Log::Error("No video playback on this platform");
        return false;
    }
    return playback->Prepare(path);
}

void VideoPlayer::Play() {
    if (!playback && !Prepare()) return;
    playback->Play();
}

void VideoPlayer::Pause() {
    if (playback) playback->Pause();
}

void VideoPlayer::Stop() {
    if (playback) playback->Stop();
}

void VideoPlayer::Update() {
    if (!playback || !playback->IsPlaying()) return;
    GetWorld().RequestFrame();  // a playing video shows a frame as each falls due
    if (playback->Advance(DeltaTime())) {
        if (loop) {
            playback->Stop();
            playback->Play();
        }
        loopPointReached.Invoke();
    }
}

}  // namespace rt
