#pragma once
// How many rotations a run of the game starts with, kept by the world it was given to. A new
// player meets "tap to turn" in the instructions before any video could pay for a turn, so the
// run starts with a few; the command line (--start-rotations) changes the number.
#include "runtime/World.h"

namespace veltrane {

struct RotationAllowance {
    static constexpr int kDefaultStartingRotations = 3;
    static constexpr int kMaxStartingRotations = 99;

    int startingRotations = kDefaultStartingRotations;

    static RotationAllowance& Of(rt::World& world) { return world.Local<RotationAllowance>(); }
};

}  // namespace veltrane
