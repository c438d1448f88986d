#pragma once
// The sign-in screen: the name entry for a new player; a signed-in player passes straight on
// to the consent step and the main menu.
#include "runtime/World.h"

namespace veltrane::screens {

inline constexpr const char* kLoginScreen = "Login";

void BuildLoginScreen(rt::World& world);

}  // namespace veltrane::screens
