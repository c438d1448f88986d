#pragma once
// What the game flow tells the player about scoring as it happens: the points of each chain
// where it scored, a long cascade, and that no piece fits any more. Shown only: nothing the
// view does feeds back into the rules or their timing.
#include <cstdint>

#include "runtime/Math.h"

namespace veltrane {

class IScoreFeedback {
public:
    virtual ~IScoreFeedback() = default;
    /// A chain scored `points` at world position `where`, `steps` merge steps into the move.
    virtual void ShowPoints(int32_t points, rt::Vec3 where, int steps) = 0;
    /// A move's cascade ended after `steps` merge steps.
    virtual void ShowCascade(int steps) = 0;
    /// No piece of the decks fits: the game ends once the notice has been read.
    virtual void ShowNoRoom(float seconds) = 0;
};

}  // namespace veltrane
