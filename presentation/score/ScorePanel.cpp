/*
 * Animates a score from its resting value to a higher one, either by counting in one number or by
 * exchanging two. UpdateScore sets the target and marks the animation as running; Update advances
 * t from 0 to 1 and then settles everything at rest. oldValue changes only at rest or through
 * DisplayValue.
 */
#include "presentation/score/ScorePanel.h"

#include <cmath>
#include <string>

#include "runtime/Ease.h"
#include "runtime/World.h"
#include "runtime/ui/Text.h"

namespace veltrane {

void ScorePanel::Show(rt::GameObject* number, int64_t value) {
    if (!number) return;
    if (auto* text = number->GetComponentInChildren<rt::Text>(true)) text->text = std::to_string(value);
}

void ScorePanel::Scale(rt::GameObject* number, rt::Vec3 s) {
    if (number) number->SetLocalScale(s);
}

void ScorePanel::Awake() {
    Scale(score1.Get(), largeVector);
    Scale(score2.Get(), smallVector);
}

void ScorePanel::DisplayValue(int64_t initialValue) {
    Show(score1.Get(), initialValue);
    Scale(score1.Get(), largeVector);
    Scale(score2.Get(), smallVector);
    oldValue = initialValue;
    newValue = initialValue;
    countFrom = initialValue;
}

void ScorePanel::UpdateScore(int64_t value) {
    if (value <= oldValue) return;
    if (countUp) {
        // A rise during a count carries on from the number on screen, at the same pace.
        if (!updating) countFrom = oldValue;
    } else {
        Show(score2.Get(), value);
    }
    newValue = value;
    // t is not reset here. It is zeroed when an increase ends, so a rise during a running one
    // shares the time that is left.
    updating = true;
}

int64_t ScorePanel::CountedValue(int64_t from) const {
    // From 100 to 180 at t = 0.5 the eased progress is 0.75, which shows 160.
    const double eased = rt::Evaluate(rt::Ease::OutQuad, t);
    return from + static_cast<int64_t>(std::floor(static_cast<double>(newValue - from) * eased));
}

void ScorePanel::Update() {
    if (!updating) return;
    GetWorld().RequestFrame();
    // A duration of zero or less finishes in this same frame and avoids the division.
    t += duration > 0 ? DeltaTime() / duration : 1.0f;
    if (t < 1) {
        if (countUp) {
            Show(score1.Get(), CountedValue(countFrom));
            // The sine is 0 at both ends and 1 at t = 0.5, so a swell of 0.12 peaks at 1.12 times
            // the size.
            const float bump = 1 + swell * std::sin(t * 3.14159265f);
            Scale(score1.Get(), largeVector * bump);
        } else {
            Scale(score1.Get(), rt::Lerp(largeVector, smallVector, t));
            Scale(score2.Get(), rt::Lerp(smallVector, largeVector, t));
        }
        return;
    }
    // The first number takes over the final value and the full size, so the next exchange starts
    // from the same roles.
    Show(score1.Get(), newValue);
    Scale(score1.Get(), largeVector);
    Scale(score2.Get(), smallVector);
    updating = false;
    oldValue = newValue;
    countFrom = newValue;
    t = 0;
}

}  // namespace veltrane
