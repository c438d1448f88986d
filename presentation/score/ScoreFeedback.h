#pragma once
// The game's running commentary on scoring, in a layer over the board: a "+points" bubble that
// rises and fades where each chain scored, a combo label when a move's cascade runs long, and
// a "no room left" notice in the moments before the game-over panel. Everything it shows
// clears itself; the notice is gone before the end-of-game picture is taken.
#include <cstdint>
#include <string>

#include "core/flow/IScoreFeedback.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"

namespace veltrane {

class ScoreFeedback : public rt::Component, public IScoreFeedback {
public:
    /// A cascade of this many merge steps or more earns the combo label.
    static constexpr int kComboSteps = 3;

    /// Seconds a "+points" bubble rises and fades, and how far it rises.
    float pointsTime = 0.9f;
    float pointsRise = 80;
    float pointsSize = 46;
    /// Where the notice stands, in this layer's units; the combo label goes beside the last
    /// points shown, on the board (`boardBottom` is its lower edge).
    rt::Vec3 noticeAt{0, 80, 0};
    float boardBottom = -256;
    float comboTime = 1.1f;

    void ShowPoints(int32_t points, rt::Vec3 where, int steps) override;
    void ShowCascade(int steps) override;
    void ShowNoRoom(float seconds) override;

private:
    /// A rounded pill in the accent colours holding one line of text, made under this layer.
    rt::GameObject* Bubble(const std::string& name, const std::string& text, float size);
    /// Fades the pill's colours out over `seconds`, starting `after` seconds from now, then removes it.
    void FadeAndGo(rt::GameObject* bubble, float after, float seconds);
    rt::Vec3 lastPointsAt{0, 80, 0};
};

}  // namespace veltrane
