#pragma once
// Pointer gestures on objects. A press on the topmost hit object becomes either a tap
// (released without moving far) or a drag (begin, steps, end), delivered to the nearest
// enabled handler on the hit object or its parents. A cancelled gesture sends a cancel, and
// so does a drag whose handler is switched off or destroyed mid-gesture: it gets one cancel
// and the gesture ends there (its later moves and its release go nowhere). A press whose object
// has no enabled drag handler yet (the decks are locked while a move plays out) waits: the
// moment a handler is enabled while the pointer is still down, the drag begins there.
#include <memory>

#include "runtime/Math.h"
#include "runtime/Ref.h"

namespace rt {

class GameObject;
class Component;
class World;

struct PointerEvent {
    Vec2 position;  ///< interface units, origin at the bottom left, y up
    Vec2 pressPosition;
    bool mouse = false;  ///< a mouse's gesture (else a finger's)
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
    virtual void OnDrag(const PointerEvent& e) = 0;
    virtual void OnEndDrag(const PointerEvent& e) = 0;
    virtual void OnCancelDrag(const PointerEvent&) {}
};

class ITapHandler {
public:
    virtual ~ITapHandler() = default;
    virtual void OnTap(const PointerEvent& e) = 0;
};

/// The desktop's second way to act on an object: a right click or the wheel over it.
class ITurnHandler {
public:
    virtual ~ITurnHandler() = default;
    virtual void OnTurn(const PointerEvent& e) = 0;
};

/// Marks an object as a hit target of pointer tests (images and texts are, by default).
class IHitTarget {
public:
    virtual ~IHitTarget() = default;
    virtual bool HitTestEnabled() const = 0;
};

class PointerRouter {
public:
    explicit PointerRouter(World& w) : world(w) {}

    /// A press of a finger, or of the mouse's main button when `mouse`.
    void Press(Vec2 p, bool mouse = false);
    /// A right click or a wheel step at p: the nearest enabled turn handler under it, unless a
    /// gesture is under way.
    void Turn(Vec2 p);
    void Move(Vec2 p);
    void Release(Vec2 p);
    void Cancel();
    /// Called by the world when a component stops being enabled and active (also before it
    /// is destroyed): a drag it owns is cancelled and ends.
    void OwnerDisabled(const Component* c);
    /// Once per frame step: begins the drag of a waiting press whose handler is now enabled.
    void ResumeWaitingPress();
    bool Dragging() const { return dragging; }
    bool Pressed() const { return pressed; }

    /// The topmost object under p whose hit target is enabled, or null.
    GameObject* HitTest(Vec2 p) const;
    /// Distance (interface units) a press must travel to become a drag.
    float dragThreshold = 12;

private:
    template <class H>
    H* FindHandler(GameObject* from, Component** owner) const;
    /// The drag's handler while its owner lives and is enabled and active, else null.
    IDragHandler* LiveHandler() const;
    /// Ends the gesture; the handler gets one cancel when its owner is still alive.
    void CancelDrag();

    World& world;
    bool pressed = false;
    bool dragging = false;
    Vec2 pressAt;
    Vec2 lastAt;
    bool pressMouse = false;
    PointerEvent Event(Vec2 p) const { return PointerEvent{p, pressAt, pressMouse}; }
    /// The press found no enabled drag handler: it begins a drag as soon as one is enabled.
    bool waiting = false;
    Ref<GameObject> pressTarget;
    std::weak_ptr<Destroyable> dragOwner;
    IDragHandler* dragHandler = nullptr;
};

}  // namespace rt
