#include "app/screens/StartScreen.h"

#include "app/screens/Overlays.h"
#include "app/screens/ScreenKit.h"
#include "core/flow/GameHolder.h"
#include "presentation/Theme.h"
#include "presentation/panels/SettingsWiring.h"
#include "presentation/loading/LoadingViewItem.h"
#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "rewards/DealManager.h"
#include "runtime/Log.h"
#include "settings/LocalizationManager.h"

namespace veltrane::screens {
namespace {

/// Each run-long manager on its own object; each marks itself to survive screen changes.
template <class T>
void Manager(rt::World& world, const char* name) {
    world.CreateObject(name)->AddComponent<T>();
}

}  // namespace

void BuildStartScreen(rt::World& world) {
    Manager<GameHolder>(world, "GameHolder");
    Manager<cloud::CloudServices>(world, "CloudServices");
    Manager<LoginManager>(world, "LoginManager");
    Manager<DealManager>(world, "DealManager");
    CreateSettingsManagers(world);

    rt::GameObject* canvas = MakeCanvas(world);
    // The table is not loaded yet: the game's name is a name in every language.
    MakeLabel(canvas, "Title", "Veltrane", Theme::titleSize * 1.2f, &Palette::backgroundText, {0, 120}, {900, 160});
    auto* loading = canvas->AddComponent<LoadingViewItem>();
    loading->loadingTemplate = LoadingOverlayTemplate();
    canvas->AddComponent<StartFlow>();
}

void StartFlow::Start() { StartCoroutine(Run()); }

rt::Task StartFlow::Run() {
    StartAdsAtStartUp(GetWorld());  // as without consent, until the game asks for it
    if (auto* loading = LoadingViewItem::instance.Get()) loading->Show(true, this);
    // Every later screen takes its texts from the table: wait for it (a little, at most).
    const double until = GetWorld().Time() + textTableWait;
    while (LocalizationManager::instance && !LocalizationManager::instance->GetIsReady() && GetWorld().Time() < until)
        co_await rt::WaitNextFrame();
    rt::Ref<StartFlow> self(this);
    auto next = [self] {
        if (auto* s = self.Get()) s->GetWorld().LoadScreen(s->nextScreen);
    };
    LoginManager* login = LoginManager::instance.Get();
    if (!login) {
        rt::Log::Error("Start: no LoginManager; playing without an account");
        next();
        co_return;
    }
    login->SignInLocally([next](bool signedIn) {
        if (!signedIn) rt::Log::Error("Start: not signed in; playing without an account");
        next();
    });
}

}  // namespace veltrane::screens
