#pragma once
// The part each object of the game screen plays, as the decorating hook is told it.
#include <cstdint>

namespace veltrane {

enum class ScreenRole : int32_t {
    Canvas,
    Managers,
    GamePanel,
    Logo,
    Score,
    BestScore,
    Difficulty,
    Board,
    DeckSlot,
    Deck,
    RotationIndicator,
    Elevator,
    Hand,
    GameController,
};

}  // namespace veltrane
