#pragma once
// Per-screen music rule on its own audio output: its clip while its game panel is the topmost
// open panel, the menu clip otherwise, re-tested every frame.
#include "runtime/Audio.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"

namespace veltrane {

class GameSceneMusic : public rt::Component {
public:
    rt::AudioClipPtr defaultClip;
    rt::AudioClipPtr menuClip;
    rt::Ref<rt::GameObject> gamePanel;
    bool gameOn = true;

protected:
    void Start() override;
    void Update() override;

private:
    bool GamePanelOnTop() const;
    rt::Ref<rt::AudioSource> source;
};

}  // namespace veltrane
