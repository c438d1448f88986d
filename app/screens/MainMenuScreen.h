#pragma once
// The main menu: the title and a start button for each difficulty.
#include "runtime/World.h"

namespace veltrane::screens {

inline constexpr const char* kMainMenuScreen = "MainMenu";
inline constexpr const char* kGameScreen = "Game";

void BuildMainMenuScreen(rt::World& world);

}  // namespace veltrane::screens
