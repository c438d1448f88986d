#include "presentation/panels/MessagePanel.h"

#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "presentation/kit/Modal.h"
#include "presentation/panels/PanelDisplayControl.h"
#include "presentation/theme/SetTextColor.h"
#include "rewards/DealManager.h"
#include "runtime/World.h"
#include "runtime/ui/BackKeyTarget.h"
#include "settings/LocalizationManager.h"
#include "settings/PanelMusicNotifier.h"

namespace veltrane {

void MessagePanel::Start() {
    DealManager* deals = DealManager::Instance(GetWorld()).Get();
    const bool ready = deals && deals->IsRewardVideoReady();
    if (rt::Button* b = button.Get()) {
        clicked = b->onClick.Subscribe([this] { ShowVideo(); });
        b->interactable = ready;
    }
    if (rt::Text* t = text.Get()) t->text = Localize(GetWorld(), ready ? "rotation_is_not_enabled" : "noVideo");
}

void MessagePanel::ShowVideo() {
    if (DealManager* deals = DealManager::Instance(GetWorld()).Get()) deals->ShowRewardedVideo();
}

namespace {

void Build(rt::GameObject& root) {
    kit::MakeModalRoot(root);
    root.AddComponent<PanelMusicNotifier>();
    rt::GameObject* card = kit::MakeCard(&root, "Card", {0, 0}, {900, 760})->Object();
    auto* slide = root.AddComponent<PanelDisplayControl>();
    slide->myWindow = card;
    rt::Ref<PanelDisplayControl> slideRef(slide);
    auto hide = [slideRef] {
        if (auto* s = slideRef.Get()) s->Hide();
    };

    // Clear of the close button on its right.
    kit::MakeLocalizedLabel(card, "Title", "rotations_left", Theme::headingSize * 0.8f, &Palette::text, {-50, 280},
                            {540, 100});
    rt::GameObject* close = kit::MakeIconButton(card, "Close", "close", {350, 280}, 100);
    close->GetComponent<rt::Button>()->onClick.AddListener(hide);
    root.GetComponent<rt::BackKeyTarget>()->close = hide;

    rt::GameObject* message = root.GetWorld().CreateObject("Message", card);
    message->SetLocalPosition({0, 60, 0});
    message->SetSize({780, 260});
    auto* text = message->AddComponent<rt::Text>("", Theme::bodySize, Theme::Current(root.GetWorld()).text);
    text->fitWidth = false;  // a sentence or two: wrapped, not shrunk
    message->AddComponent<SetTextColor>();

    rt::GameObject* watch = kit::MakeTextButton(card, "WatchVideo", "watch_video", {0, -230},
                                                {520, Theme::buttonHeight}, kit::PrimaryButton());
    // The video covers the screen; the panel has done its work once it starts.
    watch->GetComponent<rt::Button>()->onClick.AddListener(hide);

    auto* panel = root.AddComponent<MessagePanel>();
    panel->button = watch->GetComponent<rt::Button>();
    panel->text = text;
}

}  // namespace

rt::TemplatePtr MessagePanelTemplate() { return rt::MakeTemplate("MessagePanel", Build); }

}  // namespace veltrane
