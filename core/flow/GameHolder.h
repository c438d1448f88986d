#pragma once
// Carries the chosen difficulty from the menu into the game screen; one for the whole run.
#include "core/types/Difficulty.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace veltrane {

class GameHolder : public rt::Component {
public:
    static rt::Ref<GameHolder> instance;
    /// The held difficulty, Easy when no holder exists yet.
    static Difficulty CurrentDifficulty();

    Difficulty difficulty = Difficulty::Easy;

protected:
    void Awake() override;
};

}  // namespace veltrane
