#include "app/screens/StartScreen.h"

#include "app/screens/LoginScreen.h"
#include "app/screens/OnlinePanels.h"
#include "app/screens/Overlays.h"
#include "core/flow/GameHolder.h"
#include "engagement/consent/GDPRManager.h"
#include "presentation/Theme.h"
#include "presentation/gameover/GameOverManager.h"
#include "presentation/kit/Canvas.h"
#include "presentation/kit/Label.h"
#include "presentation/loading/LoadingViewItem.h"
#include "presentation/panels/SettingsPanel.h"
#include "presentation/panels/SettingsWiring.h"
#include "profile/StartupManager.h"
#include "profile/cloud/CloudServices.h"
#include "profile/leaderboard/UnsentBestsSender.h"
#include "profile/promotion/PromotionController.h"
#include "rewards/DealManager.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"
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
    // Bests the service missed, sent once it answers again, each with its game's replay.
    world.CreateObject("UnsentBests")->AddComponent<UnsentBestsSender>()->replayBytes =
        [&world](const std::string& file) { return GameOverManager::ReplayForUpload(world, file); };
    Manager<DealManager>(world, "DealManager");
    Manager<PromotionController>(world, "PromotionController");
    CreateSettingsManagers(world);
    // The advertising service starts with the player's consent, after the sign-in.
    ConfigureHouseAds(world);
    // The settings reopen the consent panel; closing it records the new answer.
    AdPreferencesAction(world) = [&world] {
        GDPRManager* consent = GDPRManager::Instance(world).Get();
        rt::GameObject* canvas = world.FindWithTag("Canvas");
        if (consent && consent->panelGDPR && canvas) world.Instantiate(consent->panelGDPR, canvas);
    };
    rt::GameObject* canvas = kit::MakeCanvas(world);
    // The table is not loaded yet: the game's name is a name in every language.
    kit::MakeLabel(canvas, "Title", "Veltrane", Theme::titleSize * 1.2f, &Palette::backgroundText, {0, 120},
                   {900, 160});
    auto* loading = canvas->AddComponent<LoadingViewItem>();
    loading->loadingTemplate = LoadingOverlayTemplate();

    auto* startup = canvas->AddComponent<StartupManager>();
    startup->nextScene = kLoginScreen;
    // Every later screen takes its texts from the table: wait for it (a little, at most).
    const double textsBy = world.Time() + 5;
    startup->textsReady = [&world, textsBy] {
        LocalizationManager* texts = LocalizationManager::Instance(world).Get();
        return !texts || texts->GetIsReady() || world.Time() >= textsBy;
    };
    startup->problemPanel = MakeStartupProblemPanel(canvas, startup);
    startup->showLoading = [&world, ref = rt::Ref<StartupManager>(startup)](bool show) {
        if (LoadingViewItem* l = LoadingViewItem::Instance(world).Get()) l->Show(show, ref.Get());
    };
}

}  // namespace veltrane::screens
