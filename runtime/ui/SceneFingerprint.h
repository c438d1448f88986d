#pragma once
// A hash of everything the scene shows: each active object's placement and layout box, and
// the look of its drawn components (colours, sprites, texts, slider values, text fields, the
// picture a video shows), in drawing order. Equal fingerprints draw the same picture, so a
// frame whose fingerprint did not change need not be drawn or presented. Each component says
// its own look (Component::AddLook): no component is asked its type.
#include <cstdint>
#include <vector>

#include "runtime/Look.h"
#include "runtime/Math.h"

namespace rt {

class World;
class GameObject;

/// One walk over the scene a frame: its fingerprint, and the objects that draw, in drawing
/// order, for the damage tracker.
class SceneWalk {
public:
    struct Drawn {
        const GameObject* object;
        Affine toScene;  // the object's units to the scene's
        Vec2 size;
        uint64_t look;  // of its drawn components; never 0
        LookReach reach;
    };

    /// Walks the world as it stands (the items of the previous walk go).
    void Take(const World& world);
    uint64_t Fingerprint() const { return fingerprint; }
    const std::vector<Drawn>& Items() const { return drawn; }

private:
    void Visit(const GameObject* o, const Affine& parentToScene);
    LookHash hash;
    std::vector<Drawn> drawn;
    uint64_t fingerprint = 0;
};

/// The fingerprint alone (a walk of its own).
uint64_t SceneFingerprint(const World& world);

}  // namespace rt
