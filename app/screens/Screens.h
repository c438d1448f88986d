#pragma once
// Every screen of the game, registered by name, and the first one.
#include "runtime/World.h"

namespace veltrane::screens {

void RegisterScreens(rt::World& world);
/// Opens the first screen.
void StartGame(rt::World& world);

}  // namespace veltrane::screens
