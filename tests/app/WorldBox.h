#pragma once
// The box an object covers on the surface, for checking what stands clear of what.
#include <algorithm>
#include <ostream>

#include "runtime/GameObject.h"

namespace veltrane::testing {

struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
    float Height() const { return y1 - y0; }
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << "]";
}

inline Box WorldBox(const rt::GameObject* o) {
    const rt::Affine m = o->WorldMatrix();
    const rt::Vec2 s = o->Size();
    const rt::Vec2 a = m.Apply({-s.x / 2, -s.y / 2}), b = m.Apply({s.x / 2, s.y / 2});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace veltrane::testing
