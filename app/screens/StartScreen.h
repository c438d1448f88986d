#pragma once
// The first screen: creates the managers that live for the whole run, waits for the online
// services and the texts, and opens the sign-in screen.
#include "runtime/World.h"

namespace veltrane::screens {

inline constexpr const char* kStartScreen = "Start";

void BuildStartScreen(rt::World& world);

}  // namespace veltrane::screens
