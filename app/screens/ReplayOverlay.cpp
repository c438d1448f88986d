#include "app/screens/ReplayOverlay.h"

#include "core/replay/ReplayDriver.h"
#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "presentation/replay/ReplayViewer.h"
#include "presentation/replay/WatchReplay.h"
#include "runtime/ui/BackKeyTarget.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "settings/LocalizedText.h"

namespace veltrane::screens {
namespace {

constexpr float kBarY = -800;   // over the game's own bottom bar, which is not the watcher's
constexpr float kNoticeY = 80;  // over the board's middle

}  // namespace

void AddReplayViewer(rt::World& world, const GameScreen& screen, std::shared_ptr<const Replay> replay) {
    rt::GameObject* canvas = screen.canvas.Get();
    if (!canvas) return;
    rt::GameObject* driverObject = world.CreateObject("ReplayDriver", canvas);
    auto* driver = driverObject->AddComponent<ReplayDriver>();
    driver->replay = std::move(replay);
    driver->game = screen.gameController;
    driver->drags = screen.drags;

    // Transparent but hit: a finger on the board or the decks reaches nothing under it.
    rt::GameObject* root = world.CreateObject("ReplayViewer", canvas);
    root->SetSize({Theme::surfaceWidth * 8, Theme::surfaceHeight * 2});
    root->AddComponent<rt::Image>(rt::Color{0, 0, 0, 0});
    auto* viewer = root->AddComponent<ReplayViewer>();
    viewer->driver = driver;

    rt::GameObject* bar =
        kit::MakeCard(root, "Bar", {0, kBarY}, {1000, 170}, &Palette::surface, Theme::panelCorner)->Object();
    kit::MakeLocalizedLabel(bar, "Title", "replay_title", Theme::bodySize + 4, &Palette::text, {-290, 0}, {360, 90});
    // The speed is a number, the same in every language: its label keeps no text key.
    rt::GameObject* speed =
        kit::MakeTextButton(bar, "Speed", "replay_title", {60, 0}, {220, 110}, kit::SecondaryButton());
    rt::GameObject* close = kit::MakeTextButton(bar, "Close", "close", {330, 0}, {280, 110}, kit::PrimaryButton());
    if (rt::GameObject* label = speed->FindChild("Label")) {
        if (auto* words = label->GetComponent<LocalizedText>()) world.DestroyImmediate(words);
        viewer->speedText = label->GetComponent<rt::Text>();
    }

    // Another player's game names them and their score, above the bar.
    if (const std::string whose = WatchCaption(world); !whose.empty()) {
        rt::GameObject* card =
            kit::MakeCard(root, "Whose", {0, kBarY + 150}, {1000, 100}, &Palette::surface, Theme::panelCorner)
                ->Object();
        kit::MakeLabel(card, "Text", whose, Theme::bodySize, &Palette::text, {0, 0}, {960, 80});
    }

    rt::GameObject* notice =
        kit::MakeCard(root, "EndNotice", {0, kNoticeY}, {700, 110}, &Palette::surface, Theme::panelCorner)->Object();
    kit::MakeLocalizedLabel(notice, "Text", "replay_ended", Theme::bodySize, &Palette::text, {0, 0}, {660, 90});
    notice->SetActive(false);
    viewer->endNotice = notice;

    rt::Ref<ReplayViewer> ref(viewer);
    speed->GetComponent<rt::Button>()->onClick.AddListener([ref] {
        if (ReplayViewer* v = ref.Get()) v->CycleSpeed();
    });
    close->GetComponent<rt::Button>()->onClick.AddListener([ref] {
        if (ReplayViewer* v = ref.Get()) v->Close();
    });
    root->AddComponent<rt::BackKeyTarget>()->close = [ref] {
        if (ReplayViewer* v = ref.Get()) v->Close();
    };
}

}  // namespace veltrane::screens
