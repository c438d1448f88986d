/*
 * Turns raw pointer positions into tap, drag and turn calls on scene objects. Press records the
 * hit object, Move promotes the gesture to a drag past the threshold, and Release ends the drag or
 * delivers a tap. Hit testing picks the object, then FindHandler climbs its parents for a
 * component with the wanted interface. The drag's owner is held weakly and checked again before
 * each step, since any callback may disable it or end the gesture.
 */
#include "runtime/Pointer.h"

#include <cmath>

#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace rt {
namespace {

// Tests in the object's own axes, so rotation and scale are covered. The box is centred on the
// local origin with its edges included: a width of 100 accepts x from -50 to 50.
bool Inside(const GameObject* o, Vec2 p) {
    const Vec2 local = o->WorldMatrix().Inverse().Apply(p);
    const Vec2 s = o->Size();
    return std::fabs(local.x) <= s.x / 2 && std::fabs(local.y) <= s.y / 2;
}

bool IsHitTarget(const GameObject* o) {
    for (auto& c : o->Components())
        if (c->IsAlive() && c->Enabled())
            if (auto* h = dynamic_cast<const IHitTarget*>(c.get()); h && h->HitTestEnabled()) return true;
    return false;
}

// The last match wins, so children beat their parent and later siblings beat earlier ones. An
// inactive or non-blocking object hides its whole subtree, but children outside their parent's box
// are still tested.
void Visit(GameObject* o, Vec2 p, GameObject*& best) {
    if (!o->ActiveInHierarchy() || !o->blocksPointer) return;
    if (IsHitTarget(o) && Inside(o, p)) best = o;
    for (size_t i = 0; i < o->ChildCount(); ++i) Visit(o->Child(i), p, best);
}

}  // namespace

GameObject* PointerRouter::HitTest(Vec2 p) const {
    const World::TreeWalk walk(world);
    GameObject* best = nullptr;
    for (auto& root : world.Roots()) Visit(root.get(), p, best);
    return best;
}

// Components of one object are tried in order before its parent. `owner` receives the component
// behind the interface, which is what liveness is tracked through.
template <class H>
H* PointerRouter::FindHandler(GameObject* from, Component** owner) const {
    for (GameObject* o = from; o; o = o->Parent()) {
        for (auto& c : o->Components()) {
            if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c.get())) {
                if (owner) *owner = c.get();
                return h;
            }
        }
    }
    return nullptr;
}

void PointerRouter::Turn(Vec2 p) {
    if (pressed) return;
    GameObject* target = HitTest(p);
    if (auto* turn = target ? FindHandler<ITurnHandler>(target, nullptr) : nullptr)
        turn->OnTurn(PointerEvent{p, p, true});
}

void PointerRouter::Press(Vec2 p, bool mouse) {
    // A second press before a release cancels the first gesture, so its handler isn't left
    // mid-drag.
    if (pressed) Cancel();
    pressMouse = mouse;
    pressed = true;
    dragging = false;
    pressAt = lastAt = p;
    pressTarget = HitTest(p);
    GameObject* target = pressTarget.Get();
    waiting = target && !FindHandler<IDragHandler>(target, nullptr);
}

void PointerRouter::ResumeWaitingPress() {
    // Move may already have set `dragging` without finding a handler; such a press can still be
    // resumed here.
    if (!pressed || !waiting || (dragging && dragHandler)) return;
    GameObject* target = pressTarget.Get();
    if (!target || !target->ActiveInHierarchy()) {
        waiting = false;
        return;
    }
    Component* owner = nullptr;
    IDragHandler* handler = FindHandler<IDragHandler>(target, &owner);
    if (!handler) return;
    waiting = false;
    dragging = true;
    dragHandler = handler;
    dragOwner = owner->weak_from_this();
    const PointerEvent e = Event(lastAt);
    handler->OnBeginDrag(e);
    if (!dragging) return;  // the handler switched itself off at the start
    if (IDragHandler* h = LiveHandler())
        h->OnDrag(e);  // the piece under the pointer at once
    else
        CancelDrag();
}

IDragHandler* PointerRouter::LiveHandler() const {
    // The cast relies on dragOwner being set from a Component wherever it is assigned.
    auto owner = dragOwner.lock();
    auto* c = static_cast<Component*>(owner.get());
    return dragHandler && c && c->IsAlive() && c->IsActiveAndEnabled() ? dragHandler : nullptr;
}

void PointerRouter::Move(Vec2 p) {
    if (!pressed) return;
    lastAt = p;
    const PointerEvent e = Event(p);
    if (!dragging) {
        // Measured from the press point, not the last move: an offset of (3, 4) is 5 units and
        // stays a possible tap at the default 12.
        if (Distance(p, pressAt) < dragThreshold) return;
        dragging = true;
        GameObject* target = pressTarget.Get();
        Component* owner = nullptr;
        dragHandler = target ? FindHandler<IDragHandler>(target, &owner) : nullptr;
        dragOwner = owner ? owner->weak_from_this() : std::weak_ptr<Destroyable>{};
        // `dragging` stays true here, so the release won't count as a tap.
        if (!dragHandler) return;  // a waiting press: the drag begins when a handler is enabled
        waiting = false;
        dragHandler->OnBeginDrag(e);
        if (!dragging) return;  // the handler switched itself off at the start
    }
    if (!dragHandler) return;
    if (IDragHandler* h = LiveHandler())
        h->OnDrag(e);
    else
        CancelDrag();
}

void PointerRouter::Release(Vec2 p) {
    if (!pressed) return;
    // Delivers the final position as a drag step, or starts the drag if this last jump crosses the
    // threshold.
    Move(p);
    if (!pressed) return;  // the drag ended on the way
    pressed = false;
    waiting = false;
    const PointerEvent e = Event(p);
    if (dragging) {
        // Cleared before OnEndDrag, so a handler that disables itself there doesn't also get a
        // cancel.
        dragging = false;
        IDragHandler* h = LiveHandler();
        dragHandler = nullptr;
        dragOwner.reset();
        if (h) h->OnEndDrag(e);
        return;
    }
    GameObject* target = pressTarget.Get();
    // A tap needs the release to hit the same object as the press.
    if (!target || !target->ActiveInHierarchy() || HitTest(p) != target) return;
    if (auto* tap = FindHandler<ITapHandler>(target, nullptr)) tap->OnTap(e);
}

void PointerRouter::Cancel() {
    if (!pressed) return;
    if (dragging) {
        CancelDrag();
        return;
    }
    pressed = false;
    dragHandler = nullptr;
    dragOwner.reset();
}

void PointerRouter::OwnerDisabled(const Component* c) {
    if (!dragging || !c || dragOwner.lock().get() != c) return;
    CancelDrag();
}

void PointerRouter::CancelDrag() {
    // The state is cleared first: the handler may start a new gesture or switch things off.
    auto owner = dragOwner.lock();
    IDragHandler* h = dragHandler;
    pressed = false;
    dragging = false;
    dragHandler = nullptr;
    dragOwner.reset();
    // Asks only that the owner is alive, unlike LiveHandler, because a handler that was just
    // disabled must still hear the cancel. The reported position is the press point.
    if (h && owner && owner->IsAlive()) h->OnCancelDrag(Event(pressAt));
}

}  // namespace rt
