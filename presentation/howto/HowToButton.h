#pragma once
// The buttons of the how-to-play video panel: play/pause, and closing the panel (the video
// stops and the instructions come back; the panel itself is hidden too).
#include "presentation/howto/PlayHowTo.h"
#include "presentation/panels/ButtonAction.h"

namespace veltrane {

class HowToButton : public ButtonAction {
public:
    enum class Action { PlayPause, HideVideoPanel };
    rt::Ref<PlayHowTo> target;
    Action action = Action::PlayPause;
    /// Hidden with HideVideoPanel (the video panel).
    rt::Ref<rt::GameObject> panel;

protected:
    void OnClicked() override {
        PlayHowTo* t = target.Get();
        if (!t) return;
        if (action == Action::PlayPause) {
            t->PlayPause();
            return;
        }
        t->HideVideoPanel();
        if (rt::GameObject* p = panel.Get()) p->SetActive(false);
    }
};

/// On the video panel: each time it opens, the video is prepared and started.
class VideoPanelOpening : public rt::Component {
public:
    rt::Ref<PlayHowTo> target;

protected:
    void OnEnable() override {
        if (PlayHowTo* t = target.Get()) {
            t->PrepareVideoPanel();
            t->SetCanvas();
        }
    }
};

}  // namespace veltrane
