#include "presentation/panels/RotationLeftDisplay.h"

#include <string>
#include "settings/SettingsChannels.h"

#include "presentation/Theme.h"
#include "presentation/theme/ThemedImage.h"
#include "rewards/DealManager.h"
#include "runtime/World.h"
#include "runtime/ui/Image.h"
#include "settings/SettingsHolder.h"

namespace veltrane {

void RotationLeftDisplay::Start() {
    begun = true;
    ApplyLook();
    DealManager* deals = DealManager::Instance(GetWorld()).Get();
    RotationChanged(deals ? deals->rotationLeft : 0);
    Listen();
    nightChanged = SettingsChannels::Of(GetWorld()).Night().Follow(this, [this](bool) {
        ApplyLook();
        RotationChanged(myCount);  // the same count: recoloured, no spin
    });
}

// Listening again when the counter is shown again, so a hidden and re-shown counter never
// goes stale; it catches up with the count at once.
void RotationLeftDisplay::OnEnable() {
    if (!begun) return;
    DealManager* deals = DealManager::Instance(GetWorld()).Get();
    if (deals) RotationChanged(deals->rotationLeft);
    Listen();
}

void RotationLeftDisplay::Update() {
    if (spinWaiting && !VideoOnScreen()) {
        spinWaiting = false;
        Spin();
    }
}

void RotationLeftDisplay::ApplyLook() {
    night = SettingsHolder::NightOn(GetWorld());
    const Palette& p = night ? Theme::Night() : Theme::Day();
    if (activeRole) activeColor = p.*activeRole;
    if (inactiveRole) inactiveColor = p.*inactiveRole;
}

void RotationLeftDisplay::Listen() {
    if (DealManager* deals = DealManager::Instance(GetWorld()).Get())
        countChanged = deals->rotationCountEvent.Subscribe([this](int n) { RotationChanged(n); });
}

void RotationLeftDisplay::RotationChanged(int count) {
    if (rt::Text* t = countText.Get()) {
        t->text = std::to_string(count);
        t->color = count > 0 ? activeColor : inactiveColor;
    }
    if (count > myCount) {
        if (VideoOnScreen())
            spinWaiting = true;
        else
            Spin();
    }
    myCount = count;
}

bool RotationLeftDisplay::VideoOnScreen() const {
    const DealManager* deals = DealManager::Instance(GetWorld()).Get();
    return deals && deals->videoOnScreen;
}

void RotationLeftDisplay::Spin() {
    // One full clockwise turn of the badge and a counter-clockwise one of the number, so the
    // number stays upright while the ring turns. Each turn starts from rest.
    auto& tweens = GetWorld().Tweens();
    rt::GameObject* self = Object();
    tweens.Kill(self);
    self->SetLocalRotation(0);
    tweens.Rotate(self, -360, kSpinTime, rt::RotateMode::Beyond);
    if (rt::Text* t = countText.Get()) {
        rt::GameObject* text = t->Object();
        tweens.Kill(text);
        text->SetLocalRotation(0);
        tweens.Rotate(text, 360, kSpinTime, rt::RotateMode::Beyond);
    }
}

RotationLeftDisplay* MakeRotationLeftDisplay(rt::GameObject* parent, rt::Vec2 position) {
    rt::World& w = parent->GetWorld();
    const Palette& p = Theme::Current(w);
    rt::GameObject* badge = w.CreateObject("RotationLeftDisplay", parent);
    badge->SetLocalPosition({position.x, position.y, 0});
    badge->SetSize({Theme::iconButton, Theme::iconButton});
    badge->AddComponent<rt::Image>(p.surface, "", Theme::iconButton / 2);
    badge->AddComponent<ThemedImage>(&Palette::surface);
    rt::GameObject* ring = w.CreateObject("Arrow", badge);
    ring->SetSize({Theme::iconButton * 0.9f, Theme::iconButton * 0.9f});
    ring->AddComponent<rt::Image>(p.surfaceEdge, "arrow_rotate")->raycastTarget = false;
    ring->AddComponent<ThemedImage>(&Palette::surfaceEdge);
    rt::GameObject* count = w.CreateObject("Count", badge);
    // Below the arc and left of the arrowhead: a wider count ("-1", "12") shrinks to stay there.
    count->SetLocalPosition({-2, -10, 0});
    count->SetSize({Theme::iconButton * 0.34f, Theme::iconButton * 0.5f});
    auto* text = count->AddComponent<rt::Text>("0", 54, p.rotationOff);
    text->font = "display";
    text->bold = true;

    auto* display = badge->AddComponent<RotationLeftDisplay>();
    display->countText = text;
    display->activeRole = &Palette::accent;
    display->inactiveRole = &Palette::textSoft;
    return display;
}

}  // namespace veltrane
