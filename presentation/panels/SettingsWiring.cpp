#include "presentation/panels/SettingsWiring.h"

#include <string>

#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/navigation/MenuKeyButton.h"
#include "presentation/panels/SettingsPanel.h"
#include "rewards/DealManager.h"
#include "rewards/TestRotationCount.h"
#include "rewards/ads/HouseAdService.h"
#include "runtime/Audio.h"
#include "runtime/Check.h"
#include "runtime/Log.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "settings/DebugFlags.h"
#include "settings/LocalizationManager.h"
#include "settings/MusicController.h"
#include "settings/SettingsHolder.h"
#include "settings/VolumeController.h"

namespace veltrane {

void CreateSettingsManagers(rt::World& world) {
    if (!SettingsHolder::Instance(world)) {
        rt::GameObject* settings = world.CreateObject("SettingsHolder");
        settings->AddComponent<SettingsHolder>();
    }
    if (!LocalizationManager::Instance(world))
        world.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
    if (!MusicController::Instance(world)) {
        rt::GameObject* music = world.CreateObject("MusicController");
        auto* source = music->AddComponent<rt::AudioSource>();
        source->clip = rt::MakeClip("music_menu");
        source->loop = true;
        source->playOnAwake = true;
        music->AddComponent<VolumeController>()->volumeItem = VolumeItem::Music;
        auto* controller = music->AddComponent<MusicController>();
        controller->musicMenu = rt::MakeClip("music_menu");
        controller->musicGame = rt::MakeClip("music_game");
    }
}

void FollowSoundVolume(rt::GameObject& effects) {
    // An effects object that already has a controller is left as it is, including the volume it
    // follows.
    if (!effects.GetComponent<VolumeController>())
        effects.AddComponent<VolumeController>()->volumeItem = VolumeItem::Sound;
}

rt::GameObject* MakeSettingsButton(rt::GameObject* parent, rt::Vec2 position, float size) {
    rt::GameObject* button = kit::MakeIconButton(parent, "Settings", "gear", position, size);
    button->AddComponent<MenuKeyButton>();  // a gamepad's Start
    rt::World* world = &parent->GetWorld();
    button->GetComponent<rt::Button>()->onClick.AddListener([world] {
        rt::GameObject* canvas = world->FindWithTag("Canvas");
        RT_CHECK(canvas, "no canvas to open the settings panel on");
        world->Instantiate(SettingsPanelTemplate(), canvas);
    });
    return button;
}

void MakeRotationTestControls(rt::GameObject* parent, rt::Vec2 position) {
    if (!DebugFlags::Of(parent->GetWorld()).controlsEnabled) return;
    rt::World& w = parent->GetWorld();
    rt::GameObject* row = w.CreateObject("RotationTestControls", parent);
    row->SetLocalPosition({position.x, position.y, 0});
    const std::pair<int, const char*> changes[] = {{3, "+3"}, {-1, "-1"}};
    float x = -130;
    for (auto [change, label] : changes) {
        rt::GameObject* b = w.CreateObject("TestRotationCount", row);
        b->SetLocalPosition({x, 0, 0});
        b->SetSize({110, 80});
        b->AddComponent<rt::Image>(Theme::Current(w).accent, "", 24);
        b->AddComponent<rt::Button>();
        b->AddComponent<TestRotationCount>()->change = change;
        rt::GameObject* t = w.CreateObject("Label", b);
        t->SetSize({100, 70});
        t->AddComponent<rt::Text>(label, 40,
                                  Theme::Current(w).accentText);  // a developer's label, not shown to players
        x += 130;
    }
    rt::GameObject* spin = w.CreateObject("TestRotation", row);
    spin->SetLocalPosition({x, 0, 0});
    spin->SetSize({80, 80});
    spin->AddComponent<rt::Image>(Theme::Current(w).accent, "arrow_rotate");
    auto* test = spin->AddComponent<TestRotation>();
    spin->AddComponent<rt::Button>()->onClick.AddListener([ref = rt::Ref<TestRotation>(test)] {
        if (auto* t = ref.Get()) t->RotateTest();
    });
}

void StartAdsAtStartUp(rt::World& world) {
    ConfigureHouseAds(world);
    if (DealManager* deals = DealManager::Instance(world).Get()) deals->StartAds(false);
}

void ConfigureHouseAds(rt::World& world) {
    // The house ads speak the game's language and show its colours.
    ads::HouseAdOptions& houseAds = ads::HouseAdService::Defaults(world);
    houseAds.localize = [&world](const std::string& key) { return Localize(world, key); };
    houseAds.cellColor = [](int value) {
        return Theme::Day().piece[static_cast<size_t>(value < 1 ? 1 : value > 9 ? 9 : value)];
    };
    houseAds.numberColor = [](int value) {
        return Theme::Day().number[static_cast<size_t>(value < 1 ? 1 : value > 9 ? 9 : value)];
    };
}

}  // namespace veltrane
