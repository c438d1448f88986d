#include "presentation/achievements/AchievementPiece.h"

#include <string>
#include "settings/SettingsChannels.h"

#include "presentation/Theme.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "runtime/ui/Image.h"
#include "settings/SFXController.h"

namespace veltrane {

void AchievementPiece::OnEnable() {
    if (auto* mark = Object()->GetComponent<rt::Image>()) mark->SetEnabled(false);
    if (rt::GameObject* first = Object()->Child(0)) text = first->GetComponent<rt::Text>();
    if (auto* t = text.Get()) t->text = std::to_string(myNumber);
    night = Theme::IsNight(GetWorld());
    ColourLabel();
}

void AchievementPiece::Start() {
    auto follow = [this](bool on) {
        night = on;
        ColourLabel();
    };
    follow(Theme::IsNight(GetWorld()));
    nightChanged = SettingsChannels::Of(GetWorld()).Night().Follow(this, follow);
}

bool AchievementPiece::IsLit() const {
    const auto* mark = Object()->GetComponent<rt::Image>();
    return mark && mark->Enabled();
}

void AchievementPiece::ColourLabel() {
    rt::Text* t = text.Get();
    if (!t) return;
    if (labelHidden) {
        t->color = {0, 0, 0, 0};
    } else {
        t->color = IsLit() ? Theme::NumberColor(GetWorld(), myNumber) : Theme::Current(GetWorld()).textSoft;
    }
}

void AchievementPiece::HideLabel() {
    labelHidden = true;
    ColourLabel();
}

void AchievementPiece::SetUp(int achieved, bool animate, float delay, float pieceLength) {
    // For achieved = 3 the numbers 1 to 6 stop here; 7, 8 and 9 then wait 1, 2 and 3 delays.
    if (myNumber <= 9 - achieved) return;
    if (!animate) {
        // Waiting for the end of the frame lets the mark survive an OnEnable earlier in the same
        // frame, which turns it off.
        StartCoroutine(LightAtEndOfFrame());
        return;
    }
    length = pieceLength;
    Invoke(
        [this, turn = generation] {
            if (turn == generation) Flash();
        },
        static_cast<float>(myNumber + achieved - 9) * delay);
}

rt::Task AchievementPiece::LightAtEndOfFrame() {
    co_await rt::WaitEndOfFrame();
    if (auto* mark = Object()->GetComponent<rt::Image>()) mark->SetEnabled(true);
    ColourLabel();
}

void AchievementPiece::Flash() {
    SFXController::PlayNumber(GetWorld(), myNumber);
    if (auto* mark = Object()->GetComponent<rt::Image>()) mark->SetEnabled(true);
    ColourLabel();
    rt::GameObject* o = Object();
    const float swell = myNumber == 9 ? 1.5f : 1.2f;
    const float back = length;
    GetWorld().Tweens().Scale(o, swell, length).OnComplete([o, back] { o->GetWorld().Tweens().Scale(o, 1.0f, back); });
}

void AchievementPiece::Clear() {
    // A delayed flash compares its captured generation with this one; the coroutine path is
    // stopped separately below.
    ++generation;
    StopAllCoroutines();
    GetWorld().Tweens().Kill(Object());
    Object()->SetLocalScale(1.0f);
    if (auto* mark = Object()->GetComponent<rt::Image>()) mark->SetEnabled(false);
    ColourLabel();
}

}  // namespace veltrane
