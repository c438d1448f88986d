#pragma once
// An axis-aligned collision box on a numbered layer, for overlap queries.
#include "runtime/Component.h"
#include "runtime/Math.h"

namespace rt {

class BoxCollider2D : public Component {
public:
    BoxCollider2D() = default;
    BoxCollider2D(Vec2 boxSize, int boxLayer) : size(boxSize), layer(boxLayer) {}

    Vec2 size{100, 100};  ///< in the object's local units (scaled with it)
    Vec2 offset{0, 0};
    int layer = 0;

    /// The box on screen: lower-left and upper-right corners.
    void WorldBounds(Vec2& lo, Vec2& hi) const;
    Vec2 WorldCentre() const;

protected:
    void Awake() override;
};

}  // namespace rt
