#pragma once
// The root of every screen.
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace veltrane::kit {

/// The screen root, tagged "Canvas", at the surface centre, with the interface scaler
/// (tall screens scale by width) and a background that also covers taller windows.
rt::GameObject* MakeCanvas(rt::World& world);

}  // namespace veltrane::kit
