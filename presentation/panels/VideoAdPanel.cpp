#include "presentation/panels/VideoAdPanel.h"

#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Card.h"
#include "presentation/theme/SetTextColor.h"
#include "rewards/DealManager.h"
#include "runtime/World.h"
#include "runtime/ui/BackKeyTarget.h"
#include "runtime/ui/Button.h"
#include "settings/LocalizationManager.h"

namespace veltrane {

void VideoAdPanel::ShowMessage(const std::string& messageKey) {
    if (rt::GameObject* box = messagePanel.Get()) {
        box->SetActive(true);
        box->SetAsLastSibling();
    }
    if (rt::Text* t = messageText.Get()) t->text = Localize(GetWorld(), messageKey);
}

void VideoAdPanel::HideMessage() {
    if (rt::GameObject* box = messagePanel.Get()) box->SetActive(false);
}

void VideoAdPanel::ResetRewardStatus() {
    if (!isUsed) return;
    isUsed = false;
    if (DealManager* deals = DealManager::Instance(GetWorld()).Get()) deals->rotationRewarded = false;
}

VideoAdPanel* AddVideoAdPanel(rt::GameObject* parent) {
    rt::World& w = parent->GetWorld();
    rt::GameObject* holder = w.CreateObject("VideoAdPanel", parent);
    rt::GameObject* box = kit::MakeCard(holder, "MessageBox", {0, 0}, {860, 420})->Object();
    rt::GameObject* message = w.CreateObject("Message", box);
    message->SetLocalPosition({0, 50, 0});
    message->SetSize({760, 220});
    auto* text = message->AddComponent<rt::Text>("", Theme::bodySize, Theme::Current(w).text);
    text->fitWidth = false;
    message->AddComponent<SetTextColor>();
    rt::GameObject* ok = kit::MakeTextButton(box, "Ok", "ok", {0, -130}, {320, 110}, kit::PrimaryButton());

    auto* panel = holder->AddComponent<VideoAdPanel>();
    panel->messagePanel = box;
    panel->messageText = text;
    rt::Ref<VideoAdPanel> ref(panel);
    auto hide = [ref] {
        if (auto* p = ref.Get()) p->HideMessage();
    };
    ok->GetComponent<rt::Button>()->onClick.AddListener(hide);
    box->AddComponent<rt::BackKeyTarget>()->close = hide;
    box->SetActive(false);
    return panel;
}

}  // namespace veltrane
