/*
 * Adds each box to the world's collider list as it wakes, and derives its bounds and centre from
 * the object's world matrix.
 */
#include "runtime/BoxCollider2D.h"

#include <algorithm>

#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace rt {

void BoxCollider2D::Awake() {
    GetWorld().colliders.push_back(std::static_pointer_cast<BoxCollider2D>(shared_from_this()));
}

void BoxCollider2D::WorldBounds(Vec2& lo, Vec2& hi) const {
    const Affine m = Object()->WorldMatrix();
    const float hx = size.x / 2, hy = size.y / 2;
    // All four corners are transformed because a turned box can have its extremes at any of them.
    const Vec2 corners[4] = {m.Apply({offset.x - hx, offset.y - hy}), m.Apply({offset.x + hx, offset.y - hy}),
                             m.Apply({offset.x - hx, offset.y + hy}), m.Apply({offset.x + hx, offset.y + hy})};
    lo = hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
}

Vec2 BoxCollider2D::WorldCentre() const { return Object()->WorldMatrix().Apply(offset); }

}  // namespace rt
