#pragma once
// One achievement row: the numbers 1 to 9, of which the run of its achievement N (10 - N to 9)
// shows, lit when N is earned on the difficulty shown.
#include <vector>

#include "core/types/Difficulty.h"
#include "presentation/achievements/AchievementPiece.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"

namespace veltrane {

class AchievementItem : public rt::Component {
public:
    /// The nine pieces, for the numbers 1 to 9 in order.
    std::vector<rt::Ref<AchievementPiece>> piece;
    /// N: the length of the climb, 3 to 9.
    int myAchievement = 3;
    /// Seconds between the flashes of the numbers, and of each half of a flash.
    float delay = 0.15f;
    float length = 0.15f;
    /// Optional: shown once the row is earned.
    rt::Ref<rt::GameObject> earnedMark;

    /// Lights the run number by number (a new achievement).
    void SetNewAchievement();
    void Deploy(bool animate, float deployDelay, float deployLength);
    /// Shows the row as recorded for the difficulty now shown.
    void Refresh();

    /// The difficulty of the panel the row is on, else the one held for the game.
    Difficulty ShownDifficulty() const;
    bool Earned() const;

protected:
    void Start() override;
};

}  // namespace veltrane
