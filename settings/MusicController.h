#pragma once
// The music of the whole run: the game track while the game panel is the topmost open panel,
// the menu track everywhere else. It changes track only when that state changes, so the music
// runs on unbroken across screens that want the same track.
#include <string>

#include "runtime/Audio.h"
#include "runtime/Coroutine.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"

namespace veltrane {

class MusicController : public rt::Component {
public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<MusicController>& Instance(rt::World& world) { return rt::InstanceOf<MusicController>(world); }

    rt::AudioClipPtr musicGame;
    rt::AudioClipPtr musicMenu;
    std::string mySceneName;
    rt::Ref<rt::AudioSource> source;
    bool gamePanelState = false;

    std::string currentSceneName() const;
    /// The top-panel test on the object tagged "GamePanel"; false when there is none.
    bool gamePanelLastSibling() const;

    /// Re-tests the top panel after the current frame; bound to the opening and closing of
    /// the game screen's panels.
    void PanelDeployedClosed();
    /// Plays the wanted track unless it is already the current one; false without an output.
    bool SwitchClips();

protected:
    void Awake() override;
    void Start() override;

private:
    void ActiveSceneChanged(const std::string& previous, const std::string& next);
    rt::Task RetestAfterFrame();
    rt::Subscription sceneChanged;
};

}  // namespace veltrane
