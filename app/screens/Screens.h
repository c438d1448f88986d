#pragma once
// Every screen of the game, registered by name, and the first one.
#include "runtime/World.h"

namespace veltrane::screens {

void RegisterScreens(rt::World& world);
/// Everything the game brings into a world, the same for the game, the screenshot tool and the
/// benchmarks: its screens and its own sprites (the logo, the sun and the moon).
void InstallGameContent(rt::World& world);
/// Opens the first screen.
void StartGame(rt::World& world);

}  // namespace veltrane::screens
