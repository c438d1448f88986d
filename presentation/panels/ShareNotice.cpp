#include "presentation/panels/ShareNotice.h"

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizationManager.h"

namespace veltrane {

void ShareNotice::OnEnable() {
    rt::Ref<ShareNotice> self(this);
    listening = GetWorld().ShareSheet().shared.Subscribe([self](const rt::ShareOutcome& outcome) {
        if (auto* me = self.Get()) me->Show(outcome);
    });
}

std::string ShareNotice::MessageFor(rt::World& world, const rt::ShareOutcome& outcome) {
    switch (outcome.kind) {
        case rt::ShareOutcome::Kind::Copied: return Localize(world, "copied_notice");
        case rt::ShareOutcome::Kind::Saved: return Localize(world, "picture_saved");
        case rt::ShareOutcome::Kind::Sent: return {};
        case rt::ShareOutcome::Kind::Failed: return Localize(world, "share_failed");
    }
    return {};
}

void ShareNotice::Show(const rt::ShareOutcome& outcome) { ShowMessage(MessageFor(GetWorld(), outcome), outcome.place); }

void ShareNotice::ShowMessage(const std::string& message, const std::string& place, float seconds, bool wrap) {
    rt::World& w = GetWorld();
    rt::GameObject* canvas = w.FindWithTag("Canvas");
    if (message.empty() || !noticeTemplate || !canvas) return;
    if (auto* old = shown.Get()) w.Destroy(old);
    rt::GameObject* notice = w.Instantiate(noticeTemplate, canvas);
    notice->SetKeptOnTop(true);  // panels opened later go below it
    if (auto* text = notice->GetComponentInChildren<rt::Text>(true)) {
        text->text = message;
        text->fitWidth = !wrap;
    }
    // The place on a line of its own: a path reads left to right in every language.
    if (rt::GameObject* line = notice->FindChild("Place"))
        if (auto* text = line->GetComponent<rt::Text>()) text->text = place;
    shown = notice;
    rt::Ref<rt::GameObject> ref(notice);
    Invoke(
        [ref] {
            if (auto* o = ref.Get()) o->GetWorld().Destroy(o);
        },
        seconds > 0 ? seconds : showTime);
}

}  // namespace veltrane
