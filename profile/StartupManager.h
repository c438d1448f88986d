#pragma once
// The first screen's step: waits until the cloud services are ready and the texts are
// loaded, then opens the sign-in screen. When the services are not ready it shows its
// problem panel, from which the player retries or plays offline; it never stays stuck.
#include <functional>
#include <string>

#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/World.h"

namespace veltrane {

class StartupManager : public rt::Component {
public:
    /// The sign-in screen.
    std::string nextScene = "Login";
    /// Whether the localized texts are loaded; installed by the screen (none: they are).
    std::function<bool()> textsReady;
    /// Shows or hides the screen's loading overlay while the check runs; installed by the screen.
    std::function<void(bool show)> showLoading;
    /// Shown when the readiness check fails (with a retry and an offline button); optional.
    rt::Ref<rt::GameObject> problemPanel;

    bool ready = false;
    /// The last readiness check failed; its reason.
    std::string problem;
    /// The player chose to play without the online service this run (one choice per world).
    struct OfflineChoice {
        bool offline = false;
    };
    static bool& Offline(rt::World& world) { return world.Local<OfflineChoice>().offline; }

    /// Starts the readiness check again (the problem panel's retry button).
    void Retry();
    /// Goes on without the online service (the problem panel's offline button).
    void PlayOffline();

protected:
    void Start() override;

private:
    void CheckReady();
    rt::Task Run();
    bool checking = false;
};

}  // namespace veltrane
