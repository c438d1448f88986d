#include "settings/MusicController.h"

#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"
#include "settings/TopPanelTest.h"

namespace veltrane {

void MusicController::Awake() {
    if (!rt::RegisterSingleInstance(this)) return;
    Object()->MarkSurvive();
    sceneChanged = GetWorld().activeScreenChanged.Subscribe(
        [this](const std::string& previous, const std::string& next) { ActiveSceneChanged(previous, next); });
}

void MusicController::Start() {
    source = Object()->GetComponent<rt::AudioSource>();
    mySceneName = currentSceneName();
    gamePanelState = false;
}

std::string MusicController::currentSceneName() const { return GetWorld().ActiveScreenName(); }

bool MusicController::gamePanelLastSibling() const {
    const rt::GameObject* panel = GetWorld().FindWithTag("GamePanel");
    return panel && IsTopPanel(*panel, true);
}

void MusicController::ActiveSceneChanged(const std::string&, const std::string& next) {
    // Before its first frame (the very first screen change of a run) the controller has not
    // found its output yet: expected, and the output starts the menu track by itself.
    if (next != mySceneName && !SwitchClips())
        rt::Log::Info("MusicController could not switch clips: no audio output yet");
    mySceneName = next;
}

bool MusicController::SwitchClips() {
    rt::AudioSource* output = source.Get();
    if (!output) return false;
    mySceneName = currentSceneName();
    gamePanelState = gamePanelLastSibling();
    const rt::AudioClipPtr& wanted = gamePanelState ? musicGame : musicMenu;
    // Clips are known by name; the same track keeps playing.
    const bool same = output->clip && wanted ? output->clip->name == wanted->name : output->clip == wanted;
    if (same) return true;
    output->clip = wanted;
    output->Play();
    return true;
}

void MusicController::PanelDeployedClosed() { StartCoroutine(RetestAfterFrame()); }

rt::Task MusicController::RetestAfterFrame() {
    co_await rt::WaitEndOfFrame();
    if (gamePanelLastSibling() != gamePanelState && !SwitchClips())
        rt::Log::Error("MusicController could not switch clips: no audio output yet");
}

}  // namespace veltrane
