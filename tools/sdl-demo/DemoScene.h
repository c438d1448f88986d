#pragma once
// The demo's one screen.
namespace rt {
class World;
}

namespace demo {
/// Builds the demo objects under a 1080 x 1920 canvas.
void BuildDemo(rt::World& world);
}  // namespace demo
