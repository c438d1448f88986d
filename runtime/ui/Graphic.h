#pragma once
// Base of everything drawn: a colour and whether it takes part in pointer hit tests.
#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Pointer.h"

namespace rt {

class Graphic : public Component, public IHitTarget {
public:
    Color color{255, 255, 255, 255};
    bool raycastTarget = true;
    bool HitTestEnabled() const override { return raycastTarget; }
};

}  // namespace rt
