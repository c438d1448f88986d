#include "presentation/score/ScoreFeedback.h"

#include <algorithm>
#include <memory>

#include "presentation/Theme.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "runtime/Tween.h"
#include "runtime/World.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizationManager.h"

namespace veltrane {

// The width follows the number of characters, not bytes: UTF-8 continuation bytes are skipped, so
// an accented letter counts once.
rt::GameObject* ScoreFeedback::Bubble(const std::string& name, const std::string& text, float size) {
    // Wide enough for the text at its size; a longer one shrinks to fit the widest pill.
    const float letters = static_cast<float>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    // "+12" at size 46 gives 0.62 × 46 × 3 + 1.4 × 46, about 150 wide, and 78.2 high.
    const rt::Vec2 box{std::min(size * 0.62f * letters + size * 1.4f, 640.0f), size * 1.7f};
    rt::Image* face = kit::MakeBox(Object(), name, {0, 0}, box, &Palette::accent, box.y / 2);
    // The pills lie over the board and must not catch the pointer meant for it.
    face->raycastTarget = false;
    rt::GameObject* pill = face->Object();
    pill->blocksPointer = false;
    kit::MakeLabel(pill, "Label", text, size, &Palette::accentText, {0, 0}, {box.x - size, box.y * 0.8f});
    return pill;
}

void ScoreFeedback::FadeAndGo(rt::GameObject* bubble, float after, float seconds) {
    auto& tweens = GetWorld().Tweens();
    auto alpha = std::make_shared<float>(1.0f);
    // Held by Ref because the pill can be destroyed while its fade is pending, as ShowCascade does
    // with an older label.
    rt::Ref<rt::GameObject> target(bubble);
    auto apply = [target, alpha](float a) {
        *alpha = a;
        rt::GameObject* o = target.Get();
        if (!o) return;
        const auto set = [a](rt::Graphic* g) { g->color.a = static_cast<uint8_t>(255 * std::clamp(a, 0.0f, 1.0f)); };
        if (auto* img = o->GetComponent<rt::Image>()) set(img);
        if (auto* txt = o->GetComponentInChildren<rt::Text>(true)) set(txt);
    };
    rt::Tween& seq = tweens.Sequence(bubble);
    seq.Insert(after, tweens
                          .Float(
                              bubble, [alpha] { return *alpha; }, apply, 0.0f, seconds)
                          .SetEase(rt::Ease::InQuad));
    seq.OnComplete([target] {
        if (rt::GameObject* o = target.Get()) o->GetWorld().Destroy(o);
    });
}

// With pointsSize 46, one step gives 46 and three give 46 × 1.16 = 53.36; growth stops at five
// steps, with 60.72.
void ScoreFeedback::ShowPoints(int32_t points, rt::Vec3 where, int steps) {
    if (points <= 0) return;
    // Deeper into a cascade, a little larger.
    const float size = pointsSize * (1 + 0.08f * static_cast<float>(std::clamp(steps - 1, 0, 4)));
    rt::GameObject* bubble = Bubble("Points", "+" + std::to_string(points), size);
    bubble->SetWorldPosition(where);
    // Read back in local units after the world placement, since both the rise and the combo label
    // work in this layer's units.
    const rt::Vec3 at = bubble->LocalPosition();
    lastPointsAt = at;
    auto& tweens = GetWorld().Tweens();
    bubble->SetLocalScale({0.6f, 0.6f, 1});
    tweens.Scale(bubble, 1.0f, 0.18f).SetEase(rt::Ease::OutBack);
    tweens.MoveLocal(bubble, at + rt::Vec3{0, pointsRise, 0}, pointsTime).SetEase(rt::Ease::OutQuad);
    // The two shares add up to pointsTime: at 0.9 s the fade starts at 0.405 s and ends with the
    // rise.
    FadeAndGo(bubble, pointsTime * 0.45f, pointsTime * 0.55f);
}

void ScoreFeedback::ShowCascade(int steps) {
    if (steps < kComboSteps) return;
    if (rt::GameObject* old = Object()->FindChild("Combo")) GetWorld().Destroy(old);
    rt::GameObject* label = Bubble("Combo", FormatText(Localize(GetWorld(), "combo"), {std::to_string(steps)}), 56);
    // Under the points the cascade ended with (they rise), or above them near the board's foot.
    rt::Vec3 at{std::clamp(lastPointsAt.x, -150.0f, 150.0f), lastPointsAt.y - 130, 0};
    if (at.y < boardBottom + 60) at.y = lastPointsAt.y + 220;
    label->SetLocalPosition(at);
    label->SetLocalScale({0.4f, 0.4f, 1});
    GetWorld().Tweens().Scale(label, 1.0f, 0.25f).SetEase(rt::Ease::OutBack);
    FadeAndGo(label, comboTime * 0.7f, comboTime * 0.3f);
}

void ScoreFeedback::ShowNoRoom(float seconds) {
    rt::GameObject* notice = Bubble("NoRoom", Localize(GetWorld(), "no_room_left"), 60);
    notice->SetLocalPosition(noticeAt);
    notice->SetLocalScale({0.5f, 0.5f, 1});
    GetWorld().Tweens().Scale(notice, 1.0f, 0.3f).SetEase(rt::Ease::OutBack);
    // Gone a little before the game ends, so the picture of the board has nothing over it.
    const float shown = std::max(seconds - 0.3f, 0.2f);
    FadeAndGo(notice, shown * 0.8f, shown * 0.2f);
}

}  // namespace veltrane
