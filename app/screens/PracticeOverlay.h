#pragma once
// The practice game's controls over the game screen: "Undo" and "Coach", between the decks and
// the bottom bar (either side of the logo in landscape).
#include "core/screen/GameScreen.h"
#include "runtime/World.h"

namespace veltrane::screens {

/// Adds the practice controls to a freshly built game screen.
void AddPracticePanel(rt::World& world, const GameScreen& screen);

}  // namespace veltrane::screens
