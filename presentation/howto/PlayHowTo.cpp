#include "presentation/howto/PlayHowTo.h"

#include "settings/SettingsHolder.h"

namespace veltrane {

void PlayHowTo::SetMode(rt::RenderMode mode) {
    if (rt::Canvas* c = myCanvas.Get()) c->renderMode = mode;
}

void PlayHowTo::PrepareVideoPanel() {
    videoPlayer = Object()->GetComponent<rt::VideoPlayer>();
    if (rt::VideoPlayer* v = videoPlayer.Get()) v->Prepare();
    SetMode(rt::RenderMode::Camera);
    if (rt::GameObject* p = instructionsPanel.Get()) p->SetActive(false);
}

void PlayHowTo::SetCanvas() {
    rt::VideoPlayer* v = videoPlayer.Get();
    if (!v) return;
    // One subscription however often the panel opens.
    endSub = v->loopPointReached.Subscribe([this, v] { EndReached(v); });
    v->Play();
}

void PlayHowTo::PlayPause() {
    rt::VideoPlayer* v = videoPlayer.Get();
    if (!v) return;
    if (v->IsPlaying())
        v->Pause();
    else
        v->Play();
}

void PlayHowTo::HideVideoPanel() {
    if (rt::VideoPlayer* v = videoPlayer.Get()) v->Stop();
    // The instructions and drawing mode are restored even when no player was found.
    if (rt::GameObject* p = instructionsPanel.Get()) p->SetActive(true);
    // Needed here as well as in EndReached, since a panel closed midway has not reached the
    // video's end.
    SetMode(rt::RenderMode::Overlay);
}

void PlayHowTo::EndReached(rt::VideoPlayer*) { SetMode(rt::RenderMode::Overlay); }

void PlayHowTo::Update() {
    rt::VideoPlayer* v = videoPlayer.Get();
    if (!v) return;  // before the panel was prepared, the play button is left as it is
    if (rt::GameObject* b = playButton.Get()) b->SetActive(!v->IsPlaying());
    if (SettingsHolder* s = SettingsHolder::Instance(GetWorld()).Get()) v->SetVolume(s->soundVolume);
}

}  // namespace veltrane
