#pragma once
// The game screen as played: the rules' screen (boards, decks, controller) with the look,
// the score panels, the top and bottom bars, and the panels it creates.
#include "core/screen/GameScreenAuthoring.h"
#include "runtime/World.h"

namespace veltrane::screens {

/// The rules' settings with the theme's templates, colours and panels.
GameScreenAuthoring GameAuthoring(rt::World& world);

/// The screen builder registered as "Game".
void BuildGameScreenAuthored(rt::World& world);

}  // namespace veltrane::screens
