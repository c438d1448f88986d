#pragma once
// The picture of the board at game over, saved in the data folder for the game-over panel to
// show and share.
#include <cstdint>
#include <string>

#include "core/types/Difficulty.h"

namespace rt {
class World;
}

namespace veltrane {

class GameOverShot {
public:
    /// Captures the screen as "/screenshot<Difficulty><score>.png" in the data folder; the full
    /// path, or empty (with a log line) when the screen could not be captured.
    static std::string Capture(rt::World& world, Difficulty difficulty, int32_t score);
};

}  // namespace veltrane
