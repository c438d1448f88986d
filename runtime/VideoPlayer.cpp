#include "runtime/VideoPlayer.h"

#include "runtime/Check.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace rt {

bool VideoPlayer::Prepare() {
    if (!playback) playback = GetWorld().Platform().CreateVideoPlayback();
    RT_CHECK(playback, "no video playback on this platform", false);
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
    if (playback->Advance(DeltaTime())) {
        if (loop) {
            playback->Stop();
            playback->Play();
        }
        loopPointReached.Invoke();
    }
}

}  // namespace rt
