#pragma once
// The look of a replay being watched: over the game screen, a veil that keeps the hand off
// the play (it is the replay's), the bar with the speed and the way out, the end notice.
#include <memory>

#include "core/replay/Replay.h"
#include "core/screen/GameScreen.h"
#include "runtime/World.h"

namespace veltrane::screens {

/// Adds the driver and the controls to a freshly built game screen.
void AddReplayViewer(rt::World& world, const GameScreen& screen, std::shared_ptr<const Replay> replay);

}  // namespace veltrane::screens
