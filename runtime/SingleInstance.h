#pragma once
// The single-instance rule of the game's managers: the first one created registers in its
// world's slot; a later one destroys its own object; a destroyed one reads as none, so the
// next one created registers. The slot belongs to the world, so two worlds each have their own.
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/World.h"

namespace rt {

template <class T>
struct InstanceSlot {
    Ref<T> ref;
};

/// The world's slot for its one T (none until one registers).
template <class T>
Ref<T>& InstanceOf(World& world) {
    return world.Local<InstanceSlot<T>>().ref;
}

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

/// The same with the slot of self's world.
template <class T>
bool RegisterSingleInstance(T* self) {
    return RegisterSingleInstance(InstanceOf<T>(self->GetWorld()), self);
}

}  // namespace rt
