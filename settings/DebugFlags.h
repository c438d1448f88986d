#pragma once
// Switches of a developer's run (set from the command line), kept by the world they were given
// to: the test controls of the rotation count appear only with them on.
#include "runtime/World.h"

namespace veltrane {

struct DebugFlags {
    /// Shows the developers' test controls (--debug).
    bool controlsEnabled = false;

    static DebugFlags& Of(rt::World& world) { return world.Local<DebugFlags>(); }
};

}  // namespace veltrane
