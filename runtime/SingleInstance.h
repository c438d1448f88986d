#pragma once
// The single-instance rule of the game's managers: the first one created registers in its
// `instance` slot; a later one destroys its own object; a destroyed one reads as none, so the
// next one created registers.
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/World.h"

namespace rt {

/// Call from Awake. True when `self` is now the registered instance; false when another
/// live instance holds the slot, in which case self's object is being destroyed.
template <class T>
bool RegisterSingleInstance(Ref<T>& slot, T* self) {
    T* current = slot.Get();
    if (current && current != self) {
        self->SetEnabled(false);  // no Start or Update before the object is gone
        self->GetWorld().Destroy(self->Object());
        return false;
    }
    slot = self;
    return true;
}

}  // namespace rt
