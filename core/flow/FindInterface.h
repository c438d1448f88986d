#pragma once
// The first component on an object or below it that implements an interface.
#include "runtime/GameObject.h"

namespace veltrane {

template <class I>
I* FindInterface(rt::GameObject* obj) {
    if (!obj) return nullptr;
    for (const auto& c : obj->Components())
        if (c->IsAlive())
            if (auto* found = dynamic_cast<I*>(c.get())) return found;
    for (rt::GameObject* child : obj->Children())
        if (I* found = FindInterface<I>(child)) return found;
    return nullptr;
}

}  // namespace veltrane
