#include "runtime/Pointer.h"

#include <cmath>

#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace rt {
namespace {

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

void PointerRouter::Press(Vec2 p) {
    if (pressed) Cancel();
    pressed = true;
    dragging = false;
    pressAt = p;
    pressTarget = HitTest(p);
}

IDragHandler* PointerRouter::LiveHandler() const {
    auto owner = dragOwner.lock();
    auto* c = static_cast<Component*>(owner.get());
    return dragHandler && c && c->IsAlive() && c->IsActiveAndEnabled() ? dragHandler : nullptr;
}

void PointerRouter::Move(Vec2 p) {
    if (!pressed) return;
    const PointerEvent e{p, pressAt};
    if (!dragging) {
        if (Distance(p, pressAt) < dragThreshold) return;
        dragging = true;
        GameObject* target = pressTarget.Get();
        Component* owner = nullptr;
        dragHandler = target ? FindHandler<IDragHandler>(target, &owner) : nullptr;
        dragOwner = owner ? owner->weak_from_this() : std::weak_ptr<Destroyable>{};
        if (!dragHandler) return;
        dragHandler->OnBeginDrag(e);
        if (!dragging) return;  // the handler switched itself off at the start
    }
    if (!dragHandler) return;
    if (IDragHandler* h = LiveHandler()) h->OnDrag(e);
    else CancelDrag();
}

void PointerRouter::Release(Vec2 p) {
    if (!pressed) return;
    Move(p);
    if (!pressed) return;  // the drag ended on the way
    pressed = false;
    const PointerEvent e{p, pressAt};
    if (dragging) {
        dragging = false;
        IDragHandler* h = LiveHandler();
        dragHandler = nullptr;
        dragOwner.reset();
        if (h) h->OnEndDrag(e);
        return;
    }
    GameObject* target = pressTarget.Get();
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
    if (h && owner && owner->IsAlive()) h->OnCancelDrag(PointerEvent{pressAt, pressAt});
}

}  // namespace rt
