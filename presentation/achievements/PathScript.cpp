#include "presentation/achievements/PathScript.h"

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "settings/SFXController.h"

namespace veltrane {
namespace {

void GiveSprite(rt::GameObject* step, const std::string& sprite) {
    if (auto* mark = step ? step->GetComponent<rt::Image>() : nullptr) mark->sprite = sprite;
}

}  // namespace

void PathScript::OnEnable() {
    // For achievement 3 this blanks children 0 to 5, the numbers 1 to 6 outside the run.
    for (int i = 0; i <= 8 - achievement; ++i) {
        rt::GameObject* step = Object()->Child(static_cast<size_t>(i));
        if (!step) break;
        if (auto* mark = step->GetComponent<rt::Image>()) mark->SetEnabled(false);
        if (rt::GameObject* label = step->Child(0))
            if (auto* text = label->GetComponent<rt::Text>()) text->SetEnabled(false);
    }
}

void PathScript::SetDisplay(int n) {
    const int steps = static_cast<int>(Object()->ChildCount());
    for (int b = steps - n; b < steps; ++b)
        if (b >= 0) GiveSprite(Object()->Child(static_cast<size_t>(b)), achievedSprite);
}

void PathScript::JustAchieved(int n) {
    item = 9 - n;
    t = static_cast<float>(9 - n);
    played.clear();
    showJustAchieved = true;
    RequestFrame();  // the lighting runs in Update from the next step on
}

void PathScript::Update() {
    if (!showJustAchieved) return;
    GetWorld().RequestFrame();  // lights step by step on its own clock
    t += stepDelay > 0 ? DeltaTime() / stepDelay : 10.0f;
    const int steps = static_cast<int>(Object()->ChildCount());
    for (int b = item; b < steps; ++b) {
        rt::GameObject* step = Object()->Child(static_cast<size_t>(b));
        const float at = static_cast<float>(b);
        if (at < t) {
            GiveSprite(step, achievedSprite);
            if (played.insert(b).second) SFXController::PlayNumber(GetWorld(), b + 1);
        }
        step->SetLocalScale(at < t && t < at + 1 ? 1.2f : 1.0f);
    }
    if (t >= 10) showJustAchieved = false;
}

}  // namespace veltrane
