#pragma once
// A hash of everything the scene shows: each active object's placement and layout box, and
// the look of its drawn components (colours, sprites, texts, slider values, text fields, the
// picture a video shows), in
// drawing order. Equal fingerprints draw the same picture, so a frame whose fingerprint did
// not change need not be drawn or presented.
#include <cstdint>

namespace rt {

class World;
class GameObject;

uint64_t SceneFingerprint(const World& world);
/// The look of one object's drawn components (not its placement); 0 when it draws nothing.
uint64_t LookOf(const GameObject& object);

}  // namespace rt
